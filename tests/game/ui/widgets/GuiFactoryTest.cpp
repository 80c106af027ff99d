// The widget factory: tags from the registry, filing by "order", the tables
// of CreateAllFromXML, container animations and the template table. The
// generic factory's re-stacking is stood in for by the same walk over the
// order table (running index, moveToIndex).
#include "game/ui/widgets/GuiFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/KUIElement.h"
#include "game/framework/GameData.h"
#include "game/framework/XMLData.h"
#include "tests/support/UITestSupport.h"

namespace {

KUIElement *MakeWidget(KUIElement *parent, XMLData *) {
    return new KUIElement(parent);
}

void RestackByOrder(GuiOrderTable *order) {
    int32_t index = 0;
    for (auto &entry : *order)
        for (KUIElement *element : entry.second)
            element->moveToIndex(index++);
}

struct FallbackCall {
    XMLData *node = nullptr;
    KUIElement *parent = nullptr;
    GuiOrderTable *order = nullptr;
};
FallbackCall lastFallback;
KUIElement *fallbackResult = nullptr;

KUIElement *RecordingFallback(XMLData *node, KUIElement *parent, GuiOrderTable *order) {
    lastFallback = {node, parent, order};
    return fallbackResult;
}

const char *const kTestTags[] = {"slider", "button", "text", "antic", "widget"};

class GuiFactoryTest : public testsupport::UITest {
protected:
    void SetUp() override {
        testsupport::UITest::SetUp();
        for (const char *tag : kTestTags)
            GuiFactory::Register(tag, MakeWidget);
        GuiFactory::s_applyOrder = RestackByOrder;
        parent = new KUIElement(KUIElement::s_root);
    }
    void TearDown() override {
        for (const char *tag : kTestTags)
            GuiFactory::Register(tag, nullptr);
        GuiFactory::s_applyOrder = nullptr;
        GuiFactory::s_genericCreate = nullptr;
        GuiFactory::TemplateTable.clear();
        g_gameData = nullptr;
        testsupport::UITest::TearDown();
    }
    // Loads the text into the test's document and returns its root.
    XMLData *Load(const std::string &text) {
        EXPECT_TRUE(document.LoadFromMemory(text.data(), text.size(), false, "layout"));
        return &document;
    }
    std::vector<KUIElement *> Children() const {
        std::vector<KUIElement *> list;
        for (KUIElement *e = parent->children.head; e; e = KList<KUIElement>::nextOf(e))
            list.push_back(e);
        return list;
    }

    XMLData document;
    KUIElement *parent = nullptr;
};

TEST_F(GuiFactoryTest, BuiltElementsAreRestackedByOrderAheadOfEarlierChildren) {
    auto *earlier1 = new KUIElement(parent);
    auto *earlier2 = new KUIElement(parent);
    XMLData *node = Load("<panel>"
                         "<slider name=\"S\" order=\"2\"/>"
                         "<button name=\"B\"/>"
                         "<widget name=\"W\" order=\"2\"/>"
                         "<widget name=\"N\" order=\"-1\"/>"
                         "<button/>"
                         "</panel>");
    std::map<std::string, KUIElement *> named;
    CreateAllFromXML(&named, nullptr, node, parent, nullptr, nullptr, nullptr);
    ASSERT_EQ(named.size(), 4u) << "the nameless one is not filed";
    const std::vector<KUIElement *> children = Children();
    ASSERT_EQ(children.size(), 7u);
    EXPECT_EQ(children[0], named["N"]) << "the negative order goes first";
    EXPECT_EQ(children[1], named["B"]);
    EXPECT_EQ(children[3], named["S"]);
    EXPECT_EQ(children[4], named["W"]) << "equal orders keep document order";
    EXPECT_EQ(children[5], earlier1);
    EXPECT_EQ(children[6], earlier2);
    EXPECT_TRUE(node->ChildAt(4)->HasProperty("name")) << "reading the name adds an empty one";
}

TEST_F(GuiFactoryTest, TextAnticTemplateAndAnimTables) {
    XMLData *node = Load("<panel>"
                         "<text/>"
                         "<TEXT name=\"T\"/>"
                         "<antic name=\"A\"/>"
                         "<antic/>"
                         "<anim/>"
                         "<Anim name=\"in\" fromX=\"12.7\" toY=\"-30\" fromScaleX=\"0.5\" holdDelay=\"300\" "
                         "duration=\"500\"/>"
                         "<template name=\"ROW\"><widget/></template>"
                         "<unknown name=\"U\"/>"
                         "</panel>");
    std::map<std::string, KUIElement *> named, antics;
    std::map<std::string, XMLData *> templates;
    std::vector<KUIElement *> texts;
    std::map<std::string, ContainerAnimation> animations;
    GuiFactory::Register("TEXT", MakeWidget);
    CreateAllFromXML(&named, &templates, node, parent, &texts, &antics, &animations);
    GuiFactory::Register("TEXT", nullptr);

    ASSERT_EQ(texts.size(), 2u) << "named or not, any capitals";
    EXPECT_EQ(named.count(""), 0u);
    EXPECT_EQ(named["T"], texts[1]);
    ASSERT_EQ(antics.size(), 1u);
    EXPECT_EQ(antics["A"], named["A"]);
    ASSERT_EQ(templates.size(), 1u);
    EXPECT_EQ(templates["ROW"], node->ChildAt(6)) << "the node itself";
    EXPECT_EQ(Children().size(), 4u) << "the template's own children are not built";

    ASSERT_EQ(animations.size(), 2u);
    const ContainerAnimation &empty = animations[""];
    EXPECT_EQ(std::vector<float>({empty.fromX, empty.fromY, empty.toX, empty.toY, empty.fromScaleX,
                                  empty.fromScaleY, empty.toScaleX, empty.toScaleY}),
              std::vector<float>({0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(empty.holdDelay, 0);
    EXPECT_EQ(empty.duration, 0);
    const ContainerAnimation &in = animations["in"];
    EXPECT_EQ(in.fromX, 12.0f) << "positions are whole numbers";
    EXPECT_EQ(in.toY, -30.0f);
    EXPECT_EQ(in.fromScaleX, 0.5f);
    EXPECT_EQ(in.fromScaleY, 1.0f);
    EXPECT_EQ(in.holdDelay, 300);
    EXPECT_EQ(in.duration, 500);
}

TEST_F(GuiFactoryTest, AnimAndTemplateNodesWithoutTheirTablesAreSkipped) {
    XMLData *node = Load("<panel><anim name=\"a\"/><template name=\"t\"/><widget name=\"w\"/></panel>");
    std::map<std::string, KUIElement *> named;
    CreateAllFromXML(&named, nullptr, node, parent, nullptr, nullptr, nullptr);
    EXPECT_EQ(named.size(), 1u);
    EXPECT_EQ(Children().size(), 1u);
    CreateAllFromXML(&named, nullptr, nullptr, parent, nullptr, nullptr, nullptr);
    EXPECT_EQ(Children().size(), 1u) << "a null node builds nothing";
}

TEST_F(GuiFactoryTest, TagsAreExactAndUnregisteredOnesGoToTheGenericFactory) {
    XMLData *node = Load("<panel><Slider/><sprite order=\"4\"/><slider order=\"3\"/></panel>");
    GuiOrderTable order;
    EXPECT_EQ(GuiFactory::Create(node->ChildAt(0), parent, &order), nullptr) << "capitals differ";
    EXPECT_EQ(GuiFactory::Create(node->ChildAt(1), parent, &order), nullptr) << "no generic factory";
    EXPECT_TRUE(order.empty());

    fallbackResult = parent;
    GuiFactory::s_genericCreate = RecordingFallback;
    EXPECT_EQ(GuiFactory::Create(node->ChildAt(1), parent, &order), parent);
    EXPECT_EQ(lastFallback.node, node->ChildAt(1));
    EXPECT_EQ(lastFallback.parent, parent);
    EXPECT_EQ(lastFallback.order, &order);
    EXPECT_TRUE(order.empty()) << "the generic factory files for itself";

    KUIElement *slider = GuiFactory::Create(node->ChildAt(2), parent, &order);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getParent(), parent);
    EXPECT_EQ(order[3], std::vector<KUIElement *>{slider});
    EXPECT_NE(GuiFactory::Create(node->ChildAt(2), parent, nullptr), nullptr) << "no order table";
}

TEST_F(GuiFactoryTest, TemplatesByNameTheLaterWins) {
    Load("<data><templates>"
         "<slider name=\"BAR\" order=\"1\"/>"
         "<widget/>"
         "<widget name=\"BAR\"/>"
         "<unknown name=\"ODD\"/>"
         "</templates></data>");
    g_gameData = &document;
    GuiFactory::LoadTemplates();
    XMLData *templates = document.GetChild("templates");
    ASSERT_EQ(GuiFactory::TemplateTable.size(), 2u);
    EXPECT_EQ(GuiFactory::GetTemplate("BAR"), templates->ChildAt(2));
    EXPECT_EQ(GuiFactory::GetTemplate("bar"), nullptr);
    EXPECT_EQ(GuiFactory::CreateFromTemplate("MISSING", parent, nullptr), nullptr);
    EXPECT_EQ(GuiFactory::CreateFromTemplate("ODD", parent, nullptr), nullptr);
    GuiOrderTable order;
    KUIElement *bar = GuiFactory::CreateFromTemplate("BAR", parent, &order);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(order[0], std::vector<KUIElement *>{bar});

    g_gameData = nullptr;
    GuiFactory::LoadTemplates();
    EXPECT_EQ(GuiFactory::TemplateTable.size(), 2u) << "no data leaves the table as it is";
}

} // namespace
