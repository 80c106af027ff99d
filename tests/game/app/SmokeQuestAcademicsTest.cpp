// The academics quest played on the staged data, headless, in the wide
// layout: first aid enrolled in at the college; the college's courses
// attended to general studies; the doctorate attended to its graduation,
// research done at the university and its prize won.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/sim/characters/Player.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/ui/screens/city/TabController.h"
#include "tests/game/app/SmokeLessons.h"

namespace {

class SmokeQuestAcademicsTest : public smoke::SmokeLessons {};

TEST_P(SmokeQuestAcademicsTest, AcademicsQuest) {
    ASSERT_TRUE(StartOnTheMap("Ann"));
    smoke::QuestWalkLog log;
    smoke::CashChanges cash;
    const int64_t firstFrame = framesRun;

    ASSERT_TRUE(TakeChallenge("BTN_4_1", "CHALLENGE_ACADEMICS_0"));
    // A new player has no cash: the fees are earned first.
    ASSERT_TRUE(EarnAtLeast(Fee("COLLEGE_FIRST_AID")));
    ASSERT_TRUE(Enrol("bldg_college", "COLLEGE_FIRST_AID"));
    ASSERT_TRUE(ToTheMap());
    EXPECT_EQ(log.challenges["CHALLENGE_ACADEMICS_0"], 1);

    ASSERT_TRUE(TakeChallenge("BTN_4_2", "CHALLENGE_ACADEMICS_1"));
    smoke::Attendance college[3];
    const char *courses[3] = {"COLLEGE_FIRST_AID", "COLLEGE_ACCOUNTING", "COLLEGE_COMPLETE"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(EarnAtLeast(Fee(courses[i])));
        ASSERT_TRUE(AttendToTheEnd("bldg_college", courses[i], college[i])) << courses[i];
    }
    ASSERT_TRUE(ToTheMap());
    EXPECT_EQ(log.challenges["CHALLENGE_ACADEMICS_1"], 1);

    // Test hook: the degrees before the doctorate, which a player attends on
    // the days before.
    for (const char *course : {"UNIV_SCIENCE_DEGREE", "UNIV_MASTER"}) GrantCourse(course);
    ASSERT_TRUE(TakeChallenge("BTN_4_3", "CHALLENGE_ACADEMICS_2"));
    smoke::Attendance doctorate;
    ASSERT_TRUE(EarnAtLeast(Fee("UNIV_PH.D")));
    ASSERT_TRUE(AttendToTheEnd("bldg_university", "UNIV_PH.D", doctorate));
    ASSERT_TRUE(ToTheMap());
    EXPECT_TRUE(doctorate.graduationSeen);

    // Test hook: the days up to the eve of a prize day (days 19, 39, 59,
    // 79, 99), which a player spends on other things; a prize day that went
    // by while the fees were earned is past. The outside researchers'
    // entries come with the nights the city lives through, not with the
    // day's number; a draw that one of them wins is followed by research
    // again for the next prize.
    int32_t tests = 0;
    int32_t researchDay = 0;
    int32_t prizeDraws = 0;
    for (int32_t prizeDay = 19; prizeDay <= 99 && !g_player->hasWoKnobelPrize; prizeDay += 20) {
        if (prizeDay <= g_currentDay) continue;
        ASSERT_TRUE(ResearchToTheEnd(tests));
        ASSERT_TRUE(ToTheMap());
        EXPECT_EQ(log.challenges["CHALLENGE_ACADEMICS_2"], 0) << "the prize is still to come";
        researchDay = g_currentDay;
        // A research that ran past a prize day is entered for the next one.
        while (prizeDay <= researchDay) prizeDay += 20;
        ASSERT_LE(prizeDay, 99) << "the research ended on day " << researchDay;
        g_currentDay = prizeDay - 1;
        ASSERT_TRUE(SleepUntilDay(prizeDay));
        ASSERT_TRUE(ToTheMap());
        ++prizeDraws;
    }
    EXPECT_TRUE(g_player->hasWoKnobelPrize);
    CheckRewardsPaid("QUEST_ACADEMICS", cash);
    CheckQuestDone("QUEST_ACADEMICS", log);
    std::printf("[ walk ] academics quest: %lld frames; college %d+%d+%d lessons, doctorate %d lessons, research %d "
                "tests on days %d-%d, %d prize draw(s)\n",
                static_cast<long long>(framesRun - firstFrame), college[0].lessons + 1, college[1].lessons,
                college[2].lessons, doctorate.lessons, tests, doctorate.lastDay, researchDay, prizeDraws);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SmokeQuestAcademicsTest, ::testing::Values(true), smoke::LayoutName);

} // namespace
