// The athletics quest played on the staged data, headless, in the wide
// layout: aerobics enrolled in at the gym; aerobics and acrobatics attended
// to their end, which completes every gym class; the trapeze artist's job
// taken at the city hall and a shift worked at the fairgrounds.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/game/app/SmokeLessons.h"

namespace {

class SmokeQuestAthleticsTest : public smoke::SmokeLessons {};

TEST_P(SmokeQuestAthleticsTest, AthleticsQuest) {
    ASSERT_TRUE(StartOnTheMap("Ann"));
    smoke::QuestWalkLog log;
    smoke::CashChanges cash;
    const int64_t firstFrame = framesRun;

    ASSERT_TRUE(TakeChallenge("BTN_3_1", "CHALLENGE_ATHLETICS_0"));
    // A new player has no cash: the fee is earned first.
    ASSERT_TRUE(EarnAtLeast(Fee("GYM_AEROBICS")));
    ASSERT_TRUE(Enrol("bldg_gym", "GYM_AEROBICS"));
    ASSERT_TRUE(ToTheMap());
    EXPECT_EQ(log.challenges["CHALLENGE_ATHLETICS_0"], 1);

    ASSERT_TRUE(TakeChallenge("BTN_3_2", "CHALLENGE_ATHLETICS_1"));
    smoke::Attendance aerobics, acrobatics;
    ASSERT_TRUE(AttendToTheEnd("bldg_gym", "GYM_AEROBICS", aerobics));
    EXPECT_EQ(log.challenges["CHALLENGE_ATHLETICS_1"], 0) << "acrobatics is still to come";
    ASSERT_TRUE(EarnAtLeast(Fee("GYM_ACROBATICS")));
    ASSERT_TRUE(AttendToTheEnd("bldg_gym", "GYM_ACROBATICS", acrobatics));
    ASSERT_TRUE(ToTheMap());
    EXPECT_EQ(log.challenges["CHALLENGE_ATHLETICS_1"], 1);

    ASSERT_TRUE(TakeChallenge("BTN_3_3", "CHALLENGE_ATHLETICS_2"));
    ASSERT_TRUE(ApplyForJob("JOB_TRAPEZE_ARTIST"));
    EXPECT_EQ(log.challenges["CHALLENGE_ATHLETICS_2"], 0) << "the shift is still to come";
    ASSERT_TRUE(WorkAShift("bldg_fairgrounds"));
    ASSERT_TRUE(ToTheMap());
    CheckRewardsPaid("QUEST_ATHLETICS", cash);
    CheckQuestDone("QUEST_ATHLETICS", log);
    std::printf("[ walk ] athletics quest: %lld frames; aerobics %d lesson(s), acrobatics %d lesson(s)\n",
                static_cast<long long>(framesRun - firstFrame), aerobics.lessons + 1, acrobatics.lessons);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SmokeQuestAthleticsTest, ::testing::Values(true), smoke::LayoutName);

} // namespace
