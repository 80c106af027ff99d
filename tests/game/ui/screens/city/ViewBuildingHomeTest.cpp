// The home screen: its first panel by whose home it is, renting and buying
// (nothing to do, the settled amount, exact cash, short cash, effects),
// early bed behind a tutorial popup, the decoration panel kept in step with
// the room, the house upgrades with their order rules and the living room's
// swap, and leaving without losing furniture.
#include "game/app/Orvanta2.h"
#include "game/ui/screens/city/ViewBuildingHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/framework/Settings.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/widgets/GuiUpgradeInfo.h"
#include "game/ui/hud/GuiFanfare.h"
#include "game/ui/hud/GuiFireworks.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/panels/InterfaceDecorate.h"
#include "game/ui/panels/InterfaceHome.h"
#include "game/ui/panels/InterfaceRelocation.h"
#include "game/ui/panels/InterfaceUpgrades.h"
#include "game/ui/panels/ItemButtonMove.h"
#include "game/ui/screens/city/SceneRoom.h"
#include "tests/game/ui/screens/city/BuildingFixture.h"

namespace {

std::string GridHome(const std::string &name) {
    return R"(<gridarea name=")" + name +
           R"("><inner_container numVisibleCols="3" numVisibleRows="2" columnWidth="100" rowHeight="100"/></gridarea>)";
}

const std::string kHomeLayouts =
    R"(<data><interfaces>)"
    R"(<interface name="home"><container name="main"/></interface>)"
    R"(<interface name="relocation"><container name="main"/></interface>)"
    R"(<interface name="decorate"><container name="main">)"
    R"(<scrollbox name="DECORATE_LIST"/><scrollbox name="DECORATE_CART"/>)" +
    GridHome("boxDec_gridarea") + GridHome("cart_gridarea") +
    R"(<tooltip name="TIP_ITEM"/>)"
    R"(<template name="TEMPLATE_BTN_ITEM"><text name="TXT_COST" stringID="VALUE"/></template>)"
    R"(</container></interface>)"
    R"(<interface name="upgrades"><container name="main">)" +
    GridHome("GRID_UPGRADES") +
    R"(<tooltip name="TIP_ITEM"/>)"
    R"(<template name="TEMPLATE_UPGRADE_INFO" width="200" height="100">)"
    R"(<text name="TXT_UPGRADE_NAME" width="200" height="20"/>)"
    R"(<button name="BTN_UPGRADE_DIY"><text name="TXT_COST" stringID="VALUE"/></button>)"
    R"(<meter name="MTR_PROGRESS"/><element name="SPR_LOCKED"/><element name="SPR_COMPLETE"/>)"
    R"(<text name="TXT_TO_UNLOCK"/></template>)"
    R"(</container></interface>)"
    R"(</interfaces></data>)";

// One couch place and one television place in every home.
const std::string kHomeScenes = [] {
    std::string text = "<data><scenes>";
    for (const char *home : {"bldg_apartment", "bldg_condo", "bldg_house", "bldg_mansion"})
        text += std::string(R"(<scene name=")") + home +
                R"("><item type="couch" name="couch"/><item type="tv" name="tv"/>)" +
                (std::string(home) == "bldg_mansion" ? R"(<item type="ctable" name="table"/>)" : "") + "</scene>";
    return text + "</scenes></data>";
}();

std::string RecordHome(const std::string &type, const std::string &id, int money, const std::string &extra = "") {
    return type + "\t" + id + "\t1\t" + id + " name\t\t" + std::to_string(money) + "\t3\t0\t0\t0\t0\t0" +
           (extra.empty() ? "" : "\t" + extra) + "\n";
}

const std::string kHomeRecords =
    buildingtest::BuildingRecord("bldg_apartment") + buildingtest::BuildingRecord("bldg_condo") +
    buildingtest::BuildingRecord("bldg_house") + RecordHome("item", "RELAX_AT_HOME", 0) +
    RecordHome("item", "LIVE_RENT_APARTMENT", -200) + RecordHome("item", "LIVE_RENT_CONDO", -500) +
    RecordHome("item", "LIVE_RENT_HOUSE", -1500) + RecordHome("item", "LIVE_BUY_CONDO", -40000) +
    RecordHome("item", "LIVE_BUY_HOUSE", -100000) + RecordHome("couch", "COUCH_A", -300) +
    RecordHome("couch", "COUCH_B", -400) + RecordHome("tv", "TV", -900) +
    RecordHome("upgrade", "UPGRADE_BEDROOM1", -100, "10") + RecordHome("upgrade", "UPGRADE_BEDROOM2", -100, "10") +
    RecordHome("upgrade", "UPGRADE_BEDROOM3", -100, "10") + RecordHome("upgrade", "UPGRADE_LIVINGROOM", -100, "10") +
    RecordHome("upgrade", "UPGRADE_POOL", -100, "20");

class HomeScreenTest : public buildingtest::BuildingTest {
protected:
    void SetUp() override {
        BuildingTest::SetUp();
        // A run shut down by an earlier test in this process leaves the flag.
        Orvanta2::mainLoopEnded = false;
        GuiScrollbox::RegisterFactoryRow();
        GuiGridArea::RegisterFactoryRow();
        GuiItemButton::RegisterFactoryRow();
        GuiTip::RegisterFactoryRow();
        merge(kHomeLayouts);
        merge(kHomeScenes);
        Settings::current = &settings;
        for (const char *name : {"EVENT_UPDATE_SIDEBAR_HOME", "EVENT_MAP_SHOW_NIGHT", "EVENT_SLEEP_VIEW",
                                 "EVENT_DECORATE_ADD_ITEM", "EVENT_DECORATE_REMOVE_ITEM"})
            EventHandler::appendMemberCallback(name, this, &HomeScreenTest::Log);
        EventHandler::appendMemberCallback("EVENT_SET_ONLY_NOTIFICATION", this, &HomeScreenTest::KeepNote);
        EventHandler::appendMemberCallback("EVENT_POPUP", this, &HomeScreenTest::KeepBody);
        World(kHomeRecords);
        g_player->SetTrait("practicality", 10.0f);
    }
    void TearDown() override {
        ClearItemButtonMoves();
        for (const char *tag : {"scrollbox", "gridarea", "item_button", "tooltip"})
            GuiFactory::Register(tag, nullptr);
        Settings::current = nullptr;
        BuildingTest::TearDown();
    }
    void Home(const std::string &home, bool renting, float onHand = 0.0f, float inBank = 0.0f) {
        g_player->home = home;
        g_player->renting = renting;
        g_player->SetMoney("onhand", onHand);
        g_player->SetMoney("inbank", inBank);
    }
    ViewBuildingHome *Open(const std::string &building) {
        ViewBuilding::CreateForBuilding(nullptr, building);
        return dynamic_cast<ViewBuildingHome *>(Top());
    }
    static void Raise(const char *name) { EventHandler::TriggerEvents(new EEvent(name)); }
    static void Select(int32_t key) {
        EventHandler::TriggerEvents(new EEventInt("EVENT_DECORATE_ITEM_SELECTED", key));
    }
    // A click on the card's button, as the card raises it.
    static void Work(const std::string &upgrade) {
        auto *screen = dynamic_cast<ViewBuildingHome *>(View::GetTopView());
        InterfaceUpgrades *panel = screen ? screen->interfaceUpgrades : nullptr;
        KUIElement *meter = panel && panel->cards.count(upgrade) ? panel->cards.at(upgrade)->progressMeter : nullptr;
        EventHandler::TriggerEvents(new EEventElementString("EVENT_UPGRADE_DIY", meter, upgrade));
    }
    static int32_t Own(const std::string &id, bool placed) {
        const int32_t key = g_player->AddItemCopy(id, true, RGB4());
        if (placed) g_player->AddItemToRoom(key);
        return key;
    }
    static void Complete(const std::string &upgrade) {
        Progress done(10);
        done.Add(10);
        g_player->upgrades[upgrade] = done;
    }
    std::vector<std::string> Logged(const std::string &prefix) const {
        std::vector<std::string> lines;
        for (const std::string &line : log)
            if (line.rfind(prefix, 0) == 0) lines.push_back(line);
        return lines;
    }
    void KeepNote(EEvent *event) {
        if (auto *note = dynamic_cast<EEventNotification *>(event))
            log.push_back("EVENT_SET_ONLY_NOTIFICATION " + note->GetText().bodyId);
    }
    void KeepBody(EEvent *event) {
        if (auto *popup = dynamic_cast<EEventPopup *>(event)) bodies.push_back(popup->GetBody());
    }
    static bool Celebrates(ViewBuildingHome *screen) {
        bool fanfare = false;
        bool fireworks = false;
        // In the screen's container, where a popup's dimmer covers them.
        for (KUIElement *child = screen->container->children.head; child;
             child = static_cast<KUIElement *>(child->next)) {
            fanfare = fanfare || dynamic_cast<GuiFanfare *>(child) != nullptr;
            fireworks = fireworks || dynamic_cast<GuiFireworks *>(child) != nullptr;
        }
        EXPECT_EQ(fanfare, fireworks);
        return fanfare;
    }

    Settings settings{nullptr};
    std::vector<std::string> bodies;
};

TEST_F(HomeScreenTest, TheOwnHomeOpensOnTheFurnishedRoomAnyOtherOnRelocation) {
    Home("bldg_condo", false);
    const int32_t couch = Own("COUCH_A", true);
    ViewBuildingHome *screen = Open("bldg_condo");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mainPanel, static_cast<Interface *>(screen->interfaceHome));
    EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->interfaceHome));
    EXPECT_EQ(screen->interfaceRelocation, nullptr);
    EXPECT_EQ(screen->mainTabName, "TAB_HOME");
    auto *room = dynamic_cast<SceneRoom *>(screen->scene);
    ASSERT_NE(room, nullptr);
    std::vector<int32_t> shown;
    room->GetShownItemKeys(shown);
    EXPECT_EQ(shown, std::vector<int32_t>{couch});
    CloseTop();

    screen = Open("bldg_house");
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->interfaceRelocation, nullptr);
    EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->interfaceRelocation));
    shown.clear();
    static_cast<SceneRoom *>(screen->scene)->GetShownItemKeys(shown);
    EXPECT_TRUE(shown.empty()) << "another dwelling is not furnished";
}

TEST_F(HomeScreenTest, TakingTheHomeAlreadyHeldThatWayOnlyShowsTheHomePanel) {
    const struct {
        const char *home;
        bool renting;
        const char *event;
    } cases[] = {{"bldg_apartment", true, "EVENT_RELOCATE_RENT"}, {"bldg_condo", false, "EVENT_RELOCATE_BUY"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.home);
        Home(c.home, c.renting, 50000.0f);
        ViewBuildingHome *screen = Open(c.home);
        ASSERT_NE(screen, nullptr);
        Raise("EVENT_SWITCH_RENT_OWN");
        EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->interfaceRelocation));
        log.clear();
        bodies.clear();
        Raise(c.event);
        EXPECT_FLOAT_EQ(g_player->GetMoney("onhand"), 50000.0f);
        EXPECT_TRUE(log.empty()) << log.front();
        EXPECT_TRUE(bodies.empty());
        EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->interfaceHome));
        EXPECT_EQ(screen->panelHistory, std::vector<Interface *>{screen->interfaceHome});
        EXPECT_FALSE(Celebrates(screen));
        CloseTop();
    }
}

TEST_F(HomeScreenTest, MovingSettlesTheResaleAndThePaymentAsOneAmount) {
    const struct {
        const char *home;
        bool renting;
        float onHand;
        float inBank;
        bool effects;
        const char *building;
        const char *event;
        float onHandAfter;
        const char *homeAfter;
        bool rentingAfter;
        const char *popup;
    } cases[] = {
        // 90 % of the condo (36000) less the rent of 200.
        {"bldg_condo", false, 0.0f, 0.0f, true, "bldg_apartment", "EVENT_RELOCATE_RENT", 35800.0f, "bldg_apartment",
         true, nullptr},
        {"bldg_condo", false, 0.0f, 0.0f, false, "bldg_apartment", "EVENT_RELOCATE_RENT", 35800.0f,
         "bldg_apartment", true, nullptr},
        {"bldg_condo", false, 0.0f, 0.0f, true, "bldg_condo", "EVENT_RELOCATE_RENT", 35500.0f, "bldg_condo", true,
         nullptr},
        // Exact cash suffices.
        {"bldg_apartment", true, 40000.0f, 0.0f, true, "bldg_condo", "EVENT_RELOCATE_BUY", 0.0f, "bldg_condo",
         false, nullptr},
        // Selling the condo pays most of the house.
        {"bldg_condo", false, 64000.0f, 0.0f, true, "bldg_house", "EVENT_RELOCATE_BUY", 0.0f, "bldg_house", false,
         nullptr},
        // Short of cash: the bank is never touched.
        {"bldg_apartment", true, 100.0f, 50000.0f, true, "bldg_condo", "EVENT_RELOCATE_BUY", 100.0f,
         "bldg_apartment", true, "COST_TOO_HIGH_BUT_IN_BANK_BODY"},
        {"bldg_apartment", true, 100.0f, 100.0f, true, "bldg_condo", "EVENT_RELOCATE_BUY", 100.0f,
         "bldg_apartment", true, "COST_TOO_HIGH_BODY"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.home) + " to " + c.building + " " + c.event + (c.effects ? "" : " no effects"));
        Home(c.home, c.renting, c.onHand, c.inBank);
        settings.effects = c.effects;
        ViewBuildingHome *screen = Open(c.building);
        ASSERT_NE(screen, nullptr);
        log.clear();
        bodies.clear();
        Raise(c.event);
        EXPECT_FLOAT_EQ(g_player->GetMoney("onhand"), c.onHandAfter);
        EXPECT_FLOAT_EQ(g_player->GetMoney("inbank"), c.inBank);
        EXPECT_EQ(g_player->GetHome(), c.homeAfter);
        EXPECT_EQ(g_player->renting, c.rentingAfter);
        EXPECT_EQ(Logged("EVENT_UPDATE_SIDEBAR_HOME").size(), 1u);
        if (c.popup) {
            EXPECT_EQ(bodies, std::vector<std::string>{c.popup});
            EXPECT_FALSE(Celebrates(screen));
        } else {
            EXPECT_TRUE(bodies.empty());
            EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(screen->interfaceHome));
            EXPECT_EQ(screen->panelHistory, std::vector<Interface *>{screen->interfaceHome});
            EXPECT_EQ(Celebrates(screen), c.effects);
        }
        CloseTop();
    }
}

TEST_F(HomeScreenTest, EarlyBedWaitsForTheTutorialPopupThenTheNightBegins) {
    Home("bldg_apartment", true);
    ViewBuildingHome *screen = Open("bldg_apartment");
    ASSERT_NE(screen, nullptr);
    screen->tutorialPopup = new GuiTutorialPopup(screen, "EARLY_BED", "text", 0, 0, 400, 200, 0);
    screen->tutorialPopupID = "EARLY_BED";
    log.clear();
    Raise("EVENT_SLEEP_NOW");
    screen->Update();
    EXPECT_EQ(Top(), screen);
    EXPECT_TRUE(Logged("EVENT_MAP_SHOW_NIGHT").empty());

    screen->tutorialPopup->setVisible(false, false);
    screen->Update();
    EXPECT_NE(Top(), screen);
    // The home's night, and the night screen the map opens repeats it.
    EXPECT_EQ(Logged("EVENT_MAP_SHOW_NIGHT").size(), 2u);
    EXPECT_EQ(Logged("EVENT_SLEEP_VIEW").size(), 1u);
    const auto night = std::find(log.begin(), log.end(), "EVENT_MAP_SHOW_NIGHT");
    const auto sleep = std::find(log.begin(), log.end(), "EVENT_SLEEP_VIEW");
    EXPECT_LT(night, sleep);
    EXPECT_FALSE(screen->goToBedPending);
    PendingGarbage::Flush();
}

TEST_F(HomeScreenTest, DecorationKeepsTheCardsAndTheRoomInStep) {
    Home("bldg_condo", false);
    const int32_t first = Own("COUCH_A", true);
    const int32_t second = Own("COUCH_B", false);
    const int32_t tv = Own("TV", false);
    ViewBuildingHome *screen = Open("bldg_condo");
    ASSERT_NE(screen, nullptr);
    Raise("EVENT_DECORATE_MENU");
    InterfaceDecorate *panel = screen->interfaceDecorate;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(panel));
    ASSERT_EQ(panel->cards.size(), 3u);
    EXPECT_TRUE(panel->roomGrid->Contains(panel->cards[first])) << "placed before opening";
    EXPECT_TRUE(panel->listGrid->Contains(panel->cards[second]));
    EXPECT_TRUE(panel->listGrid->Contains(panel->cards[tv]));

    // The second couch takes the only couch place: the first one's card
    // goes back to the list without a remove event.
    log.clear();
    Select(second);
    EXPECT_TRUE(panel->roomGrid->Contains(panel->cards[second]));
    EXPECT_TRUE(panel->listGrid->Contains(panel->cards[first]));
    EXPECT_EQ(g_player->decorate, std::vector<int32_t>{second});
    EXPECT_EQ(log, std::vector<std::string>{"EVENT_DECORATE_ADD_ITEM " + std::to_string(second)});
    auto *room = static_cast<SceneRoom *>(screen->scene);
    std::vector<int32_t> shown;
    room->GetShownItemKeys(shown);
    EXPECT_EQ(shown, std::vector<int32_t>{second});

    // Placing where nothing stands changes nothing else.
    Select(tv);
    EXPECT_EQ(g_player->decorate, (std::vector<int32_t>{second, tv}));
    EXPECT_TRUE(panel->roomGrid->Contains(panel->cards[second]));

    // Back and again: the same panel with the cards where they were.
    Raise("EVENT_INTERFACE_BACK");
    Raise("EVENT_DECORATE_MENU");
    EXPECT_EQ(screen->interfaceDecorate, panel);
    EXPECT_TRUE(panel->roomGrid->Contains(panel->cards[tv]));
    EXPECT_TRUE(panel->listGrid->Contains(panel->cards[first]));

    log.clear();
    Select(tv);
    EXPECT_TRUE(panel->listGrid->Contains(panel->cards[tv]));
    EXPECT_EQ(g_player->decorate, std::vector<int32_t>{second});
    EXPECT_EQ(log, std::vector<std::string>{"EVENT_DECORATE_REMOVE_ITEM " + std::to_string(tv)});
    shown.clear();
    room->GetShownItemKeys(shown);
    EXPECT_EQ(shown, std::vector<int32_t>{second});

    // A deleted item's card leaves the room; a key without a card is ignored.
    log.clear();
    EventHandler::TriggerEvents(new EEventInt("EVENT_ITEMS_DELETED_FROM_ROOM", 4242));
    EXPECT_TRUE(log.empty());
    EventHandler::TriggerEvents(new EEventInt("EVENT_ITEMS_DELETED_FROM_ROOM", second));
    EXPECT_TRUE(panel->listGrid->Contains(panel->cards[second]));
    EXPECT_TRUE(g_player->decorate.empty());
}

TEST_F(HomeScreenTest, UpgradesUnlockInOrderAndALockedCardDoesNothing) {
    Home("bldg_house", false, 1000.0f);
    ViewBuildingHome *screen = Open("bldg_house");
    ASSERT_NE(screen, nullptr);
    Raise("EVENT_IMPROVE_MENU");
    InterfaceUpgrades *panel = screen->interfaceUpgrades;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(screen->currentPanel, static_cast<Interface *>(panel));
    auto states = [panel] {
        std::vector<int32_t> found;
        for (const char *id :
             {"UPGRADE_BEDROOM1", "UPGRADE_BEDROOM2", "UPGRADE_BEDROOM3", "UPGRADE_LIVINGROOM", "UPGRADE_POOL"})
            found.push_back(panel->cards.count(id) ? panel->cards.at(id)->state : -1);
        return found;
    };
    EXPECT_EQ(states(), (std::vector<int32_t>{1, 2, 2, 2, 1}));

    log.clear();
    Work("UPGRADE_BEDROOM2");
    EXPECT_FLOAT_EQ(g_player->GetMoney("onhand"), 1000.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(g_player->upgrades.count("UPGRADE_BEDROOM2"), 0u);

    // Bedroom 1 takes one step of 10 and unlocks bedroom 2.
    Work("UPGRADE_BEDROOM1");
    EXPECT_FLOAT_EQ(g_player->GetMoney("onhand"), 900.0f);
    EXPECT_TRUE(g_player->HasUpgrade("UPGRADE_BEDROOM1"));
    EXPECT_EQ(states(), (std::vector<int32_t>{3, 1, 2, 2, 1}));
    EXPECT_FLOAT_EQ(panel->cards.at("UPGRADE_BEDROOM1")->progressMeter->GetValue(true), 1.0f);
    EXPECT_FALSE(Logged("EVENT_SET_ONLY_NOTIFICATION NOTIFY_HOME_UPGRADE_COMPLETE").empty());

    Work("UPGRADE_BEDROOM1");
    EXPECT_EQ(bodies, std::vector<std::string>{"UPGRADE_ALREADY_COMPLETED_BODY"});
    EXPECT_FLOAT_EQ(g_player->GetMoney("onhand"), 900.0f);
}

TEST_F(HomeScreenTest, AStepOfWorkNeedsEnergyAndCash) {
    const struct {
        float energy;
        float onHand;
        float inBank;
        std::vector<std::string> notes;
        std::vector<std::string> popups;
    } cases[] = {
        {0.0f, 1000.0f, 0.0f, {"EVENT_SET_ONLY_NOTIFICATION NOTIFY_TIME_TO_SLEEP"}, {}},
        {500.0f, 50.0f, 500.0f, {}, {"COST_TOO_HIGH_BUT_IN_BANK_BODY"}},
        {500.0f, 50.0f, 0.0f, {}, {"COST_TOO_HIGH_BODY"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.onHand + c.inBank);
        Home("bldg_house", false, c.onHand, c.inBank);
        g_player->SetTrait("energy", c.energy);
        ViewBuildingHome *screen = Open("bldg_house");
        ASSERT_NE(screen, nullptr);
        Raise("EVENT_IMPROVE_MENU");
        log.clear();
        bodies.clear();
        Work("UPGRADE_POOL");
        EXPECT_EQ(Logged("EVENT_SET_ONLY_NOTIFICATION"), c.notes);
        EXPECT_EQ(bodies, c.popups);
        EXPECT_EQ(g_player->upgrades.count("UPGRADE_POOL"), 0u);
        EXPECT_FLOAT_EQ(g_player->GetMoney("onhand"), c.onHand);
        EXPECT_FLOAT_EQ(g_player->GetMoney("inbank"), c.inBank);
        CloseTop();
    }
}

TEST_F(HomeScreenTest, TheLivingRoomSwapsTheRoomOnlyWhileTheScreenIsOnTop) {
    for (bool covered : {false, true}) {
        SCOPED_TRACE(covered ? "under a popup" : "on top");
        Home("bldg_house", false, 1000.0f);
        g_player->upgrades.clear();
        for (const char *done : {"UPGRADE_BEDROOM1", "UPGRADE_BEDROOM2", "UPGRADE_BEDROOM3"})
            Complete(done);
        ViewBuildingHome *screen = Open("bldg_house");
        ASSERT_NE(screen, nullptr);
        Scene *before = screen->scene;
        Raise("EVENT_IMPROVE_MENU");
        EXPECT_EQ(screen->interfaceUpgrades->cards.at("UPGRADE_LIVINGROOM")->state, 1);
        View *popup = nullptr;
        if (covered) {
            popup = new View("ViewPopup");
            View::PushView(popup, false);
        }
        Work("UPGRADE_LIVINGROOM");
        EXPECT_TRUE(g_player->HasUpgrade("UPGRADE_LIVINGROOM"));
        if (covered) {
            EXPECT_EQ(screen->scene, before);
            View::PopView(popup);
            PendingGarbage::Flush();
        } else {
            EXPECT_NE(screen->scene, before);
            auto *mansion = dynamic_cast<SceneRoom *>(screen->scene);
            ASSERT_NE(mansion, nullptr);
            EXPECT_EQ(mansion->itemsByType.count(DATUM_TYPE_CTABLE), 1u) << "the room with the living room";
            EXPECT_EQ(before->getParent(), screen->scenesContainer) << "the former room stays until the end";
        }
        CloseTop();
    }
}

TEST_F(HomeScreenTest, LeavingAfterTheSwapKeepsEveryPieceOfFurniture) {
    Home("bldg_house", false, 1000.0f);
    for (const char *done : {"UPGRADE_BEDROOM1", "UPGRADE_BEDROOM2", "UPGRADE_BEDROOM3"})
        Complete(done);
    const std::vector<int32_t> keys = {Own("COUCH_A", true), Own("TV", true), Own("COUCH_B", false)};
    ViewBuildingHome *screen = Open("bldg_house");
    ASSERT_NE(screen, nullptr);
    auto *first = static_cast<SceneRoom *>(screen->scene);
    screen->ShowMansionScene();
    auto *second = static_cast<SceneRoom *>(screen->scene);
    ASSERT_NE(first, second);
    // Both rooms hold records of pieces that made way; a room's end gives
    // up what such records list.
    for (SceneRoom *room : {first, second})
        for (int32_t key : keys)
            room->_temporaryItems[key] = Character::kNoKey;
    CloseTop();
    for (int32_t key : keys)
        EXPECT_NE(g_player->GetItemPtrWithKey(key), nullptr) << key;
}

} // namespace
