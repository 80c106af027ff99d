// The medicine quest played on the staged data, headless, in the wide
// layout: the hospital visited, a flu shot bought there, then medical school
// attended from enrolment to its graduation.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/game/app/SmokeLessons.h"

namespace {

class SmokeQuestMedicineTest : public smoke::SmokeLessons {};

TEST_P(SmokeQuestMedicineTest, MedicineQuest) {
    ASSERT_TRUE(StartOnTheMap("Ann"));
    smoke::QuestWalkLog log;
    smoke::CashChanges cash;
    const int64_t firstFrame = framesRun;

    ASSERT_TRUE(TakeChallenge("BTN_1_1", "CHALLENGE_MEDICINE_0"));
    ASSERT_TRUE(VisitAndLeave("bldg_hospital"));
    EXPECT_EQ(log.challenges["CHALLENGE_MEDICINE_0"], 1);

    ASSERT_TRUE(TakeChallenge("BTN_1_2", "CHALLENGE_MEDICINE_1"));
    ASSERT_TRUE(OpenPanel("bldg_hospital", "InterfaceHospital"));
    ASSERT_TRUE(ClickShown("BTN_FLUSHOT"));
    Step(10);
    EXPECT_EQ(log.challenges["CHALLENGE_MEDICINE_1"], 1) << OnTop();
    ASSERT_TRUE(Leave());

    // Test hook: the courses before medical school (college and the science
    // degree), which a player attends on the days before.
    for (const char *course : {"COLLEGE_FIRST_AID", "COLLEGE_ACCOUNTING", "COLLEGE_COMPLETE", "UNIV_SCIENCE_DEGREE"})
        GrantCourse(course);
    ASSERT_TRUE(TakeChallenge("BTN_1_3", "CHALLENGE_MEDICINE_2"));
    smoke::Attendance school;
    ASSERT_TRUE(EarnAtLeast(Fee("UNIV_MEDICAL_SCHOOL")));
    ASSERT_TRUE(AttendToTheEnd("bldg_university", "UNIV_MEDICAL_SCHOOL", school));
    ASSERT_TRUE(ToTheMap());
    EXPECT_EQ(log.challenges["CHALLENGE_MEDICINE_2"], 1);
    CheckRewardsPaid("QUEST_MEDICINE", cash);
    CheckQuestDone("QUEST_MEDICINE", log);
    std::printf("[ walk ] medicine quest: %lld frames; medical school %d lessons in %d visits, days %d-%d\n",
                static_cast<long long>(framesRun - firstFrame), school.lessons, school.visits, school.firstDay,
                school.lastDay);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SmokeQuestMedicineTest, ::testing::Values(true), smoke::LayoutName);

} // namespace
