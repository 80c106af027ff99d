// The popularity quest played on the staged data, headless, in the wide
// layout: the charisma a new player has, stadium games watched until one is
// won, an election won and its edict chosen at city hall while the mayor's
// challenge runs, and the season's last game watched as a super fan to the
// championship and its newspaper page (the walks' shared part is in
// SmokeQuests.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/ChallengeDetail.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/city/MayorManager.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/SportsManager.h"
#include "game/ui/panels/Interface.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/screens/milestones/ViewNewspaper.h"
#include "game/ui/screens/popups/ViewPopup.h"
#include "game/ui/screens/city/TabController.h"
#include "game/ui/widgets/GuiTabBar.h"
#include "tests/game/app/SmokeLessons.h"
#include "tests/game/app/SmokeQuestActs.h"

namespace {

using smoke::QuestWalkLog;

class SmokeQuestPopularityTest : public smoke::SmokeLessons {
protected:
    static constexpr int32_t kGameFrames = 3000;
    static constexpr int32_t kNightFrames = 3000;

    // Home and the sleep button; then through the night, the morning and
    // the news until the map is on top again, or until the popup of that
    // style is (then it is left on top).
    ::testing::AssertionResult SleepUntil(const std::string &popupStyle = "") {
        const int32_t day = g_currentDay;
        if (auto home = GoInto(g_player->GetHome(), visits); !home) return home;
        AcceptPopups();
        // A day of long lessons can leave too little energy for the walk
        // home: the night then falls on the way, and the morning is here.
        if (g_currentDay == day + 1 && popupStyle.empty()) return ToTheMap();
        if (auto clicked = ClickShown("BTN_SLEEP"); !clicked) return clicked;
        if (popupStyle.empty()) {
            if (auto back = ToTheMap(); !back) return back;
        } else {
            bool found = false;
            for (int32_t frame = 0; frame < kNightFrames && !found; ++frame) {
                auto *popup = dynamic_cast<ViewPopup *>(TopView());
                if (popup && popup->style == popupStyle) {
                    found = true;
                } else if (popup) {
                    AcceptPopup();
                } else if (smokedays::IsContinueScreen(Top()) && FindShown("BTN_CONTINUE")) {
                    Step(20);
                    if (auto clicked = ClickShown("BTN_CONTINUE"); !clicked) return clicked;
                }
                if (!found) Step();
            }
            if (!found) return ::testing::AssertionFailure() << "no " << popupStyle << " popup; " << Describe();
            Step(10);
        }
        if (g_currentDay != day + 1)
            return ::testing::AssertionFailure() << "the night went from day " << day << " to " << g_currentDay;
        return ::testing::AssertionSuccess();
    }

    // At the stadium: the watch button and the game to its result (the tab
    // row comes back). The stadium stays on top.
    ::testing::AssertionResult WatchAGame() {
        if (auto inside = GoInto("bldg_stadium", visits); !inside) return inside;
        Step(30);
        AcceptPopups();
        auto *stadium = dynamic_cast<ViewBuilding *>(TopView());
        if (!stadium) return ::testing::AssertionFailure() << "no stadium screen: " << Describe();
        const int32_t watched = g_sportsManager->gamesWatchedThisSeason;
        cashBeforeAct = Cash();
        if (auto clicked = ClickShown("BTN_WATCH"); !clicked) return clicked;
        Step(5);
        if (g_sportsManager->gamesWatchedThisSeason != watched + 1)
            return ::testing::AssertionFailure() << "the watch button started no game: " << Describe();
        if (!StepUntil([stadium] { return stadium->tabRow->tabBar && stadium->tabRow->tabBar->visible; },
                       kGameFrames))
            return ::testing::AssertionFailure() << "the game showed no result: " << Describe();
        return ::testing::AssertionSuccess();
    }

    // The cash before the last watch, which costs nothing of its own but
    // the championship's ticket.
    float cashBeforeAct = 0.0f;
};

TEST_P(SmokeQuestPopularityTest, PopularityQuest) {
    ASSERT_TRUE(StartOnTheMap("Ann"));
    QuestWalkLog log;
    const int64_t firstFrame = framesRun;

    // Charisma 150, above a new player's 100: the debate club and the
    // gym's aerobics teach the 50 (their fees earned washing dishes), and
    // the challenge pays as the last lesson completes it.
    smoke::RewardLog rewards;
    ASSERT_TRUE(TakeChallenge("BTN_10_1", "CHALLENGE_POPULARITY_0"));
    EXPECT_EQ(log.challenges["CHALLENGE_POPULARITY_0"], 0);
    for (const auto &[school, course] : {std::pair<const char *, const char *>{"bldg_college", "COLLEGE_DEBATE_CLUB"},
                                         {"bldg_gym", "GYM_AEROBICS"}}) {
        smoke::Attendance attendance;
        ASSERT_TRUE(EarnAtLeast(Fee(course))) << course;
        ASSERT_TRUE(AttendToTheEnd(school, course, attendance)) << course;
    }
    ASSERT_TRUE(ToTheMap());
    EXPECT_EQ(log.challenges["CHALLENGE_POPULARITY_0"], 1);
    EXPECT_FLOAT_EQ(rewards.paid["CHALLENGE_POPULARITY_0"], RewardOf("CHALLENGE_POPULARITY_0"));

    // The stadium open (every building is open on this map) and a game
    // watched that the club wins: one game a day until one is won.
    ASSERT_TRUE(TakeChallenge("BTN_10_2", "CHALLENGE_POPULARITY_1"));
    Challenge *games = g_orvantaManager->getChallenge("CHALLENGE_POPULARITY_1");
    EXPECT_TRUE(games->details[0]->complete) << "the stadium is open";
    for (int32_t day = 0; day < 8 && !games->isComplete(); ++day) {
        if (day > 0) {
            ASSERT_TRUE(SleepUntil());
        }
        ASSERT_TRUE(WatchAGame());
        if (games->isComplete()) {
            EXPECT_FLOAT_EQ(Cash() - cashBeforeAct, RewardOf("CHALLENGE_POPULARITY_1"));
        }
        ASSERT_TRUE(LeaveToMap(visits));
        ASSERT_TRUE(ToTheMap());
    }
    ASSERT_TRUE(games->isComplete());
    EXPECT_EQ(log.challenges["CHALLENGE_POPULARITY_1"], 1);

    // Mayor and super fan during the championship.
    ASSERT_TRUE(TakeChallenge("BTN_10_3", "CHALLENGE_POPULARITY_2"));
    Challenge *mayor = g_orvantaManager->getChallenge("CHALLENGE_POPULARITY_2");
    // Test hook: the popularity a week of campaigning wins in every
    // district, and the eve of the first election.
    for (Datum *building : g_database->recordsByType[DATUM_TYPE_BUILDING])
        g_mayorManager->getDistrictPopularity(building->id)["PLAYER"] = 1000000;
    g_currentDay = 7;
    ASSERT_TRUE(SleepUntil("JUST_ELECTED"));
    ASSERT_TRUE(g_mayorManager->isPlayerMayor());
    EXPECT_FALSE(mayor->details[0]->complete) << "the mayor's challenge waits for the first edict";
    ASSERT_TRUE(ClickShown("BTN_OK"));
    ASSERT_TRUE(StepUntilTop("ViewBuildingCityhall", kWalkFrames)) << Describe();
    Step(kScreenFrames);
    ASSERT_TRUE(ClickShown("BTN_EDICT0"));
    Step(5);
    EXPECT_TRUE(mayor->details[0]->complete) << "mayor";
    EXPECT_EQ(g_mayorManager->getCurrentEdictID(), g_mayorManager->availEdicts.front());
    ASSERT_TRUE(LeaveToMap(visits));
    ASSERT_TRUE(ToTheMap());
    // The politics screen names the edict in force and what it does.
    ASSERT_TRUE(ClickShown("BTN_POLITICS"));
    ASSERT_TRUE(StepUntilTop("ViewPolitics", kScreenFrames)) << Describe();
    StepUntil([] { return !TopView()->isAnimating(); }, kScreenFrames);
    Step(10);
    ASSERT_TRUE(ClickNamed("BTN_CONTINUE"));
    ASSERT_TRUE(ToTheMap());

    // Test hook: the season's first eight games played, four of them
    // watched, five won; the fifth watched game makes the super fan.
    g_sportsManager->game = SportsManager::kGamesPerSeason - 1;
    g_sportsManager->gamesWatchedThisSeason = SportsManager::kSuperFanGames - 1;
    g_sportsManager->numGamesWon = SportsManager::kWinsForSeason;
    ASSERT_TRUE(WatchAGame());
    // The championship's ticket is paid as the result comes.
    Datum *ticket = g_database->GetDatum("GAME_CHAMPIONSHIP");
    ASSERT_NE(ticket, nullptr);
    EXPECT_FLOAT_EQ(Cash() - cashBeforeAct, RewardOf("CHALLENGE_POPULARITY_2") + float(ticket->money));
    ASSERT_TRUE(StepUntilTop("ViewNewspaper", kScreenFrames)) << Describe();
    EXPECT_EQ(static_cast<ViewNewspaper *>(TopView())->GetHeadline(), "NEWS_SPORTS_WIN");
    EXPECT_TRUE(g_sportsManager->isSuperFan());
    ASSERT_TRUE(ToTheMap());
    EXPECT_TRUE(mayor->isComplete());
    CheckQuestDone("QUEST_POPULARITY", log);
    std::printf("[ walk ] popularity quest: %lld frames\n", static_cast<long long>(framesRun - firstFrame));
}

INSTANTIATE_TEST_SUITE_P(Layouts, SmokeQuestPopularityTest, ::testing::Values(true), smoke::LayoutName);

} // namespace
