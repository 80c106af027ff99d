// ViewBuilding: the base of the fifteen building screens.
//  [SECTION] Factory    CreateForBuilding turns an arrival into the screen
//                       of the building id, pushed over the map without
//                       hiding it; people are placed, the visit score
//                       starts at 0 and the flu check runs on every arrival
//  [SECTION] Set-up     the interior in a container that fades in behind
//                       the panels, the "BUILDING" template with the title
//                       and the tab row, the map's heads-up display lent to
//                       the screen, a companion's avatar over the sidebar
//                       portrait
//  [SECTION] Panels     one panel on screen at a time with a back history;
//                       back on the first panel closes the screen
//  [SECTION] Update     the tutorial steps of the building, remarks of the
//                       proprietor, the out-of-energy sleep panel, the tab
//                       bar's pending click
//  [SECTION] Tutorial   which step is due in this building, and what the
//                       screen locks, points at or copies for a shown step
//                       (ViewBuildingTutorial.cpp)
//  [SECTION] Ambience   a looping sound, queued sounds in shuffled cycles
//                       with a random gap, incidental sounds on their own
//                       random periods, as the building's "ambience" list
//                       in the data's scenes names them
//                       (ViewBuildingAmbience.cpp)
// The screen is its panels' owner: they ask it who the purchases go to and
// for the avatar that tries things on. Missing template elements are
// skipped with a line on the debug channel.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/ui/panels/PanelOwner.h"
#include "game/ui/screens/View.h"
#include "game/sim/characters/Character.h"

class Character;
class GuiAvatar;
class Interface;
class InterfaceEdicts;
class InterfaceMayor;
class InterfaceResearch;
class InterfaceSleep;
class InterfaceWork;
class InterfaceWorkShopChoice;
class KSound;
class Player;
class Scene;
class TabController;

// One incidental sound of a building: it recurs after minimum plus a random
// part below (maximum - minimum) frames; a maximum of 0 or less keeps it
// silent.
struct IncidentalSound {
    // One reference, held until the soundscape stops; then null.
    KSound *sample = nullptr;
    int32_t countdown = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
};

// One line of a building's sound list: the looping sound, a sound of the
// shuffled queue, or an incidental sound with its key and period.
struct AmbienceEntry {
    enum class Kind { Loop, Queue, Incidental };
    Kind kind = Kind::Queue;
    std::string file;
    std::string key;
    int32_t minimum = 0;
    int32_t maximum = 0;
};

class ViewBuilding : public View, public PanelOwner {
public:
    // The frames between a screen's incidental ambient sounds when its list
    // gives none: one every 25 to 50 seconds.
    static constexpr int32_t kIncidentalMin = 750;
    static constexpr int32_t kIncidentalMax = 1500;

    // companion: who came along on a shared activity, or null. screenClass is
    // the concrete screen's class name.
    ViewBuilding(Character *companion, const std::string &theBuildingId, const std::string &screenClass);
    ~ViewBuilding() override;

    // [SECTION] Factory
    // Opens the screen of the building id (exact case); an id without a
    // screen opens nothing. Either way the city's people but the companion
    // are placed, the visit score is 0 and the player may catch the flu.
    static void CreateForBuilding(Character *companion, const std::string &buildingID);
    // Test hook: the visit's state as at start-up (a score of 0), for tests
    // whose screens and world are gone.
    static void ResetVisitStateForTests();

    // [SECTION] What the panels ask of their screen
    Character *GetBuyer() const override { return buyer; }
    GuiAvatar *GetPlayerAvatar() const override;
    bool IsTutorialPopupShown() const override { return View::IsTutorialPopupShown(); }
    bool IsTopView() const override { return View::GetTopView() == this; }
    void EnableTabs() override;
    void RefreshTabs() override;
    void ShowMansionScene() override {}

    // [SECTION] Virtual operations after the View ones
    // Arrows, tab locks and the one button to press for the step, then the
    // base popup, then a copy of the map's button the step talks about.
    void ShowTutorialPopup(const std::string &id, const std::string &text, int32_t popupX, int32_t popupY,
                           int32_t popupWidth, int32_t popupHeight, int32_t guidePicture) override;
    void Update() override;
    void OnKey(int32_t keyCode, bool released) override;
    // A popup that closed above hands the alert bar back to this screen.
    void OnViewClosed(View *closed) override;
    // "EVENT_CHANGED_TAB": the car's visibility, then the tab's panel.
    virtual void OnTabChanged(EEvent *event);
    // "EVENT_INTERFACE_BACK": back one panel.
    virtual void OnInterfaceBack(EEvent *event);
    // "EVENT_SHOW_CHAT": the chat with the event's person.
    virtual void OpenChat(EEvent *event);
    // Registers the main panel as the panel of tab 4 without showing it.
    virtual void SetMainInterface(Interface *panel);

    // [SECTION] Panels
    void init();
    // Slides the current panel out and the panel in; the choice panel never
    // enters the history. A null panel is ignored.
    void ShowInterface(Interface *panel, bool clearHistory);
    // Cuts the history back to the panel when it is in it.
    bool TrimHistoryTo(Interface *panel);
    // Back one panel; with no earlier panel, raises "EVENT_CLOSE".
    void Leave();
    void ShowTabPanel(int32_t tabId);
    // The first panel of the visit: the work-or-shop choice once when the
    // player works at the building (empty: this building), else the main
    // panel.
    void AddWorkShopChoice(const std::string &jobBuildingId);
    // Moves the choice's work and shop buttons onto the row's work and main
    // tabs, the row built in full.
    void PlaceChoiceOnTabs();
    void HideTabRow();
    bool IsTabRowVisible() const;

    // [SECTION] Tutorial
    // Where a tab's ring stands along it: round its right end, just inside
    // it, clear of the word in its middle.
    static constexpr float kRingAtTabEnd = 0.95f;
    // Triggers the work step in the player's workplace, this building's own
    // step, then the work-panel or campaign-panel step.
    void TriggerTutorialSteps();
    // The hunger step was shown but the diner bell not: the player belongs
    // on the map, where the bell shows. True once no popup of this screen
    // is visible and the tutorial is on.
    bool TutorialSendsBackToMap() const;
    // What the screen does when the hunger step sends the player back to
    // the map: it closes. The food places answer for their own steps.
    virtual void GoBackForHungerStep();

    // [SECTION] Ambience
    // The sound list of the id: the "ambience" element named so in the
    // data's "scenes", in its order ("loop", "queue" and "incidental"
    // lines, each with its "file"; an incidental's "minimum" and "maximum"
    // default to kIncidentalMin and kIncidentalMax). False, with a warning,
    // when there is none; a line of another tag, without its file or (an
    // incidental) without its key is left out with a warning.
    static bool ReadAmbience(const std::string &id, std::vector<AmbienceEntry> &entries);
    // Registers the sounds of the id's list in its order.
    void initAmbience(const std::string &id);
    // Loads and plays the looping background sound (a data file name).
    void initAmbienceLoop(const std::string &file);
    // Adds a sound to the shuffled queue.
    void initAmbienceQueue(const std::string &file);
    // Registers the incidental sound under the key, replacing one already
    // there.
    void initAmbienceIncidental(const std::string &key, const std::string &file, int32_t minimum,
                                int32_t maximum);
    // One frame of the soundscape; runs while the screen is the top view.
    void UpdateAmbience();
    // Locks the tab row for the tip about to show (see tabsHeldByTip).
    void HoldTabsForTip();
    // Stops every sound and gives back every sample reference; sounds
    // registered afterwards start a new soundscape.
    void StopAmbience();

    // [SECTION] Handlers
    void OnInterfaceBackEvent(EEvent *event);
    void OnResolveHunger(EEvent *event);
    // Brings the shopkeeper in front of the room, unless he stands among
    // the people, whose depth order places him.
    void RaiseProprietor();
    void OnProprietorReady(EEvent *event);
    void OnChangedTabEvent(EEvent *event);
    void OnChooseWork(EEvent *event);
    void OnChooseShop(EEvent *event);
    // A click on the tab already selected: a notice that the player is
    // there already, which nothing else would tell.
    void OnTabSelectedAgain(int32_t tabId);
    // "EVENT_JOB_WORKED": a shift worked ends the work step's hold.
    void OnJobWorked(EEvent *event);
    // The whole row again once the work-or-shop choice is answered or left.
    void RestoreTabsAfterChoice();
    void OnMadeNewFriend(EEvent *event);
    void OnTraitChanged(EEvent *event);
    void OnCourseCompleted(EEvent *event);
    void OnShowChatEvent(EEvent *event);
    void OnChatClose(EEvent *event);

    // [SECTION] Fields
    // Who the purchases go to: the companion who came in with the player,
    // else the player.
    Character *buyer = nullptr;
    // The companion's avatar over the sidebar portrait, or null; a child of
    // the screen.
    GuiAvatar *buildingAvatar = nullptr;
    KUIElement *scenesContainer = nullptr;
    KUIElement *interfacesContainer = nullptr;
    // While a tip that speaks of the panel shows: the element the panels'
    // container stood in front of before it was lifted above the screen's
    // dimmer (null: it stood first), and whether it is lifted.
    KUIElement *panelsStoodAfter = nullptr;
    bool panelsLifted = false;
    // A tip locked the tab row, or its leave tab, to keep the player to its
    // step: once no tip shows (answered, closed or dropped while a view
    // covered this one), the row answers again, or Map and the other tabs
    // would stay dead.
    bool tabsHeldByTip = false;
    View *viewBelow = nullptr;
    Player *player = nullptr;
    std::string buildingId;
    Scene *scene = nullptr;
    InterfaceSleep *sleepPanel = nullptr;
    InterfaceWork *workPanel = nullptr;
    InterfaceMayor *mayorPanel = nullptr;
    InterfaceWorkShopChoice *choicePanel = nullptr;
    Interface *mainPanel = nullptr;
    InterfaceResearch *researchPanel = nullptr;
    InterfaceEdicts *edictsPanel = nullptr;
    Interface *currentPanel = nullptr;
    std::vector<Interface *> panelHistory;
    TabController *tabRow = nullptr;
    std::map<int32_t, Interface *> tabPanels;
    bool mainPanelSet = false;
    bool choiceOffered = false;
    std::string mainTabName;
    KUIElement *proprietor = nullptr;
    int32_t remarkCountdown = 0;
    KUIElement *chatFigure = nullptr;
    KSound *ambienceLoop = nullptr;
    std::vector<KSound *> ambienceQueue;
    // The queued sounds not yet played in this cycle.
    std::vector<KSound *> ambienceBag;
    std::map<std::string, IncidentalSound> incidentalSounds;
    int32_t queueGapMin = 100;
    int32_t queueGapMax = 300;
    int32_t queueCountdown = 0;

protected:
    // Moves the shown tip, where it would stand across the frame of the
    // panel in, over the sidebar, the alert icons, the room's news or
    // shares window, the tab row, the ring, the people of the room or their
    // bar, or over the panel's words and
    // buttons, to the nearest place clear of them all that hides the
    // least: beside the panel and the shopkeeper where there is room, else
    // over the shopkeeper or the panel's empty ground. A tip with no such
    // place keeps its own. A screen whose panel shows more while the tip
    // stands (a chosen item's details) calls it again.
    void KeepTipClear();

private:
    // The template element of the name, or null with a debug line.
    KUIElement *TemplateElement(const char *templateName) const;
    void ReleaseContent();
    // Keeps the room's people between the sidebar and the left edge of the
    // leftmost panel this building has made, where they can be seen and
    // clicked.
    void KeepPeopleClear();
    // For a tip with a button that speaks of the panel shown: the screen is
    // dimmed under the panels instead of over them, so that the panel the
    // tip speaks of shows as it is; LowerPanels puts them back once the tip
    // has closed.
    void LiftPanelsOverDimmer();
    void LowerPanels();
    // The soundscape's start: no sounds, the first queue gap drawn.
    void ResetAmbience();
};
