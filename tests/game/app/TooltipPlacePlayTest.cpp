// Where a tooltip stands, played by input on the staged data in both
// layouts: the pointer on a dish of the diner's menu or on a challenge of
// the self-help centre's wheel brings up its tooltip beside it, clear of
// the thing it explains and wholly on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/KUIElement.h"
#include "game/sim/city/Challenge.h"
#include "game/ui/hud/GuiChallengePie.h"
#include "game/ui/hud/GuiPieButton.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/panels/Interface.h"
#include "game/ui/screens/city/ViewBuildingFood.h"
#include "game/ui/widgets/GuiTip.h"
#include "tests/game/app/CityScreensPlay.h"
#include "tests/game/app/DrawCheck.h"

namespace {

class TooltipPlacePlayTest : public cityplay::CityScreensPlay {
protected:
    // Rests the pointer on each element in turn; once its tooltip has
    // faded in, the tooltip keeps off the element's box and inside the
    // screen.
    void ExpectEachTipBeside(const std::vector<KUIElement *> &items) {
        const drawcheck::Box screen{0.0f, 0.0f, float(LogicalWidth()), 900.0f};
        for (KUIElement *item : items) {
            MoveTo(1, 1);
            StepUntil([] { return GuiTip::s_shownTip == nullptr; }, 60);
            MoveOnto(item);
            const bool shown = StepUntil(
                [] { return GuiTip::s_shownTip && GuiTip::s_shownTip->effectiveAlpha >= 0.99f; }, 120);
            const drawcheck::Box own = drawcheck::ElementBox(item);
            ASSERT_TRUE(shown) << "no tooltip for " << item->getName() << " at " << own.Text();
            Step(2);
            const drawcheck::Box tip = drawcheck::ElementBox(GuiTip::s_shownTip);
            EXPECT_FALSE(tip.Meets(own)) << item->getName() << " at " << own.Text() << " under its tooltip at "
                                         << tip.Text();
            EXPECT_TRUE(drawcheck::Inside(tip, screen)) << "the tooltip at " << tip.Text() << " leaves the screen";
        }
    }
};

TEST_P(TooltipPlacePlayTest, ADishsTooltipStandsBesideIt) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(StartOnTheMap("Ann"));
    ASSERT_TRUE(Visit("bldg_diner"));
    auto *screen = dynamic_cast<ViewBuildingFood *>(TopView());
    ASSERT_NE(screen, nullptr) << Describe();
    StepUntil([screen] { return screen->currentPanel && !screen->currentPanel->isAnimating(); }, kScreenFrames);
    Step(10);
    std::vector<GuiItemButton *> cards;
    AllShown(screen->currentPanel, cards);
    ASSERT_FALSE(cards.empty()) << "no dish on the menu";
    ExpectEachTipBeside(std::vector<KUIElement *>(cards.begin(), cards.end()));
}

TEST_P(TooltipPlacePlayTest, AChallengesTooltipStandsBesideItsButtonOnTheWheel) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(StartOnTheMap("Ann"));
    KUIElement *found = OpenTheWheel();
    ASSERT_NE(found, nullptr);
    Step(30);
    std::vector<GuiPieButton *> buttons;
    AllShown(found, buttons);
    std::vector<KUIElement *> available;
    for (GuiPieButton *button : buttons) {
        const Challenge *challenge = button->GetChallenge();
        if (challenge && !challenge->locked && !challenge->isComplete()) available.push_back(button);
    }
    ASSERT_FALSE(available.empty()) << "no challenge open on the wheel";
    ExpectEachTipBeside(available);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TooltipPlacePlayTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
