// The locked trophy button: every part of its template made, the last
// "icon" and "background" sprites remembered, parts of other kinds not.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/panels/GuiLockedTrophy.h"
#include "tests/game/ui/panels/InterfaceFixture.h"

namespace {

class GuiLockedTrophyTest : public paneltest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        savedFactory = GuiButton::GetElementFactory();
        GuiButton::SetElementFactory(GuiFactory::Create);
    }
    void TearDown() override {
        GuiButton::SetElementFactory(savedFactory);
        PanelTest::TearDown();
    }
    XMLData *Template(const std::string &text) {
        node.reset(new XMLData());
        EXPECT_TRUE(node->LoadFromMemory(text.data(), text.size(), false, "template.xml"));
        return node.get();
    }
    std::unique_ptr<XMLData> node;
    GuiButton::ElementFactory savedFactory = nullptr;
};

TEST_F(GuiLockedTrophyTest, TheLaterIconSpriteIsRememberedAndATextNamedIconIsNot) {
    auto *trophy = new GuiLockedTrophy(KUIElement::s_root,
                                       Template(R"(<template name="TEMPLATE_BTN_TROPHY_LOCKED" offsetX="300">)"
                                                R"(<sprite name="background"/><sprite name="icon"/>)"
                                                R"(<sprite name="icon" offsetX="7"/><text name="icon"/>)"
                                                R"(<element name="frame" width="90" height="80"/></template>)"));
    ASSERT_NE(trophy->icon, nullptr);
    ASSERT_NE(trophy->background, nullptr);
    EXPECT_EQ(trophy->icon->getX(), 7.0f);
    EXPECT_EQ(trophy->icon->getParent(), trophy);
    EXPECT_TRUE(trophy->hasClassTag("GuiButton"));
    // Every part is made; the template's own offset is not read.
    ASSERT_NE(trophy->GetElement("frame"), nullptr);
    EXPECT_EQ(trophy->GetElement("frame")->getParent(), trophy);
    EXPECT_TRUE(trophy->GetElement("icon")->hasClassTag("GuiText"));
    EXPECT_EQ(trophy->getX(), 0.0f);
    EXPECT_EQ(trophy->getWidth(), 90.0f);
    delete trophy;

    trophy = new GuiLockedTrophy(KUIElement::s_root, Template(R"(<template><text name="icon"/></template>)"));
    EXPECT_EQ(trophy->icon, nullptr);
    EXPECT_EQ(trophy->background, nullptr);
    ASSERT_NE(trophy->GetElement("icon"), nullptr);
    EXPECT_EQ(trophy->GetElement("icon")->getParent(), trophy);
    delete trophy;
}

} // namespace
