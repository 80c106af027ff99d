// The mall screen: the store list without a main tab, kept and replaced
// store panels (the replaced ones gone from the history), the store scene's
// cross-fade, a companion's activity, the arrival of each panel in the tab
// row, the colour chooser and the chat.
#include "game/ui/screens/city/ViewBuildingMall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/widgets/GuiText.h"
#include "game/ui/panels/InterfaceClothes.h"
#include "game/ui/panels/InterfaceColor.h"
#include "game/ui/panels/InterfaceGeneralStore.h"
#include "game/ui/panels/InterfaceMall.h"
#include "game/ui/panels/InterfacePetTypes.h"
#include "game/ui/panels/InterfaceSpa.h"
#include "game/ui/panels/InterfaceStore.h"
#include "game/ui/panels/InterfaceStoreCategories.h"
#include "game/ui/panels/InterfaceWorkShopChoice.h"
#include "game/ui/screens/city/Scene.h"
#include "tests/game/sim/characters/CharacterTestSupport.h"
#include "tests/game/ui/screens/city/BuildingFixture.h"

namespace {

using buildingtest::BuildingRecord;

const char *const kStores[] = {"bldg_clothes", "bldg_electronics", "bldg_furniture",
                               "bldg_general", "bldg_pets",        "bldg_spa"};

class MallScreenTest : public buildingtest::BuildingTest {
protected:
    void SetUp() override {
        BuildingTest::SetUp();
        std::string records;
        for (const char *store : kStores)
            records += BuildingRecord(store);
        World(records + buildingtest::JobRecord("JOB_CLERK", "bldg_general"));
        for (const char *name : {"EVENT_COLOR_INTERFACE_CLOSED", "EVENT_INTERFACE_CHANGE", "EVENT_PROPRIETOR_READY"})
            EventHandler::appendMemberCallback(name, this, &MallScreenTest::Log);
    }
    ViewBuildingMall *Open(Character *companion = nullptr) {
        ViewBuilding::CreateForBuilding(companion, "bldg_mall");
        auto *screen = dynamic_cast<ViewBuildingMall *>(Top());
        EXPECT_NE(screen, nullptr);
        log.clear();
        return screen;
    }
    static void Store(const std::string &id) {
        EventHandler::TriggerEvents(new EEventString("EVENT_MALL_STORE", id));
    }
    static void Tab(int32_t id) { EventHandler::TriggerEvents(new EEventInt("EVENT_CHANGED_TAB", id)); }
    static void Arrive(const std::string &name) {
        EventHandler::TriggerEvents(new EEventString("EVENT_INTERFACE_CHANGE", name));
    }
    static void Pick(int32_t type) {
        EventHandler::TriggerEvents(new EEventDatumTypes("EVENT_MALL_STORE_TYPE", std::vector<int32_t>{type}));
    }
    static std::string Title(ViewBuildingMall *screen) {
        auto *title = static_cast<GuiText *>(screen->namedElements.at("TXT_TITLE"));
        return title->getText() ? title->getText() : "";
    }
    // Tab 4's height in the row: -30 shows it selected; 1 when absent.
    static float MainTabY(ViewBuildingMall *screen) {
        GuiTab *tab = screen->tabRow->tabBar->FindTab(TabController::kTabMain);
        return tab ? tab->getY() : 1.0f;
    }
    // Every panel the screen may still reach is one it holds now (a deleted
    // panel's address may already belong to its successor).
    static void ExpectOnlyLivePanels(ViewBuildingMall *screen) {
        const std::vector<Interface *> live = {screen->mallPanel,     screen->clothesPanel,  screen->categoriesPanel,
                                               screen->petTypesPanel, screen->spaPanel,      screen->generalPanel,
                                               screen->itemGridPanel, screen->colorPanel,    nullptr};
        auto isLive = [&](Interface *panel) { return std::find(live.begin(), live.end(), panel) != live.end(); };
        for (Interface *panel : screen->panelHistory)
            EXPECT_TRUE(isLive(panel));
        for (const auto &slot : screen->tabPanels)
            EXPECT_TRUE(isLive(slot.second)) << "tab " << slot.first;
        EXPECT_TRUE(isLive(screen->currentPanel));
        EXPECT_TRUE(isLive(screen->mainPanel));
    }
    // Whether a panel of the name is still in the screen's panel container.
    static bool HasPanelNamed(ViewBuildingMall *screen, const char *name) {
        for (KUIElement *child = screen->interfacesContainer->children.head; child;
             child = KList<KUIElement>::nextOf(child))
            if (child->getName() && std::string(child->getName()) == name) return true;
        return false;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            step(50.0);
    }
};

TEST_F(MallScreenTest, TheScreenStartsOnTheStoreListWithoutAMainTab) {
    ViewBuildingMall *screen = Open();
    ASSERT_NE(screen->mallPanel, nullptr);
    EXPECT_TRUE(screen->hasClassTag("ViewBuildingMall"));
    EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->mallPanel));
    EXPECT_EQ(screen->storePanel, static_cast<Interface *>(screen->mallPanel));
    EXPECT_EQ(screen->tabPanels[TabController::kTabMall], static_cast<Interface *>(screen->mallPanel));
    EXPECT_EQ(screen->currentStoreId, "bldg_mall");
    EXPECT_EQ(screen->storeScene, nullptr);
    EXPECT_EQ(TabIds(screen), (std::vector<int32_t>{TabController::kTabLeave, TabController::kTabMall}));
    ASSERT_NE(screen->previewContainer, nullptr);
    EXPECT_STREQ(screen->previewContainer->getName(), "mall_thought");
    EXPECT_FALSE(screen->previewContainer->visible);
}

TEST_F(MallScreenTest, EachStoreBringsItsPanelSceneAndTitle) {
    struct Case {
        const char *store;
        const char *panelName;
    } cases[] = {{"bldg_clothes", "clothes"},
                 {"bldg_electronics", "store_category_electronics"},
                 {"bldg_furniture", "store_category_furniture"},
                 {"bldg_general", "general_store"},
                 {"bldg_pets", "interface_pet_types"},
                 {"bldg_spa", "spaSelect"}};
    ViewBuildingMall *screen = Open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.store);
        log.clear();
        Store(c.store);
        ASSERT_NE(screen->currentPanel, nullptr);
        EXPECT_STREQ(screen->currentPanel->getName(), c.panelName);
        EXPECT_EQ(screen->mainPanel, screen->currentPanel);
        EXPECT_EQ(screen->storePanel, screen->currentPanel);
        EXPECT_EQ(Title(screen), std::string(c.store) + " name");
        ASSERT_NE(screen->storeScene, nullptr);
        EXPECT_EQ(std::string(screen->storeScene->getName()), std::string("current_scene_") + c.store);
        EXPECT_FLOAT_EQ(screen->storeScene->alpha, 0.0f);
        EXPECT_EQ(screen->currentStoreId, c.store);
        EXPECT_NE(std::find(log.begin(), log.end(), std::string("EVENT_AT_BUILDING ") + c.store), log.end());
        EXPECT_NE(std::find(log.begin(), log.end(), "EVENT_PROPRIETOR_READY"), log.end());
        EXPECT_EQ(TabIds(screen), (std::vector<int32_t>{TabController::kTabLeave, TabController::kTabMall,
                                                        TabController::kTabMain}));
        Run(8);
        EXPECT_FLOAT_EQ(screen->storeScene->alpha, 1.0f);
        EXPECT_FLOAT_EQ(screen->scene->alpha, 0.0f);
        Tab(TabController::kTabMall);
        EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->mallPanel));
        EXPECT_EQ(screen->currentStoreId, "bldg_mall");
        EXPECT_EQ(Title(screen), "bldg_mall name");
        EXPECT_EQ(TabIds(screen), (std::vector<int32_t>{TabController::kTabLeave, TabController::kTabMall}));
        Run(8);
        EXPECT_FLOAT_EQ(screen->storeScene->alpha, 0.0f);
        EXPECT_FLOAT_EQ(screen->scene->alpha, 1.0f);
    }
}

TEST_F(MallScreenTest, KeptPanelsComeBackAndReplacedOnesLeaveNoTrace) {
    ViewBuildingMall *screen = Open();
    Store("bldg_clothes");
    InterfaceClothes *clothes = screen->clothesPanel;
    Tab(TabController::kTabMall);
    Store("bldg_clothes");
    EXPECT_EQ(screen->clothesPanel, clothes);
    EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(clothes));

    Tab(TabController::kTabMall);
    Store("bldg_furniture");
    Pick(300);
    ASSERT_NE(screen->itemGridPanel, nullptr);
    EXPECT_STREQ(screen->itemGridPanel->getName(), "mall_store_furniture");
    EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->itemGridPanel));
    screen->itemGridPanel->setName("first grid");
    Pick(301);
    EXPECT_FALSE(HasPanelNamed(screen, "first grid"));
    ExpectOnlyLivePanels(screen);
    EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->itemGridPanel));

    screen->categoriesPanel->setName("first categories");
    Tab(TabController::kTabMall);
    Store("bldg_furniture");
    EXPECT_FALSE(HasPanelNamed(screen, "first categories"));
    ASSERT_NE(screen->categoriesPanel, nullptr);
    EXPECT_STREQ(screen->categoriesPanel->getName(), "store_category_furniture");
    ExpectOnlyLivePanels(screen);
    EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->categoriesPanel));

    // Every way back only reaches live panels (the sanitizer build checks).
    Tab(TabController::kTabMain);
    Tab(TabController::kTabMall);
    Tab(TabController::kTabMain);
    EventHandler::TriggerEvents(new EEvent("EVENT_INTERFACE_BACK"));
    EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->mallPanel));
}

TEST_F(MallScreenTest, EachStoresCategoryPickMakesItsOwnGrid) {
    struct Case {
        const char *store;
        int32_t type;
        const char *grid;
    } cases[] = {{"bldg_pets", 851, "mall_store_pet"},
                 {"bldg_electronics", 400, "mall_store_electronics"},
                 {"bldg_furniture", 300, "mall_store_furniture"}};
    ViewBuildingMall *screen = Open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.store);
        Store(c.store);
        Pick(c.type);
        ASSERT_NE(screen->itemGridPanel, nullptr);
        EXPECT_STREQ(screen->itemGridPanel->getName(), c.grid);
        EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->itemGridPanel));
        Tab(TabController::kTabMall);
    }
}

TEST_F(MallScreenTest, TheMallItselfOnlyRetitlesAndTheOpenStoreFadesInAgain) {
    ViewBuildingMall *screen = Open();
    Store("bldg_mall");
    EXPECT_EQ(Title(screen), "bldg_mall name");
    EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->mallPanel));
    EXPECT_EQ(screen->storeScene, nullptr);

    Store("bldg_pets");
    Run(8);
    Scene *petScene = screen->storeScene;
    KSound *loop = screen->ambienceLoop;
    log.clear();
    Store("bldg_pets");
    EXPECT_EQ(screen->storeScene, petScene);
    EXPECT_EQ(screen->ambienceLoop, loop);
    step(10.0);
    EXPECT_LT(petScene->alpha, 0.1f) << "fading in from transparent";
    EXPECT_EQ(std::find(log.begin(), log.end(), "EVENT_AT_BUILDING bldg_pets"), log.end());
    Run(8);
    EXPECT_FLOAT_EQ(petScene->alpha, 1.0f);
    EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->petTypesPanel));
}

TEST_F(MallScreenTest, ACompanionsActivityOpensItsStoreWithOnlyTheLeaveTab) {
    struct Case {
        const char *activity;
        const char *store;
    } cases[] = {{"ACTIVITY_PETS", "bldg_pets"},
                 {"ACTIVITY_SPA", "bldg_spa"},
                 {"ACTIVITY_CLOTHES", "bldg_clothes"},
                 {"ACTIVITY_MOVIE", "bldg_mall"}};
    chartest::TestCharacter companion;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.activity);
        g_player->currentActivity = c.activity;
        ViewBuildingMall *screen = Open(&companion);
        EXPECT_EQ(screen->currentStoreId, c.store);
        EXPECT_EQ(TabIds(screen), std::vector<int32_t>{TabController::kTabLeave});
        if (screen->storeScene) {
            EXPECT_TRUE(screen->storeScene->npcFigures.empty());
        }
        // Panels that arrive later leave the row as it is.
        Arrive("clothes");
        EXPECT_EQ(TabIds(screen), std::vector<int32_t>{TabController::kTabLeave});
        CloseTop();
    }
}

// A clerk entering the store he works in is asked whether he came to work
// or to shop; meanwhile the row keeps the way back to the mall's store list
// beside the map's, and going back that way ends the question: the next
// store shows its whole row.
TEST_F(MallScreenTest, TheWorkOrShopQuestionKeepsTheWayBackToTheMall) {
    g_player->SetJob(g_database->GetDatum("JOB_CLERK"));
    ViewBuildingMall *screen = Open();
    Store("bldg_general");
    ASSERT_NE(screen->choicePanel, nullptr);
    EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->choicePanel));
    EXPECT_EQ(TabIds(screen), (std::vector<int32_t>{TabController::kTabLeave, TabController::kTabMall}));

    EventHandler::TriggerEvents(new EEventInt("EVENT_TAB_SELECTED", TabController::kTabMall));
    EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->mallPanel));
    EXPECT_EQ(screen->currentStoreId, "bldg_mall");
    EXPECT_EQ(TabIds(screen), (std::vector<int32_t>{TabController::kTabLeave, TabController::kTabMall}));

    Store("bldg_clothes");
    EXPECT_EQ(TabIds(screen), (std::vector<int32_t>{TabController::kTabLeave, TabController::kTabMall,
                                                    TabController::kTabMain}));
}

TEST_F(MallScreenTest, ArrivingPanelsSetTheMainTab) {
    ViewBuildingMall *screen = Open();
    Store("bldg_general");
    Run(4);
    // The general store's panel leaves the rebuilt row's tab 4 down; the
    // store panels, grids and the chooser raise it at once.
    Arrive("general_store");
    EXPECT_FLOAT_EQ(MainTabY(screen), 0.0f);
    for (const char *name : {"clothes", "color", "spaSelect", "interface_pet_types", "mall_store_pet",
                             "store_category_furniture"}) {
        SCOPED_TRACE(name);
        Arrive(name);
        EXPECT_FLOAT_EQ(MainTabY(screen), -30.0f);
    }
    // The campaign panel keeps the main tab only while a store is open.
    Arrive("mayor");
    EXPECT_FLOAT_EQ(MainTabY(screen), 0.0f);
    Tab(TabController::kTabMall);
    Arrive("mayor");
    EXPECT_FLOAT_EQ(MainTabY(screen), 1.0f) << "no main tab";
}

TEST_F(MallScreenTest, TheChooserIsClosedBeforeTheStoreListReturns) {
    ViewBuildingMall *screen = Open();
    Store("bldg_clothes");
    EventHandler::TriggerEvents(new EEventString("EVENT_MALL_COLORIZE", "bldg_clothes"));
    ASSERT_EQ(screen->currentPanel, static_cast<Interface *>(screen->colorPanel));
    EXPECT_EQ(screen->colorPanel->buildingId, "bldg_clothes");
    EventHandler::TriggerEvents(new EEvent("EVENT_CLOTHING_COLOR_PICKED"));
    EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->clothesPanel));

    EventHandler::TriggerEvents(new EEventString("EVENT_MALL_COLORIZE", "bldg_clothes"));
    log.clear();
    Tab(TabController::kTabMall);
    const auto closed = std::find(log.begin(), log.end(), "EVENT_COLOR_INTERFACE_CLOSED");
    const auto back = std::find(log.begin(), log.end(), "EVENT_INTERFACE_CHANGE mall");
    ASSERT_NE(closed, log.end());
    ASSERT_NE(back, log.end());
    EXPECT_LT(closed, back);

    // Destroyed with the chooser on screen: closed as well.
    Store("bldg_spa");
    EventHandler::TriggerEvents(new EEventString("EVENT_MALL_COLORIZE", "bldg_spa"));
    log.clear();
    CloseTop();
    EXPECT_NE(std::find(log.begin(), log.end(), "EVENT_COLOR_INTERFACE_CLOSED"), log.end());
}

} // namespace
