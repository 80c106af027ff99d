// The wellness quest played on the staged data, headless, in the wide
// layout. Each of its challenges is met as it is taken: every building is
// open on this map (the gym, the spa), and a new player's happiness (760 of
// 1000) is above the 60 the second challenge asks for. Taking them one after
// another also walks the self-help centre's announcement of a challenge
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
    EXPECT_GE(g_player->GetTrait("happiness"), 60.0f);
    ASSERT_TRUE(TakeChallenge("BTN_2_2", "CHALLENGE_WELLNESS_1"));
    EXPECT_EQ(log.challenges["CHALLENGE_WELLNESS_1"], 1);
    ASSERT_TRUE(TakeChallenge("BTN_2_3", "CHALLENGE_WELLNESS_2"));
    ASSERT_TRUE(ToTheMap());
    CheckRewardsPaid("QUEST_WELLNESS", cash);
    CheckQuestDone("QUEST_WELLNESS", log);
    std::printf("[ walk ] wellness quest: %lld frames\n", static_cast<long long>(framesRun - firstFrame));
}

INSTANTIATE_TEST_SUITE_P(Layouts, SmokeQuestWellnessTest, ::testing::Values(true), smoke::LayoutName);

} // namespace
