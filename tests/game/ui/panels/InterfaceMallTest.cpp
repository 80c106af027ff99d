// The mall panel: boarded, waiting and open shops, the one-a-second unlock
// animations on a fake clock, the sale and work overlays and the exact
// lookup of a shop's button.
#include "game/ui/panels/InterfaceMall.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/sim/city/BuildingManager.h"
#include "game/framework/Settings.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/hud/GuiFireworks.h"
#include "tests/game/sim/characters/CharacterTestSupport.h"
#include "tests/game/ui/panels/ShopFixture.h"

namespace {

using chartest::EventLog;
using shoptest::g_fakeClock;

// Six 40 x 40 shop buttons 100 px apart along y = 200; a button in state 0
// ignores the pointer.
std::string LayoutMall() {
    std::string text = R"(<data><interfaces><interface name="mall"><container name="MAIN">)"
                       R"(<tooltip name="TIP_ITEM"/>)";
    for (int store = 0; store < 6; ++store)
        text += R"(<button name="BTN_STORE)" + std::to_string(store) + R"(" offsetX=")" +
                std::to_string(100 * store) + R"(" offsetY="200">)"
                R"(<sprite name="BOARDED"><file>images/board.png</file></sprite>)"
                R"(<item name="ITEM_ICON"/><text name="TXT_LABEL" stringID="VALUE"/>)"
                R"(<sprite name="SALE"/><sprite name="WORK"/>)"
                R"(<sprite name="UNLOCK_ANIMATION"><file>images/board.png</file></sprite></button>)";
    return text + "</container></interface></interfaces></data>";
}

const std::string kMallTable = "building\tbldg_pets\t1\tPet Shop\tPets and more\t0\t0\t0\t0\t0\t0\t0\n"
                           "job\tJOB_NONE\t1\tNone\t\t0\t0\t0\t0\t0\t0\t0\t\n"
                           "job\tJOB_VET\t1\tVet\t\t0\t0\t0\t0\t0\t0\t0\tbldg_pets\n"
                           "job\tJOB_TELLER\t1\tTeller\t\t0\t0\t0\t0\t0\t0\t0\tbldg_bank\n";

const char *const kButtons[6] = {"BTN_STORE0", "BTN_STORE1", "BTN_STORE2",
                                 "BTN_STORE3", "BTN_STORE4", "BTN_STORE5"};

class InterfaceMallTest : public shoptest::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        GuiTip::RegisterFactoryRow();
        writeImage("images/board.png", 40, 40);
        merge(LayoutMall());
        World(kMallTable);
        delete g_buildingManager;
        g_buildingManager = new BuildingManager();
        Settings::current = new Settings(nullptr);
        Settings::current->effects = true;
    }
    void TearDown() override {
        GuiFactory::Register("tooltip", nullptr);
        BasicAnimation::ReleaseAnimations();
        delete Settings::current;
        Settings::current = nullptr;
        ShopTest::TearDown();
        delete g_buildingManager;
        g_buildingManager = nullptr;
    }
    static GuiButton *Button(InterfaceMall *mall, int store) {
        return static_cast<GuiButton *>(mall->element("MAIN", kButtons[store]));
    }
    static bool Shown(InterfaceMall *mall, int store, const char *child) {
        return Button(mall, store)->GetElement(child)->visible;
    }
    // The stores whose child of the name is visible.
    static std::vector<int> WithOverlay(InterfaceMall *mall, const char *child) {
        std::vector<int> stores;
        for (int store = 0; store < 6; ++store)
            if (Shown(mall, store, child)) stores.push_back(store);
        return stores;
    }
    static int Fireworks(InterfaceMall *mall) {
        int count = 0;
        for (KUIElement *child = mall->children.head; child; child = KList<KUIElement>::nextOf(child))
            count += dynamic_cast<GuiFireworks *>(child) ? 1 : 0;
        return count;
    }
    // The panel's frame at the clock time.
    static void FrameAt(InterfaceMall *mall, int32_t clockMs) {
        g_fakeClock = clockMs;
        mall->update();
    }
    void Queue(std::vector<std::string> shops) {
        for (const std::string &shop : shops)
            g_buildingManager->locks[TessalyExtensions::ToUpper(shop)] = false;
        g_buildingManager->recentMallUnlocksForMall = std::move(shops);
    }
};

TEST_F(InterfaceMallTest, QueuedShopsWaitBoardedAndOpenOneASecondFromTheEnd) {
    g_buildingManager->locks["BLDG_CLOTHES"] = true;
    Queue({"bldg_pets", "bldg_spa"});
    auto *mall = new InterfaceMall(KUIElement::s_root);
    EXPECT_TRUE(mall->unlockPending);
    for (int store : {0, 4, 5}) {
        EXPECT_EQ(Button(mall, store)->getState(), 0) << store;
        EXPECT_TRUE(Shown(mall, store, "BOARDED")) << store;
    }
    for (int store : {1, 2, 3}) {
        EXPECT_EQ(Button(mall, store)->getState(), 1) << store;
        EXPECT_FALSE(Shown(mall, store, "BOARDED")) << store;
    }

    FrameAt(mall, 5999);
    EXPECT_TRUE(Shown(mall, 5, "BOARDED"));
    FrameAt(mall, 6000);
    EXPECT_FALSE(Shown(mall, 5, "BOARDED"));
    EXPECT_EQ(Button(mall, 5)->getState(), 1);
    EXPECT_TRUE(Shown(mall, 4, "BOARDED"));
    EXPECT_EQ(mall->unlockSprite, Button(mall, 5)->GetElement("UNLOCK_ANIMATION"));
    EXPECT_TRUE(mall->unlockSprite->IsPlaying());
    EXPECT_EQ(Fireworks(mall), 1);
    EXPECT_EQ(g_buildingManager->recentMallUnlocksForMall, std::vector<std::string>{"bldg_pets"});

    FrameAt(mall, 6999);
    EXPECT_TRUE(Shown(mall, 4, "BOARDED"));
    FrameAt(mall, 7000);
    EXPECT_FALSE(Shown(mall, 4, "BOARDED"));
    EXPECT_EQ(Fireworks(mall), 2);
    FrameAt(mall, 9000);
    EXPECT_FALSE(mall->unlockPending);
    EXPECT_TRUE(Shown(mall, 0, "BOARDED")) << "a locked shop stays boarded";
}

TEST_F(InterfaceMallTest, ALateFrameOpensOneShopAndTheNextFollowsASecondLater) {
    Queue({"bldg_clothes", "bldg_pets", "bldg_spa"});
    auto *mall = new InterfaceMall(KUIElement::s_root);
    FrameAt(mall, 7500);
    EXPECT_FALSE(Shown(mall, 5, "BOARDED"));
    EXPECT_TRUE(Shown(mall, 4, "BOARDED"));
    FrameAt(mall, 8499);
    EXPECT_TRUE(Shown(mall, 4, "BOARDED"));
    FrameAt(mall, 8500);
    EXPECT_FALSE(Shown(mall, 4, "BOARDED"));
    EXPECT_TRUE(Shown(mall, 0, "BOARDED"));
}

TEST_F(InterfaceMallTest, TheCountdownSurvivesTheClockWrappingAround) {
    Queue({"bldg_spa"});
    g_fakeClock = std::numeric_limits<int32_t>::max() - 200;
    auto *mall = new InterfaceMall(KUIElement::s_root);
    FrameAt(mall, std::numeric_limits<int32_t>::min() + 798);
    EXPECT_TRUE(Shown(mall, 5, "BOARDED")) << "999 ms across the wrap";
    FrameAt(mall, std::numeric_limits<int32_t>::min() + 799);
    EXPECT_FALSE(Shown(mall, 5, "BOARDED"));
}

TEST_F(InterfaceMallTest, WithEffectsOffShopsOpenWithoutSpriteOrFireworks) {
    Settings::current->effects = false;
    Queue({"bldg_pets", "bldg_spa"});
    auto *mall = new InterfaceMall(KUIElement::s_root);
    FrameAt(mall, 6000);
    FrameAt(mall, 7000);
    EXPECT_FALSE(Shown(mall, 5, "BOARDED"));
    EXPECT_FALSE(Shown(mall, 4, "BOARDED"));
    EXPECT_EQ(mall->unlockSprite, nullptr);
    EXPECT_EQ(Fireworks(mall), 0);
    EXPECT_EQ(BasicAnimation::CountAnimations(), 0u);
}

TEST_F(InterfaceMallTest, TheSpriteFadesAfterASecondAndDestroyingThePanelStopsTheFade) {
    Queue({"bldg_pets", "bldg_spa"});
    auto *mall = new InterfaceMall(KUIElement::s_root);
    FrameAt(mall, 6000);
    GuiSprite *sprite = mall->unlockSprite;
    ASSERT_NE(sprite, nullptr);
    for (int frame = 0; frame < 32; ++frame)
        BasicAnimation::UpdateAnimations();
    EXPECT_EQ(sprite->alpha, 0.0f);

    FrameAt(mall, 7000);
    for (int frame = 0; frame < 10; ++frame)
        BasicAnimation::UpdateAnimations();
    ASSERT_GT(BasicAnimation::CountAnimations(), 0u);
    delete mall;
    for (int frame = 0; frame < 40; ++frame)
        BasicAnimation::UpdateAnimations();
    EXPECT_EQ(BasicAnimation::CountAnimations(), 0u);
}

TEST_F(InterfaceMallTest, SaleAndWorkOverlaysMarkOnlyTheirShop) {
    // The pet shop open: the work tag stands on open shops only.
    g_buildingManager->locks["BLDG_PETS"] = false;
    struct Case {
        const char *sale;
        const char *job;
        std::vector<int> saleStores;
        std::vector<int> workStores;
    };
    const Case cases[] = {
        {"bldg_general", "JOB_VET", {3}, {4}},
        {"bldg_bank", "JOB_TELLER", {}, {}},
        {"", "JOB_NONE", {}, {}},
    };
    for (const Case &c : cases) {
        startSale(c.sale, 25.0f);
        g_player->currentJob = g_database->GetDatum(c.job);
        auto *mall = new InterfaceMall(KUIElement::s_root);
        EXPECT_EQ(WithOverlay(mall, "SALE"), c.saleStores) << c.sale;
        EXPECT_EQ(WithOverlay(mall, "WORK"), c.workStores) << c.job;
        delete mall;
    }

    auto *mall = new InterfaceMall(KUIElement::s_root);
    startSale("bldg_pets", 50.0f);
    EventHandler::TriggerEvents(new EEvent("EVENT_BUILDING_SHOW_SALE"));
    EXPECT_EQ(WithOverlay(mall, "SALE"), std::vector<int>{4});
    g_player->currentJob = g_database->GetDatum("JOB_VET");
    EventHandler::TriggerEvents(new EEvent("EVENT_BUILDING_SHOW_WORK"));
    EXPECT_EQ(WithOverlay(mall, "WORK"), std::vector<int>{4});
}

// The work tag never stands on the boards over their "Closed": a shop the
// player was just hired at waits boarded without it and takes it as it
// opens; a locked one never shows it.
TEST_F(InterfaceMallTest, TheWorkTagComesWithTheOpenShopNeverOnTheBoards) {
    g_player->currentJob = g_database->GetDatum("JOB_VET");
    Queue({"bldg_pets"});
    auto *mall = new InterfaceMall(KUIElement::s_root);
    EXPECT_TRUE(Shown(mall, 4, "BOARDED"));
    EXPECT_EQ(WithOverlay(mall, "WORK"), std::vector<int>{});
    EventHandler::TriggerEvents(new EEvent("EVENT_BUILDING_SHOW_WORK"));
    EXPECT_EQ(WithOverlay(mall, "WORK"), std::vector<int>{});
    FrameAt(mall, 6000);
    EXPECT_FALSE(Shown(mall, 4, "BOARDED"));
    EXPECT_EQ(WithOverlay(mall, "WORK"), std::vector<int>{4});
    delete mall;

    g_buildingManager->locks["BLDG_PETS"] = true;
    mall = new InterfaceMall(KUIElement::s_root);
    EXPECT_TRUE(Shown(mall, 4, "BOARDED"));
    EXPECT_EQ(WithOverlay(mall, "WORK"), std::vector<int>{});
    delete mall;
}

TEST_F(InterfaceMallTest, ButtonsCarryTheShopsNameTooltipAndExactLookup) {
    auto *mall = new InterfaceMall(KUIElement::s_root);
    EXPECT_EQ(shown(Button(mall, 4)->GetElement("TXT_LABEL")), "Pet Shop");
    EXPECT_EQ(mall->getButtonForBuilding("bldg_spa"), Button(mall, 5));
    EXPECT_EQ(mall->getButtonForBuilding("bldg_clothes"), Button(mall, 0));
    for (const char *other : {"BLDG_SPA", "bldg_mall", "bldg_bank", ""})
        EXPECT_EQ(mall->getButtonForBuilding(other), nullptr) << other;

    // Clicking an open shop names it to the mall screen.
    EventLog heard({"EVENT_MALL_STORE"});
    Button(mall, 4)->click();
    ASSERT_EQ(heard.Count("EVENT_MALL_STORE"), 1u);
    EXPECT_EQ(heard.Last<EEventString>("EVENT_MALL_STORE")->GetString(), "bldg_pets");
}

} // namespace
