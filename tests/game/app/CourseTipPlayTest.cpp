// A course's tooltip at the college, played on the staged data in both
// layouts: with a course chosen the list moves to the left, beside the
// sidebar in the narrow layout; the pointer on the course's row, from its
// left end to its right, shows the tooltip over everything (the walk's draw
// check finds any text of it covered) and inside the screen, its price on
// one line: "To enrol: $150".
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/KUIElement.h"
#include "engine/ui/KUIText.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/panels/InterfaceCourses.h"
#include "game/ui/widgets/GuiTip.h"
#include "tests/game/app/SmokeLessons.h"

namespace {

class CourseTipPlayTest : public smoke::SmokeLessons {
protected:
    struct WindowBox {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    static WindowBox BoxOf(KUIElement *element) {
        WindowBox box;
        element->localToWindow(0, 0, &box.x0, &box.y0);
        element->localToWindow(element->getWidth(), element->getHeight(), &box.x1, &box.y1);
        return box;
    }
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

INSTANTIATE_TEST_SUITE_P(Layouts, CourseTipPlayTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
