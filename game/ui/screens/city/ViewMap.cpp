#include "game/ui/screens/city/ViewMap.h"

#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KInputDevice.h"
#include "engine/platform/os/KWindowSystemTypes.h"
#include "engine/ui/KUIImage.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/city/MayorManager.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/TrophyManager.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/SaveRequest.h"
#include "game/framework/Settings.h"
#include "game/framework/StandardPopup.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/hud/GuiAlertBar.h"
#include "game/ui/hud/GuiMarker.h"
#include "game/ui/hud/GuiMenuBar.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/screens/milestones/ViewFriends.h"
#include "game/ui/screens/milestones/ViewPolitics.h"
#include "game/ui/screens/city/SceneRoom.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/screens/city/ViewBuildingMall.h"
#include "game/ui/screens/city/ViewHungerChoice.h"
#include "game/ui/widgets/GameUtilities.h"

ViewMap *g_viewMap = nullptr;
MenuBarHome g_menuBarHome;

namespace {

constexpr float kLockedAlpha = 0.25f;
constexpr double kUnlockFadeMs = 200.0;
constexpr float kKidsReminderShare = 0.33f;
// Money on hand from which the diner's bell is worth showing.
constexpr float kEatBellMoney = 3.0f;
constexpr int32_t kUnhappyPartnerBelow = 100;
constexpr int32_t kNextTaskSlackDays = 2;
constexpr float kFriendsDimmer = 0.7f;
// The strips of steps and curb drawn before a building's foot, each with
// its building.
constexpr std::pair<const char *, const char *> kForegrounds[] = {{"fore_diner", "bldg_diner"},
                                                                  {"hospital_curb", "bldg_hospital"}};

// The named element of the view when it carries the class tag; else null
// with a debug line.
KUIElement *HudElement(const std::map<std::string, KUIElement *> &named, const char *name,
                       const char *classTag) {
    auto found = named.find(name);
    if (found != named.end() && found->second && found->second->hasClassTag(classTag)) return found->second;
    DebugPrint(kChannelError, "ViewMap()  No %s element '%s'", classTag, name);
    return nullptr;
}

bool StepShown(const char *id) {
    return g_tutorial && g_tutorial->isShown(id);
}

} // namespace

// [SECTION] Construction

ViewMap::ViewMap() : View("ViewMap") {
    markers.clear();
    clouds.clear();
    pendingUnlocks.clear();
    completedDetails.clear();
    completedChallenges.clear();
    init();
}

ViewMap::~ViewMap() {
    Teardown();
    completedChallenges.clear();
    completedDetails.clear();
    clouds.clear();
    if (menuBar && g_menuBar == menuBar) g_menuBar = nullptr;
    if (g_viewMap == this) g_viewMap = nullptr;
}

bool ViewMap::IsCityMap() const {
    return g_viewMap == this;
}

void ViewMap::init() {
    OpenCityWithoutTutorial();
    LoadTemplate("MAP");
    // A new map has neither seen nor answered a slow frame rate.
    lowFpsDetected = false;
    lowFpsAnswered = false;

    // Menu-bar buttons stay locked until there is something behind them:
    // the first election held, the tutorial's first day over, a friend to
    // phone, a trophy won.
    politicsLocked = !(g_mayorManager && g_mayorManager->firstElectionOccurred);
    progressLocked = g_currentDay == 0 && Tutorial::isEnabled();
    friendsLocked = !g_player || g_player->CountPhoneableFriends() == 0;
    trophiesLocked = !g_trophyManager || g_trophyManager->getNumTrophiesWon() == 0;
    completionTrophyShown = g_trophyManager && g_trophyManager->hasTrophy("TROPHY_QUEST_COMPLETE");

    // The heads-up display; the globals let the other screens and the
    // animations find it.
    player = g_player;
    sidebar = static_cast<GuiSidebar *>(HudElement(namedElements, "SIDEBAR", "GuiSidebar"));
    g_sidebar = sidebar;
    alertBar = new GuiAlertBar(container);
    g_alertBar = alertBar;
    menuBar = static_cast<GuiMenuBar *>(HudElement(namedElements, "MENUBAR", "GuiMenuBar"));
    g_menuBar = menuBar;
    if (menuBar) g_menuBarHome = MenuBarHome{menuBar->getX(), menuBar->getY()};
    // The mall's sign and the town's plate are words drawn into pictures:
    // the effects keep clear of them as of the texts.
    for (const char *signName : {"A_MALL_SIGN", "SPR_TITLE"})
        if (KUIElement *sign = GetElement(signName)) sign->addClassTag("Words");

    // Locked menu-bar buttons look dimmed but still take clicks: each click
    // answers why the button is locked and what opens it.
    if (menuBar) {
        const std::pair<bool, KUIElement *> locks[] = {{politicsLocked, menuBar->GetPoliticsButton()},
                                                       {progressLocked, menuBar->GetProgressButton()},
                                                       {friendsLocked, menuBar->GetFriendsButton()},
                                                       {trophiesLocked, menuBar->GetTrophiesButton()}};
        for (const auto &[locked, button] : locks) {
            if (!locked || !button) continue;
            button->setAlpha(kLockedAlpha);
        }
    }

    // What the tutorial has not introduced yet stays hidden.
    if (Tutorial::isAlertBarTipPending()) alertBar->setVisible(false, false);
    if (sidebar) {
        if (Tutorial::isEnabled() && !StepShown("GET_JOB_3")) sidebar->SetICPButtonsState(false);
        if (Tutorial::isEnabled() && !StepShown("RENT_DUE_1") && g_currentDay < 6)
            SetShown(sidebar->rentButton, false);
        if (g_currentDay == 0 && player && !player->hasEaten) SetShown(sidebar->hungerButton, false);
    }

    // Ambience timers, drawn in this order so the random sequence stays the
    // same; the ambient sprites start hidden.
    goHomeAfterTutorial = false;
    cloudTimer = 0;
    sirenTimer = TessalyExtensions::RandomInt(1200, 1800);
    birdTimer = TessalyExtensions::RandomInt(1200, 1800);
    airplaneTimer = TessalyExtensions::RandomInt(1500, 2400);
    balloonTimer = TessalyExtensions::RandomInt(1500, 3000);
    balloonBaseY = 0;
    for (const char *ambient : {"A_SIREN", "A_BIRDS", "A_AIRPLANE", "A_HOTAIRBALLOON"})
        SetShown(GetElement(ambient), false);

    // No unlock announcement is pending or running; its sound is loaded once.
    unlockPending = false;
    unlockAfterTutorial = false;
    if (KUIElement *animation = GetElement("UNLOCK_ANIMATION")) animation->setAlpha(0.0f);
    unlockAnimation = nullptr;
    unlockSample = SoundSystem::LoadSample("sounds/sfx/sfxUnlockBuilding.ogg", 100, false, 1);

    // Daylight: no night fade, the night overlay hidden (it blends as light
    // when shown), the night lights off.
    dayNightState = 3;
    if (KUIElement *fader = GetElement("SPR_NIGHTFADER")) fader->setAlpha(0.0f);
    if (KUIElement *overlay = GetElement("SPR_NIGHTOVERLAY")) {
        if (overlay->hasClassTag("GuiSprite")) {
            auto *image = static_cast<GuiSprite *>(overlay);
            image->setBlendEnabled(true);
            image->setBlendMode(5);
        }
        overlay->setVisible(false, false);
    }
    SetShown(GetElement("SPR_NIGHTLIGHTS"), false);

    // Markers: the player's, then one per person, hidden until the
    // person walks with the player.
    if (player) {
        playerMarker = new GuiMarker(container, player, true, true, false);
        playerMarker->setInteractive(false);
        markers.push_back(playerMarker);
    }
    for (const auto &[personID, person] : g_npcs) {
        (void)personID;
        auto *marker = new GuiMarker(container, person, true, true, false);
        marker->setInteractive(false);
        marker->setVisible(false, false);
        marker->depthSortFlag = false;
        markers.push_back(marker);
    }
    // The names stand over the heads, where the building in front of a
    // figure would cover them: they are drawn over every building, the
    // ambient pictures and the night's layers, under the map's title, its
    // tips and the heads-up display.
    markerNames = new KUIElement(container);
    markerNames->setName("MARKER_NAMES");
    markerNames->setSize(container->getWidth(), container->getHeight());
    if (KUIElement *night = GetElement("SPR_NIGHTFADER")) markerNames->moveInFrontOf(night);
    for (GuiMarker *marker : markers)
        marker->SetNameLayer(markerNames);

    // The day-care reminder starts hidden; the house shows the upgrades the
    // player already owns.
    SetShown(GetElement("goPickupKidsIcon"), false);
    OnUpgradeCompleted(nullptr);

    RegisterHandlers();

    // The map's music: "game1" now, the other three queued after it.
    SoundSystem::ClearMusicQueue(true);
    SoundSystem::PlayMusic("game1", false);
    for (const char *music : {"game2", "game3", "game4"})
        SoundSystem::QueueMusic(music);

    // Tooltips of every building record.
    if (g_database) {
        auto buildings = g_database->recordsByType.find(DATUM_TYPE_BUILDING);
        if (buildings != g_database->recordsByType.end())
            for (Datum *record : buildings->second)
                if (record) AttachBuildingTip(record->id);
    }

    // The toggle flips the debug panel from shown to hidden, so it starts
    // hidden; with the effects on, four clouds are already in the sky.
    debugPanelShown = true;
    ToggleDebugPanel();
    if (EffectsOnUnlessTurnedOff())
        for (int i = 0; i < 4; ++i)
            SpawnCloud(true);
}

void ViewMap::RegisterHandlers() {
    AddListener("EVENT_SLEEP_VIEW", &ViewMap::OnSleepView);
    AddListener("EVENT_SHOW_PAUSE", &ViewMap::OnShowPause);
    AddListener("EVENT_SHOW_FRIENDS", &ViewMap::OnShowFriends);
    AddListener("EVENT_SHOW_POLITICS", &ViewMap::OnShowPolitics);
    AddListener("EVENT_SHOW_MORNING_SCREEN", &ViewMap::OnShowMorningScreen);
    AddListener("EVENT_CLOSE_MORNING", &ViewMap::OnCloseMorning);
    AddListener("EVENT_MAYORAL_INTERFACE_UNLOCKED", &ViewMap::OnMayoralInterfaceUnlocked);
    AddListener("EVENT_UPGRADE_COMPLETED", &ViewMap::OnUpgradeCompleted);
    AddListener("EVENT_PLAYER_CAR_CHANGED", &ViewMap::OnPlayerCarChanged);
    AddListener("EVENT_MAP_SHOW_NIGHT", &ViewMap::OnDayNight);
    AddListener("EVENT_MAP_SHOW_DAY", &ViewMap::OnDayNight);
    AddListener("EVENT_PLAY_BUILDING_UNLOCK_ANIMATION", &ViewMap::OnPlayBuildingUnlockAnimation);
    AddListener("EVENT_MADE_NEW_FRIEND", &ViewMap::OnMadeNewFriend);
    AddListener("EVENT_KNOBEL_PRIZE", &ViewMap::OnKnobelPrize);
    AddListener("EVENT_LOW_FPS", &ViewMap::OnLowFps);
    AddListener("EVENT_POPUP_ACCEPT_FPS", &ViewMap::OnPopupAcceptFps);
    AddListener("EVENT_POPUP_CANCEL_FPS", &ViewMap::OnPopupCancelFps);
    AddListener("EVENT_TOGGLE_ALERTS_MENU_STATS", &ViewMap::OnToggleAlertsMenuStats);
    AddListener("EVENT_MOUSEOVER_BUILDING", &ViewMap::OnMouseOverBuilding);
    AddListener("EVENT_GO_TO_BUILDING", &ViewMap::OnBuildingClicked);
    AddListener("EVENT_SHOW_CHALLENGE_STATUS", &ViewMap::OnShowChallengeStatus);
    AddListener("EVENT_SHOW_CHALLENGE_VICTORY", &ViewMap::OnShowChallengeVictory);
    AddListener("EVENT_CHALLENGE_DETAIL_COMPLETE", &ViewMap::OnChallengeDetailComplete);
    AddListener("EVENT_CHALLENGE_COMPLETE", &ViewMap::OnChallengeComplete);
    AddListener("EVENT_CHALLENGE_LOSS", &ViewMap::OnChallengeLoss);
    AddListener("EVENT_CHALLENGE_OPEN_CONTINUE", &ViewMap::OnChallengeOpenContinue);
    drumRollPlaying = false;
    drumRollSample = SoundSystem::LoadSample("sounds/sfx/sfxDrumRoll.ogg", 100, true, 1);
    AddListener("EVENT_POPUP_RESOLVE_HUNGER", &ViewMap::OnResolveHunger);
    AddListener("EVENT_PLAYER_GOING_HOME", &ViewMap::OnPlayerGoingHome);
    AddListener("EVENT_GAME_COMPLETED", &ViewMap::OnGameCompleted);
    AddListener("EVENT_START_UNLOCK_ANIMATION", &ViewMap::OnStartUnlockAnimation);
    AddListener("EVENT_SET_MAP_ENABLED", &ViewMap::OnSetMapEnabled);
    AddListener("EVENT_PAUSE_THEN_END_GAME", &ViewMap::OnPauseThenEndGame);
    AddListener("EVENT_HELD_BUILDING_CLICKED", &ViewMap::OnHeldBuildingClicked);
}

EventCallback *ViewMap::AddListener(const std::string &eventName, void (ViewMap::*handler)(EEvent *)) {
    return EventHandler::appendMemberCallback(eventName, this, handler);
}

KUIElement *ViewMap::GetElement(const std::string &wanted) const {
    auto found = namedElements.find(wanted);
    return found != namedElements.end() ? found->second : nullptr;
}

GuiBuilding *ViewMap::GetBuilding(const std::string &buildingID) const {
    KUIElement *named = GetElement(buildingID);
    if (named && named->hasClassTag("GuiBuilding")) return static_cast<GuiBuilding *>(named);
    KUIElement *streets = GetElement("MAP");
    if (!streets) return nullptr;
    for (KUIElement *child = streets->children.head; child; child = KList<KUIElement>::nextOf(child)) {
        if (!child->hasClassTag("GuiBuilding")) continue;
        auto *building = static_cast<GuiBuilding *>(child);
        if (building->GetBuildingID() == buildingID) return building;
    }
    return nullptr;
}

GuiSprite *ViewMap::Sprite(const char *spriteName) const {
    KUIElement *element = GetElement(spriteName);
    if (element && element->hasClassTag("GuiSprite")) return static_cast<GuiSprite *>(element);
    DebugPrint(kChannelError, "ViewMap  No sprite '%s'", spriteName);
    return nullptr;
}

// [SECTION] Per frame

void ViewMap::RunTutorialSteps() {
    View::TriggerTutorial("WELCOME_1");
    if (StepShown("WELCOME_4")) View::TriggerTutorial("WELCOME_5");
    if (StepShown("WELCOME_5") && !IsTutorialPopupShown()) View::TriggerTutorial("GET_JOB_1");
    if (player && player->HasJob()) View::TriggerTutorial("GET_JOB_3");
    if (StepShown("CHALLENGE_COMPLETE_2")) View::TriggerTutorial("CHALLENGE_COMPLETE_4");
    // The bell sends a hungry player to the diner; one who has eaten since
    // the hunger step is not.
    if (player && StepShown("EAT_ICON") && !StepShown("EAT_BELL") && !player->hasEaten &&
        player->GetMoney("onhand") >= kEatBellMoney)
        View::TriggerTutorial("EAT_BELL");
    if (player && player->partner && player->partner->relationship < kUnhappyPartnerBelow)
        View::TriggerTutorial(player->married ? "SPOUSE_UNHAPPY" : "PARTNER_UNHAPPY");
    if (player && player->IsSick()) View::TriggerTutorial("SICK");
    if (g_orvantaManager && g_orvantaManager->activeChallenge) {
        const Challenge *challenge = g_orvantaManager->activeChallenge;
        if (challenge->daysSinceStarted >= challenge->opponentDays + kNextTaskSlackDays) View::TriggerTutorial("NEXT_TASK");
    }
    if (g_mayorManager && g_mayorManager->firstElectionOccurred) View::TriggerTutorial("MAYOR_ELECTED");
}

void ViewMap::Update() {
    // The end of the game comes first once the shutdown that brought the
    // map back to the top has ended; the outro then covers the map.
    if (gameCompletionWaiting && !GetShutdownTarget()) {
        gameCompletionWaiting = false;
        CompleteGame();
        if (GetTopView() != this) return;
    }

    RunTutorialSteps();
    // The first day's lock on the challenge button is the tutorial's: a
    // player who switched the tutorial off after the map was made has it.
    if (progressLocked && !Tutorial::isEnabled()) UnlockProgressButton();

    // The reminder to fetch the kids from the day care.
    if (KUIElement *kidsIcon = GetElement("goPickupKidsIcon")) {
        const bool remind = player && !player->kids.empty() &&
                            player->GetTrait("energy") <= kKidsReminderShare * player->GetTrait("energymax") &&
                            !player->hasPickedUpKids;
        kidsIcon->setVisible(remind, false);
    } else {
        DebugPrint(kChannelError, "ViewMap::Update()  No 'goPickupKidsIcon'");
    }

    // Once the tutorial pop-up is closed the player may be sent home; the
    // trophies button unlocks with the first trophy won.
    if (goHomeAfterTutorial && !IsTutorialPopupShown()) {
        goHomeAfterTutorial = false;
        if (player) player->Goto(player->GetHome());
    }
    if (trophiesLocked && g_trophyManager && g_trophyManager->getNumTrophiesWon() > 0) UnlockTrophiesButton();

    // The walk; on arrival it opens the building's screen.
    if (player) player->Update();

    // Markers among the buildings, their names over them.
    for (GuiMarker *marker : markers) {
        SortMarker(marker);
        marker->FollowWithName();
    }

    // The unlock sequence waits while a tutorial pop-up holds it back.
    if (unlockPending && !unlockAfterTutorial) {
        setEnabled(false);
        StepUnlocks();
    } else {
        if (unlockAfterTutorial && !IsTutorialPopupShown()) unlockAfterTutorial = false;
        unlockClock = static_cast<uint32_t>(KMiscTools::readClockMs());
    }

    // The menu bar's hint; the foreground layers in front of the diner and
    // the hospital show the same frame as their building's picture.
    if (g_menuBar) g_menuBar->UpdateHint();
    for (const auto &[layerName, buildingName] : kForegrounds) {
        GuiSprite *foreground = Sprite(layerName);
        GuiBuilding *building = GetBuilding(buildingName);
        KUIElement *picture = building ? building->GetElement("BUILDING") : nullptr;
        if (foreground && picture && picture->hasClassTag("GuiSprite"))
            foreground->GotoFrame(static_cast<GuiSprite *>(picture)->GetFrame());
    }

    UpdateAmbientAnimations();
    View::Update();

    // The offer to switch the effects off on a slow machine.
    if (GetTopView() == this && EffectsOnUnlessTurnedOff() && !lowFpsAnswered) {
        if (lowFpsDetected)
            EventHandler::TriggerEvents(
                new EEventPopup("EVENT_POPUP", "CHOICE_FPS", "POPUP_LOW_FPS_TITLE", "POPUP_LOW_FPS_BODY", ""));
        lowFpsDetected = false;
    }
}

namespace {

// Whether the two elements' boxes on the window meet.
bool MarkerMeets(KUIElement *marker, KUIElement *other) {
    float ax0 = 0, ay0 = 0, ax1 = 0, ay1 = 0, bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
    marker->localToWindow(0.0f, 0.0f, &ax0, &ay0);
    marker->localToWindow(marker->getWidth(), marker->getHeight(), &ax1, &ay1);
    other->localToWindow(0.0f, 0.0f, &bx0, &by0);
    other->localToWindow(other->getWidth(), other->getHeight(), &bx1, &by1);
    return ax0 < bx1 && bx0 < ax1 && ay0 < by1 && by0 < ay1;
}

} // namespace

void ViewMap::SortMarker(GuiMarker *marker) {
    if (!marker) return;
    if (marker != playerMarker) {
        auto *person = dynamic_cast<NPC *>(marker->GetCharacter());
        const bool walks = person && player && player->activityPartner == person;
        marker->setVisible(walks, false);
        marker->depthSortFlag = walks;
    }
    if (marker->depthSortFlag) {
        // Behind every building to begin with, yet in front of the ground:
        // a marker sent behind the map's own picture would vanish.
        KUIElement *ground = GetElement("MAP");
        if (ground && ground->getParent() == marker->getParent())
            marker->moveInFrontOf(ground);
        else
            marker->sendToBack();
        const auto foot = static_cast<int32_t>(marker->getY() + marker->getHeight() / 2.0f);
        const auto lineOf = [](GuiBuilding *building) {
            const bool locked = g_buildingManager && g_buildingManager->isLocked(building->GetBuildingID());
            return locked ? 0 : building->zVal;
        };
        KUIElement *child = marker->getParent() ? marker->getParent()->children.head : nullptr;
        while (child) {
            if (child->hasClassTag("GuiBuilding")) {
                auto *building = static_cast<GuiBuilding *>(child);
                if (foot <= lineOf(building)) break;
                marker->moveInFrontOf(building);
                child = marker;
            }
            child = KList<KUIElement>::nextOf(child);
        }
        // A sign (the mall's, over the road by the player's home) stands
        // behind a figure on it: words over the figure hide who it is.
        KUIElement *ahead = KList<KUIElement>::nextOf(marker);
        while (ahead) {
            KUIElement *after = KList<KUIElement>::nextOf(ahead);
            if (ahead->hasClassTag("Words") && MarkerMeets(marker, ahead)) ahead->moveBehind(marker);
            ahead = after;
        }
        // So do the steps or the curb before a building the figure stands in
        // front of: drawn over it, the strip would cross its face. Behind the
        // building, the figure stays behind the strip too.
        for (const auto &[layerName, buildingName] : kForegrounds) {
            KUIElement *strip = GetElement(layerName);
            GuiBuilding *building = GetBuilding(buildingName);
            if (strip && building && strip->getParent() == marker->getParent() && foot > lineOf(building) &&
                MarkerMeets(marker, strip))
                strip->moveBehind(marker);
        }
    }
    marker->depthSortFlag = false;
}

void ViewMap::TimedUpdate() {
    StepNightFader();
    View *top = GetTopView();
    const std::string topName = top ? top->GetClassName() : std::string();
    if (topName != "ViewMain" && topName != "ViewProfile") ProcessChallengeResults();
}

void ViewMap::OnKey(int32_t keyCode, bool released) {
    if (AnswerTipForKey(keyCode, released)) return;
    if (released && keyCode == KInputDevice::getKeyCode(VK_ESCAPE))
        EventHandler::TriggerEvents(new EEvent("EVENT_SHOW_PAUSE"));
}

// [SECTION] Screens above

void ViewMap::OnViewClosed(View *closed) {
    if (!closed) return;
    if (closed->hasClassTag("ViewBuilding")) {
        AttachHud(container);
        if (player && !player->currentActivity.empty() && player->activityBuildingOpen) {
            const int32_t score = player->visitScore;
            player->visitScore = 0;
            player->FinishActivity(score);
        }
        if (player) {
            if (GuiBuilding *here = GetBuilding(TessalyExtensions::ToLower(player->GetCurrentBuildingID())))
                here->SetSelected(true);
        }
        // Pieces previewed in the mall and never bought leave the player
        // before the game is saved.
        if (auto *mall = dynamic_cast<ViewBuildingMall *>(closed); mall && mall->previewRoom)
            mall->previewRoom->ClearTemporaryItems();
        SaveGameIfEnabled();
    }
    if (closed->hasClassTag("ViewSettings") && !Tutorial::isEnabled()) {
        if (OpenCityWithoutTutorial()) EventHandler::TriggerEvents(new EEvent("EVENT_START_UNLOCK_ANIMATION"));
        if (g_sidebar) g_sidebar->SetICPButtonsState(true);
        UnlockProgressButton();
    }
    if (!completionTrophyShown && g_trophyManager && g_trophyManager->hasTrophy("TROPHY_QUEST_COMPLETE")) {
        completionTrophyShown = true;
        g_trophyManager->showUnlocked("TROPHY_QUEST_COMPLETE");
    }
}

void ViewMap::AttachHud(KUIElement *target) {
    if (!target) return;
    if (g_alertBar) g_alertBar->setParent(target);
    if (g_menuBar) g_menuBar->setParent(target);
    if (g_sidebar) g_sidebar->setParent(target);
    GuiSidebar::SetRandomAvatarFrame();
    const char *targetName = target->getName();
    if (targetName && std::string(targetName) == "View Container - ViewMap") {
        if (g_alertBar) g_alertBar->setPosition(0.0f, 0.0f);
        if (g_menuBar) g_menuBar->setPosition(g_menuBarHome.x, g_menuBarHome.y);
    }
}

// [SECTION] Menu-bar locks

void ViewMap::UnlockButton(KUIElement *button, bool &lockFlag) {
    lockFlag = false;
    if (!button) return;
    button->animateAlphaTo(1.0f, 0.0, kUnlockFadeMs, KUIElement::kEaseLinear);
    button->setInteractive(true);
}

void ViewMap::UnlockProgressButton() {
    UnlockButton(menuBar ? menuBar->GetProgressButton() : nullptr, progressLocked);
}

void ViewMap::UnlockTrophiesButton() {
    UnlockButton(menuBar ? menuBar->GetTrophiesButton() : nullptr, trophiesLocked);
}

void ViewMap::UnlockPoliticsButton() {
    UnlockButton(menuBar ? menuBar->GetPoliticsButton() : nullptr, politicsLocked);
}

void ViewMap::UnlockFriendsButton() {
    UnlockButton(menuBar ? menuBar->GetFriendsButton() : nullptr, friendsLocked);
}

// [SECTION] Handlers

void ViewMap::OnMayoralInterfaceUnlocked(EEvent *) {
    UnlockPoliticsButton();
}

void ViewMap::OnMadeNewFriend(EEvent *) {
    UnlockFriendsButton();
}

void ViewMap::OnLowFps(EEvent *) {
    lowFpsDetected = true;
}

void ViewMap::OnPopupAcceptFps(EEvent *) {
    if (Settings::current) Settings::current->effects = false;
    lowFpsDetected = false;
    EventHandler::TriggerEvents(new EEvent("EVENT_CLOSE"));
}

void ViewMap::OnPopupCancelFps(EEvent *) {
    lowFpsAnswered = true;
    EventHandler::TriggerEvents(new EEvent("EVENT_CLOSE"));
}

void ViewMap::OnShowFriends(EEvent *) {
    if (!player) return;
    if (player->CountPhoneableFriends() < 1) {
        RaiseStandardPopup("NO_FRIENDS_TITLE", "NO_FRIENDS_BODY");
        return;
    }
    if (!player->currentActivity.empty()) {
        RaiseStandardPopup("ALREADY_DOING_ACTIVITY_TITLE", "ALREADY_DOING_ACTIVITY_BODY");
        return;
    }
    OpenOverTop(new ViewFriends(), kFriendsDimmer);
}

void ViewMap::OnShowPolitics(EEvent *) {
    if (politicsLocked) {
        RaiseStandardPopup("POPUP_POLITICS_LOCKED_TITLE", "POPUP_POLITICS_LOCKED_BODY");
        return;
    }
    OpenOverTop(new ViewPolitics(), -1.0f);
}

void ViewMap::OnUpgradeCompleted(EEvent *) {
    GuiBuilding *house = GetBuilding("bldg_house");
    if (!house || !g_database) return;
    auto upgrades = g_database->recordsByType.find(DATUM_TYPE_UPGRADE);
    if (upgrades == g_database->recordsByType.end()) return;
    for (Datum *upgrade : upgrades->second) {
        if (!upgrade) continue;
        if (KUIElement *overlay = house->GetElement(upgrade->id))
            overlay->setVisible(player && player->HasUpgrade(upgrade->id), false);
    }
}

void ViewMap::OnPlayerCarChanged(EEvent *) {
    if (playerMarker) playerMarker->SetIcon();
}

void ViewMap::OnToggleAlertsMenuStats(EEvent *event) {
    auto *shown = dynamic_cast<EEventBool *>(event);
    if (!shown) return;
    const bool on = shown->GetBool();
    SetShown(alertBar, on);
    SetShown(menuBar, on);
    if (sidebar) sidebar->SetICPButtonsState(on);
    SetShown(GetElement("SPR_TITLE"), on);
    SetShown(GetElement("BTN_HELP"), on);
}

void ViewMap::OnResolveHunger(EEvent *) {
    if (!active || !player || !player->currentActivity.empty()) return;
    EventHandler::TriggerEvents(new EEvent("EVENT_CLOSE"));
    OpenOverTop(new ViewHungerChoice(1), kDimmerAlpha);
}

void ViewMap::OnPlayerGoingHome(EEvent *) {
    SaveGameIfEnabled();
}

void ViewMap::OnSetMapEnabled(EEvent *event) {
    auto *switched = dynamic_cast<EEventBool *>(event);
    if (!switched) return;
    setInteractive(switched->GetBool());
    setEnabled(switched->GetBool());
}

void ViewMap::OpenOverTop(View *view, float dimmerAlpha) {
    View *top = GetTopView();
    if (top && dimmerAlpha >= 0.0f) top->AnimateDimmer(dimmerAlpha, kDimmerMs);
    PushView(view, false);
}
