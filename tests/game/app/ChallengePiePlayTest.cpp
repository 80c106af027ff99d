// The challenge wheel of the self-help centre under the pointer, played on
// the staged data in both layouts: the centre opens with the challenge it
// suggests chosen and its goal lit; the pointer on another goal lights that
// goal alone, and off the wheel no goal stays lit.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/KUIElement.h"
#include "game/ui/hud/GuiChallengePie.h"
#include "game/ui/hud/GuiPieWedge.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "tests/game/app/SmokeQuestActs.h"

namespace {

class ChallengePiePlayTest : public smoke::SmokeQuestActs {
protected:
    // The numbers of the goals whose highlight or grown label shows,
    // joined by blanks.
    static std::string Lit(GuiChallengePie *pie) {
        std::string lit;
        for (int32_t category = 1; category <= GuiChallengePie::kCategoryCount; ++category) {
            auto *wedge = static_cast<GuiPieWedge *>(pie->GetElement("Wedge_" + std::to_string(category)));
            if (!wedge || !wedge->GetWedge() || !wedge->GetLabel()) continue;
            if (wedge->GetWedge()->alpha > 0.5f || wedge->GetLabel()->scaleX > GuiPieWedge::kRestScale + 0.05f)
                lit += (lit.empty() ? "" : " ") + std::to_string(category);
        }
        return lit;
    }
    // The pointer to a window point and the wedges' fades played out.
    void PointAt(float windowX, float windowY) {
        MoveTo(static_cast<int32_t>(windowX), static_cast<int32_t>(windowY));
        Step(30);
    }
};

TEST_P(ChallengePiePlayTest, OnlyTheGoalUnderThePointerIsLit) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(StartOnTheMap("Ann"));
    auto *pie = dynamic_cast<GuiChallengePie *>(OpenTheWheel());
    ASSERT_NE(pie, nullptr);
    Step(30);
    // The suggested challenge, chosen as the centre opens, lights its goal.
    ASSERT_EQ(Lit(pie), "1") << "the first suggestion is Medicine's";

    KUIElement::updateAll();
    float pieX = 0, pieY = 0;
    pie->localToWindow(0, 0, &pieX, &pieY);
    // Leisure (11), the neighbour (2) and the goal across the wheel (7),
    // each by its highlight; then one of Finance's (12) buttons.
    for (int32_t category : {11, 2, 7}) {
        SCOPED_TRACE(category);
        auto *wedge = static_cast<GuiPieWedge *>(pie->GetElement("Wedge_" + std::to_string(category)));
        ASSERT_NE(wedge, nullptr);
        float x = 0, y = 0;
        wedge->localToWindow(wedge->getWidth() * 0.5f, wedge->getHeight() * 0.5f, &x, &y);
        PointAt(x, y);
        EXPECT_EQ(Lit(pie), std::to_string(category));
    }
    KUIElement *button = pie->GetElement(GuiChallengePie::ButtonName(12, 1));
    ASSERT_NE(button, nullptr);
    float x = 0, y = 0;
    button->localToWindow(button->getWidth() * 0.5f, button->getHeight() * 0.5f, &x, &y);
    PointAt(x, y);
    EXPECT_EQ(Lit(pie), "12");

    // Off the wheel, above its top left corner, nothing stays lit.
    PointAt(pieX + 5.0f, pieY - 20.0f);
    EXPECT_EQ(Lit(pie), "");
}

INSTANTIATE_TEST_SUITE_P(Layouts, ChallengePiePlayTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
