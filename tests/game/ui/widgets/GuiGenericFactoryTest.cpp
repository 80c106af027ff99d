#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/KUIElement.h"
#include "game/framework/EventHandler.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiGenericFactory.h"
#include "game/ui/widgets/SoundSystem.h"
#include "tests/support/SoundTestEnvironment.h"
#include "tests/support/UITestSupport.h"

namespace {

class GuiGenericFactoryTest : public testsupport::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        SoundSystem::ResetState();
        SoundSystem::Init();
        EventHandler::reset();
        parent = new KUIElement(nullptr);
    }
    void TearDown() override {
        EventHandler::reset();
        GuiButton::SetElementFactory(nullptr);
        UITest::TearDown();
        SoundSystem::ResetState();
    }

    // The node of the XML text.
    XMLData *Node(const std::string &text) {
        document = std::make_unique<XMLData>();
        EXPECT_TRUE(document->LoadFromMemory(text.data(), text.size(), false, "layout"));
        return document.get();
    }
    KUIElement *Build(const std::string &text, GuiGenericFactory::OrderTable *table = nullptr) {
        return GuiGenericFactory::Create(Node(text), parent, table);
    }
    std::vector<KUIElement *> Children() const {
        std::vector<KUIElement *> list;
        for (KUIElement *child = parent->children.head; child; child = KList<KUIElement>::nextOf(child))
            list.push_back(child);
        return list;
    }

    testsupport::SoundTestEnvironment sound;
    std::unique_ptr<XMLData> document;
    KUIElement *parent = nullptr;
};

TEST_F(GuiGenericFactoryTest, AnElementTakesItsSizeAndPlaceFromWholeNumbers) {
    struct {
        const char *text;
        float width, height, x, y;
    } cases[] = {
        {"<element/>", 1, 1, 0, 0},
        {"<element width=\"300\"/>", 300, 1, 0, 0},
        {"<element offsetX=\"-20\" offsetY=\"7\"/>", 1, 1, -20, 7},
        {"<element width=\"wide\" height=\"12.7px\"/>", 0, 12, 0, 0},
    };
    for (const auto &c : cases) {
        KUIElement *element = Build(c.text);
        ASSERT_NE(element, nullptr) << c.text;
        EXPECT_EQ(element->getParent(), parent);
        EXPECT_EQ(element->getWidth(), c.width) << c.text;
        EXPECT_EQ(element->getHeight(), c.height) << c.text;
        EXPECT_EQ(element->getX(), c.x) << c.text;
        EXPECT_EQ(element->getY(), c.y) << c.text;
        EXPECT_STREQ(element->getName(), "");
    }
    // Nothing read adds a key to the node.
    XMLData *node = Node("<element name=\"box\"/>");
    GuiGenericFactory::Create(node, parent, nullptr);
    EXPECT_EQ(node->GetPropertyCount(), 1);
}

TEST_F(GuiGenericFactoryTest, TagsAreExactAndUnknownOnesBuildNothing) {
    GuiGenericFactory::OrderTable table;
    for (const char *text :
         {"<Sprite/>", "<ELEMENT/>", "<Meter/>", "<Counter/>", "<spriteColor/>", "<anim/>"})
        EXPECT_EQ(Build(text, &table), nullptr) << text;
    EXPECT_TRUE(table.empty());
    EXPECT_TRUE(Children().empty());
    EXPECT_EQ(GuiGenericFactory::Create(nullptr, parent, &table), nullptr);
}

TEST_F(GuiGenericFactoryTest, MeterCounterAndColourSpriteNodesBuildTheirWidgets) {
    const struct {
        const char *text, *tag;
    } cases[] = {{"<meter name=\"m\"/>", "GuiMeter"},
                 {"<counter name=\"m\"/>", "GuiCounter"},
                 {"<spritecolor name=\"m\"/>", "GuiSpriteColor"}};
    for (const auto &c : cases) {
        KUIElement *element = Build(c.text);
        ASSERT_NE(element, nullptr) << c.text;
        EXPECT_TRUE(element->hasClassTag(c.tag)) << c.text;
        EXPECT_STREQ(element->getName(), "m");
    }
}

TEST_F(GuiGenericFactoryTest, SpriteAndTextNodesBuildTheirWidgets) {
    KUIElement *sprite = Build("<sprite name=\"pic\"/>");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->hasClassTag("GuiSprite"));
    EXPECT_EQ(sprite->getParent(), parent);
    KUIElement *text = Build("<text name=\"label\"/>");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->hasClassTag("GuiText"));
}

TEST_F(GuiGenericFactoryTest, TheGameFactoryHandsUnknownTagsOverOnceRegistered) {
    GuiGenericFactory::RegisterWithFactory();
    KUIElement *element = GuiFactory::Create(Node("<element width=\"9\"/>"), parent, nullptr);
    GuiFactory::s_genericCreate = nullptr;
    GuiFactory::s_applyOrder = nullptr;
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->getWidth(), 9.0f);
}

TEST_F(GuiGenericFactoryTest, AButtonNodeBuildsAButtonUnderTheParent) {
    KUIElement *element = Build("<button name=\"ok\" offsetX=\"5\" event=\"EVENT_OK\"/>");
    ASSERT_NE(element, nullptr);
    EXPECT_TRUE(element->hasClassTag("GuiButton"));
    EXPECT_EQ(element->getParent(), parent);
    EXPECT_STREQ(element->getName(), "ok");
    EXPECT_EQ(element->getX(), 5.0f);
}

TEST_F(GuiGenericFactoryTest, OrderRestacksByValueThenBuildOrderAheadOfEarlierChildren) {
    KUIElement *earlier = new KUIElement(parent);
    GuiGenericFactory::OrderTable table;
    KUIElement *first = Build("<element order=\"5\"/>", &table);
    KUIElement *negative = Build("<element order=\"-1\"/>", &table);
    KUIElement *second = Build("<element order=\"5\"/>", &table);
    KUIElement *plain = Build("<element/>", &table);
    EXPECT_EQ(Children(), (std::vector<KUIElement *>{earlier, first, negative, second, plain}));

    GuiGenericFactory::ApplyOrder(&table);
    EXPECT_EQ(Children(), (std::vector<KUIElement *>{negative, plain, first, second, earlier}));

    GuiGenericFactory::OrderTable empty;
    GuiGenericFactory::ApplyOrder(&empty);
    GuiGenericFactory::ApplyOrder(nullptr);
    EXPECT_EQ(Children(), (std::vector<KUIElement *>{negative, plain, first, second, earlier}));
}

} // namespace
