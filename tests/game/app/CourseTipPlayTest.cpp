// A course's tooltip at the college, played on the staged data in both
// layouts: with a course chosen the list moves to the left, beside the
// sidebar in the narrow layout; the pointer on the course's row, from its
// left end to its right, shows the tooltip over everything (the walk's draw
// check finds any text of it covered) and inside the screen, its price on
// one line: "To enrol: $150". The guide's word on enrolling leaves the
// chosen course's details in view.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "engine/ui/KUIElement.h"
#include "engine/ui/KUIText.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/Tutorial.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/panels/GuiInfoBoxCourses.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/panels/InterfaceCourses.h"
#include "game/ui/widgets/GuiTip.h"
#include "tests/game/app/SmokeLessons.h"
#include "tests/game/app/TipBoxes.h"

namespace {

class CourseTipPlayTest : public smoke::SmokeLessons {
protected:
    using WindowBox = tipboxes::WindowBox;
    static WindowBox BoxOf(KUIElement *element) { return tipboxes::BoxOf(element); }
};

TEST_P(CourseTipPlayTest, TheTooltipStandsOverEverythingInsideTheScreenWithItsPriceOnOneLine) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(StartOnTheMap("Ann"));
    ASSERT_TRUE(OpenPanel("bldg_college", "InterfaceCourses"));
    auto *panel = dynamic_cast<InterfaceCourses *>(Panel());
    ASSERT_NE(panel, nullptr);
    GuiItemButton *row = panel->GetCourseButton("COLLEGE_FIRST_AID");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(Click(row));
    ASSERT_TRUE(StepUntil([panel] { return panel->selectedCourse && !panel->isAnimating(); }, kScreenFrames * 2));
    KUIElement::updateAll();
    int32_t shown = 0;
    for (float along = 10.0f; along < row->getWidth(); along += 60.0f) {
        SCOPED_TRACE(along);
        float x = 0, y = 0;
        row->localToWindow(along, row->getHeight() * 0.5f, &x, &y);
        MoveTo(static_cast<int32_t>(x), static_cast<int32_t>(y));
        auto *tip = dynamic_cast<GuiTip *>(FindShown("TIP_ITEM"));
        if (!StepUntil(
                [&tip] {
                    tip = dynamic_cast<GuiTip *>(FindShown("TIP_ITEM"));
                    return tip && tip->alpha >= 1.0f;
                },
                kScreenFrames)) {
            ADD_FAILURE() << "no tooltip with the pointer on the row";
            continue;
        }
        ++shown;
        const WindowBox frame = BoxOf(tip);
        EXPECT_GE(frame.x0, 0.0f);
        EXPECT_GE(frame.y0, 0.0f);
        EXPECT_LE(frame.x1, float(LogicalWidth()));
        EXPECT_LE(frame.y1, 900.0f);
        auto *words = dynamic_cast<KUIText *>(tip->GetElement("TXT_TOENROLL"));
        auto *price = dynamic_cast<KUIText *>(tip->GetElement("TXT_COST"));
        ASSERT_TRUE(words && price);
        EXPECT_EQ(std::string(words->getText() ? words->getText() : ""), "To enrol:");
        EXPECT_EQ(std::string(price->getText() ? price->getText() : ""), "$150");
        const WindowBox wordsBox = BoxOf(words), priceBox = BoxOf(price);
        EXPECT_FLOAT_EQ(wordsBox.y0, priceBox.y0) << "one line";
        EXPECT_LE(wordsBox.x1, priceBox.x0) << "the price after the words";
        for (KUIText *text : {words, price})
            EXPECT_LE(text->getTextHeight(), text->getHeight()) << text->getText() << " runs over a line";
    }
    EXPECT_GT(shown, 0);
    // Off the row, the tooltip goes.
    MoveTo(5, 450);
    Step(10);
    EXPECT_EQ(FindShown("TIP_ITEM"), nullptr);
}

// Enrolling with the guide on brings its word on classes: the guide's tip,
// with the guide standing out of it, leaves every word of the course's
// details column and its button readable, at the college and at the gym.
TEST_P(CourseTipPlayTest, TheEnrolledTipLeavesTheCoursesDetailsInView) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(StartOnTheMap("Ann", [] {
        // Skips the earlier steps of the guide, and the days of work that
        // pay for the courses.
        g_player->AdjustMoneyWithStats("onhand", 500.0f, false, false);
        // People in the rooms (they show from the fourth place seen on).
        for (const char *place : {"bldg_bank", "bldg_police", "bldg_hospital", "bldg_diner"})
            g_player->AddLocation(place);
        int32_t placed = 0;
        for (auto &[key, person] : g_npcs)
            if (person && placed < 4) person->home = placed++ % 2 ? "bldg_gym" : "bldg_college";
        g_tutorial->enabled = true;
        for (auto &[id, tip] : g_tutorial->tips)
            if (id != "COURSE_ENROLLED") g_tutorial->setShown(id, true, true);
    }));
    for (const auto &[school, course] : {std::pair{"bldg_college", "COLLEGE_FIRST_AID"},
                                         std::pair{"bldg_gym", "GYM_AEROBICS"}}) {
        SCOPED_TRACE(school);
        // The step comes with each first enrolment.
        g_tutorial->setShown("COURSE_ENROLLED", false, true);
        ASSERT_TRUE(OpenPanel(school, "InterfaceCourses"));
        auto *panel = dynamic_cast<InterfaceCourses *>(Panel());
        ASSERT_NE(panel, nullptr);
        GuiItemButton *row = panel->GetCourseButton(course);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(Click(row));
        ASSERT_TRUE(
            StepUntil([panel] { return panel->selectedCourse && !panel->isAnimating(); }, kScreenFrames * 2));
        Step(30);
        ASSERT_NE(panel->infoBox, nullptr);
        ASSERT_TRUE(ClickShown("BTN_LEARN"));
        ASSERT_TRUE(WaitForTip("COURSE_ENROLLED"));
        GuiTutorialPopup *tip = TopView()->GetTutorialPopup();
        ASSERT_TRUE(tip && tip->frameContainer);
        Step(60);
        KUIElement::updateAll();
        const WindowBox drawn = tipboxes::TipDrawnBox(tip);
        const auto expectClear = [&drawn](const WindowBox &box, const std::string &what) {
            EXPECT_FALSE(drawn.x0 < box.x1 && box.x0 < drawn.x1 && drawn.y0 < box.y1 && box.y0 < drawn.y1)
                << "the tip (" << drawn.x0 << "," << drawn.y0 << ")-(" << drawn.x1 << "," << drawn.y1
                << ") covers " << what << " at (" << box.x0 << "," << box.y0 << ")-(" << box.x1 << "," << box.y1
                << ")";
        };
        int32_t checked = 0;
        std::function<void(KUIElement *)> check = [&](KUIElement *element) {
            for (KUIElement *child = element->children.head; child;
                 child = KList<KUIElement>::nextOf(child)) {
                if (!child->visible) continue;
                auto *words = dynamic_cast<KUIText *>(child);
                const char *text = words ? words->getText() : nullptr;
                if (text && *text) {
                    WindowBox box = BoxOf(child);
                    box.y1 = std::min(box.y1, box.y0 + words->getTextHeight());
                    ++checked;
                    expectClear(box, std::string("\"") + text + "\"");
                }
                check(child);
            }
        };
        check(panel->infoBox);
        EXPECT_GT(checked, 3);
        KUIElement *button = FindShown("BTN_LEARN");
        ASSERT_NE(button, nullptr);
        expectClear(BoxOf(button), "the course's button");
        // Wholly on the panel's ground or wholly beside its frame.
        auto *screen = dynamic_cast<ViewBuilding *>(TopView());
        ASSERT_NE(screen, nullptr);
        KUIElement *frame = FindShown("SPR_PANEL", screen->interfacesContainer);
        ASSERT_NE(frame, nullptr);
        const WindowBox ground = BoxOf(frame);
        const bool meets = drawn.x0 < ground.x1 && ground.x0 < drawn.x1 && drawn.y0 < ground.y1 && ground.y0 < drawn.y1;
        const bool inside = ground.x0 <= drawn.x0 && drawn.x1 <= ground.x1 && ground.y0 <= drawn.y0 && drawn.y1 <= ground.y1;
        EXPECT_TRUE(!meets || inside) << "the tip stands across the panel's frame";
        ASSERT_TRUE(AnswerTip("COURSE_ENROLLED"));
        ASSERT_TRUE(Leave());
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, CourseTipPlayTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
