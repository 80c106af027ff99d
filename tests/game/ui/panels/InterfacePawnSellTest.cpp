// The pawn shop's sell panel: the pawnable items at the shop's offers, the
// card names, the worn pieces greyed and refused, the sale and its refusal
// while cards fly, the outfit question and only its own answer, items
// bought back in the same visit, and outfit changes.
#include "game/ui/panels/InterfacePawnSell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/sim/characters/Outfit.h"
#include "game/ui/panels/InterfacePawnBuy.h"
#include "tests/game/ui/panels/PawnFixture.h"

namespace {

using pawntest::Goods;
using pawntest::kPawnshop;
using pawntest::Stock;

const std::string kShop = "category\tCAT_ITEM\t1\tItems\t\t0\t0\t0\t0\t0\t0\t0\titem\tbldg_general\n";

class InterfacePawnSellTest : public pawntest::PawnTest {
protected:
    // Files the item with the player; its key.
    static int32_t Own(const std::string &id, RGB4 colours = RGB4()) {
        return g_player->AddItem(true, Item(id, colours));
    }
    static GuiText *Total(InterfacePawnSell *panel) { return panel->totalText; }
    static void Sell() { EventHandler::TriggerEvents(new EEvent("EVENT_PAWNSELL_CHECKOUT")); }
    void TearDown() override {
        PawnTest::TearDown();
        retired.reset();
    }

    // A database the player still points at after the test replaced it.
    std::unique_ptr<Database> retired;
};

TEST_F(InterfacePawnSellTest, ListsPawnableItemsAtTheShopsOffer) {
    World(kShop + kPawnshop + Goods("item", "ITEM_100", -100) + Goods("item", "ITEM_101", -101) +
          Goods("item", "ITEM_1", -1) + Goods("item", "ITEM_NOFLAG", -50, false) +
          Goods("item", "ITEM_GONE", -60));
    for (const char *id : {"ITEM_100", "ITEM_101", "ITEM_1", "ITEM_NOFLAG", "ITEM_GONE"})
        Own(id);
    // A saved item whose record the data no longer has.
    retired.reset(g_database);
    ASSERT_TRUE(testsupport::writeFile(dataFile("database.txt"),
                                       kShop + kPawnshop + Goods("item", "ITEM_100", -100) +
                                           Goods("item", "ITEM_101", -101) + Goods("item", "ITEM_1", -1) +
                                           Goods("item", "ITEM_NOFLAG", -50, false)));
    g_database = new Database();
    const int32_t firstCard = InterfacePawnSell::s_cardCount;
    auto *panel = new InterfacePawnSell(KUIElement::s_root);
    ASSERT_TRUE(panel->listGrid && panel->cartGrid && panel->totalText);
    EXPECT_EQ(IdsOf(panel->listGrid), (std::vector<std::string>{"ITEM_1", "ITEM_100", "ITEM_101"}));
    struct Case {
        const char *id;
        const char *offer;
        const char *name;
    };
    for (const Case &c : {Case{"ITEM_100", "75", "BTN_ITEM_100_"}, Case{"ITEM_101", "75", "BTN_ITEM_101_"},
                          Case{"ITEM_1", "1", "BTN_ITEM_1_"}}) {
        SCOPED_TRACE(c.id);
        GuiItemButton *card = CardOf(panel->listGrid, c.id);
        EXPECT_EQ(CostOf(card), c.offer);
        EXPECT_EQ(std::string(card->getName()).rfind(c.name, 0), 0u);
        EXPECT_NE(card->key, Character::kNoKey);
        const NotificationText tip = TipOf(card);
        EXPECT_EQ(tip.titleId, "TIP_PAWNSHOP");
        EXPECT_EQ(tip.bodyId, c.id);
        EXPECT_EQ(tip.values[1], c.offer);
    }
    EXPECT_EQ(std::string(CardOf(panel->listGrid, "ITEM_100")->getName()),
              "BTN_ITEM_100_" + std::to_string(firstCard));
    EXPECT_EQ(InterfacePawnSell::s_cardCount, firstCard + 3);
    delete panel;

    startSale("bldg_general", 50.0f);
    EXPECT_EQ(InterfacePawnSell::Offer("ITEM_100"), 50) << "a sale lowers the offer";
    EXPECT_EQ(InterfacePawnSell::Offer("ITEM_UNKNOWN"), 1) << "the shop pays at least 1";
}

TEST_F(InterfacePawnSellTest, ACardNameHoldsTheIdAsItStands) {
    World(kPawnshop + Goods("item", "ITEM_%s%n", -100));
    Own("ITEM_%s%n");
    auto *panel = new InterfacePawnSell(KUIElement::s_root);
    GuiItemButton *card = CardOf(panel->listGrid, "ITEM_%s%n");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(std::string(card->getName()),
              "BTN_ITEM_%s%n_" + std::to_string(InterfacePawnSell::s_cardCount - 1));
    delete panel;
}

TEST_F(InterfacePawnSellTest, OnlyOneCardPerWornPieceIsGreyedAndRefused) {
    World(kPawnshop + Goods("fshirt", "FSHIRT_A", -40) + Goods("fpants", "FPANTS_A", -30) +
          Goods("fshoes", "FSHOES_A", -20));
    const RGB4 red{RGB(200, 0, 0), RGB(), RGB(), RGB()};
    Own("FSHIRT_A", red);
    Own("FSHIRT_A", red);
    Own("FPANTS_A");
    Own("FSHOES_A");
    g_player->SetShirt(Item("FSHIRT_A", red));
    g_player->SetPants(Item("FPANTS_A", RGB4()));
    g_player->SetShoes(Item("FSHOES_A", RGB4()));
    auto *panel = new InterfacePawnSell(KUIElement::s_root);
    GuiItemButton *first = CardOf(panel->listGrid, "FSHIRT_A", 0);
    GuiItemButton *second = CardOf(panel->listGrid, "FSHIRT_A", 1);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->alpha < 1.0f, second->alpha < 1.0f) << "one of the two equal shirts can be sold";
    GuiItemButton *worn = first->alpha < 1.0f ? first : second;
    GuiItemButton *spare = worn == first ? second : first;
    EXPECT_FLOAT_EQ(worn->alpha, 0.25f);
    EXPECT_FALSE(worn->IsActive());
    EXPECT_TRUE(spare->IsActive());

    struct Case {
        GuiItemButton *card;
        const char *body;
    };
    GuiButton::SetAllActive(true); // as when a popup above closes
    for (const Case &c :
         {Case{worn, "EVENT_POPUP PAWN_SELL_FAILURE_WORN_SHIRT"},
          Case{CardOf(panel->listGrid, "FPANTS_A"), "EVENT_POPUP PAWN_SELL_FAILURE_WORN_PANTS"},
          Case{CardOf(panel->listGrid, "FSHOES_A"), "EVENT_POPUP PAWN_SELL_FAILURE_WORN_SHOES"}}) {
        SCOPED_TRACE(c.body);
        log.clear();
        Click(c.card);
        EXPECT_EQ(logged("EVENT_POPUP"), std::vector<std::string>{c.body});
        EXPECT_TRUE(panel->listGrid->Contains(c.card));
    }
    Click(spare);
    EXPECT_EQ(IdsOf(panel->cartGrid), std::vector<std::string>{"FSHIRT_A"});
    EXPECT_EQ(panel->cartTotal, 30);
    delete panel;
}

TEST_F(InterfacePawnSellTest, SellingPaysTheOffersAndStocksTheItems) {
    World(kPawnshop + Goods("item", "ITEM_A", -100) + Goods("item", "ITEM_B", -40) +
          Goods("item", "ITEM_C", -16));
    const int32_t keyA = Own("ITEM_A");
    Own("ITEM_B");
    Own("ITEM_C");
    g_player->AddItemToRoom(keyA);
    std::vector<Item> room;
    g_player->GetRoomItems(room);
    ASSERT_EQ(room.size(), 1u);
    auto *buyPanel = new InterfacePawnBuy(KUIElement::s_root);
    auto *panel = new InterfacePawnSell(KUIElement::s_root);
    for (const char *id : {"ITEM_A", "ITEM_B", "ITEM_C"})
        Click(CardOf(panel->listGrid, id));
    EXPECT_EQ(panel->cartTotal, 117);
    EXPECT_EQ(shown(Total(panel)), "117");

    log.clear();
    Sell();
    EXPECT_EQ(panel->cartGrid->GetNumItems(), 3) << "nothing is sold while the cards fly";
    EXPECT_TRUE(logged("EVENT_TROPHY").empty());
    EXPECT_EQ(g_player->GetMoney("onhand"), 1000.0f);

    SettleMoves();
    Sell();
    EXPECT_EQ(g_player->GetMoney("onhand"), 1117.0f);
    EXPECT_EQ(logged("EVENT_PAWN_SOLD"),
              (std::vector<std::string>{"EVENT_PAWN_SOLD_ITEM ITEM_A", "EVENT_PAWN_SOLD_ITEM ITEM_B",
                                        "EVENT_PAWN_SOLD_ITEM ITEM_C"}));
    EXPECT_EQ(logged("EVENT_TROPHY"),
              std::vector<std::string>{"EVENT_TROPHY_ADD TROPHY_ONCE_A_PAWN_A_TIME 1"});
    EXPECT_EQ(logged("EVENT_SET_ONLY"),
              std::vector<std::string>{"EVENT_SET_ONLY_NOTIFICATION NOTIFY_PAWN_SELL"});
    for (const char *id : {"ITEM_A", "ITEM_B", "ITEM_C"})
        EXPECT_FALSE(g_player->HasItem(id)) << id;
    room.clear();
    g_player->GetRoomItems(room);
    EXPECT_TRUE(room.empty());
    EXPECT_EQ(StockIds(), (std::vector<std::string>{"ITEM_A", "ITEM_B", "ITEM_C"}));
    EXPECT_EQ(g_pawnManager->stock.front().adjustedCost, -85);
    EXPECT_EQ(IdsOf(buyPanel->listGrid), (std::vector<std::string>{"ITEM_A", "ITEM_B", "ITEM_C"}));
    EXPECT_EQ(panel->cartTotal, 0);
    EXPECT_EQ(shown(Total(panel)), "0");

    log.clear();
    Sell();
    EXPECT_TRUE(log.empty()) << "an empty cart sells nothing";
    delete panel;
    delete buyPanel;
}

TEST_F(InterfacePawnSellTest, OnlyTheAnswerToItsOwnQuestionSells) {
    World(kPawnshop + Goods("fshirt", "FSHIRT_WORN", -40) + Goods("fshirt", "FSHIRT_SAVED", -20) +
          Goods("item", "ITEM_A", -8));
    Own("FSHIRT_WORN");
    Own("FSHIRT_SAVED");
    Own("ITEM_A");
    g_player->SetShirt(Item("FSHIRT_WORN", RGB4()));
    g_player->SetOutfit(1, Item("FSHIRT_SAVED", RGB4()), Item(), Item());
    auto *panel = new InterfacePawnSell(KUIElement::s_root);

    // Another popup's yes, with and without cards in the cart.
    log.clear();
    EventHandler::TriggerEvents(new EEvent("EVENT_POPUP_ACCEPT"));
    Click(CardOf(panel->listGrid, "ITEM_A"));
    SettleMoves();
    EventHandler::TriggerEvents(new EEvent("EVENT_POPUP_ACCEPT"));
    EXPECT_TRUE(logged("EVENT_TROPHY").empty());
    EXPECT_TRUE(logged("EVENT_SET_ONLY").empty());
    EXPECT_EQ(panel->cartGrid->GetNumItems(), 1);
    EXPECT_EQ(g_player->GetMoney("onhand"), 1000.0f);

    Click(CardOf(panel->listGrid, "FSHIRT_SAVED"));
    SettleMoves();
    log.clear();
    Sell();
    EXPECT_EQ(logged("EVENT_POPUP"),
              std::vector<std::string>{"EVENT_POPUP CHOICE_PAWNSELL_OUTFIT_ITEM_BODY"});
    EventHandler::TriggerEvents(new EEvent("EVENT_POPUP_CANCEL"));
    EXPECT_EQ(panel->cartGrid->GetNumItems(), 2) << "no sells nothing";
    EventHandler::TriggerEvents(new EEvent("EVENT_POPUP_ACCEPT"));
    EXPECT_TRUE(g_player->HasItem("FSHIRT_SAVED")) << "a yes after the no is another popup's";

    Sell();
    EventHandler::TriggerEvents(new EEvent("EVENT_POPUP_ACCEPT"));
    EXPECT_FALSE(g_player->HasItem("FSHIRT_SAVED"));
    EXPECT_FALSE(g_player->HasItem("ITEM_A"));
    EXPECT_EQ(g_player->GetOutfit(1).shirt, Item("FSHIRT_WORN", RGB4()));
    EXPECT_EQ(g_player->GetMoney("onhand"), 1021.0f);
    EXPECT_EQ(logged("EVENT_TROPHY").size(), 1u);
    delete panel;
}

TEST_F(InterfacePawnSellTest, AnItemBoughtBackCanBeSoldAgain) {
    World(kPawnshop + Goods("item", "ITEM_A", -100) + Goods("item", "ITEM_B", -60));
    g_pawnManager->stock = {Stock("ITEM_A", -85), Stock("ITEM_B", -50)};
    Own("ITEM_B");
    auto *panel = new InterfacePawnSell(KUIElement::s_root);
    auto *buyPanel = new InterfacePawnBuy(KUIElement::s_root);
    Click(CardOf(buyPanel->listGrid, "ITEM_A"));
    EventHandler::TriggerEvents(new EEvent("EVENT_PAWNBUY_CHECKOUT"));
    ASSERT_TRUE(g_player->HasItem("ITEM_A"));

    GuiItemButton *card = CardOf(panel->listGrid, "ITEM_A");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(g_player->GetItemWithKey(card->key).id, "ITEM_A");
    EXPECT_EQ(CostOf(card), "75");
    Click(card);
    SettleMoves();
    Sell();
    EXPECT_FALSE(g_player->HasItem("ITEM_A")) << "the sale takes the item it pays for";
    EXPECT_EQ(g_player->GetMoney("onhand"), 1000.0f - 85.0f + 75.0f);
    EXPECT_TRUE(g_player->HasItem("ITEM_B"));

    // A card that carries no key of the player's stays in the list.
    EventHandler::TriggerEvents(new EEventPawnItem("EVENT_PAWN_BOUGHT_ITEM", Stock("ITEM_B", -50)));
    GuiItemButton *keyless = CardOf(panel->listGrid, "ITEM_B", 1);
    ASSERT_NE(keyless, nullptr);
    EXPECT_EQ(keyless->key, Character::kNoKey);
    Click(keyless);
    EXPECT_TRUE(panel->listGrid->Contains(keyless));
    EXPECT_EQ(panel->cartTotal, 0);
    delete buyPanel;
    delete panel;
}

TEST_F(InterfacePawnSellTest, AnOutfitChangeSendsTheNewlyWornPieceBackGreyed) {
    World(kPawnshop + Goods("fshirt", "FSHIRT_A", -40) + Goods("fshirt", "FSHIRT_B", -20));
    Own("FSHIRT_A");
    Own("FSHIRT_B");
    g_player->SetShirt(Item("FSHIRT_A", RGB4()));
    auto *panel = new InterfacePawnSell(KUIElement::s_root);
    GuiItemButton *cardB = CardOf(panel->listGrid, "FSHIRT_B");
    Click(cardB);
    SettleMoves();
    ASSERT_TRUE(panel->cartGrid->Contains(cardB));

    g_player->SetShirt(Item("FSHIRT_B", RGB4()));
    EventHandler::TriggerEvents(new EEvent("EVENT_OUTFIT_CHANGED"));
    EXPECT_TRUE(panel->listGrid->Contains(cardB));
    EXPECT_FLOAT_EQ(cardB->alpha, 0.25f);
    EXPECT_FLOAT_EQ(CardOf(panel->listGrid, "FSHIRT_A")->alpha, 1.0f);
    EXPECT_EQ(panel->cartTotal, 0);
    delete panel;
}

} // namespace
