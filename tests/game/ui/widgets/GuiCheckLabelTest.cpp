// GuiCheckLabel: the marks a node and the setters leave showing, and the
// fitted size.
#include "game/ui/widgets/GuiCheckLabel.h"

#include <gtest/gtest.h>

#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "tests/game/ui/widgets/GuiWidgetFixture.h"
#include "tests/game/ui/widgets/TipFixture.h"

namespace {

class GuiCheckLabelTest : public guitest::GuiWidgetTest {
protected:
    void SetUp() override {
        guitest::GuiWidgetTest::SetUp();
        writeImage("images/box.png", 16, 16);
        writeImage("images/mark.png", 24, 18);
    }
    GuiCheckLabel *fromNode(bool checked) {
        parse(holder, R"(<checklabel name="row" offsetX="7" offsetY="9">)"
                      R"(<sprite name="box"><file>images/box.png</file></sprite>)"
                      R"(<sprite name="check"><file>images/mark.png</file></sprite>)"
                      R"(<sprite name="ex"><file>images/mark.png</file></sprite></checklabel>)");
        return new GuiCheckLabel(nullptr, checked, &holder);
    }
    XMLData holder;
};

TEST_F(GuiCheckLabelTest, UncheckedFromANodeShowsTheCrossOnly) {
    GuiCheckLabel *label = fromNode(false);
    EXPECT_TRUE(label->hasClassTag("GuiCheckLabel"));
    EXPECT_STREQ(label->getName(), "row");
    EXPECT_EQ(label->getX(), 7.0f);
    EXPECT_EQ(label->getY(), 9.0f);
    ASSERT_TRUE(label->GetCheck() && label->GetCross() && label->GetBox());
    EXPECT_TRUE(label->IsCrossed());
    EXPECT_TRUE(label->GetCross()->visible);
    EXPECT_FALSE(label->GetCheck()->visible);
    // Fitted to the widest and tallest sprite.
    EXPECT_EQ(label->getWidth(), 24.0f);
    EXPECT_EQ(label->getHeight(), 18.0f);
}

TEST_F(GuiCheckLabelTest, TheSettersGiveTheThreeLooks) {
    GuiCheckLabel *label = fromNode(true);
    EXPECT_FALSE(label->IsCrossed());
    EXPECT_TRUE(label->GetCheck()->visible);
    EXPECT_FALSE(label->GetCross()->visible);

    label->SetChecked(false);
    label->SetCrossed(true);
    EXPECT_FALSE(label->GetCheck()->visible);
    EXPECT_TRUE(label->GetCross()->visible);

    label->SetChecked(true);
    label->SetCrossed(false);
    EXPECT_TRUE(label->GetCheck()->visible);
    EXPECT_FALSE(label->GetCross()->visible);

    label->SetChecked(false);
    label->SetCrossed(false);
    EXPECT_FALSE(label->GetCheck()->visible);
    EXPECT_FALSE(label->GetCross()->visible);
    EXPECT_TRUE(label->GetBox()->visible);
}

TEST_F(GuiCheckLabelTest, WithoutANodeItHasNoPartsAndSettersAreSafe) {
    auto *label = new GuiCheckLabel(nullptr, true, nullptr);
    EXPECT_TRUE(label->IsChecked());
    EXPECT_EQ(label->GetLabel(), nullptr);
    label->SetCrossed(true);
    label->SetStringID("ANY", std::vector<std::string>{});
    EXPECT_EQ(label->getWidth(), 1.0f);
    EXPECT_EQ(label->getHeight(), 1.0f);
}

class GuiCheckLabelTextTest : public guitest::TipTest {};

TEST_F(GuiCheckLabelTextTest, SettingTheTextRefitsTheControl) {
    XMLData node;
    parse(node, R"(<checklabel><text name="label" stringID="REQ" width="0" height="20"/></checklabel>)");
    auto *label = new GuiCheckLabel(nullptr, false, &node);
    ASSERT_NE(label->GetLabel(), nullptr);
    label->SetStringID("LINE", std::vector<std::string>{});
    EXPECT_EQ(std::string(label->GetLabel()->getText()), "{0} and {1}");
    const float narrow = label->getWidth();
    label->SetStringID("REQ", "a much longer requirement text");
    EXPECT_EQ(std::string(label->GetLabel()->getText()), "a much longer requirement text");
    EXPECT_GT(label->getWidth(), narrow);
    EXPECT_EQ(label->getWidth(), static_cast<float>(static_cast<int32_t>(label->GetLabel()->getWidth())));
    label->SetStringID("LINE", std::vector<std::string>{"x", "y"});
    EXPECT_EQ(std::string(label->GetLabel()->getText()), "x and y");
}

} // namespace
