// The wellness quest played on the staged data, headless, in the wide
// layout. The first and the last challenge are met as they are taken
// (every building is open on this map: the gym, the spa); the second asks
// for happiness 800, above a new player's 760 of 1000, which evenings of
// relaxing at home bring. Taking the first and the second one after the
// other also walks the self-help centre's announcement of a challenge
// opened while the player stood there.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/sim/characters/Player.h"
#include "tests/game/app/SmokeLessons.h"

namespace {

class SmokeQuestWellnessTest : public smoke::SmokeLessons {};

TEST_P(SmokeQuestWellnessTest, WellnessQuest) {
    ASSERT_TRUE(StartOnTheMap("Ann"));
    smoke::QuestWalkLog log;
    smoke::CashChanges cash;
    const int64_t firstFrame = framesRun;

    ASSERT_TRUE(TakeChallenge("BTN_2_1", "CHALLENGE_WELLNESS_0"));
    EXPECT_EQ(log.challenges["CHALLENGE_WELLNESS_0"], 1);
    ASSERT_TRUE(TakeChallenge("BTN_2_2", "CHALLENGE_WELLNESS_1"));
    EXPECT_LT(g_player->GetTrait("happiness"), 800.0f);
    EXPECT_EQ(log.challenges["CHALLENGE_WELLNESS_1"], 0) << "a new player is not that happy yet";
    ASSERT_TRUE(ToTheMap());
    ASSERT_TRUE(OpenPanel(g_player->GetHome(), "InterfaceHome"));
    for (int relax = 0; relax < 10 && g_player->GetTrait("happiness") < 800.0f; ++relax)
        ASSERT_TRUE(ClickShown("BTN_RELAX"));
    ASSERT_TRUE(Leave());
    EXPECT_EQ(log.challenges["CHALLENGE_WELLNESS_1"], 1);
    ASSERT_TRUE(TakeChallenge("BTN_2_3", "CHALLENGE_WELLNESS_2"));
    ASSERT_TRUE(ToTheMap());
    CheckRewardsPaid("QUEST_WELLNESS", cash);
    CheckQuestDone("QUEST_WELLNESS", log);
    std::printf("[ walk ] wellness quest: %lld frames\n", static_cast<long long>(framesRun - firstFrame));
}

INSTANTIATE_TEST_SUITE_P(Layouts, SmokeQuestWellnessTest, ::testing::Values(true), smoke::LayoutName);

} // namespace
