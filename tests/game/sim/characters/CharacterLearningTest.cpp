// Learning: enrolment, lessons, the completion rewards once, degrees and the
// graduation screen, and the course queries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/sim/city/BuildingManager.h"
#include "game/framework/EEvents.h"
#include "game/framework/StringTable.h"
#include "tests/game/sim/characters/LearningTestSupport.h"

namespace chartest {
namespace {

using CharacterLearningTest = LearningFixture<>;

TEST_F(CharacterLearningTest, EnrolLearnAndCompleteOnce) {
    EventLog log({"EVENT_COURSE_ENROLLED", "EVENT_COURSE_COMPLETED", "EVENT_COURSE_PROGRESS",
                  "EVENT_INVEST_ADJUST_BY_DATUM", "EVENT_SET_ONLY_NOTIFICATION"});
    TestCharacter c;
    c.isPlayer = true;
    c.traits["intelligence"] = 200.8f;
    EXPECT_EQ(c.GetCourseSessionsRemaining("COLLEGE_CHEM"), 3);
    EXPECT_FALSE(c.HasStartedCourse("COLLEGE_CHEM"));

    c.Learn("COLLEGE_CHEM");
    EXPECT_EQ(Described(log), (std::vector<std::string>{
                                  "EVENT_COURSE_ENROLLED COLLEGE_CHEM",
                                  "EVENT_SET_ONLY_NOTIFICATION NOTIFY_CLASS_ENROLLED",
                                  "EVENT_INVEST_ADJUST_BY_DATUM",
                                  "EVENT_COURSE_PROGRESS COLLEGE_CHEM 0.400000",
                              }));
    EXPECT_EQ(c.courses["COLLEGE_CHEM"].current, 200);
    EXPECT_FLOAT_EQ(c.traits["energy"], 360);
    EXPECT_TRUE(c.HasStartedCourse("COLLEGE_CHEM"));
    ASSERT_EQ(c.history.size(), 1u);
    EXPECT_EQ(c.history[0].type, 7);
    EXPECT_EQ(c.history[0].values, (std::vector<std::string>{"COLLEGE_CHEM name", "BLDG_COLLEGE name", ""}));

    c.Learn("COLLEGE_CHEM");
    log.Clear();
    c.Learn("COLLEGE_CHEM"); // 600 of 500
    EXPECT_EQ(Described(log), (std::vector<std::string>{
                                  "EVENT_COURSE_COMPLETED COLLEGE_CHEM",
                                  "EVENT_SET_ONLY_NOTIFICATION NOTIFY_CLASS_COMPLETED|+10 brains +5 skill||",
                                  "EVENT_COURSE_PROGRESS COLLEGE_CHEM 1.000000",
                              }));
    EXPECT_TRUE(c.HasCompletedCourse("COLLEGE_CHEM"));
    EXPECT_FLOAT_EQ(c.traits["happiness"], 775);
    EXPECT_FLOAT_EQ(c.traits["intelligence"], 210.8f);
    EXPECT_FLOAT_EQ(c.traits["practicality"], 105);
    EXPECT_EQ(c.score, 500);
    EXPECT_TRUE(screens->TipTriggered("COLLEGE_COMPLETE"));
    EXPECT_EQ(c.history.back().stringID, "HISTORY_CLASS_COMPLETED");

    log.Clear();
    c.Learn("COLLEGE_CHEM");
    EXPECT_EQ(Described(log), std::vector<std::string>{"EVENT_COURSE_PROGRESS COLLEGE_CHEM 1.000000"})
        << "the rewards come once";
    EXPECT_FLOAT_EQ(c.traits["intelligence"], 210.8f);
    EXPECT_EQ(c.score, 500);
}

TEST_F(CharacterLearningTest, FinishingCollegeOpensTheUniversity) {
    BuildingManager buildings;
    g_buildingManager = &buildings;
    buildings.locks["BLDG_UNIVERSITY"] = true;
    EventLog log({"EVENT_UNLOCKED_BUILDING"});
    TestCharacter c;
    c.isPlayer = true;
    c.Learn("COLLEGE_CHARM");
    g_buildingManager = nullptr;
    EXPECT_FALSE(buildings.locks["BLDG_UNIVERSITY"]);
    EXPECT_EQ(log.Count("EVENT_UNLOCKED_BUILDING"), 1);
}

TEST_F(CharacterLearningTest, EveryPositiveBonusIsShownAndGiven) {
    EventLog log({"EVENT_SET_ONLY_NOTIFICATION"});
    TestCharacter c;
    c.isPlayer = true;
    c.Learn("COLLEGE_CHARM");
    auto *note = log.Last<EEventNotification>("EVENT_SET_ONLY_NOTIFICATION");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetText().bodyId, "NOTIFY_CLASS_COMPLETED");
    EXPECT_EQ(note->GetText().values, (std::vector<std::string>{"+25 charm +50 stamina", "", ""}));
    EXPECT_FLOAT_EQ(c.traits["charisma"], 125);
    EXPECT_FLOAT_EQ(c.traits["energymax"], 600);
}

// The simulation's edge of a degree: the progress, then the graduation
// screen asked for (which announces the completion as it is pushed, see
// GraduationScreenTest); the doctorate's tip after the first degree.
TEST_F(CharacterLearningTest, ADegreeAsksForTheGraduationScreenAfterTheProgress) {
    EventLog log({"EVENT_COURSE_COMPLETED", "EVENT_COURSE_PROGRESS"});
    TestCharacter c;
    c.isPlayer = true;
    c.Learn("UNIV_ARTS_DEGREE");
    EXPECT_EQ(Described(log), (std::vector<std::string>{"EVENT_COURSE_PROGRESS UNIV_ARTS_DEGREE 1.000000"}));
    EXPECT_EQ(screens->calls, (std::vector<std::string>{"graduation UNIV_ARTS_DEGREE"}));

    screens->Clear();
    c.Learn("UNIV_PH.D");
    EXPECT_EQ(screens->calls, (std::vector<std::string>{"tip KNOBEL_PRIZE_1", "graduation UNIV_PH.D"}));
}

TEST_F(CharacterLearningTest, AnotherPersonGetsTheTraitsAndHistoryOnly) {
    EventLog log({"EVENT_SET_ONLY_NOTIFICATION", "EVENT_TROPHY_ADD", "EVENT_COURSE_COMPLETED"});
    TestCharacter c;
    c.Learn("COLLEGE_CHARM");
    c.Learn("GYM_LIFT");
    EXPECT_EQ(Described(log), (std::vector<std::string>{"EVENT_COURSE_COMPLETED COLLEGE_CHARM",
                                                        "EVENT_COURSE_COMPLETED GYM_LIFT"}));
    EXPECT_FLOAT_EQ(c.traits["charisma"], 125);
    EXPECT_FLOAT_EQ(c.traits["happiness"], 750);
    EXPECT_EQ(c.score, 0);
    EXPECT_FALSE(screens->TipTriggered("COLLEGE_COMPLETE"));
    EXPECT_EQ(c.history.size(), 4u);

    TestCharacter player;
    player.isPlayer = true;
    log.Clear();
    player.Learn("GYM_LIFT");
    EXPECT_EQ(log.Count("EVENT_TROPHY_ADD"), 1u);
    EXPECT_EQ(log.Last<EEventTrophy>("EVENT_TROPHY_ADD")->GetString(), "TROPHY_PUMPITUDE");
}

TEST_F(CharacterLearningTest, NoCourseNoLesson) {
    EventLog log({"EVENT_COURSE_PROGRESS"});
    TestCharacter c;
    c.Learn("LAMP_A");
    c.Learn("NO_SUCH_COURSE");
    EXPECT_TRUE(log.events.empty());
    EXPECT_FLOAT_EQ(c.traits["energy"], 400);
    EXPECT_TRUE(c.courses.empty());
}

TEST_F(CharacterLearningTest, SessionsRemainingDivideByWholeIntelligence) {
    TestCharacter c;
    c.traits["intelligence"] = 150.9f;
    EXPECT_EQ(c.GetCourseSessionsRemaining("COLLEGE_CHEM"), 4);
    c.Learn("COLLEGE_CHEM"); // 150 of 500: 0.3 of 4 done truncates to 1
    EXPECT_EQ(c.GetCourseSessionsRemaining("COLLEGE_CHEM"), 3);
    for (float intelligence : {0.0f, 0.9f}) {
        c.traits["intelligence"] = intelligence;
        EXPECT_EQ(c.GetCourseSessionsRemaining("COLLEGE_CHEM"), 0);
    }
    EXPECT_EQ(c.GetCourseSessionsRemaining("NO_SUCH_COURSE"), 0);
}

} // namespace
} // namespace chartest
