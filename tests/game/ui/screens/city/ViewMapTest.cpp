#include "game/ui/screens/city/ViewMap.h"

#include <gtest/gtest.h>

#include <string>

#include "game/app/Orvanta2.h"
#include "game/ui/screens/popups/ViewSettings.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/framework/GameData.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "engine/platform/rendering/KInputDevice.h"
#include "engine/platform/rendering/KWindowEvent.h"
#include "engine/platform/os/KWindowSystemTypes.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiGenericFactory.h"
#include "game/ui/hud/GuiAlertBar.h"
#include "game/ui/hud/GuiMenuBar.h"
#include "game/ui/hud/GuiSidebar.h"
#include "tests/support/PointerEvent.h"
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
        GuiFactory::Register("sidebar", nullptr);
        GuiFactory::Register("menubar", nullptr);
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

TEST_F(ViewMapTest, TheMapHandsItsHudToTheGlobalsRunsTheHintAndPausesOnEscape) {
    GuiSidebar::RegisterFactoryRow();
    GuiMenuBar::RegisterFactoryRow();
    XMLData data;
    const std::string text = "<data><views><view name=\"MAP\"><sidebar name=\"SIDEBAR\"/>"
                             "<menubar name=\"MENUBAR\"/></view></views></data>";
    ASSERT_TRUE(data.LoadFromMemory(text.data(), text.size(), false, "views.xml"));
    g_gameData = &data;

    auto *below = new View("ViewBelow");
    auto *map = new ViewMap();
    View::PushView(map, false);
    g_viewMap = map;
    ASSERT_EQ(View::GetTopView(), map);
    ASSERT_NE(g_sidebar, nullptr);
    ASSERT_NE(g_menuBar, nullptr);
    EXPECT_EQ(g_sidebar, map->namedElements["SIDEBAR"]);
    EXPECT_EQ(g_menuBar, map->namedElements["MENUBAR"]);

    // Each frame with the map on top moves the hint on.
    View::UpdateViewStack();
    View::UpdateViewStack();
    EXPECT_EQ(g_menuBar->hintCounter, 2);

    // A click on bare ground leaves the map on top.
    for (int32_t type : {KWindowEvent::kButtonDown, KWindowEvent::kButtonUp}) {
        KWindowEvent click = testsupport::PointerEvent(type, 5, 5);
        View::HandleWindowEvent(&click);
    }
    View::UpdateViewStack();
    EXPECT_EQ(View::GetTopView(), map);
    EXPECT_EQ(map->closeCount, 0);

    // Escape opens the pause screen over it, whose exit leaves the map; the
    // globals go with it.
    for (int32_t type : {KWindowEvent::kKeyDown, KWindowEvent::kKeyUp}) {
        KWindowEvent key;
        key.type = type;
        key.keyCode = KInputDevice::getKeyCode(VK_ESCAPE);
        View::HandleWindowEvent(&key);
    }
    auto *pause = dynamic_cast<ViewSettings *>(View::GetTopView());
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->mode, 2);
    EXPECT_EQ(map->closeCount, 0);
    EventHandler::TriggerEvents(new EEvent("EVENT_TO_MAIN_MENU"));
    View::UpdateViewStack();
    EXPECT_EQ(map->closeCount, 1);
    View::UpdateViewStack();
    EXPECT_EQ(View::GetTopView(), below);
    PendingGarbage::Flush();
    EXPECT_EQ(g_sidebar, nullptr);
    EXPECT_EQ(g_menuBar, nullptr);
    EXPECT_EQ(g_viewMap, nullptr);
}

TEST_F(ViewMapTest, AMissingOrForeignHudElementLeavesItsGlobalNull) {
    GuiGenericFactory::RegisterWithFactory();
    XMLData data;
    const std::string text =
        "<data><views><view name=\"MAP\"><sprite name=\"SIDEBAR\"/></view></views></data>";
    ASSERT_TRUE(data.LoadFromMemory(text.data(), text.size(), false, "views.xml"));
    g_gameData = &data;
    GuiSidebar stale(nullptr);
    g_sidebar = &stale;
    auto *map = new ViewMap();
    EXPECT_EQ(g_sidebar, nullptr);
    EXPECT_EQ(g_menuBar, nullptr);
    EXPECT_NE(map->namedElements["SIDEBAR"], nullptr);
    View::UpdateViewStack();
    delete map;
    GuiFactory::s_genericCreate = nullptr;
    GuiFactory::s_applyOrder = nullptr;
}

} // namespace
