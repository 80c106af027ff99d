// GuiCheckLabel: the marks a node and the setters leave showing, and the
// fitted size.
#include "game/gui/GuiCheckLabel.h"

#include <gtest/gtest.h>

#include "game/gui/GuiSprite.h"
#include "tests/game/gui/GuiWidgetFixture.h"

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

} // namespace
