// GuiSortButton and GuiSortGroup: the parts found by name, the group's size
// and list, and the event and marks of a click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/KUIButton.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiGenericFactory.h"
#include "game/ui/widgets/GuiSortButton.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/SoundSystem.h"
#include "tests/game/ui/widgets/GuiWidgetFixture.h"

namespace {

struct SortButtonHeard {
    std::string key;
    int32_t direction;
    bool operator==(const SortButtonHeard &other) const = default;
};
std::vector<SortButtonHeard> g_heardSortButton;

void HearSortButton(EEvent *event) {
    auto *sort = dynamic_cast<EEventSortGroup *>(event);
    ASSERT_NE(sort, nullptr);
    g_heardSortButton.push_back({sort->text, sort->value});
}

std::string buttonNode(const std::string &name, const std::string &key, int32_t x) {
    return "<sortbutton name=\"" + name + "\" sortID=\"" + key + "\" offsetX=\"" + std::to_string(x) +
           "\"><sprite name=\"background\"><file>off.png</file><file>on.png</file></sprite>"
           "<sprite name=\"spr_arrow_ascending\"><file>up.png</file></sprite>"
           "<sprite name=\"spr_arrow_descending\"><file>down.png</file></sprite></sortbutton>";
}

class GuiSortTest : public guitest::GuiWidgetTest {
protected:
    void SetUp() override {
        GuiWidgetTest::SetUp();
        SoundSystem::ResetState();
        EventHandler::reset();
        g_heardSortButton.clear();
        EventHandler::appendStaticCallback("EVENT_SORTGROUP", HearSortButton);
        GuiSortGroup::RegisterFactoryRows();
        GuiGenericFactory::RegisterWithFactory();
        writeImage("off.png", 50, 20);
        writeImage("on.png", 50, 20);
        writeImage("up.png", 8, 8);
        writeImage("down.png", 8, 8);
        writeImage("strip.png", 300, 30);
    }
    void TearDown() override {
        GuiFactory::Register("sortgroup", nullptr);
        GuiFactory::Register("sortbutton", nullptr);
        GuiFactory::s_genericCreate = nullptr;
        GuiFactory::s_applyOrder = nullptr;
        KUIElement::resetToolkit();
        EventHandler::reset();
        GuiWidgetTest::TearDown();
        SoundSystem::ResetState();
    }
    GuiSortGroup *makeGroup(const std::string &children, const std::string &attributes = "") {
        XMLData node;
        parse(node, "<sortgroup" + attributes + ">" + children + "</sortgroup>");
        return new GuiSortGroup(KUIElement::s_root, &node);
    }
    static void click(GuiSortButton *button) {
        KUIElement::sendMessageCode(button, KUIButton::kMessageClick, 0, 0, 0, 0, 0, 0);
    }
    static bool visible(KUIElement *element) { return element && element->visible; }
};

TEST_F(GuiSortTest, ClickRaisesTheKeyAndMarksTheButton) {
    GuiSortGroup *group =
        makeGroup(buttonNode("a", "name", 0) + buttonNode("b", "price", 60) + buttonNode("c", "age", 120));
    ASSERT_EQ(group->buttons.size(), 3u);
    GuiSortButton *second = group->buttons[1];
    EXPECT_STREQ(second->getName(), "b");
    ASSERT_NE(second->background, nullptr);
    ASSERT_NE(second->ascendingArrow, nullptr);
    ASSERT_NE(second->descendingArrow, nullptr);
    for (GuiSortButton *button : group->buttons) {
        EXPECT_TRUE(visible(button->ascendingArrow));
        EXPECT_FALSE(visible(button->descendingArrow));
    }

    click(second);
    click(second);
    EXPECT_EQ(g_heardSortButton, (std::vector<SortButtonHeard>{{"price", 0}, {"price", 0}}));
    EXPECT_TRUE(visible(second->ascendingArrow));
    EXPECT_EQ(second->background->GetFrame(), 1);
    for (GuiSortButton *other : {group->buttons[0], group->buttons[2]}) {
        EXPECT_FALSE(visible(other->ascendingArrow));
        EXPECT_FALSE(visible(other->descendingArrow));
        EXPECT_EQ(other->background->GetFrame(), 0);
    }

    // The mark moves with the next click.
    click(group->buttons[0]);
    EXPECT_EQ(g_heardSortButton.back(), (SortButtonHeard{"name", 0}));
    EXPECT_FALSE(visible(second->ascendingArrow));
    EXPECT_EQ(second->background->GetFrame(), 0);
}

TEST_F(GuiSortTest, GroupListsButtonsAndCoversEveryChild) {
    GuiSortGroup *group = makeGroup("<sprite name=\"strip\"><file>strip.png</file></sprite>" +
                                    buttonNode("a", "name", 0) + buttonNode("b", "price", 260));
    EXPECT_EQ(group->buttons.size(), 2u);
    EXPECT_EQ(group->getWidth(), 310); // the second button reaches 260 + 50
    EXPECT_EQ(group->getHeight(), 30); // the strip is the tallest
    EXPECT_EQ(group->getX(), 0);
    EXPECT_EQ(group->getY(), 0);

    GuiSortGroup *placed = makeGroup("", " offsetX=\"7\" offsetY=\"9\"");
    EXPECT_EQ(placed->getWidth(), 1);
    EXPECT_EQ(placed->getHeight(), 1);
    EXPECT_EQ(placed->getX(), 7);
    EXPECT_EQ(placed->getY(), 9);
}

TEST_F(GuiSortTest, ButtonWithoutPartsAndEveryGroupHearsEveryButton) {
    GuiSortGroup *first = makeGroup("<sortbutton sortID=\"bare\"/>");
    GuiSortGroup *second = makeGroup(buttonNode("x", "kind", 0));
    ASSERT_EQ(first->buttons.size(), 1u);
    click(first->buttons[0]); // no arrows nor background: nothing to mark
    EXPECT_EQ(g_heardSortButton, (std::vector<SortButtonHeard>{{"bare", 0}, {"bare", 0}}));
    EXPECT_FALSE(visible(second->buttons[0]->ascendingArrow));
    delete second;
    click(first->buttons[0]);
    EXPECT_EQ(g_heardSortButton.size(), 3u);
}

} // namespace
