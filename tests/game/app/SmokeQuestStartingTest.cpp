// The first-steps quest played on the staged data, headless (the walks'
// shared part is in SmokeQuests.h, the player's acts in SmokeQuestActs.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/sim/characters/Player.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "tests/game/app/SmokeQuestActs.h"

namespace {

using smoke::QuestWalkLog;
using smoke::RewardLog;

class SmokeQuestStartingTest : public smoke::SmokeQuestActs {};

// The first steps, all earned by play from an empty purse: a job at the
// city hall and days of shifts at the diner until $100; $100 of the wages
// in the bank; more days of shifts until $250 in all.
TEST_P(SmokeQuestStartingTest, StartingQuest) {
    ASSERT_TRUE(StartOnTheMap("Ann"));
    QuestWalkLog log;
    RewardLog rewards;
    const int64_t firstFrame = framesRun;
    ASSERT_EQ(g_player->GetMoney("total"), 0.0f);

    ASSERT_TRUE(TakeChallenge("BTN_7_1", "CHALLENGE_STARTING_0"));
    ASSERT_TRUE(TakeJob("JOB_DISHWASHER"));
    ASSERT_TRUE(EarnUntil([] { return ChallengeDone("CHALLENGE_STARTING_0"); }, 6));
    EXPECT_GE(g_player->GetMoney("total") - rewards.paid["CHALLENGE_STARTING_0"], 100.0f);
    ASSERT_TRUE(ToTheMap());

    ASSERT_TRUE(TakeChallenge("BTN_7_2", "CHALLENGE_STARTING_1"));
    ASSERT_TRUE(EarnUntil([this] { return Cash() >= 100.0f; }, 4));
    ViewBuilding *bank = Inside("bldg_bank");
    ASSERT_NE(bank, nullptr);
    ASSERT_TRUE(Deposit(bank, 99));
    EXPECT_FALSE(ChallengeDone("CHALLENGE_STARTING_1")) << "$99 in the bank";
    ASSERT_TRUE(Deposit(bank, 1));
    EXPECT_TRUE(ChallengeDone("CHALLENGE_STARTING_1"));
    EXPECT_GE(g_player->GetMoney("inbank"), 100.0f);
    ASSERT_TRUE(Out());

    ASSERT_TRUE(TakeChallenge("BTN_7_3", "CHALLENGE_STARTING_2"));
    ASSERT_TRUE(EarnUntil([] { return ChallengeDone("CHALLENGE_STARTING_2"); }, 10));
    ASSERT_TRUE(ToTheMap());
    CheckQuestDone("QUEST_STARTING", log);
    CheckRewards("QUEST_STARTING", rewards);
    std::printf("[ walk ] first-steps quest: %lld frames, day %d\n", static_cast<long long>(framesRun - firstFrame),
                g_currentDay);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SmokeQuestStartingTest, ::testing::Values(true), smoke::LayoutName);

} // namespace
