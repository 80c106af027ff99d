// GuiTab and GuiTabBar: clicks through the real input path, the delayed
// report, disabled tabs and bars, the row, the lift and the slide back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/rendering/KWindowEvent.h"
#include "game/app/Orvanta2.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiTabBar.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/SoundSystem.h"
#include "tests/game/ui/widgets/GuiWidgetFixture.h"

namespace {

std::vector<int32_t> g_reported;
int32_t g_internal = 0;

void Reported(EEvent *event) {
    auto *selection = dynamic_cast<EEventInt *>(event);
    ASSERT_NE(selection, nullptr);
    g_reported.push_back(selection->GetInt());
}
void Internal(EEvent *) {
    ++g_internal;
}

// Every tab is a 100 x 40 button with a label.
const std::string kTab = R"(<tab><element name="face" width="100" height="40"/>)"
                         R"(<text name="TXT_LABEL" width="100" height="40"/></tab>)";

class GuiTabBarTest : public guitest::GuiWidgetTest {
protected:
    void SetUp() override {
        GuiWidgetTest::SetUp();
        SoundSystem::ResetState();
        EventHandler::reset();
        g_reported.clear();
        g_internal = 0;
        EventHandler::appendStaticCallback("EVENT_TAB_SELECTED", Reported);
        EventHandler::appendStaticCallback("EVENT_TAB_SELECTED_INTERNAL", Internal);
        savedWidescreen = g_widescreen;
        g_widescreen = false;
    }
    void TearDown() override {
        KUIElement::resetToolkit();
        EventHandler::reset();
        g_widescreen = savedWidescreen;
        GuiWidgetTest::TearDown();
        SoundSystem::ResetState();
    }

    // A bar at (0, 100) of the root; the definition stays alive with the test.
    GuiTabBar *makeBar(const std::string &attributes = "", const std::string &children = kTab) {
        nodes.push_back(std::make_unique<XMLData>());
        parse(*nodes.back(), "<tabs" + attributes + ">" + children + "</tabs>");
        auto *bar = new GuiTabBar(KUIElement::s_root, nodes.back().get());
        bar->setPosition(0.0f, 100.0f);
        return bar;
    }
    static void send(int32_t type, float atX, float atY) {
        KWindowEvent event;
        event.type = type;
        event.x = static_cast<int32_t>(atX);
        event.y = static_cast<int32_t>(atY);
        event.button = 1;
        KUIElement::dispatchEvent(&event);
    }
    // Presses and releases the pointer on the tab, then runs the frame in
    // which the bar takes the click.
    static void click(GuiTab *tab) {
        KUIElement::updateAll();
        float atX = 0.0f;
        float atY = 0.0f;
        tab->localToWindow(10.0f, 20.0f, &atX, &atY);
        send(KWindowEvent::kMouseMove, atX, atY);
        send(KWindowEvent::kButtonDown, atX, atY);
        send(KWindowEvent::kButtonUp, atX, atY);
        KUIElement::updateAll();
    }
    static void raise(GuiTabBar *bar, int32_t times) {
        for (int32_t i = 0; i < times; ++i)
            bar->RaiseSelected();
    }
    static std::string label(GuiTab *tab) {
        auto *text = dynamic_cast<GuiText *>(tab->GetElement("TXT_LABEL"));
        return text ? text->GetStringID() : "<none>";
    }

    std::vector<std::unique_ptr<XMLData>> nodes;
    bool savedWidescreen = false;
};

TEST_F(GuiTabBarTest, ASelectionIsReportedOnTheSecondRaiseAfterIt) {
    GuiTabBar *bar = makeBar();
    bar->AddTab(1, "TAB_ONE");
    GuiTab *second = bar->AddTab(2, "TAB_TWO");
    click(second);
    EXPECT_EQ(second->getState(), 4);
    EXPECT_EQ(g_internal, 1);
    raise(bar, 1);
    EXPECT_TRUE(g_reported.empty());
    raise(bar, 1);
    EXPECT_EQ(g_reported, std::vector<int32_t>{2});
    raise(bar, 3);
    EXPECT_EQ(g_reported, std::vector<int32_t>{2});
}

TEST_F(GuiTabBarTest, ASecondClickBeforeTheReportReplacesTheFirstAndRestartsTheDelay) {
    GuiTabBar *bar = makeBar();
    GuiTab *first = bar->AddTab(1, "TAB_ONE");
    GuiTab *second = bar->AddTab(2, "TAB_TWO");
    click(first);
    raise(bar, 1);
    click(second);
    EXPECT_EQ(first->getState(), 1);
    raise(bar, 1);
    EXPECT_TRUE(g_reported.empty());
    raise(bar, 2);
    EXPECT_EQ(g_reported, std::vector<int32_t>{2});
}

TEST_F(GuiTabBarTest, ADisabledTabIgnoresClicksAndDoesNotMove) {
    GuiTabBar *bar = makeBar();
    GuiTab *tab = bar->AddTab(1, "TAB_ONE");
    tab->tabEnabled = false;
    click(tab);
    EXPECT_EQ(tab->getState(), 1);
    EXPECT_EQ(tab->getY(), 0.0f);
    EXPECT_EQ(g_internal, 0);
    raise(bar, 3);
    EXPECT_TRUE(g_reported.empty());

    tab->SetSelected(false);
    EXPECT_EQ(tab->getY(), 0.0f);
    // Neither does a state forced on it from outside.
    tab->setState(4);
    EXPECT_EQ(tab->getState(), 1);
    EXPECT_EQ(g_internal, 0);
}

TEST_F(GuiTabBarTest, ADisabledBarDropsTheSelectionForGood) {
    GuiTabBar *bar = makeBar();
    GuiTab *tab = bar->AddTab(1, "TAB_ONE");
    bar->enabled = false;
    click(tab);
    EXPECT_EQ(g_internal, 1);
    raise(bar, 3);
    bar->enabled = true;
    raise(bar, 3);
    EXPECT_TRUE(g_reported.empty());
    EXPECT_EQ(bar->pendingTabId, -1);
}

TEST_F(GuiTabBarTest, EveryEnabledBarReportsEveryTab) {
    GuiTabBar *bar = makeBar();
    GuiTabBar *other = makeBar();
    other->setPosition(0.0f, 300.0f);
    GuiTab *tab = bar->AddTab(7, "TAB_SEVEN");
    click(tab);
    raise(bar, 2);
    raise(other, 2);
    EXPECT_EQ(g_reported, (std::vector<int32_t>{7, 7}));
}

TEST_F(GuiTabBarTest, FindTabGivesTheFirstOfAnIdOrNull) {
    GuiTabBar *bar = makeBar();
    GuiTab *first = bar->AddTab(3, "A");
    bar->AddTab(3, "B");
    EXPECT_EQ(bar->FindTab(3), first);
    EXPECT_EQ(bar->FindTab(9), nullptr);
}

TEST_F(GuiTabBarTest, SetTabLabelRelabelsOnlyTheFirstTabOfIdFour) {
    GuiTabBar *bar = makeBar();
    GuiTab *tab = bar->AddTab(1, "A");
    EXPECT_EQ(label(tab), "A");
    bar->SetTabLabel("NEW");
    EXPECT_EQ(label(tab), "A");

    GuiTab *four = bar->AddTab(4, "B");
    GuiTab *laterFour = bar->AddTab(4, "C");
    bar->SetTabLabel("NEW");
    EXPECT_EQ(label(tab), "A");
    EXPECT_EQ(label(four), "NEW");
    EXPECT_EQ(label(laterFour), "C");
}

TEST_F(GuiTabBarTest, TabsFormARowWithTheSpacingGap) {
    struct Case {
        std::string attributes;
        float second;
    };
    for (const Case &c :
         {Case{"", 110.0f}, Case{" spacing=\"25\"", 125.0f}, Case{" spacing=\"0\"", 100.0f}}) {
        GuiTabBar *bar = makeBar(c.attributes + " offsetX=\"5\" name=\"TABS\"");
        GuiTab *first = bar->AddTab(1, "A");
        GuiTab *second = bar->AddTab(2, "B");
        EXPECT_EQ(first->getX(), 0.0f) << c.attributes;
        EXPECT_EQ(second->getX(), c.second) << c.attributes;
        EXPECT_EQ(first->getWidth(), 100.0f);
        EXPECT_STREQ(bar->getName(), "TABS");
        delete bar;
    }
}

TEST_F(GuiTabBarTest, TheBarSpansTheLogicalScreen) {
    for (bool wide : {false, true}) {
        g_widescreen = wide;
        GuiTabBar bar(KUIElement::s_root);
        EXPECT_EQ(bar.getWidth(), wide ? 1600.0f : 1200.0f);
        EXPECT_EQ(bar.getHeight(), 900.0f);
        EXPECT_EQ(bar.tabTemplate, nullptr);
        // Without a template a tab is an empty button.
        EXPECT_NE(bar.AddTab(1, "A"), nullptr);
    }
}

TEST_F(GuiTabBarTest, ASelectedTabIsLiftedAndSlidesBackWhenDeselected) {
    setFrameTime(25.0);
    GuiTabBar *bar = makeBar();
    GuiTab *first = bar->AddTab(1, "A");
    GuiTab *second = bar->AddTab(2, "B");
    click(first);
    first->SetSelected(false);
    EXPECT_EQ(first->getY(), -30.0f);
    EXPECT_EQ(first->getX(), 0.0f);

    click(second);
    EXPECT_EQ(first->getState(), 1);
    EXPECT_GT(first->getY(), -30.0f);
    EXPECT_LT(first->getY(), 0.0f);
    for (int i = 0; i < 2; ++i)
        KUIElement::updateAll();
    EXPECT_LT(first->getY(), 0.0f);
    for (int i = 0; i < 2; ++i)
        KUIElement::updateAll();
    EXPECT_EQ(first->getY(), 0.0f);

    // Animated, the lift takes the same 100 ms.
    second->SetSelected(true);
    KUIElement::updateAll();
    EXPECT_GT(second->getY(), -30.0f);
    for (int i = 0; i < 4; ++i)
        KUIElement::updateAll();
    EXPECT_EQ(second->getY(), -30.0f);
    EXPECT_EQ(second->getX(), 110.0f);
}

TEST_F(GuiTabBarTest, ClearDeletesTheTabsAndKeepsThePendingSelection) {
    GuiTabBar *bar = makeBar();
    GuiTab *tab = bar->AddTab(5, "A");
    click(tab);
    bar->Clear();
    EXPECT_TRUE(bar->tabs.empty());
    EXPECT_EQ(bar->children.count, 0);
    EXPECT_EQ(bar->getSelectedButton(), nullptr);
    raise(bar, 2);
    EXPECT_EQ(g_reported, std::vector<int32_t>{5});
}

TEST_F(GuiTabBarTest, TheFactoryBuildsTheTabsRowAndADeletedBarStopsListening) {
    GuiTabBar::RegisterFactoryRow();
    XMLData node;
    parse(node, "<tabs spacing=\"4\">" + kTab + "</tabs>");
    KUIElement *built = GuiFactory::Create(&node, KUIElement::s_root, nullptr);
    GuiFactory::Register("tabs", nullptr);
    ASSERT_NE(built, nullptr);
    ASSERT_TRUE(built->hasClassTag("GuiTabBar"));
    auto *bar = static_cast<GuiTabBar *>(built);
    GuiTab *tab = bar->AddTab(1, "A");
    EXPECT_TRUE(tab->hasClassTag("GuiTab"));
    delete bar;
    EventHandler::TriggerEvents(new EEventInt("EVENT_TAB_SELECTED_INTERNAL", 3));
    EXPECT_EQ(g_internal, 1);
}

} // namespace
