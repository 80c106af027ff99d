// The police station's welcome, played on the staged data in both layouts
// with the tutorial on: the news it speaks of runs on the screen beside the
// tip, neither hidden nor covered by it.
#include <gtest/gtest.h>

#include "engine/ui/KUIElement.h"
#include "game/sim/city/Tutorial.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "game/ui/screens/View.h"
#include "tests/game/app/SmokeLessons.h"
#include "tests/game/app/TipBoxes.h"

namespace {

using PoliceTipPlayTest = smoke::SmokeLessons;

TEST_P(PoliceTipPlayTest, TheWelcomeLeavesTheNewsItSpeaksOfInView) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(StartOnTheMap("Ann", [] {
        // Test hook: the guide's steps before the police station's skipped.
        g_tutorial->enabled = true;
        for (auto &[id, tip] : g_tutorial->tips)
            if (id != "POLICE") g_tutorial->setShown(id, true, true);
    }));
    ASSERT_TRUE(OpenPanel("bldg_police", "InterfacePolice"));
    ASSERT_TRUE(WaitForTip("POLICE"));
    Step(60);
    KUIElement::updateAll();
    GuiTutorialPopup *tip = TopView()->GetTutorialPopup();
    ASSERT_TRUE(tip && tip->frameContainer);
    KUIElement *news = FindShown("TICKER_WINDOW");
    ASSERT_NE(news, nullptr) << "no news on the screen";
    const tipboxes::WindowBox shown = tipboxes::BoxOf(news);
    EXPECT_GT(shown.x1 - shown.x0, 100.0f) << "the news window " << shown << " is too narrow to read";
    const tipboxes::WindowBox drawn = tipboxes::TipDrawnBox(tip);
    EXPECT_FALSE(drawn.Meets(shown)) << "the tip " << drawn << " covers the news at " << shown;
}

INSTANTIATE_TEST_SUITE_P(Layouts, PoliceTipPlayTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
