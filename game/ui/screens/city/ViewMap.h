// ViewMap: the city map screen, the screen on which the player spends the
// day. One map at a time; the main menu makes it and keeps it in g_viewMap.
//  [SECTION] Construction  the "MAP" template, the heads-up display (sidebar,
//                          menu bar, alert bar) handed to its globals, the
//                          locked menu-bar buttons, the markers of the
//                          player and of every person, the ambience timers,
//                          the handlers, the music and the building tips
//  [SECTION] Per frame     Update (only while the map is on top): tutorial
//                          and hint steps, the player's walk, the markers'
//                          depth among the buildings, the unlock step, the
//                          foreground layers, the ambience and the
//                          low-frame-rate offer. TimedUpdate runs every
//                          frame, covered or not
//  [SECTION] Screens above OnViewClosed takes the heads-up display back
//                          after a building visit, hands the visit's score
//                          to a running shared activity, clears the mall's
//                          unbought trial pieces and saves
//  [SECTION] Ambience      clouds, siren, birds, airplane, balloon, mall
//                          sign (ViewMapAmbience.cpp), and the teardown
//  [SECTION] Tooltips      the buildings' rollover tips (ViewMapTips.cpp)
//  [SECTION] Challenges    the status screen, the drum roll and the victory
//                          screen, and the results the timed update turns
//                          into notifications (ViewMapChallenges.cpp)
// Template elements that a step needs and the template lacks skip that step
// with a debug line. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/screens/View.h"
#include "game/ui/hud/GuiBuilding.h"

class Challenge;
class ChallengeDetail;
class EventCallback;
class GuiAlertBar;
class GuiMarker;
class GuiMenuBar;
class GuiSidebar;
class GuiSprite;
class KSound;
class Player;

// One drifting cloud of the map's ambience; the sprite is a child of the
// map's container.
struct MapCloud {
    float x = 0.0f;
    float speed = 0.0f;
    GuiSprite *sprite = nullptr;
};

class ViewMap : public View {
public:
    // A notification's expiry that never comes.
    static constexpr int32_t kNoExpiry = -1;

    // The "View" part named "ViewMap", then init.
    ViewMap();
    // Teardown; then clears g_viewMap and the menu-bar global when they
    // name what this map made, so nothing reads a map or a bar that is gone.
    ~ViewMap() override;

    // [SECTION] Virtual operations, in their order
    void update() override { TimedUpdate(); }
    // The map the game is played on: the one g_viewMap names.
    bool IsCityMap() const override;
    // Every frame while the map exists: the night fader, then the
    // challenge results unless the main menu or the profile screen is on
    // top.
    virtual void TimedUpdate();
    // The map's own arrangements around a tutorial pop-up, then the base
    // pop-up.
    void ShowTutorialPopup(const std::string &id, const std::string &text, int32_t popupX, int32_t popupY,
                           int32_t popupWidth, int32_t popupHeight, int32_t guidePicture) override;
    void Update() override;
    void OnViewClosed(View *closed) override;
    // Escape, on release, opens the pause screen, whose exit leaves the map.
    void OnKey(int32_t keyCode, bool released) override;
    // A click on a building while the unlock announcements keep the map
    // from input is held and carried out once they end (ViewMapUnlocks.cpp).
    void OnMouseButton(int32_t button, bool released) override;

    // [SECTION] Construction
    void init();

    // The template's element of that name, or null.
    KUIElement *GetElement(const std::string &wanted) const;
    // The map building of the id: the template element of that name when it
    // is a building, else the building of that id among the children of the
    // "MAP" element; null when there is none.
    GuiBuilding *GetBuilding(const std::string &buildingID) const;

    // Re-parents the alert bar, the menu bar and the sidebar (each when it
    // exists) into the container and shows a random portrait frame; back in
    // the map's own container the alert bar returns to (0, 0) and the menu
    // bar to g_menuBarHome. Building screens borrow the display this way.
    static void AttachHud(KUIElement *target);

    // A listener of this map for the event; the handle, so that it can be
    // removed on its own. The View base removes the rest with the map.
    EventCallback *AddListener(const std::string &eventName, void (ViewMap::*handler)(EEvent *));

    // [SECTION] Menu-bar locks: each clears its flag and fades the button
    // in over 200 ms, interactive again.
    void UnlockProgressButton();
    void UnlockTrophiesButton();
    void UnlockPoliticsButton();
    void UnlockFriendsButton();

    // [SECTION] Ambience (ViewMapAmbience.cpp)
    void UpdateAmbientAnimations();
    // A cloud somewhere on the screen (scatter) or just left of it.
    void SpawnCloud(bool scatter);
    // Music, selection, markers, animations, samples and the heads-up
    // display go, in that order.
    void Teardown();
    // Flips debugPanelShown and gives it to the developer controls.
    void ToggleDebugPanel();

    // [SECTION] Tooltips (ViewMapTips.cpp)
    // The rollover and rollout events of the map building of the id (any
    // case; the building is named in lower case).
    void AttachBuildingTip(const std::string &buildingID);
    void OnMouseOverBuilding(EEvent *event);
    // A click that sends the player walking hides the building's tip, which
    // stands beside the building over the road the walk takes.
    void OnBuildingClicked(EEvent *event);
    void OnKnobelPrize(EEvent *event);

    // [SECTION] Handlers, in their order of registration
    void OnSleepView(EEvent *event);
    void OnShowPause(EEvent *event);
    void OnShowFriends(EEvent *event);
    void OnShowPolitics(EEvent *event);
    // After the night (true) the day advances here and is saved when no
    // challenge is active, else the morning screen shows and advances it;
    // from the menu bar (false) the progress screen shows.
    void OnShowMorningScreen(EEvent *event);
    // The end-of-game check and the save once an advancing morning is done.
    void OnCloseMorning(EEvent *event);
    void OnMayoralInterfaceUnlocked(EEvent *event);
    void OnUpgradeCompleted(EEvent *event);
    void OnPlayerCarChanged(EEvent *event);
    void OnDayNight(EEvent *event);
    void OnPlayBuildingUnlockAnimation(EEvent *event);
    void OnMadeNewFriend(EEvent *event);
    void OnLowFps(EEvent *event);
    void OnPopupAcceptFps(EEvent *event);
    void OnPopupCancelFps(EEvent *event);
    void OnToggleAlertsMenuStats(EEvent *event);
    void OnShowChallengeStatus(EEvent *event);
    void OnShowChallengeVictory(EEvent *event);
    void OnChallengeDetailComplete(EEvent *event);
    void OnChallengeComplete(EEvent *event);
    void OnChallengeLoss(EEvent *event);
    void OnChallengeOpenContinue(EEvent *event);
    void OnResolveHunger(EEvent *event);
    void OnPlayerGoingHome(EEvent *event);
    void OnGameCompleted(EEvent *event);
    void OnStartUnlockAnimation(EEvent *event);
    void OnSetMapEnabled(EEvent *event);
    void OnPauseThenEndGame(EEvent *event);
    // The answers to the tutorial's offer; the map's tutorial pop-up
    // subscribes them into tutorialYesListener and tutorialNoListener.
    void OnTutorialYes(EEvent *event);
    void OnTutorialNo(EEvent *event);
    // A click on a map building that a tutorial tip holds back: a notice
    // names the building the tip leads to, or asks for the tip's answer
    // when it leads to none (ViewMapTutorial.cpp).
    void OnHeldBuildingClicked(EEvent *event);
    // Marks shown the steps that declining the tutorial skips, quietly.
    static void MarkTutorialStepsDone();
    // With the tutorial switched off, opens the buildings its steps would
    // have opened; whether anything changed.
    static bool OpenCityWithoutTutorial();

    // [SECTION] Day and night (ViewMapDay.cpp)
    // Fades the night fader in (500 ms); the timed update finishes the switch.
    void StartNightFade();
    void StartDayFade();
    void StepNightFader();

    // [SECTION] Unlock announcements (ViewMapUnlocks.cpp)
    void StepUnlocks();

    // [SECTION] Challenge results (ViewMapChallenges.cpp)
    // The timed update's processing of what the challenge handlers
    // collected: notifications for the details of the active challenge once
    // it is recorded complete, one flyaway, and a victory per challenge.
    void ProcessChallengeResults();
    // The collected details of the active challenge when that challenge is
    // recorded complete, in arrival order; nothing otherwise.
    std::optional<std::vector<ChallengeDetail *>> FindActiveChallengeDetails() const;

    // [SECTION] Fields
    Player *player = nullptr;
    // The player's marker first, then one per person in registry order;
    // owned.
    std::vector<GuiMarker *> markers;
    GuiMarker *playerMarker = nullptr;
    // The layer the markers' names are drawn in, over the buildings; owned
    // by the view's tree, the names in it by their markers.
    KUIElement *markerNames = nullptr;
    int32_t dayNightState = 3;
    EventCallback *tutorialYesListener = nullptr;
    EventCallback *tutorialNoListener = nullptr;
    std::vector<std::string> pendingUnlocks;
    int32_t unlockCountdown = 0;
    uint32_t unlockClock = 0;
    bool unlockPending = false;
    // The building last clicked while the announcements ran; empty when none.
    std::string heldBuildingClick;
    bool unlockAfterTutorial = false;
    bool goHomeAfterTutorial = false;
    // Ambience: frame counters and the balloon's row.
    int32_t cloudTimer = 0;
    std::vector<MapCloud> clouds;
    int32_t sirenTimer = 0;
    int32_t birdTimer = 0;
    int32_t airplaneTimer = 0;
    int32_t balloonTimer = 0;
    int32_t balloonBaseY = 0;
    KUIElement *unlockAnimation = nullptr;
    KSound *unlockSample = nullptr;
    bool politicsLocked = false;
    bool progressLocked = false;
    bool friendsLocked = false;
    bool trophiesLocked = false;
    bool lowFpsDetected = false;
    bool lowFpsAnswered = false;
    bool completionTrophyShown = false;
    std::vector<ChallengeDetail *> completedDetails;
    // In the order they finished: their victories come in that order.
    std::vector<Challenge *> completedChallenges;
    bool drumRollPlaying = false;
    KSound *drumRollSample = nullptr;
    bool debugPanelShown = false;
    // The end of the game ran its save, score and outro: a completion event
    // delivered again changes nothing.
    bool gameCompletionDone = false;
    // A completion that came while the view stack was shutting down to the
    // map; the map's update runs it once the shutdown has ended.
    bool gameCompletionWaiting = false;

private:
    // A popup on top of the stack holds back the map's own popups.
    static bool TopDefersPopups();
    // The named element when it is a sprite; else null with a debug line.
    GuiSprite *Sprite(const char *spriteName) const;
    // Shows a person's marker only while the person walks with the player,
    // and places a walking marker among the buildings by where its foot
    // stands against each unlocked building's line.
    void SortMarker(GuiMarker *marker);
    void RunTutorialSteps();
    void UnlockButton(KUIElement *button, bool &lockFlag);
    void RegisterHandlers();
    // Fades the top view's dimmer to the alpha (none when negative) and
    // pushes the view over it, the view below staying visible.
    static void OpenOverTop(View *view, float dimmerAlpha);
    // Day 100 ends the game: the "GAME_ENDING" popup, then the completion.
    void CheckGameEnd();
    // The save of a day just begun (ViewMapDay.cpp).
    void SaveDayBegun();
    // Save, score, alert and outro; once per game.
    void CompleteGame();
    // Stops the unlock sequence and gives the map its input back.
    void FinishUnlocks();
    void RemoveTutorialListeners();

    // The bar this map made; a child of the container, or of a screen that
    // has borrowed it.
    GuiAlertBar *alertBar = nullptr;
    // What this map handed to g_sidebar and g_menuBar; the element tree
    // owns them.
    GuiSidebar *sidebar = nullptr;
    GuiMenuBar *menuBar = nullptr;
};

// The map screen, set when the map is made; null before.
extern ViewMap *g_viewMap;

// The menu bar's place in the map, recorded when the map is made.
struct MenuBarHome {
    float x = 0.0f;
    float y = 0.0f;
};
extern MenuBarHome g_menuBarHome;
