// The panel base: containers and lookups from the interface data (with the
// cumulative records), container animations, the four slides and their
// events, the sale banner, and the listeners going with the panel.
#include "game/ui/panels/Interface.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "game/framework/EEvents.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiText.h"
#include "tests/game/ui/panels/InterfaceFixture.h"

namespace {

std::vector<std::pair<std::string, std::string>> g_raised;

void Record(EEvent *event) {
    auto *text = dynamic_cast<EEventString *>(event);
    g_raised.emplace_back(event->GetName(), text ? text->GetString() : "");
}

class InterfaceTest : public paneltest::PanelTest {
protected:
    void SetUp() override {
        paneltest::PanelTest::SetUp();
        g_raised.clear();
        for (const char *name : {"EVENT_INTERFACE_HIDE", "EVENT_INTERFACE_CHANGE"})
            EventHandler::appendStaticCallback(name, Record);
    }
    Interface *make(const char *name, const std::string &building = "bldg_test") {
        return new Interface(KUIElement::s_root, building, name);
    }
};

// A panel that listens, as every subclass does, and is told when it hears.
class ListeningPanel : public Interface {
public:
    ListeningPanel(int *heardCount) : Interface(KUIElement::s_root, "", "p"), heard(heardCount) {
        EventHandler::appendMemberCallback("EVENT_PING", this, &ListeningPanel::OnPing);
    }
    void OnPing(EEvent *) { ++*heard; }
    int *heard;
};

// [SECTION] Containers and lookups

TEST_F(InterfaceTest, LaterContainersSeeEverythingBuiltBeforeThem) {
    merge(R"(<data><interfaces>)"
          R"(<interface name="ba">)"
          R"(<container name="b"><element name="x"/></container>)"
          R"(<container name="a"><element name="x"/></container>)"
          R"(</interface>)"
          R"(<interface name="ab">)"
          R"(<container name="a"><element name="x"/></container>)"
          R"(<container name="b"><element name="y"/></container>)"
          R"(</interface>)"
          R"(</interfaces></data>)");
    Interface *ba = make("ba");
    KUIElement *bx = ba->element("b", "x");
    KUIElement *ax = ba->element("a", "x");
    ASSERT_TRUE(bx && ax);
    EXPECT_NE(ax, bx);
    EXPECT_EQ(bx->getParent(), ba->container("b"));
    EXPECT_EQ(ax->getParent(), ba->container("a"));
    EXPECT_EQ(ba->element("x"), ax) << "a sorts first and its x replaced b's";

    Interface *ab = make("ab");
    EXPECT_EQ(ab->element("a", "y"), nullptr);
    EXPECT_EQ(ab->element("b", "x"), ab->element("a", "x")) << "b's record holds a's x too";
    EXPECT_NE(ab->element("b", "y"), nullptr);
    EXPECT_EQ(ab->element("c", "x"), nullptr);
    EXPECT_EQ(ab->element("nothing"), nullptr);
    EXPECT_EQ(ab->container("c"), nullptr);
}

TEST_F(InterfaceTest, ConstructionFilesFirstContainersAndParksEveryRoot) {
    g_widescreen = false;
    merge(R"(<data><interfaces>)"
          R"(<interface name="other"><container name="z"/></interface>)"
          R"(<interface name="shop">)"
          R"(<container name="main"><element name="first"/>)"
          R"(<anim name="in" toX="10"/><template name="CARD"><button/></template></container>)"
          R"(<container name="main"><element name="second"/></container>)"
          R"(<container><element name="third"/></container>)"
          R"(<container name="side"><template name="CARD"><text/></template></container>)"
          R"(</interface>)"
          R"(</interfaces></data>)");
    Interface *panel = make("shop", "bldg_general");
    EXPECT_STREQ(panel->getName(), "shop");
    EXPECT_TRUE(panel->hasClassTag("Interface"));
    EXPECT_TRUE(panel->hasClassTag("shop"));
    EXPECT_EQ(panel->buildingId, "bldg_general");
    EXPECT_TRUE(panel->isHidden);
    EXPECT_EQ(panel->owner, nullptr);
    EXPECT_EQ(panel->getWidth(), 1200.0f);
    EXPECT_EQ(panel->getHeight(), 900.0f);

    ASSERT_EQ(panel->containers.size(), 2u) << "the duplicate and the nameless one are not filed";
    EXPECT_EQ(panel->children.count, 4) << "but every container is built";
    for (KUIElement *root = panel->children.head; root; root = KList<KUIElement>::nextOf(root)) {
        EXPECT_EQ(root->getX(), 1200.0f);
        EXPECT_EQ(root->getY(), 900.0f);
        EXPECT_EQ(root->getWidth(), 1200.0f);
    }
    // The first "main" wins, yet "side" holds the widgets of all three
    // containers before it.
    EXPECT_EQ(panel->element("main", "second"), nullptr);
    EXPECT_NE(panel->element("side", "second"), nullptr);
    EXPECT_NE(panel->element("side", "third"), nullptr);
    EXPECT_EQ(panel->containers["side"].animations.count("in"), 1u);
    ASSERT_EQ(panel->templates.count("CARD"), 1u);
    EXPECT_EQ(panel->templates["CARD"]->ChildAt(0)->GetName(), "text") << "a later template replaces";

    Interface *bare = make(nullptr);
    EXPECT_TRUE(bare->containers.empty());
    EXPECT_EQ(bare->element("first"), nullptr);
    Interface *unknown = make("missing");
    EXPECT_TRUE(unknown->containers.empty());
    EXPECT_STREQ(unknown->getName(), "missing");
}

TEST_F(InterfaceTest, HiddenAndMoveFlagsIgnoreCase) {
    struct Case {
        const char *attributes;
        bool visible;
        bool moves;
    } cases[] = {{R"(hidden="TRUE")", false, true},
                 {R"(hidden="True")", false, true},
                 {R"(hidden="yes")", true, true},
                 {"", true, true},
                 {R"(moveWithInterface="FALSE")", true, false},
                 {R"(moveWithInterface="no")", true, true}};
    std::string text = "<data><interfaces>";
    for (size_t i = 0; i < std::size(cases); ++i)
        text += "<interface name=\"flags" + std::to_string(i) + "\"><container name=\"c\" " +
                cases[i].attributes + "/></interface>";
    merge(text + "</interfaces></data>");
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].attributes);
        Interface *panel = make(("flags" + std::to_string(i)).c_str());
        ASSERT_EQ(panel->containers.size(), 1u);
        EXPECT_EQ(panel->container("c")->visible, cases[i].visible);
        EXPECT_EQ(panel->containers["c"].moveWithInterface, cases[i].moves);
    }
}

// [SECTION] Animations

TEST_F(InterfaceTest, ContainerAnimationsStartWhereTheyShould) {
    merge(R"(<data><interfaces><interface name="anims"><container name="c">)"
          R"(<anim name="to" toX="300" duration="100"/>)"
          R"(<anim name="still" fromX="0" toX="0"/>)"
          R"(<anim name="jump" fromX="50" fromY="60" toX="50" toY="70" duration="100"/>)"
          R"(<anim name="grow" fromScaleX="0.5" fromScaleY="0.5" duration="100" holdDelay="50"/>)"
          R"(</container></interface></interfaces></data>)");
    Interface *panel = make("anims");
    KUIElement *root = panel->container("c");
    ASSERT_NE(root, nullptr);

    panel->animateContainer("c", "still");
    panel->animateContainer("c", "missing");
    panel->animateContainer("missing", "to");
    EXPECT_FALSE(panel->isAnimating());

    root->setPosition(20.0f, 40.0f);
    panel->animateContainer("c", "to");
    EXPECT_TRUE(panel->isAnimating());
    step(1.0);
    EXPECT_NEAR(root->getX(), 20.0f, 5.0f) << "starts from where the root stands";
    step(200.0);
    EXPECT_EQ(root->getX(), 300.0f);
    EXPECT_EQ(root->getY(), 0.0f);
    EXPECT_FALSE(panel->isAnimating());

    panel->animateContainer("c", "jump");
    step(0.0);
    EXPECT_EQ(root->getX(), 50.0f) << "a non-zero from pair is jumped to";
    EXPECT_EQ(root->getY(), 60.0f);
    step(200.0);
    EXPECT_EQ(root->getY(), 70.0f);

    root->setScale(3.0f);
    panel->animateContainer("c", "grow");
    step(10.0);
    EXPECT_EQ(root->scaleX, 0.5f) << "scale always starts from its from pair, here during the hold";
    step(200.0);
    EXPECT_EQ(root->scaleX, 1.0f);
    EXPECT_EQ(root->getY(), 70.0f) << "the scale-only animation moves nothing";

    Interface::applyContainerAnimation(nullptr, panel->containers["c"].animations["to"]);
}

TEST_F(InterfaceTest, SlidesMoveMovingContainersAndRaiseTheirEvents) {
    merge(R"(<data><interfaces><interface name="slides">)"
          R"(<container name="moving"/><container name="fixed" moveWithInterface="false"/>)"
          R"(</interface></interfaces></data>)");
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "wide" : "narrow");
        g_widescreen = wide;
        g_raised.clear();
        const float far = wide ? 1750.0f : 1350.0f;
        Interface *panel = make("slides");
        KUIElement *moving = panel->container("moving");
        KUIElement *fixed = panel->container("fixed");
        const float parked = wide ? 1600.0f : 1200.0f;

        panel->slideInFromRight();
        EXPECT_FALSE(panel->isHidden);
        step(0.0);
        EXPECT_EQ(moving->getX(), far) << "jumps to the far side first";
        EXPECT_EQ(moving->getY(), 0.0f);
        step(250.0);
        const float halfway = moving->getX();
        EXPECT_GT(halfway, 0.0f);
        EXPECT_LT(halfway, far);

        panel->slideOut();
        EXPECT_TRUE(panel->isHidden) << "follows the start of the slide";
        step(0.0);
        EXPECT_EQ(moving->getX(), halfway) << "a slide out goes on from where the root stands";
        step(600.0);
        EXPECT_EQ(moving->getX(), -far);
        EXPECT_FALSE(panel->isAnimating());

        panel->slideInFromLeft();
        step(0.0);
        EXPECT_EQ(moving->getX(), -far);
        step(600.0);
        EXPECT_EQ(moving->getX(), 0.0f);
        panel->slideOutRight();
        step(600.0);
        EXPECT_EQ(moving->getX(), far);
        EXPECT_TRUE(panel->isHidden);

        EXPECT_EQ(fixed->getX(), parked) << "a container that does not move with the panel stays";
        EXPECT_EQ(fixed->getY(), 900.0f);
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"EVENT_INTERFACE_CHANGE", "slides"},
            {"EVENT_INTERFACE_HIDE", "slides"},
            {"EVENT_INTERFACE_CHANGE", "slides"}};
        EXPECT_EQ(g_raised, expected) << "slideOutRight raises nothing";
        delete panel;
    }
}

// [SECTION] Sale banner

TEST_F(InterfaceTest, SaleBannerShowsOnlyTheBuildingsOwnSale) {
    merge(R"(<data><interfaces><interface name="store"><container name="main">)"
          R"(<button name="sale"><text name="saleAmount" stringID="SALE"/></button>)"
          R"(</container></interface>)"
          R"(<interface name="plain"><container name="main"/></interface>)"
          R"(</interfaces></data>)");
    struct Case {
        const char *saleBuilding;
        float percent;
        const char *panelBuilding;
        bool shown;
        const char *text;
    } cases[] = {{"bldg_general", 12.9f, "bldg_general", true, "12% off"},
                 {"bldg_general", 75.0f, "bldg_spa", false, ""},
                 {"BLDG_GENERAL", 75.0f, "bldg_general", false, "compared exactly"},
                 {"", 0.0f, "", false, "no sale, no building"},
                 {nullptr, 0.0f, "bldg_general", false, "no sale manager"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.panelBuilding) + " " + c.text);
        delete g_saleManager;
        g_saleManager = nullptr;
        if (c.saleBuilding) startSale(c.saleBuilding, c.percent);
        Interface *panel = make("store", c.panelBuilding);
        auto *banner = static_cast<GuiButton *>(panel->element("sale"));
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->visible, c.shown);
        if (c.shown) {
            EXPECT_FALSE(banner->enabled) << "takes no clicks";
            auto *amount = static_cast<GuiText *>(banner->GetElement("saleAmount"));
            ASSERT_NE(amount, nullptr);
            EXPECT_STREQ(amount->getText(), c.text);
        }
        delete panel;
    }
    startSale("bldg_general", 50.0f);
    Interface *plain = make("plain", "bldg_general");
    EXPECT_EQ(plain->element("sale"), nullptr);
}

// [SECTION] Destruction

TEST_F(InterfaceTest, DestroyedPanelHearsNothingMore) {
    merge(R"(<data><interfaces><interface name="p"><container name="c"><element name="x"/></container>)"
          R"(</interface></interfaces></data>)");
    int heard = 0;
    auto *panel = new ListeningPanel(&heard);
    EventHandler::TriggerEvents(new EEvent("EVENT_PING"));
    EXPECT_EQ(heard, 1);
    const int32_t before = KUIElement::s_elementCount;
    delete panel;
    EXPECT_LT(KUIElement::s_elementCount, before);
    EventHandler::TriggerEvents(new EEvent("EVENT_PING"));
    EXPECT_EQ(heard, 1);
}

} // namespace
