// The pawn shop's buy panel: the stock listed at its pawn prices for the
// buyer's sex and belongings, the cash check, purchases for the player and
// for a companion, the pet refusal in an apartment, and sold items joining
// the list.
#include "game/ui/panels/InterfacePawnBuy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/sim/characters/NPC.h"
#include "tests/game/ui/panels/PawnFixture.h"

namespace {

using pawntest::Goods;
using pawntest::kPawnshop;
using pawntest::Stock;

class InterfacePawnBuyTest : public pawntest::PawnTest {};

TEST_F(InterfacePawnBuyTest, ListsTheStockAtPawnPricesForTheBuyer) {
    World(kPawnshop + Goods("item", "ITEM_A", -100) + Goods("item", "ITEM_OWNED", -10) +
          Goods("dog", "DOG_OWNED", -300) + Goods("fshirt", "FSHIRT_A", -20) +
          Goods("fdress", "FDRESS_A", -40) + Goods("mshirt", "MSHIRT_A", -30) +
          Goods("item", "ITEM_BIG", -5000));
    g_player->male = true;
    g_player->AddItem(true, Item("ITEM_OWNED", RGB4()));
    g_player->AddItem(true, Item("DOG_OWNED", RGB4()));
    g_pawnManager->stock = {Stock("ITEM_A", -85),    Stock("ITEM_OWNED", -8), Stock("DOG_OWNED", -250),
                            Stock("FSHIRT_A", -17),  Stock("FDRESS_A", -34),  Stock("MSHIRT_A", -25),
                            Stock("ITEM_BIG", -4250)};
    auto *panel = new InterfacePawnBuy(Owner());
    ASSERT_TRUE(panel->listGrid && panel->cartGrid);
    EXPECT_EQ(IdsOf(panel->listGrid),
              (std::vector<std::string>{"MSHIRT_A", "FDRESS_A", "ITEM_A", "DOG_OWNED", "ITEM_BIG"}));

    GuiItemButton *card = CardOf(panel->listGrid, "ITEM_A");
    EXPECT_EQ(CostOf(card), "85");
    const NotificationText tip = TipOf(card);
    EXPECT_EQ(tip.titleId, "TIP_PAWNSHOP");
    EXPECT_EQ(tip.bodyId, "ITEM_A");
    EXPECT_EQ(tip.values, (std::vector<std::string>{"ITEM_A name", "85", "100"}));
    EXPECT_EQ(CostOf(CardOf(panel->listGrid, "ITEM_BIG")), "4,250");
    EXPECT_EQ(TipOf(CardOf(panel->listGrid, "ITEM_BIG")).values,
              (std::vector<std::string>{"ITEM_BIG name", "4250", "5,000"}));

    Click(card);
    EXPECT_EQ(IdsOf(panel->cartGrid), std::vector<std::string>{"ITEM_A"});
    EXPECT_EQ(panel->cartTotal, 85);
    auto *buyButton = static_cast<GuiButton *>(panel->element("main", "BTN_BUY"));
    EXPECT_EQ(shown(buyButton->GetElement("VALUE_TOTAL")), "85");
    ASSERT_EQ(g_itemButtonMoves.size(), 1u);
    EXPECT_EQ(CostOf(g_itemButtonMoves.front()->copy), "85") << "the flying copy shows the pawn price";
    Click(card);
    EXPECT_EQ(panel->cartTotal, 0);
    EXPECT_EQ(panel->listGrid->GetNumItems(), 5);
    EXPECT_TRUE(logged("EVENT_CART").empty()) << "the panel raises no cart events";
    delete panel;
}

TEST_F(InterfacePawnBuyTest, AFemaleBuyerSeesTheFemaleClothes) {
    World(kPawnshop + Goods("fshirt", "FSHIRT_A", -20) + Goods("fpants", "FPANTS_A", -21) +
          Goods("fshoes", "FSHOES_A", -22) + Goods("mpants", "MPANTS_A", -30) +
          Goods("mshoes", "MSHOES_A", -31));
    g_pawnManager->stock = {Stock("FSHIRT_A", -17), Stock("FPANTS_A", -18), Stock("FSHOES_A", -19),
                            Stock("MPANTS_A", -25), Stock("MSHOES_A", -26)};
    auto *panel = new InterfacePawnBuy(Owner());
    EXPECT_EQ(IdsOf(panel->listGrid), (std::vector<std::string>{"FSHIRT_A", "FPANTS_A", "FSHOES_A"}));
    delete panel;
}

TEST_F(InterfacePawnBuyTest, CashOnHandDecidesAndTheRefusalNamesTheBank) {
    struct Case {
        float onHand;
        float inBank;
        const char *popup;
    };
    for (const Case &c :
         {Case{120.0f, 0.0f, nullptr}, Case{50.0f, 100.0f, "EVENT_POPUP COST_TOO_HIGH_BUT_IN_BANK_BODY"},
          Case{50.0f, 60.0f, "EVENT_POPUP COST_TOO_HIGH_BODY"}}) {
        SCOPED_TRACE(c.onHand + c.inBank);
        World(kPawnshop + Goods("item", "ITEM_A", -150), c.onHand, c.inBank);
        g_pawnManager->stock = {Stock("ITEM_A", -120)};
        auto *panel = new InterfacePawnBuy(Owner());
        Click(CardOf(panel->listGrid, "ITEM_A"));
        log.clear();
        EventHandler::TriggerEvents(new EEvent("EVENT_PAWNBUY_CHECKOUT"));
        EXPECT_EQ(g_player->HasItem("ITEM_A"), c.popup == nullptr);
        if (c.popup) {
            EXPECT_EQ(logged("EVENT_POPUP"), std::vector<std::string>{c.popup});
            EXPECT_EQ(g_player->GetMoney("onhand"), c.onHand);
            EXPECT_EQ(panel->cartGrid->GetNumItems(), 1);
            EXPECT_EQ(StockIds(), std::vector<std::string>{"ITEM_A"});
        } else {
            EXPECT_EQ(g_player->GetMoney("onhand"), 0.0f) << "the pawn price is paid, not the record's";
            EXPECT_TRUE(StockIds().empty());
        }
        delete panel;
        PendingGarbage::Flush();
    }
}

TEST_F(InterfacePawnBuyTest, ThePlayersPurchaseLeavesTheStockInTheRightOrder) {
    World(kPawnshop + Goods("item", "ITEM_A", -100) + Goods("item", "ITEM_B", -50) +
          Goods("item", "ITEM_C", -10));
    g_pawnManager->stock = {Stock("ITEM_A", -85), Stock("ITEM_B", -40), Stock("ITEM_C", -9)};
    g_player->SetTrait("happiness", 50.0f);
    auto *panel = new InterfacePawnBuy(Owner());
    Click(CardOf(panel->listGrid, "ITEM_A"));
    Click(CardOf(panel->listGrid, "ITEM_B"));
    ASSERT_EQ(g_itemButtonMoves.size(), 2u) << "the checkout comes while both cards still fly";
    log.clear();
    EventHandler::TriggerEvents(new EEvent("EVENT_PAWNBUY_CHECKOUT"));
    EXPECT_TRUE(g_itemButtonMoves.empty());
    EXPECT_EQ(logged("EVENT_PAWN"),
              (std::vector<std::string>{"EVENT_PAWN_BOUGHT_ITEM ITEM_A", "EVENT_PAWN_BOUGHT_ITEM ITEM_B"}));
    EXPECT_EQ(logged("EVENT_INVEST"),
              std::vector<std::string>{"EVENT_INVEST_ADJUST_BY_AMOUNT bldg_pawnshop 125"});
    EXPECT_EQ(logged("EVENT_SET_ONLY"),
              std::vector<std::string>{"EVENT_SET_ONLY_NOTIFICATION NOTIFY_PAWN_BUY"});
    // The invest event follows the bought events, the notice comes last.
    EXPECT_EQ(log.back(), "EVENT_SET_ONLY_NOTIFICATION NOTIFY_PAWN_BUY");
    EXPECT_EQ(StockIds(), std::vector<std::string>{"ITEM_C"});
    EXPECT_TRUE(g_player->HasItem("ITEM_A") && g_player->HasItem("ITEM_B"));
    EXPECT_EQ(g_player->GetMoney("onhand"), 875.0f);
    EXPECT_EQ(g_player->GetTrait("energy"), 494.0f);
    EXPECT_EQ(g_player->GetTrait("happiness"), 58.0f);
    EXPECT_EQ(panel->cartGrid->GetNumItems(), 0);
    EXPECT_EQ(panel->cartTotal, 0);
    EXPECT_EQ(panel->cardRecords.size(), 1u);
    // The frames after the purchase touch no deleted card.
    PendingGarbage::Flush();
    step(16.0);
    panel->update();

    log.clear();
    EventHandler::TriggerEvents(new EEvent("EVENT_PAWNBUY_CHECKOUT"));
    EXPECT_TRUE(log.empty()) << "an empty cart does nothing";
    Click(CardOf(panel->listGrid, "ITEM_C"));
    g_player->SetTrait("energy", 0.5f);
    EventHandler::TriggerEvents(new EEvent("EVENT_PAWNBUY_CHECKOUT"));
    EXPECT_EQ(log.back(), "EVENT_SET_ONLY_NOTIFICATION NOTIFY_TIME_TO_SLEEP");
    EXPECT_EQ(panel->cartGrid->GetNumItems(), 1);
    delete panel;
}

TEST_F(InterfacePawnBuyTest, ACompanionGetsTheItemsAndTheVisitScoreGrows) {
    World(kPawnshop + Goods("item", "ITEM_A", -10) + Goods("item", "ITEM_B", -20) +
          Goods("item", "ITEM_C", -30));
    g_pawnManager->stock = {Stock("ITEM_A", -8), Stock("ITEM_B", -16), Stock("ITEM_C", -24)};
    XMLData npcTemplate;
    const std::string npcText = R"(<npc id="npc_a" name="Ann"/>)";
    ASSERT_TRUE(npcTemplate.LoadFromMemory(npcText.data(), npcText.size(), false, "npc.xml"));
    auto companion = std::make_unique<NPC>(&npcTemplate, nullptr);
    Owner()->buyer = companion.get();
    auto *panel = new InterfacePawnBuy(Owner());
    for (const char *id : {"ITEM_A", "ITEM_B", "ITEM_C"})
        Click(CardOf(panel->listGrid, id));
    log.clear();
    EventHandler::TriggerEvents(new EEvent("EVENT_PAWNBUY_CHECKOUT"));
    for (const char *id : {"ITEM_A", "ITEM_B", "ITEM_C"}) {
        EXPECT_TRUE(companion->HasItem(id)) << id;
        EXPECT_FALSE(g_player->HasItem(id)) << id;
    }
    EXPECT_EQ(g_player->visitScore, 12);
    EXPECT_EQ(g_player->GetTrait("energy"), 491.0f);
    EXPECT_EQ(g_player->GetMoney("onhand"), 952.0f);
    EXPECT_TRUE(logged("EVENT_PAWN_BOUGHT").empty());
    EXPECT_TRUE(logged("EVENT_CART_ITEM_ADDED").empty());
    EXPECT_TRUE(StockIds().empty());
    delete panel;
}

TEST_F(InterfacePawnBuyTest, NoDogOrCatForAPlayerRentingAnApartment) {
    struct Case {
        const char *home;
        const char *id;
        bool refused;
    };
    for (const Case &c : {Case{"bldg_apartment", "DOG_A", true}, Case{"bldg_apartment", "CAT_A", true},
                          Case{"bldg_apartment", "FISH_A", false}, Case{"bldg_house", "DOG_A", false}}) {
        SCOPED_TRACE(std::string(c.home) + " " + c.id);
        World(kPawnshop + Goods("dog", "DOG_A", -100) + Goods("cat", "CAT_A", -100) +
              Goods("fish", "FISH_A", -100));
        g_player->ChangeHome(c.home, true);
        g_pawnManager->stock = {Stock(c.id, -85)};
        auto *panel = new InterfacePawnBuy(Owner());
        log.clear();
        Click(CardOf(panel->listGrid, c.id));
        EXPECT_EQ(panel->cartGrid->GetNumItems(), c.refused ? 0 : 1);
        EXPECT_EQ(logged("EVENT_POPUP"),
                  c.refused ? std::vector<std::string>{"EVENT_POPUP POPUP_ONLY_FISH_IN_APARTMENT_BODY"}
                            : std::vector<std::string>{});
        delete panel;
        ClearItemButtonMoves();
        PendingGarbage::Flush();
    }
}

TEST_F(InterfacePawnBuyTest, ASoldItemJoinsTheEndOfTheListWithoutATooltip) {
    World(kPawnshop + Goods("item", "ITEM_A", -100) + Goods("mshirt", "MSHIRT_A", -5) +
          Goods("item", "ITEM_OTHER", -1));
    g_pawnManager->stock = {Stock("ITEM_A", -85)};
    auto *panel = new InterfacePawnBuy(Owner());
    // A card of another panel is not this panel's business.
    auto *stranger = new GuiItemButton(KUIElement::s_root, nullptr);
    stranger->SetItem("ITEM_OTHER");
    Click(stranger);
    EXPECT_TRUE(g_itemButtonMoves.empty());

    EventHandler::TriggerEvents(new EEventPawnItem("EVENT_PAWN_SOLD_ITEM", Stock("MSHIRT_A", -4)));
    EXPECT_EQ(IdsOf(panel->listGrid), (std::vector<std::string>{"ITEM_A", "MSHIRT_A"}))
        << "appended, not sorted and not filtered by sex";
    GuiItemButton *sold = CardOf(panel->listGrid, "MSHIRT_A");
    EXPECT_EQ(CostOf(sold), "4");
    EXPECT_TRUE(TipOf(sold).titleId.empty());
    Click(sold);
    EXPECT_EQ(panel->cartTotal, 4);
    delete panel;
}

} // namespace
