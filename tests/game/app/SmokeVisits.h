// The smoke walk's visits: every building of the map clicked on the map and
// walked to, over as many days as the energy allows (out of energy the
// player sleeps and the visits go on the next day). In each screen every tab
// the row offers is selected and every panel that the panels' buttons lead
// to is opened: the bank's investments, the pawn shop's buy and sell, the
// home's decorate, wardrobe and upgrades (in an owned house); in the mall all
// six stores, in furniture a category, an item with an accepted colour put
// into the cart and the cart abandoned through a tab. A person shown in a
// building is chatted with once. Each screen is closed with its back button
// or its leave tab.
//
// The step starts and ends with the map on top; it drives only through the
// walk's input and frame steps. What it saw lands in the walk's Seen().
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/KUIElement.h"
#include "tests/game/app/SmokeWalk.h"

class ViewBuilding;

namespace smoke {

// The shown elements of the class under the root, depth first.
template <class T> void AllShown(KUIElement *root, std::vector<T *> &found) {
    if (!root || !root->visible) return;
    if (auto *element = dynamic_cast<T *>(root)) found.push_back(element);
    for (KUIElement *child = root->children.head; child; child = KList<KUIElement>::nextOf(child))
        AllShown<T>(child, found);
}

// Whether a click in the middle of the element lands on it or on one of its
// children, and not on something drawn over it.
bool Reachable(KUIElement *element);

struct VisitsReport {
    // The building ids whose screen the step opened, in order, and the
    // walk's names of those visits.
    std::vector<std::string> visited;
    std::vector<std::string> visits;
    int32_t nights = 0;
    int32_t chats = 0;
    // Whether an item with an accepted colour was in the furniture cart
    // and the cart was given up through a tab.
    bool cartFilled = false;
    bool cartAbandoned = false;
    int32_t firstDay = 0;
    int32_t lastDay = 0;
};

class SmokeVisits : public SmokeWalk {
protected:
    // The map's buildings: the ids the building screens' factory opens.
    static const std::vector<std::string> &Buildings();
    // Step 3. Starts on the map; failure names where the walk stopped.
    ::testing::AssertionResult VisitEveryBuilding(VisitsReport &report);
    // Checks what the walk saw against the tables: every building screen
    // class of the factory on top once, every tab each visit offered
    // selected, every panel slid in except the ones the walk cannot reach
    // (named with their reasons) and the ones in notReached; the furniture
    // cart filled and abandoned.
    void CheckSeenAgainstTables(const VisitsReport &report, const std::set<std::string> &notReached = {});

    // From the map into the building's screen, following the game through
    // the nights that come first; the screen is on top after success.
    ::testing::AssertionResult GoInto(const std::string &id, VisitsReport &report);
    // Out of the building screen on top and back to the map: through the
    // leave tab, or, out of energy, through the sleep panel and the night.
    ::testing::AssertionResult LeaveToMap(VisitsReport &report);
    // Answers what is on top (popups, tips, night and morning screens, the
    // sleep panel) until the map is on top and the player stands still.
    ::testing::AssertionResult BackToMap(VisitsReport &report, int32_t maxFrames = 6000);

    // One answer to what is on top; false when there was nothing to answer.
    bool AnswerOne(VisitsReport &report);

    // Every tab selected, every panel its buttons lead to opened (the mall's
    // stores, the pawn shop's lists, the home's panels), a chat, then out to
    // the map.
    ::testing::AssertionResult Explore(ViewBuilding *screen, VisitsReport &report);
    // Called with each panel the visits bring in once it rests (after a
    // tab, after a button's panel slid in), and with whatever is on top
    // before it is answered; the walk does nothing there, the gallery draws.
    virtual void PanelAtRest(ViewBuilding *) {}
    virtual void BeforeAnswer() {}

    // Clicks the building's door and follows the walk in; false (no
    // failure) when the night came first.
    ::testing::AssertionResult Enter(const std::string &id, VisitsReport &report, bool &entered);

    // A click on the button of the current panel.
    ::testing::AssertionResult ClickPanelButton(ViewBuilding *screen, const std::string &button);
    // A click on the first card of the current panel's grid.
    ::testing::AssertionResult ClickFirstCard(ViewBuilding *screen);
    // Waits until the current panel is of that class and at rest, then
    // hands it to PanelAtRest.
    ::testing::AssertionResult WaitForPanel(ViewBuilding *screen, const std::string &panelClass);

private:
    ::testing::AssertionResult SelectTab(ViewBuilding *screen, int32_t tabId);
    // At the car dealer with a car in view: its paint (the colour chooser)
    // opened and cancelled.
    ::testing::AssertionResult OpenAndCancelPaint(ViewBuilding *screen);
    // Clicks the button of the current panel and expects the panel of that
    // class to slide in; then back.
    ::testing::AssertionResult OpenAndBack(ViewBuilding *screen, const std::string &button,
                                           const std::string &panelClass);
    ::testing::AssertionResult Back(ViewBuilding *screen);
    ::testing::AssertionResult Mall(ViewBuilding *screen, VisitsReport &report);
    ::testing::AssertionResult Chat(ViewBuilding *screen, VisitsReport &report);
    ::testing::AssertionResult Leave(ViewBuilding *screen);
};

} // namespace smoke
