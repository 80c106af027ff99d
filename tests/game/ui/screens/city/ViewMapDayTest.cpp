// The map's day: nights with and without a challenge, the end of the game on
// day 100 and on the goal screen, day and night on the map, the unlock
// announcements and the answers to the tutorial's offer.
#include "game/ui/screens/city/ViewMap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/framework/HighScoreTable.h"
#include "game/framework/Datum.h"
#include "game/ui/screens/milestones/ViewMorning.h"
#include "game/ui/screens/milestones/ViewOutro.h"
#include "game/ui/screens/milestones/ViewSleep.h"
#include "tests/game/ui/screens/city/MapFixture.h"

namespace {

using chartest::EventLog;

// Stands in for the main menu's popup handler: a "GAME_ENDING" popup is
// pushed with its popup-deferral flag, as the menu pushes every popup.
class EndingPopups {
public:
    EndingPopups() { EventHandler::appendMemberCallback("EVENT_POPUP", this, &EndingPopups::OnPopup); }
    ~EndingPopups() { EventHandler::RemoveEventsRelatedTo(this); }
    EndingPopups(const EndingPopups &) = delete;
    EndingPopups &operator=(const EndingPopups &) = delete;
    void OnPopup(EEvent *event) {
        auto *popup = dynamic_cast<EEventPopup *>(event);
        if (!popup || popup->GetPopupId() != "GAME_ENDING") return;
        shown = new View("ViewPopup");
        shown->isPopup = true;
        View::PushView(shown, false);
    }
    View *shown = nullptr;
};

class ViewMapDayTest : public maptest::MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        HighScoreTable::Init(state);
        InitGameSaveRequest();
        ProfileManager::AddProfile("Ann");
        ProfileManager::SetCurrentPlayer("Ann");
        challenge = g_orvantaManager->getChallenge("CHALLENGE_PLAIN_0");
    }
    void TearDown() override {
        g_orvantaManager->activeChallenge = nullptr;
        HighScoreTable::Shutdown();
        MapFixture::TearDown();
    }
    static void Raise(EEvent *event) { EventHandler::TriggerEvents(event); }
    static void Raise(const char *name) { Raise(new EEvent(name)); }
    static void Frame() {
        View::UpdateViewStack();
        PendingGarbage::Flush();
    }
    // Sleep, the end of the night, and the morning screen when one opens.
    static void SleepThroughTheNight() {
        Raise("EVENT_SLEEP_VIEW");
        Raise("EVENT_SLEEP_CONTINUE");
        Frame();
        if (dynamic_cast<ViewMorning *>(View::GetTopView())) {
            Raise("EVENT_MORNING_CONTINUE");
            Frame();
        }
    }
    bool Saved() const { return std::filesystem::exists(ProfileManager::GetFilePath()); }
    static size_t ScoresEntered() {
        HighScoreTable::Load();
        return HighScoreTable::GetEntries().size();
    }
    // Frames until the fade-in has ended and the switch is made; true when
    // the night overlay was shown on the way.
    bool FinishFade() {
        bool overlayShown = false;
        for (int frame = 0; frame < 100 && map->dayNightState % 2 == 0; ++frame) {
            KUIElement::updateAll();
            map->TimedUpdate();
            overlayShown = overlayShown || Named("SPR_NIGHTOVERLAY")->visible;
        }
        return overlayShown;
    }

    Challenge *challenge = nullptr;
};

// [SECTION] Nights

TEST_F(ViewMapDayTest, ANightWithoutAChallengeAdvancesAtOnceAndWithOneWhenTheMorningCloses) {
    ShowMap();
    for (Challenge *active : {static_cast<Challenge *>(nullptr), challenge}) {
        g_orvantaManager->activeChallenge = active;
        const int32_t day = g_currentDay;
        Raise("EVENT_SLEEP_VIEW");
        ASSERT_NE(dynamic_cast<ViewSleep *>(View::GetTopView()), nullptr);
        EXPECT_EQ(map->dayNightState, 0) << "the night screen brings the night";
        Raise("EVENT_SLEEP_CONTINUE");
        EXPECT_EQ(g_currentDay, day) << "the morning waits until the night screen has gone";
        Frame();
        if (!active) {
            EXPECT_EQ(g_currentDay, day + 1);
            EXPECT_EQ(View::GetTopView(), map) << "no morning screen";
            EXPECT_EQ(map->dayNightState, 2);
            continue;
        }
        auto *morning = dynamic_cast<ViewMorning *>(View::GetTopView());
        ASSERT_NE(morning, nullptr);
        EXPECT_TRUE(morning->advance);
        EXPECT_EQ(g_currentDay, day);
        EXPECT_FALSE(map->progressLocked);
        Raise("EVENT_MORNING_CONTINUE");
        EXPECT_EQ(g_currentDay, day + 1);
        Frame();
        EXPECT_EQ(View::GetTopView(), map);
    }
}

TEST_F(ViewMapDayTest, TheProgressButtonOpensAMorningThatDoesNotAdvanceOnceUnlocked) {
    ShowMap();
    EventLog log({"EVENT_POPUP"});
    Raise(new EEventBool("EVENT_SHOW_MORNING_SCREEN", false));
    ASSERT_EQ(log.Count("EVENT_POPUP"), 1u);
    EXPECT_EQ(log.Last<EEventPopup>("EVENT_POPUP")->GetTitle(), "POPUP_PROGRESS_LOCKED_TITLE");
    EXPECT_EQ(View::GetTopView(), map);

    map->UnlockProgressButton();
    const int32_t day = g_currentDay;
    Raise(new EEventBool("EVENT_SHOW_MORNING_SCREEN", false));
    auto *progress = dynamic_cast<ViewMorning *>(View::GetTopView());
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->advance);
    Raise("EVENT_MORNING_CONTINUE");
    Frame();
    EXPECT_EQ(g_currentDay, day);
}

// [SECTION] The end of the game

TEST_F(ViewMapDayTest, DayOneHundredEndsTheGameOnceAfterTheEndingPopupBothWays) {
    struct Case {
        bool withChallenge;
        int32_t betterScores;
        int32_t alertType;
        std::string place;
    };
    player->score = 12345;
    for (const Case &test : {Case{false, 0, 801, ""}, Case{true, 2, 800, "3"}}) {
        {
            std::ofstream table(state + "/highscores.xml");
            table << "<highscores><profiles>";
            for (int32_t i = 0; i < test.betterScores; ++i)
                table << "<player name=\"P" << i << "\"><score current=\"" << 900000 + i << "\"/></player>";
            table << "</profiles></highscores>";
        }
        HighScoreTable::Init(state);
        ShowMap();
        EndingPopups popups;
        EventLog log({"EVENT_GAME_COMPLETED", "EVENT_ALERT_ADDED", "EVENT_POPUP"});
        g_orvantaManager->activeChallenge = test.withChallenge ? challenge : nullptr;
        std::filesystem::remove(ProfileManager::GetFilePath());

        g_currentDay = 98;
        SleepThroughTheNight();
        EXPECT_EQ(popups.shown, nullptr) << "day 99 ends nothing";
        EXPECT_EQ(log.Count("EVENT_GAME_COMPLETED"), 0u);
        EXPECT_TRUE(Saved()) << "the day begun is saved";

        // The last day is saved by the completion alone.
        std::filesystem::remove(ProfileManager::GetFilePath());
        SleepThroughTheNight();
        ASSERT_EQ(g_currentDay, 100);
        ASSERT_NE(popups.shown, nullptr) << "challenge " << test.withChallenge;
        EXPECT_EQ(View::GetTopView(), popups.shown);
        std::vector<std::string> endingValues;
        for (const auto &event : log.events)
            if (auto *popup = dynamic_cast<EEventPopup *>(event.get()); popup && popup->GetPopupId() == "GAME_ENDING")
                endingValues = popup->GetValues();
        EXPECT_EQ(endingValues, std::vector<std::string>{"12,345"}) << "the ending popup gives the final score";
        EXPECT_EQ(View::CountQueuedPopups(), 1u) << "the completion waits in the popup queue";
        EXPECT_FALSE(Saved());
        EXPECT_EQ(ScoresEntered(), static_cast<size_t>(test.betterScores));

        // The popup closes the way the ending popup does: down to the map.
        popups.shown->ShutdownToView(map);
        for (int frame = 0; frame < 5 && !dynamic_cast<ViewOutro *>(View::GetTopView()); ++frame)
            Frame();
        auto *outro = dynamic_cast<ViewOutro *>(View::GetTopView());
        ASSERT_NE(outro, nullptr);
        EXPECT_TRUE(outro->isPopup);
        EXPECT_FALSE(map->visible) << "the outro hides the map";
        EXPECT_TRUE(Saved());
        EXPECT_EQ(ScoresEntered(), static_cast<size_t>(test.betterScores + 1));
        auto *alert = log.Last<EEventAlert>("EVENT_ALERT_ADDED");
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->alert.type, test.alertType);
        EXPECT_EQ(alert->alert.expiration, -1);
        EXPECT_EQ(alert->alert.info0, "12,345");
        EXPECT_EQ(alert->alert.info1, test.place);

        // The ending popup's exit raises the completion once more.
        std::filesystem::remove(ProfileManager::GetFilePath());
        Raise("EVENT_GAME_COMPLETED");
        Frame();
        EXPECT_FALSE(Saved());
        EXPECT_EQ(ScoresEntered(), static_cast<size_t>(test.betterScores + 1));
        EXPECT_EQ(View::GetTopView(), outro);

        View::ClearViewStack();
        PendingGarbage::Flush();
        player->gameEnded = false;
    }
}

TEST_F(ViewMapDayTest, TheGoalScreensEndNeitherSavesNorEntersAScore) {
    ShowMap();
    EventLog log({"EVENT_GAME_COMPLETED"});
    std::filesystem::remove(ProfileManager::GetFilePath());
    Raise("EVENT_PAUSE_THEN_END_GAME");
    Frame();
    EXPECT_TRUE(player->gameEnded);
    EXPECT_EQ(log.Count("EVENT_GAME_COMPLETED"), 0u);
    EXPECT_FALSE(Saved());
    EXPECT_EQ(ScoresEntered(), 0u);
    EXPECT_EQ(View::GetTopView(), map);
}

// [SECTION] Day and night

TEST_F(ViewMapDayTest, AMorningDuringTheNightFadeNeverShowsTheNightAndTwoNightsFadeOnce) {
    ShowMap();
    KUIElement *fader = Named("SPR_NIGHTFADER");
    Raise(new EEventBool("EVENT_TOGGLE_ALERTS_MENU_STATS", false));
    EXPECT_FALSE(g_alertBar->visible);
    EXPECT_FALSE(g_menuBar->visible);

    Raise("EVENT_MAP_SHOW_NIGHT");
    KUIElement::updateAll();
    Raise("EVENT_MAP_SHOW_DAY");
    EXPECT_EQ(map->dayNightState, 2);
    EXPECT_TRUE(g_alertBar->visible) << "the day brings the heads-up display back";
    EXPECT_TRUE(g_menuBar->visible);
    EXPECT_FALSE(FinishFade());
    EXPECT_EQ(map->dayNightState, 3);

    Raise("EVENT_MAP_SHOW_NIGHT");
    for (int frame = 0; frame < 5; ++frame)
        KUIElement::updateAll();
    const float halfway = fader->alpha;
    EXPECT_GT(halfway, 0.0f);
    Raise("EVENT_MAP_SHOW_NIGHT");
    KUIElement::updateAll();
    EXPECT_GT(fader->alpha, halfway) << "the second night does not start the fade again";
    EXPECT_EQ(map->dayNightState, 0);
    EXPECT_TRUE(FinishFade());
    EXPECT_EQ(map->dayNightState, 1);
    EXPECT_TRUE(Named("SPR_NIGHTOVERLAY")->visible);
    EXPECT_TRUE(Named("SPR_NIGHTLIGHTS")->visible);
    EXPECT_TRUE(fader->isAnimating()) << "the fade-out follows";
}

// [SECTION] Unlock announcements

TEST_F(ViewMapDayTest, UnlocksAreAnnouncedTwoSecondsApartFromTheLastKeyWithTheMallFirst) {
    for (const char *key : {"BLDG_DINER", "BLDG_GYM", "BLDG_UNIVERSITY", "BLDG_POLICE"})
        g_buildingManager->locks[key] = true;
    ShowMap();
    for (const char *key : {"BLDG_DINER", "BLDG_GYM", "BLDG_UNIVERSITY"})
        g_buildingManager->locks[key] = false;
    g_buildingManager->recentMallUnlocksForMap = {"bldg_gym", "bldg_university"};
    g_buildingManager->unlockAnimationPending = true;
    EventLog log({"EVENT_ALERT_ADDED", "EVENT_SET_ONLY_NOTIFICATION"});

    maptest::UIHarness::SetClock(10000);
    Raise("EVENT_START_UNLOCK_ANIMATION");
    ASSERT_TRUE(map->unlockPending);
    map->Update();
    EXPECT_EQ(log.NotificationIDs(), std::vector<std::string>{"NOTIFY_MALL_BUILDINGS_UNLOCK"}) << "at once";
    auto *mall = log.Last<EEventNotification>("EVENT_SET_ONLY_NOTIFICATION");
    EXPECT_EQ(mall->GetText().values[1], "\nBLDG_GYM name\nBLDG_UNIVERSITY name");
    EXPECT_TRUE(g_buildingManager->recentMallUnlocksForMap.empty());
    EXPECT_FALSE(map->enabled) << "no clicks while it runs";

    const char *const order[] = {"bldg_university", "bldg_gym", "bldg_diner"};
    for (const char *id : order) {
        log.Clear();
        maptest::UIHarness::SetClock(maptest::UIHarness::Clock() + 1999);
        map->Update();
        EXPECT_EQ(log.Count("EVENT_ALERT_ADDED"), 0u) << id << " waits 2 s";
        maptest::UIHarness::SetClock(maptest::UIHarness::Clock() + 1);
        map->Update();
        auto *alert = log.Last<EEventAlert>("EVENT_ALERT_ADDED");
        ASSERT_NE(alert, nullptr) << id;
        EXPECT_EQ(alert->alert.type, 950);
        EXPECT_EQ(alert->alert.info0, id);
        EXPECT_EQ(log.NotificationIDs(), std::vector<std::string>{"NOTIFY_BUILDING_UNLOCK"});
        EXPECT_FALSE(map->GetBuilding(id)->IsLocked());
    }
    EXPECT_FALSE(map->unlockPending);
    EXPECT_FALSE(g_buildingManager->unlockAnimationPending);
    EXPECT_TRUE(map->enabled) << "clicks again right after the last";
    EXPECT_TRUE(map->GetBuilding("bldg_police")->IsLocked());
}

TEST_F(ViewMapDayTest, AStartWithNothingToAnnounceOrUnderAnotherScreenChangesNothing) {
    ShowMap();
    g_buildingManager->recentMallUnlocksForMap.clear();
    g_buildingManager->unlockAnimationPending = true;
    View::PushView(new View("ViewStats"), false);
    Raise("EVENT_START_UNLOCK_ANIMATION");
    EXPECT_TRUE(g_buildingManager->unlockAnimationPending) << "the map is covered";
    View::PopView(View::GetTopView());
    PendingGarbage::Flush();
    EXPECT_FALSE(map->unlockPending) << "the pop started it, and nothing was new";
    EXPECT_FALSE(g_buildingManager->unlockAnimationPending);
    EXPECT_TRUE(map->enabled);
}

TEST_F(ViewMapDayTest, TheUnlockEffectShowsOnTheBuildingForThreeSecondsOnlyWithEffects) {
    ShowMap();
    KUIElement *effect = Named("UNLOCK_ANIMATION");
    GuiBuilding *gym = map->GetBuilding("bldg_gym");
    settings.effects = false;
    Raise(new EEventElement("EVENT_PLAY_BUILDING_UNLOCK_ANIMATION", gym));
    EXPECT_EQ(effect->alpha, 0.0f);

    settings.effects = true;
    Raise(new EEventElement("EVENT_PLAY_BUILDING_UNLOCK_ANIMATION", gym));
    EXPECT_EQ(effect->alpha, 1.0f);
    EXPECT_EQ(effect->getX(), gym->getX() + gym->GetUnlockAnimationX());
    // 3000 ms are 90 frames at 30 a second; the fade takes one more.
    for (int frame = 0; frame < 90; ++frame)
        BasicAnimation::UpdateAnimations();
    EXPECT_EQ(effect->alpha, 1.0f);
    for (int frame = 0; frame < 3; ++frame)
        BasicAnimation::UpdateAnimations();
    EXPECT_EQ(effect->alpha, 0.0f);
}

// [SECTION] The tutorial's offer

TEST_F(ViewMapDayTest, DecliningTheTutorialOpensLevelZeroTheProgressAndTheICPButtons) {
    ShowMap();
    map->tutorialYesListener = map->AddListener("EVENT_TUTORIAL_YES", &ViewMap::OnTutorialYes);
    map->tutorialNoListener = map->AddListener("EVENT_TUTORIAL_NO", &ViewMap::OnTutorialNo);
    ASSERT_TRUE(map->progressLocked);
    std::vector<std::string> levelZero;
    for (auto &[key, locked] : g_buildingManager->locks) {
        auto *building = dynamic_cast<DatumBuilding *>(g_database->GetDatum(key));
        if (!building || building->unlockNumber > 0) continue;
        locked = true;
        levelZero.push_back(key);
    }
    ASSERT_FALSE(levelZero.empty());
    Raise("EVENT_TUTORIAL_NO");
    for (const std::string &key : levelZero)
        EXPECT_FALSE(g_buildingManager->isLocked(key)) << key;
    EXPECT_FALSE(Tutorial::isEnabled());
    for (const char *step : {"GET_JOB_1", "WORK_JOB_2", "CHALLENGE_COMPLETE_4", "CHALLENGE_FREE_2"})
        EXPECT_TRUE(g_tutorial->isShown(step)) << step;
    EXPECT_EQ(player->negativeUnlockLevel, 0);
    EXPECT_FALSE(map->progressLocked);
    EXPECT_TRUE(g_menuBar->GetProgressButton()->interactive);
    for (const char *name : {"BTN_ICP_I", "BTN_ICP_C", "BTN_ICP_P"})
        EXPECT_TRUE(SidebarButton(name)->visible) << name;
    EXPECT_EQ(map->tutorialYesListener, nullptr);

    Raise("EVENT_TUTORIAL_YES");
    EXPECT_FALSE(Tutorial::isEnabled()) << "the answer is given once";
}

} // namespace
