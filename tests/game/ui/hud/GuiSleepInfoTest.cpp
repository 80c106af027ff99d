// GuiSleepInfo: the node's scale, rotation and place, children filed by
// name, the divider hidden until UpdateLine, a missing node.
#include "game/ui/hud/GuiSleepInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/game/ui/hud/ShowFixture.h"

namespace {

class GuiSleepInfoTest : public hudtest::ShowTest {
protected:
    GuiSleepInfo *Make(const std::string &attributes, const std::string &children = "") {
        XMLData *node = Node("<sleep_info name=\"PET\" " + attributes + ">" + children + "</sleep_info>");
        return dynamic_cast<GuiSleepInfo *>(GuiFactory::Create(node, KUIElement::s_root, nullptr));
    }

};

TEST_F(GuiSleepInfoTest, ScaleIsSetOnlyWhenTheNodeGivesOne) {
    struct Case {
        const char *attributes;
        float scaleX, scaleY;
    };
    const Case cases[] = {
        {"scaleX=\"2\"", 2.0f, 1.0f},
        {"scaleY=\"0.5\"", 1.0f, 0.5f},
        {"scaleX=\"2\" scaleY=\"3\"", 2.0f, 3.0f},
        {"offsetX=\"4\"", 7.0f, 7.0f},
    };
    for (const Case &c : cases) {
        auto *panel = new GuiSleepInfo(KUIElement::s_root, nullptr);
        panel->setScaleXY(7.0f, 7.0f);
        XMLData *node = Node(std::string("<sleep_info ") + c.attributes + "/>");
        panel->InitWithXML(node);
        EXPECT_FLOAT_EQ(panel->scaleX, c.scaleX) << c.attributes;
        EXPECT_FLOAT_EQ(panel->scaleY, c.scaleY) << c.attributes;
        delete panel;
    }
}

TEST_F(GuiSleepInfoTest, ChildrenAreFiledByNameAndTheLineShowsOnlyWhenAsked) {
    writeImage("images/sleep/line.png", 200, 2);
    GuiSleepInfo *panel = Make("offsetX=\"30\" offsetY=\"-12\" rotation=\"5\"",
                               "<text name=\"TXT_INFO\"/><text name=\"TXT_AMOUNT\"/>"
                               "<sprite name=\"SPR_LINE\"><file>images/sleep/line.png</file></sprite>"
                               "<text/><text name=\"\"/>");
    ASSERT_NE(panel, nullptr);
    EXPECT_STREQ(panel->getName(), "PET");
    EXPECT_FLOAT_EQ(panel->getX(), 30.0f);
    EXPECT_FLOAT_EQ(panel->getY(), -12.0f);
    EXPECT_FLOAT_EQ(panel->rotation, 5.0f);
    EXPECT_FLOAT_EQ(panel->getWidth(), 1.0f);
    EXPECT_FLOAT_EQ(panel->getHeight(), 1.0f);
    EXPECT_EQ(panel->elements.size(), 4u) << "the named three and the nameless one under \"\"";
    ASSERT_NE(panel->GetElement(""), nullptr);
    ASSERT_NE(panel->GetElement("TXT_AMOUNT"), nullptr);
    EXPECT_EQ(panel->GetElement("TXT_NONE"), nullptr);
    KUIElement *line = panel->GetElement("SPR_LINE");
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->visible);
    panel->UpdateLine();
    EXPECT_TRUE(line->visible);
    delete panel;
}

TEST_F(GuiSleepInfoTest, WithoutANodeThePanelIsEmpty) {
    auto *panel = new GuiSleepInfo(KUIElement::s_root, nullptr);
    EXPECT_EQ(panel->GetElement("SPR_LINE"), nullptr);
    panel->UpdateLine();
    EXPECT_FLOAT_EQ(panel->getX(), 0.0f);
    EXPECT_EQ(panel->children.head, nullptr);
    delete panel;
}

} // namespace
