// The pawn shop tests: the shop fixture with the scroll box and tooltip
// rows, the layouts of the three pawn panels, a record table with the pawn
// shop's building record and pawnable goods, a pawn manager whose stock the
// test fills, and a log of the pawn, purchase, trophy and tooltip events.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sim/city/PawnManager.h"
#include "game/framework/EEvents.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/GuiTip.h"
#include "tests/game/ui/panels/ShopFixture.h"

namespace pawntest {

// A record of the type with the cost, the pawn-shop flag and a name of
// "<id> name".
inline std::string Goods(const std::string &type, const std::string &id, int cost, bool pawnable = true) {
    return type + "\t" + id + "\t1\t" + id + " name\t\t" + std::to_string(cost) + "\t0\t0\t0\t0\t0\t" +
           (pawnable ? "1" : "0") + "\n";
}

// The pawn shop: happiness 4 and energy -3 for every item bought there.
inline const std::string kPawnshop = "building\tbldg_pawnshop\t1\tPawn Shop\t\t0\t4\t-3\t0\t0\t0\t0\n";

inline std::string Grid(const std::string &name) {
    return R"(<gridarea name=")" + name +
           R"("><inner_container numVisibleCols="3" numVisibleRows="2" columnWidth="100" rowHeight="100"/></gridarea>)";
}

inline const std::string kCardTemplates =
    R"(<template name="TEMPLATE_BTN_ITEM"><text name="TXT_COST" stringID="VALUE"/></template>)"
    R"(<template name="TEMPLATE_BTN_CLOTHING"><text name="TXT_COST" stringID="VALUE"/></template>)";

inline const std::string kPawnLayouts =
    R"(<data><interfaces><interface name="pawn_buy"><container name="main">)"
    R"(<scrollbox name="PAWN_BUY_LIST"/><scrollbox name="PAWN_BUY_CART"/>)" +
    Grid("boxPaB_gridarea") + Grid("cart_gridarea") +
    R"(<button name="BTN_BUY"><text name="VALUE_TOTAL" stringID="VALUE"/></button><tooltip name="TIP_ITEM"/>)" +
    kCardTemplates +
    R"(</container></interface><interface name="pawn_sell"><container name="main">)"
    R"(<scrollbox name="PAWN_SELL_LIST"/><scrollbox name="PAWN_SELL_CART"/>)" +
    Grid("boxPaS_gridarea") + Grid("cart_gridarea") +
    R"(<button name="BTN_SELL"><text name="VALUE_TOTAL" stringID="VALUE"/></button><tooltip name="TIP_ITEM"/>)" +
    kCardTemplates +
    R"(</container></interface><interface name="pawn_choice"><container name="main">)"
    R"(<button name="BTN_BUY" event="EVENT_OPEN_PAWN_BUY"/><button name="BTN_SELL" event="EVENT_OPEN_PAWN_SELL"/>)"
    R"(</container></interface></interfaces></data>)";

// A stock record of the id at the adjusted cost (a negative money change).
inline PawnItemRecord Stock(const std::string &id, int32_t adjustedCost, RGB4 colours = RGB4()) {
    PawnItemRecord record;
    record.id = id;
    record.colors = colours;
    record.adjustedCost = adjustedCost;
    record.costMin = adjustedCost / 2;
    return record;
}

class PawnTest : public shoptest::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        GuiScrollbox::RegisterFactoryRow();
        GuiTip::RegisterFactoryRow();
        merge(kPawnLayouts);
        g_pawnManager = new PawnManager();
        for (const char *name : {"EVENT_PAWN_BOUGHT_ITEM", "EVENT_PAWN_SOLD_ITEM",
                                 "EVENT_INVEST_ADJUST_BY_AMOUNT", "EVENT_TROPHY_ADD"})
            EventHandler::appendMemberCallback(name, this, &PawnTest::LogPawn);
        EventHandler::appendMemberCallback("EVENT_TOOLTIP_SHOW", this, &PawnTest::KeepTip);
    }
    void TearDown() override {
        ClearItemButtonMoves();
        for (const char *tag : {"scrollbox", "tooltip"})
            GuiFactory::Register(tag, nullptr);
        delete g_pawnManager;
        g_pawnManager = nullptr;
        ShopTest::TearDown();
    }
    void LogPawn(EEvent *event) {
        std::string line = event->GetName();
        if (auto *pawn = dynamic_cast<EEventPawnItem *>(event)) line += " " + pawn->GetPawnItem().id;
        if (auto *amount = dynamic_cast<EEventStringFloat *>(event))
            line += " " + amount->GetString() + " " + std::to_string(int(amount->value));
        if (auto *trophy = dynamic_cast<EEventTrophy *>(event))
            line += " " + trophy->GetString() + " " + std::to_string(trophy->GetInt());
        log.push_back(line);
    }
    void KeepTip(EEvent *event) {
        if (auto *tip = dynamic_cast<EEventTip *>(event)) shownTip = tip->GetText();
    }
    // The tooltip text the card raises when the pointer comes over it; empty
    // when it raises none.
    NotificationText TipOf(GuiButton *card) {
        shownTip = NotificationText("", "");
        KUIMessage message;
        message.code = KUIMessage::kel(1);
        message.element = card;
        GuiButton::HandleMessage(&message);
        return shownTip;
    }
    // Ends every card move as a second's frames would.
    static void SettleMoves() {
        shoptest::g_fakeClock += 1001;
        UpdateItemButtonMoves();
    }
    static std::vector<std::string> IdsOf(GuiGridArea *grid) {
        std::vector<std::string> ids;
        for (KUIElement *entry : grid->GetItems())
            ids.push_back(static_cast<GuiItemButton *>(entry)->GetItemRecord().id);
        return ids;
    }
    static GuiItemButton *CardOf(GuiGridArea *grid, const std::string &id, int nth = 0) {
        for (KUIElement *entry : grid->GetItems())
            if (static_cast<GuiItemButton *>(entry)->GetItemRecord().id == id && nth-- == 0)
                return static_cast<GuiItemButton *>(entry);
        return nullptr;
    }
    static void Click(GuiItemButton *card) {
        ASSERT_NE(card, nullptr);
        EventHandler::TriggerEvents(
            new EEventElementString("EVENT_GRIDAREA_BUTTON_CLICKED", card, card->GetItemRecord().id));
    }
    static std::string CostOf(GuiItemButton *card) { return shown(card->GetElement("TXT_COST")); }
    static std::vector<std::string> StockIds() {
        std::vector<std::string> ids;
        for (const PawnItemRecord &record : g_pawnManager->stock)
            ids.push_back(record.id);
        return ids;
    }

    NotificationText shownTip{"", ""};
};

} // namespace pawntest
