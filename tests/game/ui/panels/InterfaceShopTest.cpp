// The cart sum, the purchase check, the card moves and the general store:
// sale prices in the sum, the refusal texts, purchases for a companion,
// cheapest-first listing, checkout rules and moves under a fake clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/sim/characters/NPC.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/panels/InterfaceGeneralStore.h"
#include "tests/game/ui/panels/ShopFixture.h"

namespace {

using shoptest::g_fakeClock;
using shoptest::ItemRecord;

const char *const kStoreLayout =
    R"(<data><interfaces><interface name="general_store"><container name="main">)"
    R"(<gridarea name="boxstore_gridarea"><inner_container numVisibleCols="3" numVisibleRows="2")"
    R"( columnWidth="100" rowHeight="100"/></gridarea>)"
    R"(<gridarea name="cart_gridarea" offsetX="400" offsetY="300"><inner_container numVisibleCols="3")"
    R"( numVisibleRows="2" columnWidth="100" rowHeight="100"/></gridarea>)"
    R"(<button name="BTN_BUY"><text name="VALUE_TOTAL" stringID="VALUE"/></button>)"
    R"(<text name="TXT_NOITEMS" stringID="VALUE"/>)"
    R"(<template name="TEMPLATE_BTN_ITEM"><text name="TXT_COST" stringID="VALUE"/></template>)"
    R"(</container></interface></interfaces></data>)";

class InterfaceShopTest : public shoptest::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        merge(kStoreLayout);
    }
    // A bare panel with a cart grid of cards for the ids.
    GuiGridArea *cartOf(Interface *panel, const std::vector<std::string> &ids) {
        auto *grid = new GuiGridArea(panel);
        for (const std::string &id : ids) {
            auto *card = new GuiItemButton(grid, nullptr);
            card->SetItem(id);
            grid->AddItem(card);
        }
        grid->UpdateLayout();
        return grid;
    }
    // The cards of the grid in its order ("" for a cell a card left empty).
    static std::vector<std::string> idsOf(GuiGridArea *grid) {
        std::vector<std::string> ids;
        for (KUIElement *entry : grid->GetItems()) {
            auto *card = dynamic_cast<GuiItemButton *>(entry);
            ids.push_back(card ? card->GetItemRecord().id : "");
        }
        return ids;
    }
    static GuiItemButton *cardOf(GuiGridArea *grid, const std::string &id) {
        for (KUIElement *entry : grid->GetItems())
            if (auto *card = dynamic_cast<GuiItemButton *>(entry); card && card->GetItemRecord().id == id)
                return card;
        return nullptr;
    }
    static void click(GuiItemButton *card) {
        EEventElementString event("EVENT_GRIDAREA_BUTTON_CLICKED", card, card->GetItemRecord().id);
        EventHandler::TriggerEvents(event.Clone());
    }
};

// [SECTION] Cart sum and purchase check

TEST_F(InterfaceShopTest, SumUsesSalePricesAndShowsTheNegatedTotal) {
    World("category\tCAT_ITEM\t1\tItems\t\t0\t0\t0\t0\t0\t0\t0\titem\tbldg_general\n" +
          ItemRecord("ITEM_A", -120) + ItemRecord("ITEM_B", -35) + ItemRecord("ITEM_C", -5) +
          ItemRecord("ITEM_D", -20) + ItemRecord("ITEM_E", -1500));
    auto *panel = new Interface(Owner(), "bldg_general", nullptr);
    auto *text = new GuiText(panel);
    int32_t sum = 1;
    panel->showItemCost(sum, text, cartOf(panel, {"ITEM_A", "ITEM_B"}));
    EXPECT_EQ(sum, -155);
    EXPECT_EQ(text->GetStringID(), "ITEM_COST");
    EXPECT_EQ(shown(text), "155");
    EXPECT_EQ(log, (std::vector<std::string>{"EVENT_CART_OCCUPIED"}));

    panel->showItemCost(sum, text, cartOf(panel, {"ITEM_E"}));
    EXPECT_EQ(shown(text), "1,500");

    struct Case {
        const char *id;
        float percent;
        int32_t expected;
    };
    for (const Case &c : {Case{"ITEM_C", 10.0f, -4}, Case{"ITEM_D", 100.0f, -1}}) {
        SCOPED_TRACE(c.id);
        startSale("bldg_general", c.percent);
        panel->showItemCost(sum, nullptr, cartOf(panel, {c.id}));
        EXPECT_EQ(sum, c.expected);
    }
    log.clear();
    panel->showItemCost(sum, text, nullptr);
    EXPECT_EQ(sum, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"EVENT_CART_EMPTY"}));
}

TEST_F(InterfaceShopTest, CashDecidesAndARefusalNamesTheBank) {
    struct Case {
        float onHand;
        float inBank;
        bool bought;
        const char *popup;
    };
    for (const Case &c : {Case{120.0f, 0.0f, true, nullptr},
                          Case{50.0f, 100.0f, false, "EVENT_POPUP COST_TOO_HIGH_BUT_IN_BANK_BODY"},
                          Case{50.0f, 60.0f, false, "EVENT_POPUP COST_TOO_HIGH_BODY"}}) {
        SCOPED_TRACE(c.onHand + c.inBank);
        World(ItemRecord("ITEM_A", -120), c.onHand, c.inBank);
        log.clear();
        auto *panel = new Interface(Owner(), "bldg_general", nullptr);
        GuiGridArea *cart = cartOf(panel, {"ITEM_A"});
        EXPECT_EQ(panel->checkPurchase(-120, cart, false, true), c.bought);
        EXPECT_EQ(g_player->HasItem("ITEM_A"), c.bought);
        EXPECT_EQ(g_player->GetMoney("onhand"), c.bought ? 0.0f : c.onHand);
        EXPECT_EQ(cart->GetNumItems(), 1);
        if (c.popup) {
            EXPECT_EQ(logged("EVENT_POPUP"), std::vector<std::string>{c.popup});
        } else {
            EXPECT_EQ(logged("EVENT_CART_ITEM_ADDED"), std::vector<std::string>{"EVENT_CART_ITEM_ADDED_TO_PLAYER 0"});
        }
        delete panel;
    }
}

TEST_F(InterfaceShopTest, ACompanionOwnsWhatThePlayerPaysFor) {
    World(ItemRecord("ITEM_A", -10, 3, -1) + ItemRecord("ITEM_B", -20, 5, -2) + ItemRecord("ITEM_C", -30, 7, -4));
    XMLData npcTemplate;
    const std::string npcText = R"(<npc id="npc_a" name="Ann"/>)";
    ASSERT_TRUE(npcTemplate.LoadFromMemory(npcText.data(), npcText.size(), false, "npc.xml"));
    auto companionOwner = std::make_unique<NPC>(&npcTemplate, nullptr);
    NPC &companion = *companionOwner;
    Owner()->buyer = &companion;
    auto *panel = new Interface(Owner(), "bldg_general", nullptr);
    GuiGridArea *cart = cartOf(panel, {"ITEM_A", "ITEM_B", "ITEM_C"});
    const float energy = g_player->GetTrait("energy");
    ASSERT_TRUE(panel->checkPurchase(-60, cart, false, true));
    for (const char *id : {"ITEM_A", "ITEM_B", "ITEM_C"}) {
        EXPECT_TRUE(companion.HasItem(id)) << id;
        EXPECT_FALSE(g_player->HasItem(id)) << id;
    }
    EXPECT_EQ(g_player->visitScore, 15);
    EXPECT_EQ(g_player->GetMoney("onhand"), 940.0f);
    EXPECT_EQ(g_player->GetTrait("energy"), energy - 7.0f);
    EXPECT_TRUE(logged("EVENT_CART_ITEM_ADDED").empty());
    delete panel;
}

TEST_F(InterfaceShopTest, FurnitureKeepsTheCardsKeyAndAddsNothing) {
    World(ItemRecord("ITEM_A", -10));
    auto *panel = new Interface(Owner(), "bldg_furniture", nullptr);
    GuiGridArea *cart = cartOf(panel, {"ITEM_A"});
    static_cast<GuiItemButton *>(cart->GetItems().front())->key = 42;
    ASSERT_TRUE(panel->checkPurchase(-10, cart, false, false));
    EXPECT_FALSE(g_player->HasItem("ITEM_A"));
    EXPECT_EQ(logged("EVENT_CART_ITEM_ADDED"), std::vector<std::string>{"EVENT_CART_ITEM_ADDED_TO_PLAYER 42"});
    EXPECT_EQ(g_player->GetMoney("onhand"), 990.0f);
    delete panel;
}

TEST_F(InterfaceShopTest, AFurnitureCardWithoutAKeyIsFiledWhenPaidFor) {
    World(ItemRecord("ITEM_A", -10));
    auto *panel = new Interface(Owner(), "bldg_furniture", nullptr);
    GuiGridArea *cart = cartOf(panel, {"ITEM_A"});
    ASSERT_EQ(static_cast<GuiItemButton *>(cart->GetItems().front())->key, -1);
    ASSERT_TRUE(panel->checkPurchase(-10, cart, false, false));
    ASSERT_EQ(g_player->GetItemCount("ITEM_A"), 1) << "paid for, so owned";
    std::vector<int32_t> keys;
    g_player->GetAllItemKeys(keys);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(logged("EVENT_CART_ITEM_ADDED"),
              std::vector<std::string>{"EVENT_CART_ITEM_ADDED_TO_PLAYER " + std::to_string(keys.front())});
    EXPECT_EQ(g_player->GetMoney("onhand"), 990.0f);
    delete panel;
}

// [SECTION] General store

TEST_F(InterfaceShopTest, StoreListsUnownedItemsCheapestFirst) {
    World(ItemRecord("ITEM_50", -50) + ItemRecord("ITEM_10", -10) + ItemRecord("ITEM_30", -30) +
          ItemRecord("ITEM_OWNED", -5));
    g_player->AddItem(true, Item("ITEM_OWNED", RGB4()));
    auto *store = new InterfaceGeneralStore(Owner());
    ASSERT_TRUE(store->storeGrid && store->cartGrid && store->costText);
    EXPECT_EQ(idsOf(store->storeGrid), (std::vector<std::string>{"ITEM_10", "ITEM_30", "ITEM_50"}));
    EXPECT_FALSE(store->element("main", "TXT_NOITEMS")->visible);
    EXPECT_EQ(log, (std::vector<std::string>{"EVENT_CART_EMPTY"}));

    click(cardOf(store->storeGrid, "ITEM_30"));
    EXPECT_EQ(idsOf(store->cartGrid), std::vector<std::string>{"ITEM_30"});
    EXPECT_EQ(store->cartTotal, -30);
    EXPECT_EQ(shown(store->costText), "30");
    click(cardOf(store->cartGrid, "ITEM_30"));
    EXPECT_EQ(store->cartTotal, 0);
    EXPECT_EQ(log.back(), "EVENT_CART_EMPTY");
    EXPECT_EQ(store->storeGrid->GetNumItems(), 3);
    delete store;

    g_player->AddItem(true, Item("ITEM_10", RGB4()));
    g_player->AddItem(true, Item("ITEM_30", RGB4()));
    g_player->AddItem(true, Item("ITEM_50", RGB4()));
    store = new InterfaceGeneralStore(Owner());
    EXPECT_EQ(store->storeGrid->GetNumItems(), 0);
    EXPECT_TRUE(store->element("main", "TXT_NOITEMS")->visible);
    delete store;
}

TEST_F(InterfaceShopTest, CheckoutNeedsCardsAndEnergy) {
    World(ItemRecord("ITEM_A", -10) + ItemRecord("ITEM_B", -20));
    auto *store = new InterfaceGeneralStore(Owner());
    log.clear();
    EventHandler::TriggerEvents(new EEvent("EVENT_GENERAL_CHECKOUT"));
    EXPECT_EQ(log, std::vector<std::string>{"EVENT_SET_ONLY_NOTIFICATION NOTIFY_CART_EMPTY"})
        << "an empty cart buys nothing and says why";

    click(cardOf(store->storeGrid, "ITEM_A"));
    g_player->SetTrait("energy", 0.5f);
    log.clear();
    EventHandler::TriggerEvents(new EEvent("EVENT_GENERAL_CHECKOUT"));
    EXPECT_EQ(log, std::vector<std::string>{"EVENT_SET_ONLY_NOTIFICATION NOTIFY_TIME_TO_SLEEP"});
    EXPECT_FALSE(g_player->HasItem("ITEM_A"));
    EXPECT_EQ(store->cartGrid->GetNumItems(), 1);
    delete store;
}

// Food bought at the store is eaten: it is the day's meal, and the store
// says so instead of thanking for a purchase.
TEST_F(InterfaceShopTest, FoodBoughtAtTheStoreIsTheDaysMeal) {
    struct Case {
        const char *bought;
        bool hungryBefore;
        bool fedAfter;
        const char *notice;
    };
    const Case cases[] = {
        {"ITEM_SNACK", true, true, "NOTIFY_FOOD_EAT0"},
        {"ITEM_BOOK", true, false, "NOTIFY_ITEM_BUY"},
        {"ITEM_SNACK", false, true, "NOTIFY_ITEM_BUY"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bought);
        World(ItemRecord("ITEM_SNACK", -3, 1, 5) + ItemRecord("ITEM_BOOK", -12, 2, 0));
        g_player->hasEaten = !c.hungryBefore;
        auto *store = new InterfaceGeneralStore(Owner());
        click(cardOf(store->storeGrid, c.bought));
        log.clear();
        EventHandler::TriggerEvents(new EEvent("EVENT_GENERAL_CHECKOUT"));
        EXPECT_TRUE(g_player->HasItem(c.bought));
        EXPECT_EQ(g_player->hasEaten, c.fedAfter);
        EXPECT_EQ(logged("EVENT_SET_ONLY"),
                  std::vector<std::string>{std::string("EVENT_SET_ONLY_NOTIFICATION ") + c.notice});
        PendingGarbage::Flush();
        step(16.0);
        delete store;
    }
}

TEST_F(InterfaceShopTest, CheckoutDuringAMoveBuysAndEndsTheMoves) {
    World(ItemRecord("ITEM_A", -10) + ItemRecord("ITEM_B", -20) + ItemRecord("ITEM_C", -40));
    auto *store = new InterfaceGeneralStore(Owner());
    click(cardOf(store->storeGrid, "ITEM_A"));
    click(cardOf(store->storeGrid, "ITEM_B"));
    ASSERT_EQ(g_itemButtonMoves.size(), 2u);
    log.clear();
    EventHandler::TriggerEvents(new EEvent("EVENT_GENERAL_CHECKOUT"));
    EXPECT_TRUE(g_itemButtonMoves.empty());
    EXPECT_TRUE(g_player->HasItem("ITEM_A") && g_player->HasItem("ITEM_B"));
    EXPECT_EQ(g_player->GetMoney("onhand"), 970.0f);
    EXPECT_EQ(store->cartGrid->GetNumItems(), 0);
    EXPECT_EQ(store->cartTotal, 0);
    EXPECT_EQ(logged("EVENT_SET_ONLY"), std::vector<std::string>{"EVENT_SET_ONLY_NOTIFICATION NOTIFY_ITEM_BUY"});
    PendingGarbage::Flush();
    step(16.0);
    delete store;

    store = new InterfaceGeneralStore(Owner());
    EXPECT_EQ(idsOf(store->storeGrid), std::vector<std::string>{"ITEM_C"});
    delete store;
}

TEST_F(InterfaceShopTest, ClearCartFliesEveryCardBack) {
    World(ItemRecord("ITEM_A", -10) + ItemRecord("ITEM_B", -20));
    auto *store = new InterfaceGeneralStore(Owner());
    click(cardOf(store->storeGrid, "ITEM_B"));
    click(cardOf(store->storeGrid, "ITEM_A"));
    EventHandler::TriggerEvents(new EEvent("EVENT_STORE_CLEAR_CART_NOW"));
    EXPECT_EQ(store->cartGrid->GetNumItems(), 0);
    EXPECT_EQ(idsOf(store->storeGrid), (std::vector<std::string>{"ITEM_A", "ITEM_B"}));
    EXPECT_EQ(store->cartTotal, 0);
    EXPECT_EQ(log.back(), "EVENT_CART_EMPTY");
    delete store;
}

// A card taken to the cart leaves its cell empty, so a second click where
// the first one was finds no other card slid under the pointer; the card
// takes its cell again when it comes back, and clearing or buying closes
// the empty cells up.
TEST_F(InterfaceShopTest, TheStoreKeepsItsCardsStillUnderThePointer) {
    World(ItemRecord("ITEM_A", -10) + ItemRecord("ITEM_B", -20) + ItemRecord("ITEM_C", -30) +
          ItemRecord("ITEM_D", -40));
    auto *store = new InterfaceGeneralStore(Owner());
    GuiGridArea *grid = store->storeGrid;
    grid->update();
    const std::vector<KUIElement *> cells = grid->GetItems();
    ASSERT_EQ(cells.size(), 4u);
    std::vector<std::pair<float, float>> places;
    for (KUIElement *cell : cells) places.emplace_back(cell->getX(), cell->getY());
    auto expectStill = [&](const char *when) {
        grid->update();
        for (size_t i = 1; i < cells.size(); ++i) {
            EXPECT_EQ(cells[i]->getX(), places[i].first) << when << ", card " << i;
            EXPECT_EQ(cells[i]->getY(), places[i].second) << when << ", card " << i;
        }
    };

    auto *a = static_cast<GuiItemButton *>(cells[0]);
    click(a);
    expectStill("with the first card in the cart");
    EXPECT_EQ(idsOf(grid), (std::vector<std::string>{"", "ITEM_B", "ITEM_C", "ITEM_D"}));
    KUIElement *empty = grid->GetItems()[0];
    EXPECT_FALSE(empty->visible);
    EXPECT_EQ(empty->getX(), places[0].first);

    click(a);
    expectStill("with the card back");
    EXPECT_EQ(grid->GetItems(), cells);
    EXPECT_EQ(a->getX(), places[0].first);
    EXPECT_EQ(a->getY(), places[0].second);

    click(cardOf(grid, "ITEM_B"));
    EventHandler::TriggerEvents(new EEvent("EVENT_STORE_CLEAR_CART_NOW"));
    EXPECT_EQ(idsOf(grid), (std::vector<std::string>{"ITEM_A", "ITEM_B", "ITEM_C", "ITEM_D"}));

    click(cardOf(grid, "ITEM_C"));
    EventHandler::TriggerEvents(new EEvent("EVENT_GENERAL_CHECKOUT"));
    EXPECT_EQ(idsOf(grid), (std::vector<std::string>{"ITEM_A", "ITEM_B", "ITEM_D"}))
        << "buying closes the bought card's cell";
    PendingGarbage::Flush();
    step(16.0);
    delete store;
}

// [SECTION] Card moves

TEST_F(InterfaceShopTest, AMoveEndsByItsTimeoutWithTheCardShown) {
    World(ItemRecord("ITEM_A", -10));
    auto *store = new InterfaceGeneralStore(Owner());
    GuiItemButton *card = cardOf(store->storeGrid, "ITEM_A");
    click(card);
    ASSERT_EQ(g_itemButtonMoves.size(), 1u);
    ItemButtonMove *move = g_itemButtonMoves.front();
    EXPECT_EQ(move->card, card);
    EXPECT_FALSE(card->visible);
    int32_t cellX = 0;
    int32_t cellY = 0;
    card->setVisible(true, false);
    LogicalScreenPosition(card, cellX, cellY);
    card->setVisible(false, false);
    EXPECT_EQ(move->targetX, float(cellX));
    EXPECT_EQ(move->targetY, float(cellY));
    EXPECT_EQ(store->cartGrid->IndexOfItem(card), 0);
    // The grid keeps moving, so the copy never arrives.
    for (int frame = 1; frame <= 10; ++frame) {
        g_fakeClock += 100;
        store->cartGrid->setPosition(400.0f + float(frame), 300.0f);
        store->update();
        ASSERT_EQ(g_itemButtonMoves.size(), 1u) << frame;
        EXPECT_FALSE(card->visible);
    }
    g_fakeClock += 1;
    store->update();
    EXPECT_TRUE(g_itemButtonMoves.empty());
    EXPECT_TRUE(card->visible);
    delete store;
}

TEST_F(InterfaceShopTest, ALowCellIsAimedAtSevenHundredAndTheClockMayWrap) {
    World(ItemRecord("ITEM_A", -10));
    auto *store = new InterfaceGeneralStore(Owner());
    store->cartGrid->setPosition(400.0f, 900.0f);
    g_fakeClock = -200;
    click(cardOf(store->storeGrid, "ITEM_A"));
    ItemButtonMove *move = g_itemButtonMoves.front();
    EXPECT_GT(move->targetY, 700.0f);
    g_fakeClock = 100;
    store->update();
    EXPECT_EQ(move->targetY, 700.0f) << "300 ms across the wrap";
    g_fakeClock = 801;
    store->update();
    EXPECT_TRUE(g_itemButtonMoves.empty());
    delete store;
}

TEST_F(InterfaceShopTest, ClearingMidFlightShowsEveryCardInItsCell) {
    World(ItemRecord("ITEM_A", -10) + ItemRecord("ITEM_B", -20));
    auto *store = new InterfaceGeneralStore(Owner());
    GuiItemButton *a = cardOf(store->storeGrid, "ITEM_A");
    GuiItemButton *b = cardOf(store->storeGrid, "ITEM_B");
    click(a);
    click(b);
    std::vector<GuiItemButton *> copies;
    for (ItemButtonMove *move : g_itemButtonMoves) copies.push_back(move->copy);
    ClearItemButtonMoves();
    EXPECT_TRUE(g_itemButtonMoves.empty());
    EXPECT_TRUE(a->visible && b->visible);
    EXPECT_EQ(idsOf(store->cartGrid), (std::vector<std::string>{"ITEM_A", "ITEM_B"}));
    for (GuiItemButton *copy : copies) EXPECT_TRUE(PendingGarbage::Marked().count(copy));
    delete store;
}

} // namespace
