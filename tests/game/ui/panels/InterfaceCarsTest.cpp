// The car dealer panel: trade-in and paint job amounts, the cost line of
// every kind of vehicle, the cards, the apartment rule, purchases, repaints,
// the cash test, a companion as buyer, the meters and a vehicle whose
// record is missing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/sim/characters/NPC.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/panels/InterfaceCars.h"
#include "tests/game/ui/panels/ShopFixture.h"

namespace {

const char *const kCarsLayout =
    R"(<data><interfaces><interface name="cars">)"
    R"(<container name="main">)"
    R"(<gridarea name="boxCar_gridarea"><inner_container numVisibleCols="3" numVisibleRows="2")"
    R"( columnWidth="100" rowHeight="100"/></gridarea>)"
    R"(<template name="TEMPLATE_BTN_ITEM"><element name="selected"/><text name="TXT_COST" stringID="VALUE"/>)"
    R"(<text name="TXT_PAINT" stringID="VALUE"/><text name="TXT_NAME" stringID="VALUE"/></template>)"
    R"(</container>)"
    R"(<container name="info">)"
    R"(<button name="BTN_NEXT"/><text name="TXT_NAME" stringID="VALUE"/>)"
    R"(<text name="TXT_COST_LABEL" stringID="VALUE"/><meter name="MTR_SPEED"/><meter name="MTR_FUN"/>)"
    R"(<text name="TXT_DESCRIPTION" stringID="VALUE"/>)"
    R"(</container></interface></interfaces></data>)";

// A "vehicle" record: list price (stored negated), happiness, energy,
// speed and fun.
std::string Vehicle(const std::string &id, int price, int happiness = 0, int energy = 0, float speed = 1.0f,
                    float fun = 1.0f) {
    return "vehicle\t" + id + "\t1\t" + id + " name\t" + id + " text\t" + std::to_string(-price) + "\t" +
           std::to_string(happiness) + "\t" + std::to_string(energy) + "\t0\t0\t0\t0\t" +
           std::to_string(speed) + "\t" + std::to_string(fun) + "\n";
}

const std::string kLot = Vehicle("V20", 20000, 30, -20, 8.0f, 2.0f) + Vehicle("V18", 18000) +
                         Vehicle("V15", 15000) + Vehicle("V12", 12000, 40, -10, 4.0f, 3.0f) +
                         Vehicle("VEHICLE_10SPEED", 500) + Vehicle("VFREE", 0);

const RGB4 kOwnPaint(RGB(10, 20, 30), RGB(40, 50, 60), RGB(70, 80, 90), RGB(1, 2, 3));

class CarsPanelTest : public shoptest::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        std::string text = R"(<strings><string name="VALUE">{0}</string>)"
                           R"(<string name="FORMATTING_DELIMINATOR">,</string>)";
        for (const char *key :
             {"CAR_NEW_COST", "CAR_PAINT_JOB_COST", "CAR_TRADE_IN_COST", "CAR_CASH_BACK", "CAR_NONE"})
            text += std::string(R"(<string name=")") + key + R"(">{0}</string>)";
        text += "</strings>";
        ASSERT_TRUE(carStrings.LoadFromMemory(text.data(), text.size(), false, "strings.xml"));
        FontSystem::Init(&carStrings);
        merge(kCarsLayout);
        for (const char *eventName : {"EVENT_CAR_COLORIZE", "EVENT_ITEM_CHANGE", "EVENT_INTERFACE_BACK"})
            EventHandler::appendMemberCallback(eventName, this, &CarsPanelTest::Log);
    }
    // The lot, a player with the cash who owns the vehicle (none for ""),
    // and the panel.
    void Open(const std::string &owned, float cash = 50000.0f, const std::string &records = kLot) {
        World(records, cash, 100000.0f);
        if (!owned.empty()) g_player->vehicle = Item(owned, kOwnPaint);
        panel = new InterfaceCars(Owner());
        log.clear();
    }
    GuiItemButton *Card(const std::string &id) const {
        for (GuiItemButton *card : panel->carCards)
            if (card->GetItemRecord().id == id) return card;
        ADD_FAILURE() << "no card " << id;
        return nullptr;
    }
    void Click(const std::string &id) {
        if (GuiItemButton *card = Card(id)) card->click();
    }
    // The cost line as "key value".
    std::string CostLine() const {
        auto *line = dynamic_cast<GuiText *>(panel->element("info", "TXT_COST_LABEL"));
        return line ? line->GetStringID() + " " + shown(line) : "";
    }
    void Accept(const Item &item) {
        EventHandler::TriggerEvents(new EEventStringItem("EVENT_ACCEPT_COLOR_FOR_ITEM", "bldg_cars", item));
    }
    // What "BTN_NEXT" raises now.
    std::vector<std::string> PressNext() {
        log.clear();
        if (auto *next = dynamic_cast<GuiButton *>(panel->element("info", "BTN_NEXT"))) next->click();
        return log;
    }
    static bool Visible(GuiItemButton *card, const char *child) {
        KUIElement *element = card ? card->GetElement(child) : nullptr;
        return element && element->visible;
    }

    XMLData carStrings;
    InterfaceCars *panel = nullptr;
};

TEST_F(CarsPanelTest, TheCostLineWeighsEachVehicleAgainstTheTradeIn) {
    Open("V20");
    EXPECT_EQ(panel->tradeInValue, 15000);
    EXPECT_EQ(panel->GetPaintJobCost(), 2000);
    EXPECT_EQ(CostLine(), "CAR_PAINT_JOB_COST 2,000");
    const struct {
        const char *id;
        const char *line;
    } cases[] = {{"V18", "CAR_TRADE_IN_COST 3,000"},
                 {"V12", "CAR_CASH_BACK 3,000"},
                 {"V15", "CAR_CASH_BACK 0"},
                 {"V20", "CAR_PAINT_JOB_COST 2,000"}};
    for (const auto &row : cases) {
        Click(row.id);
        EXPECT_EQ(CostLine(), row.line) << row.id;
        for (GuiItemButton *card : panel->carCards)
            EXPECT_EQ(Visible(card, "selected"), card->GetItemRecord().id == row.id) << row.id;
    }
}

TEST_F(CarsPanelTest, CardsShowPlainPricesCheapestFirstAndThePaintJobOnTheOwnCar) {
    Open("V20");
    std::vector<std::string> order;
    for (KUIElement *item : panel->carGrid->GetItems())
        order.push_back(static_cast<GuiItemButton *>(item)->GetItemRecord().id);
    EXPECT_EQ(order, (std::vector<std::string>{"VFREE", "VEHICLE_10SPEED", "V12", "V15", "V18", "V20"}));
    EXPECT_EQ(shown(Card("V20")->GetElement("TXT_COST")), "2,000");
    EXPECT_TRUE(Visible(Card("V20"), "TXT_PAINT"));
    EXPECT_FALSE(Visible(Card("V20"), "TXT_NAME"));
    EXPECT_EQ(Card("V20")->GetItemRecord().colors, kOwnPaint);
    EXPECT_EQ(shown(Card("V18")->GetElement("TXT_COST")), "18,000");
    EXPECT_FALSE(Visible(Card("V18"), "TXT_PAINT"));
}

TEST_F(CarsPanelTest, WithoutAVehicleOrWithAFreeOneEveryLineIsTheNewPrice) {
    for (const char *owned : {"", "VFREE"}) {
        Open(owned);
        EXPECT_EQ(panel->tradeInValue, 0) << owned;
        if (std::string(owned).empty()) {
            EXPECT_EQ(CostLine(), "CAR_NONE 0");
            EXPECT_EQ(logged("EVENT_POPUP"), std::vector<std::string>{});
            // Before any card is chosen the next button asks for one.
            EXPECT_EQ(PressNext(), std::vector<std::string>{"EVENT_POPUP PLEASE_CHOOSE_CAR_BODY"});
        }
        for (const char *id : {"V18", "V12", "V15"}) {
            Click(id);
            const std::string price = id == std::string("V18")   ? "18,000"
                                      : id == std::string("V12") ? "12,000"
                                                                 : "15,000";
            EXPECT_EQ(CostLine(), "CAR_NEW_COST " + price) << owned << " " << id;
        }
        delete panel;
        PendingGarbage::Flush();
    }
    panel = nullptr;
}

TEST_F(CarsPanelTest, ASaleBelowThreeQuartersLowersTheTradeIn) {
    Open("V20", 50000.0f, kLot + "category\tCAT_CARS\t1\tCars\t\t0\t0\t0\t0\t0\t0\t0\tvehicle\tbldg_cars\n");
    startSale("bldg_cars", 50.0f);
    delete panel;
    panel = new InterfaceCars(Owner());
    EXPECT_EQ(panel->tradeInValue, 10000);
    EXPECT_EQ(panel->GetPaintJobCost(), 1000);
}

TEST_F(CarsPanelTest, AnApartmentHasRoomForTheSmallVehiclesOnly) {
    Open("V20");
    g_player->home = "bldg_apartment";
    Click("VEHICLE_10SPEED");
    EXPECT_EQ(logged("EVENT_POPUP"), std::vector<std::string>{});
    EXPECT_EQ(logged("EVENT_ITEM_CHANGE"), std::vector<std::string>{"EVENT_ITEM_CHANGE"});
    EXPECT_EQ(PressNext(), std::vector<std::string>{"EVENT_CAR_COLORIZE"});
    for (const char *id : {"V18", "V20"}) {
        log.clear();
        Click(id);
        EXPECT_EQ(logged("EVENT_POPUP"), std::vector<std::string>{"EVENT_POPUP POPUP_NO_ROOM_FOR_CAR_BODY"})
            << id;
        EXPECT_EQ(logged("EVENT_ITEM_CHANGE"), std::vector<std::string>{}) << id;
        EXPECT_EQ(PressNext(), std::vector<std::string>{}) << id;
    }
    // The information box still shows the refused vehicle.
    EXPECT_EQ(CostLine(), "CAR_PAINT_JOB_COST 2,000");
}

TEST_F(CarsPanelTest, APurchaseWithCashBackAndARepaint) {
    Open("V20", 1000.0f);
    g_player->SetTrait("happiness", 10.0f);
    Accept(Item("V12", RGB4()));
    EXPECT_EQ(g_player->GetVehicle().id, "V12");
    EXPECT_FLOAT_EQ(g_player->GetMoney("onhand"), 4000.0f);
    EXPECT_FLOAT_EQ(g_player->GetTrait("happiness"), 50.0f);
    EXPECT_FLOAT_EQ(g_player->GetTrait("energy"), 490.0f);
    EXPECT_EQ(logged("EVENT_INTERFACE_BACK"), std::vector<std::string>{"EVENT_INTERFACE_BACK"});
    // The new car is the one to trade in and to repaint now.
    EXPECT_EQ(panel->tradeInValue, 9000);
    EXPECT_EQ(CostLine(), "CAR_PAINT_JOB_COST 1,200");
    EXPECT_EQ(shown(Card("V12")->GetElement("TXT_COST")), "1,200");
    EXPECT_TRUE(Visible(Card("V12"), "TXT_PAINT"));
    EXPECT_EQ(shown(Card("V20")->GetElement("TXT_COST")), "20,000");
    EXPECT_TRUE(Visible(Card("V20"), "TXT_NAME"));

    Accept(Item("V12", kOwnPaint));
    EXPECT_EQ(g_player->GetVehicle(), Item("V12", kOwnPaint));
    EXPECT_FLOAT_EQ(g_player->GetMoney("onhand"), 2800.0f);
    EXPECT_FLOAT_EQ(g_player->GetTrait("happiness"), 50.0f);
    EXPECT_FLOAT_EQ(g_player->GetTrait("energy"), 490.0f);
}

TEST_F(CarsPanelTest, ShortCashBuysNothing) {
    Open("V20", 2000.0f);
    Accept(Item("V18", RGB4()));
    Accept(Item("V20", kOwnPaint));
    g_player->SetMoney("inbank", 0.0f);
    Accept(Item("V18", RGB4()));
    EXPECT_EQ(logged("EVENT_POPUP"), (std::vector<std::string>{"EVENT_POPUP COST_TOO_HIGH_BUT_IN_BANK_BODY",
                                                               "EVENT_POPUP COST_TOO_HIGH_BODY"}));
    // The repaint (2000) was paid, the car never changed.
    EXPECT_EQ(g_player->GetVehicle().id, "V20");
    EXPECT_FLOAT_EQ(g_player->GetMoney("onhand"), 0.0f);
}

TEST_F(CarsPanelTest, ACompanionGetsTheCarThePlayerPaysAndTheScoreNeverFalls) {
    World(kLot, 10000.0f);
    std::unique_ptr<NPC> companion(new NPC(nullptr, nullptr));
    companion->vehicle = Item("V20", kOwnPaint);
    g_player->home = "bldg_apartment";
    Owner()->buyer = companion.get();
    panel = new InterfaceCars(Owner());
    EXPECT_EQ(panel->tradeInValue, 15000);
    // The apartment rule looks at the player's home.
    log.clear();
    Click("V18");
    EXPECT_EQ(logged("EVENT_POPUP"), std::vector<std::string>{"EVENT_POPUP POPUP_NO_ROOM_FOR_CAR_BODY"});

    Accept(Item("V18", RGB4()));
    EXPECT_EQ(companion->GetVehicle().id, "V18");
    EXPECT_EQ(g_player->GetVehicle().id, "");
    EXPECT_FLOAT_EQ(g_player->GetMoney("onhand"), 7000.0f);
    EXPECT_EQ(g_player->visitScore, 3000);
    Accept(Item("V12", RGB4()));
    EXPECT_FLOAT_EQ(g_player->GetMoney("onhand"), 8500.0f);
    EXPECT_EQ(g_player->visitScore, 3000);
    delete panel;
    PendingGarbage::Flush();
    panel = nullptr;
}

TEST_F(CarsPanelTest, MetersShowSpeedAndFunOverTheLargestValues) {
    const struct {
        std::string records;
        float speed;
        float fun;
    } cases[] = {
        {Vehicle("VA", 100, 0, 0, 8.0f, 2.0f) + Vehicle("VB", 200, 0, 0, 4.0f, 1.0f), 0.5f, 0.5f},
        {Vehicle("VA", 100, 0, 0, 8.0f, 2.0f) + Vehicle("VB", 200, 0, 0, 0.0f, 0.0f), 0.0f, 0.0f},
        {Vehicle("VA", 100, 0, 0, 0.5f, 0.25f) + Vehicle("VB", 200, 0, 0, 0.5f, 0.25f), 0.5f, 0.25f}};
    for (const auto &row : cases) {
        Datum::ResetGlobals();
        Open("", 0.0f, row.records);
        Click("VB");
        auto *speed = dynamic_cast<GuiMeter *>(panel->element("info", "MTR_SPEED"));
        auto *fun = dynamic_cast<GuiMeter *>(panel->element("info", "MTR_FUN"));
        ASSERT_TRUE(speed && fun);
        EXPECT_FLOAT_EQ(speed->GetValue(true), row.speed);
        EXPECT_FLOAT_EQ(fun->GetValue(true), row.fun);
        delete panel;
        PendingGarbage::Flush();
    }
    panel = nullptr;
}

TEST_F(CarsPanelTest, AVehicleWithoutARecordCountsAsNone) {
    Open("VGONE");
    EXPECT_EQ(panel->tradeInValue, 0);
    EXPECT_EQ(CostLine(), "CAR_NONE 0");
    Click("V18");
    EXPECT_EQ(CostLine(), "CAR_NEW_COST 18,000");
}

} // namespace
