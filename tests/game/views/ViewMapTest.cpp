#include "game/views/ViewMap.h"

#include <gtest/gtest.h>

#include <string>

#include "game/app/Orvanta2.h"
#include "game/framework/EventHandler.h"
#include "game/framework/GameData.h"
#include "game/framework/XMLData.h"
#include "game/gui/PendingGarbage.h"
#include "game/hud/GuiAlertBar.h"
#include "tests/support/UITestSupport.h"

namespace {

class ViewMapTest : public testsupport::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        savedWidescreen = g_widescreen;
        g_widescreen = false;
        View::viewParent = KUIElement::s_root;
    }
    void TearDown() override {
        View::ClearViewStack();
        PendingGarbage::Flush();
        g_gameData = nullptr;
        g_viewMap = nullptr;
        View::viewParent = nullptr;
        g_widescreen = savedWidescreen;
        UITest::TearDown();
        EventHandler::reset();
    }
    bool savedWidescreen = false;
};

TEST_F(ViewMapTest, TheMapBuildsItsTemplateAndAnAlertBarThatItsDestructorForgets) {
    XMLData data;
    const std::string text = "<data><views><view name=\"MAP\"><template name=\"ROW\"/></view></views></data>";
    ASSERT_TRUE(data.LoadFromMemory(text.data(), text.size(), false, "views.xml"));
    g_gameData = &data;

    auto *map = new ViewMap();
    g_viewMap = map;
    EXPECT_TRUE(map->hasClassTag("ViewMap"));
    EXPECT_EQ(map->localTemplates.count("ROW"), 1u);
    ASSERT_NE(g_alertBar, nullptr);
    EXPECT_EQ(g_alertBar->getParent(), map->container);
    EXPECT_EQ(g_alertBar->homeParent, map->container);
    EXPECT_EQ(g_alertBar->getWidth(), 1200.0f);
    EXPECT_EQ(g_alertBar->getHeight(), 900.0f);

    // A bar taken elsewhere goes back home at the origin.
    auto *elsewhere = new KUIElement(KUIElement::s_root);
    g_alertBar->setParent(elsewhere);
    g_alertBar->setPosition(-300.0f, -250.0f);
    g_alertBar->ReturnHome();
    EXPECT_EQ(g_alertBar->getParent(), map->container);
    EXPECT_EQ(g_alertBar->getX(), 0.0f);
    EXPECT_EQ(g_alertBar->getY(), 0.0f);
    delete elsewhere;

    View::ClearViewStack();
    EXPECT_EQ(g_alertBar, nullptr);
    EXPECT_EQ(g_viewMap, nullptr);
}

TEST_F(ViewMapTest, AnOlderMapLeavesTheNewerMapsGlobalsAlone) {
    auto *older = new ViewMap();
    auto *newer = new ViewMap();
    g_viewMap = newer;
    GuiAlertBar *newerBar = g_alertBar;
    delete older;
    EXPECT_EQ(g_alertBar, newerBar);
    EXPECT_EQ(g_viewMap, newer);
    delete newer;
    EXPECT_EQ(g_alertBar, nullptr);
    EXPECT_EQ(g_viewMap, nullptr);
}

} // namespace
