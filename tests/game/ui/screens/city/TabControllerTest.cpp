// TabController: which tabs a building offers, the abandon-cart
// confirmation, the leave tab and the disabled row.
#include "game/ui/screens/city/TabController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/sim/city/MayorManager.h"
#include "game/ui/widgets/GuiText.h"
#include "tests/game/ui/screens/city/BuildingFixture.h"

namespace {

using buildingtest::BuildingTest;

class TabControllerTest : public BuildingTest {
protected:
    void SetUp() override {
        BuildingTest::SetUp();
        World();
        parse(barNode, R"(<tabs><tab><element name="face" width="100" height="40"/>)"
                       R"(<text name="TXT_LABEL" width="100" height="40"/></tab></tabs>)");
        bar = new GuiTabBar(KUIElement::s_root, &barNode);
    }
    void TearDown() override {
        row.reset();
        delete g_mayorManager;
        g_mayorManager = nullptr;
        BuildingTest::TearDown();
    }
    TabController &Make(const std::string &id) {
        row = std::make_unique<TabController>(bar, id);
        return *row;
    }
    std::vector<int32_t> Ids() const {
        std::vector<int32_t> ids;
        for (const GuiTab *tab : bar->tabs)
            ids.push_back(tab->tabId);
        return ids;
    }
    std::string Label(int32_t id) const {
        GuiTab *tab = bar->FindTab(id);
        auto *text = tab ? dynamic_cast<GuiText *>(tab->GetElement("TXT_LABEL")) : nullptr;
        return text ? text->GetStringID() : "";
    }
    static void Click(int32_t id) { EventHandler::TriggerEvents(new EEventInt("EVENT_TAB_SELECTED", id)); }
    static void Raise(const char *name) { EventHandler::TriggerEvents(new EEvent(name)); }

    XMLData barNode;
    GuiTabBar *bar = nullptr;
    std::unique_ptr<TabController> row;
};

TEST_F(TabControllerTest, TheRowFollowsTheBuildingAndTheGameState) {
    struct Case {
        const char *building;
        std::vector<int32_t> ids;
        int32_t selected;
    };
    for (const Case &c : {Case{"bldg_bank", {0, 4}, -1}, Case{"bldg_mall", {0, 1, 4}, 1},
                          Case{"bldg_university", {0, 5, 4}, -1}, Case{"bldg_cityhall", {0, 4}, -1}}) {
        TabController &tabs = Make(c.building);
        EXPECT_EQ(Ids(), c.ids) << c.building;
        EXPECT_EQ(tabs.selectedTab, c.selected) << c.building;
        EXPECT_EQ(Label(0), "TAB_MAP");
    }

    // A friend after the first election brings the campaign; the mayor gets
    // the edicts at city hall; a job here the work tab; a date ends there.
    g_player->currentActivity = "ACTIVITY_DATE";
    g_player->friends.push_back(new NPC(nullptr, nullptr));
    g_mayorManager = new MayorManager();
    g_mayorManager->firstElectionOccurred = true;
    g_mayorManager->mayor = g_player;
    TabController &tabs = Make("bldg_cityhall");
    EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 3, 6, 4}));
    EXPECT_EQ(Label(0), "TAB_END_DATE");
    tabs.SetMainTabLabel("TAB_WAITING_ROOM");
    EXPECT_EQ(Label(4), "TAB_WAITING_ROOM");
    // Held to the leave tab, the row stays so through a rebuild until it is
    // let go.
    tabs.ShowLeaveTabOnly();
    EXPECT_EQ(Ids(), std::vector<int32_t>{0});
    tabs.RefreshTabs();
    EXPECT_EQ(Ids(), std::vector<int32_t>{0});
    tabs.ShowAllTabs();
    EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 3, 6, 4}));
    EXPECT_EQ(Label(4), "TAB_WAITING_ROOM");
    g_player->friends.clear();
}

TEST_F(TabControllerTest, AFullCartAsksFirstAndOnlyItsOwnAnswerCounts) {
    TabController &tabs = Make("bldg_mall");
    Raise("EVENT_CART_OCCUPIED");
    Click(4);
    EXPECT_EQ(log, std::vector<std::string>{"EVENT_POPUP ABANDON_CART_TITLE"});
    EXPECT_EQ(tabs.selectedTab, 1);
    EXPECT_EQ(tabs.pendingTab, 4);

    // No keeps the tab and clears the pressed one.
    Raise("EVENT_POPUP_CANCEL");
    EXPECT_EQ(tabs.pendingTab, -1);
    EXPECT_EQ(tabs.selectedTab, 1);
    EXPECT_EQ(bar->getSelectedButton(), nullptr);

    // A yes to some other popup changes nothing.
    log.clear();
    Raise("EVENT_POPUP_ACCEPT");
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(tabs.cartOccupied);

    // Yes empties the carts and changes the tab.
    Click(4);
    Raise("EVENT_POPUP_ACCEPT");
    EXPECT_EQ(log, (std::vector<std::string>{"EVENT_POPUP ABANDON_CART_TITLE", "EVENT_STORE_CLEAR_CART_NOW",
                                              "EVENT_CHANGED_TAB 4"}));
    EXPECT_EQ(tabs.selectedTab, 4);
    EXPECT_EQ(tabs.pendingTab, -1);
    EXPECT_FALSE(tabs.cartOccupied);

    log.clear();
    Raise("EVENT_POPUP_ACCEPT");
    EXPECT_TRUE(log.empty()) << "a later yes changes nothing";
}

TEST_F(TabControllerTest, ClicksChangeTabsUnlessSelectedOrDisabled) {
    TabController &tabs = Make("bldg_mall");
    Click(1);
    EXPECT_TRUE(log.empty()) << "the mall tab is selected already";
    Raise("EVENT_CART_OCCUPIED");
    Click(1);
    EXPECT_TRUE(log.empty()) << "also with a full cart";
    Raise("EVENT_CART_EMPTY");

    tabs.SetEnabled(false);
    EXPECT_FALSE(bar->enabled);
    EXPECT_FALSE(bar->FindTab(4)->tabEnabled);
    Click(4);
    tabs.ChangeTab(4);
    EXPECT_TRUE(log.empty());
    tabs.SetEnabled(true);
    EXPECT_TRUE(log.empty()) << "the ignored click is not replayed";

    Click(4);
    EXPECT_EQ(log, std::vector<std::string>{"EVENT_CHANGED_TAB 4"});
    EXPECT_EQ(tabs.selectedTab, 4);
}

TEST_F(TabControllerTest, TheLeaveTabShutsTheStackDownToTheMap) {
    ViewBuilding::CreateForBuilding(nullptr, "bldg_bank");
    ViewBuilding *screen = Top();
    ASSERT_NE(screen, nullptr);
    screen->tabRow->ChangeTab(0);
    EXPECT_TRUE(log.end() == std::find(log.begin(), log.end(), "EVENT_CHANGED_TAB 0"));
    for (int i = 0; i < 3 && View::GetTopView() != map; ++i)
        View::UpdateViewStack();
    EXPECT_EQ(View::GetTopView(), map);
}

TEST_F(TabControllerTest, LiftSelectedTabRaisesTheSelectedTab) {
    TabController &tabs = Make("bldg_bank");
    tabs.selectedTab = 4;
    tabs.LiftSelectedTab();
    GuiTab *tab = bar->FindTab(4);
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(tab->isAnimating());
    step(200.0);
    EXPECT_EQ(tab->getY(), -30.0f);
}

TEST_F(TabControllerTest, WorkTabFollowsTheJobBuilding) {
    g_player->SetJob(g_database->GetDatum("JOB_TELLER"));
    TabController &tabs = Make("bldg_bank");
    EXPECT_TRUE(tabs.HasJobHere());
    EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 2, 4}));
    tabs.workBuildingId = "bldg_mall";
    EXPECT_FALSE(tabs.HasJobHere());
    g_player->SetJob(g_database->GetDatum("JOB_NONE"));
    tabs.workBuildingId = "";
    EXPECT_FALSE(tabs.HasJobHere());
}

} // namespace
