// The smoke walk's driver: the real program object on the headless window
// system and the hand-driven sound device, with a fresh state folder, the
// fake clock, a fixed seed and the staged data, driven only through input
// and frame steps.
//
//   Start()            prepares the run; Step/StepUntil run frames through
//                      the real loop (the movie and sound work of each
//                      frame done first)
//   ClickNamed/Click   a click on an element as the pointer makes it: the
//                      pointer moves there and the button's messages are
//                      posted to the window, which the next frames pump
//   PressKey/Type      keys and characters, posted the same way
//   AcceptPopup        the top popup's own accept button
//   Top/TopView        the view on top
//   Seen()             what the walk saw: the view classes on top, the
//                      tabs selected and the panels slid in
//   Failed()           the lookup recorder's failures since Start
//   FileFaults()       the log's lines that report a file not read
//   WaitForTip/AnswerTip  the tutorial's tips, answered with their buttons
//   Visit              a building clicked on the map and walked to
//   ClickTab           a tab of the building screen's row
//   ArrowPoint/ArrowTarget/ClickArrow  where the tutorial's arrow points,
//                      and a click there
//   FindByText/ClickText  an element by the words it shows
//   WaitForScreen      frames until a view is on top
//   SleepToTheEnd      the last step: the days slept through to the end
//   StartAgain         a second start on the same state folder
//
// Every walk runs the scale check (PictureScale.h): each picture drawn is
// filed under the screen on top, and the walk fails at its end on a picture
// drawn larger than it was made. Every walk runs the draw check too
// (DrawCheck.h) on the top view and the logical screen: what each frame
// drew is filed under the screen on top, each click is judged, and the walk
// fails at its end on every finding the open list does not name and on
// every open entry it witnesses and no longer met. And every walk counts
// the draws the software device left to its reference pipeline in each
// steady frame (GenericDraws.h): the walk fails at its end on a screen that
// drew any, unless the generic-draw open list names it.
//
// Each walk's test derives from SmokeWalk and is parameterised on the layout
// (true: widescreen, logical width 1600; false: 1200).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/game/app/DrawCheck.h"
#include "tests/game/app/GenericDraws.h"
#include "tests/game/app/PictureScale.h"
#include "tests/game/app/StagedRunFixture.h"
#include "tests/game/app/SmokeDays.h"

class GuiBuilding;
class KUIElement;
class View;

namespace smoke {

// What the walk saw.
struct Seen {
    // The class of every view that was on top after a frame.
    std::set<std::string> screens;
    // Per visit (a building screen from the map and back, named by its
    // building id and number, "bldg_bank #7"): the tab ids its row offered
    // and those selected.
    std::map<std::string, std::set<std::string>> tabsOffered;
    std::map<std::string, std::set<std::string>> tabsSelected;
    // The visit under way, and how many there were.
    std::string currentVisit;
    int32_t visits = 0;
    // The classes of the panels that were on screen.
    std::set<std::string> panels;
};

// The class of a panel, as its type names it.
std::string PanelClass(const KUIElement *panel);

// Where each walk leaves what it drew: one list per walk ("<walk>.txt",
// its full test name with "_" for "/"), and "wanted.list".
std::string CoverageFolder();
std::string CoverageFile(const std::string &walk);

// The name of a layout parameter in the test names: "Wide" or "Narrow".
std::string LayoutName(const ::testing::TestParamInfo<bool> &layout);

class SmokeWalk : public apptest::StagedRunTest {
protected:
    // Far more frames than a screen takes to open or close.
    static constexpr int32_t kScreenFrames = 120;

    void SetUp() override;
    void TearDown() override;

    int32_t LogicalWidth() const { return GetParam() ? 1600 : 1200; }

    // Prepares the run with the recorder on.
    void Start();
    // Start() and on through the start-up to the new-profile screen; the
    // name typed and confirmed; the main menu on top after success.
    ::testing::AssertionResult StartAsNewPlayer(const std::string &name, int32_t maxFrames);
    // StartAsNewPlayer, then straight on to the map with the avatar made,
    // the tutorial off and every building open; beforeMap runs just before
    // the map opens.
    ::testing::AssertionResult StartOnTheMap(const std::string &name, const std::function<void()> &beforeMap = {});
    // Test hook skipping the shopping before a wedding: the ring owned and
    // the wedding clothes worn.
    static void DressForTheWedding();
    // One frame at a time through the real loop; false once the window
    // asked to quit.
    bool Step(int32_t frames = 1);
    // Steps until the condition holds, at most maxFrames; whether it holds.
    bool StepUntil(const std::function<bool()> &condition, int32_t maxFrames);
    bool StepUntilTop(const std::string &viewClass, int32_t maxFrames);

    static View *TopView();
    static std::string Top();

    // The named element of the view (the top view when null): the view's
    // layout, then its tutorial popup's buttons ("TUTORIAL_FIRST",
    // "TUTORIAL_SECOND").
    static KUIElement *Find(const std::string &name, View *view = nullptr);
    // A click in the middle of the named element; failure names what was
    // missing or hidden.
    ::testing::AssertionResult ClickNamed(const std::string &name, View *view = nullptr);
    // A click in the middle of the element, or at a point of it (its own
    // coordinates).
    ::testing::AssertionResult Click(KUIElement *element);
    ::testing::AssertionResult ClickAt(KUIElement *element, float localX, float localY);
    // A click at a point of the logical screen's window.
    void ClickWindow(int32_t x, int32_t y);
    // The same with the press and the release in one frame, as a quick
    // click of a real mouse often arrives.
    void QuickClickWindow(int32_t x, int32_t y);
    // The pointer moved to a window point, then one frame.
    void MoveTo(int32_t x, int32_t y);
    // A press at the first window point, the pointer moved with the button
    // held through the others and the release at the last: a frame after
    // each, or, as a quick hand gives them, every event in one frame that
    // comes when the button is already up.
    void DragWindow(const std::vector<std::pair<int32_t, int32_t>> &points, bool oneFrame);
    // Full screen on a desktop of the layout's size, so that the window
    // shows the whole logical screen and a presented frame holds all of it,
    // pixel for pixel; SetUp calls it, and a walk that wants another
    // desktop sets its own before the run starts.
    bool WindowIsTheLogicalScreen();
    // A key pressed and released (a virtual-key code).
    void PressKey(uint32_t virtualKey);
    // Characters typed.
    void Type(const std::string &text);
    // Clicks the accept button of the popup on top and lets it close;
    // false when no popup is on top.
    bool AcceptPopup();
    // Accepts popups while one is on top, at most `limit`; how many.
    int32_t AcceptPopups(int32_t limit = 20);

    // The visible element of that name anywhere in the tree under the root
    // (the top view when null), depth first.
    static KUIElement *FindShown(const std::string &name, KUIElement *root = nullptr);
    // A click on the visible element of that name anywhere in the top view.
    ::testing::AssertionResult ClickShown(const std::string &name);
    // The top building screen's tab of that id (0 leave, 1 mall, 2 work,
    // 3 campaign, 4 the building's own, ...): clicked when it is offered.
    ::testing::AssertionResult ClickTab(int32_t tabId);

    // The window point the top view's tutorial arrow marks (the middle of
    // its circle); false while it shows none.
    static bool ArrowPoint(int32_t &x, int32_t &y);
    // The shown button the arrow points at: the first met from the arrow's
    // middle along its direction; null when none.
    static KUIElement *ArrowTarget();
    // A click on what the arrow points at, once it is at rest.
    ::testing::AssertionResult ClickArrow();
    // The shown element that reads the text (case aside, a part of its
    // words) under the root (the top view when null), drawn last: the
    // button holding the text when there is one, else the text.
    static KUIElement *FindByText(const std::string &text, KUIElement *root = nullptr);
    ::testing::AssertionResult ClickText(const std::string &text, KUIElement *root = nullptr);
    // Steps until the view class is on top; failure names what is.
    ::testing::AssertionResult WaitForScreen(const std::string &viewClass, int32_t maxFrames = kScreenFrames);

    // What is on top, with its tip, for a failure message.
    static std::string Describe();
    // Steps until the top view shows the tip and it has opened.
    ::testing::AssertionResult WaitForTip(const std::string &id, int32_t maxFrames = 300);
    // Closes the top view's tip with its own button: OK, or the first (no)
    // or second (yes) answer.
    ::testing::AssertionResult AnswerTip(const std::string &id, bool yes = false);
    static GuiBuilding *MapBuilding(const std::string &id);
    // A click on the door of a building of the map.
    ::testing::AssertionResult ClickDoor(GuiBuilding *building);
    // Clicks the building on the map and follows the walk into it.
    ::testing::AssertionResult Visit(const std::string &id, int32_t maxFrames = 600);
    // Into the self-help centre from the map until its wheel shows with the
    // accept button; the wheel, or null when it did not come.
    KUIElement *OpenTheWheel();

    // From the map: the menu bar's friends button opens the friends screen,
    // where the first friend is chosen and asked out, and its continue
    // button leads back to the map. When the player has no
    // friend yet, the first person of the city becomes one first, as a chat
    // that makes a friend announces it (the step's one direct call).
    ::testing::AssertionResult OpenFriendsAndLeave(int32_t maxFrames = 120);

    // The last step: the days slept through by input from the map to the
    // end of the game and the main menu; at most frameBudget frames of its
    // own.
    smokedays::DaysReport SleepToTheEnd(int32_t frameBudget);
    // Ends this run and starts the program again on the same state folder,
    // as a player who comes back.
    // `between` runs once the first run has ended, before the second begins.
    void StartAgain(const std::function<void()> &between = {});
    std::string StateFolder() { return dir.file("state"); }

    const Seen &Walked() const { return seen; }
    // The draw check's findings so far, for a walk that looks at one.
    const std::vector<drawcheck::Finding> &DrawFindings() const { return draws->Findings(); }
    // Full screen draws in the display's pixels: the draw check then
    // measures against the logical screen as placed on the display.
    void CheckFullScreen();
    // What the walk drew for the list of what the walks reach, beside the
    // list of what they are to reach (CoverageFolder).
    void WriteCoverage(const std::string &walk);
    static std::vector<std::string> Failed();
    // The log's lines that report a file that could not be read.
    std::vector<std::string> FileFaults();

    int64_t framesRun = 0;
    // While false, Step leaves the presented frames unlooked at: a
    // benchmark times the game's frames, not the check's scan of them.
    bool lookAtFrames = true;

private:
    // A click at a window point, the press and the release a frame apart
    // or in one frame.
    void ClickWindowIn(int32_t x, int32_t y, bool oneFrame);
    void Post(uint32_t message, uint64_t wParam, int64_t lParam);
    void NoteTop();
    // The screen on top as the scale check names it: the view, and on a
    // building screen the building and its panel.
    static std::string ScreenName();

    Seen seen;
    std::unique_ptr<picturescale::Recorder> scales;
    std::unique_ptr<drawcheck::Checker> draws;
    genericdraws::Counter generic;
    // The building screen of the visit under way; none on the map.
    const View *visitScreen = nullptr;
};

} // namespace smoke
