// The graduation screen a degree opens: pushed over the map after the
// progress, it announces the degree; a second degree covers the first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/screens/milestones/ViewGraduation.h"
#include "tests/game/sim/characters/LearningTestSupport.h"
#include "tests/game/ui/screens/CityScreensFixture.h"

namespace chartest {
namespace {

using GraduationScreenTest = LearningFixture<screentest::WithScreens<CharacterFixture>>;

TEST_F(GraduationScreenTest, ADegreeOpensTheGraduationScreenAfterTheProgress) {
    // The map lies under every screen in the game; a view built on an empty
    // stack would push itself before the character does.
    View::PushView(new View("ViewMap"), false);
    EventLog log({"EVENT_COURSE_COMPLETED", "EVENT_COURSE_PROGRESS"});
    TestCharacter c;
    c.isPlayer = true;
    c.Learn("UNIV_ARTS_DEGREE");
    EXPECT_EQ(Described(log), (std::vector<std::string>{"EVENT_COURSE_PROGRESS UNIV_ARTS_DEGREE 1.000000",
                                                        "EVENT_COURSE_COMPLETED UNIV_ARTS_DEGREE"}))
        << "the screen announces the degree when it is pushed";
    auto *screen = dynamic_cast<ViewGraduation *>(View::GetTopView());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetCourseID(), "UNIV_ARTS_DEGREE");
    EXPECT_TRUE(screen->IsActive());
    EXPECT_FALSE(g_tutorial->isShown("KNOBEL_PRIZE_1"));

    c.Learn("UNIV_PH.D");
    EXPECT_TRUE(g_tutorial->isShown("KNOBEL_PRIZE_1"));
    EXPECT_EQ(dynamic_cast<ViewGraduation *>(View::GetTopView())->GetCourseID(), "UNIV_PH.D");
    EXPECT_FALSE(screen->IsActive()) << "the covered screen";
    EXPECT_EQ(log.Count("EVENT_COURSE_COMPLETED"), 2u);
}

} // namespace
} // namespace chartest
