// The bank screen: its panels and tab, the stock ticker's order and symbols,
// the amount views of deposits, withdrawals, purchases and sales with their
// bounds, the refusal popups, the share price of 0, the out-of-energy
// notice and the way back out of the investments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/KUIButton.h"
#include "engine/ui/KUIText.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiQuantitySelector.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/GuiSlider.h"
#include "game/ui/widgets/GuiTicker.h"
#include "game/ui/widgets/GuiItem.h"
#include "game/ui/panels/InterfaceBank.h"
#include "game/ui/panels/InterfaceInvest.h"
#include "game/ui/screens/city/ViewAmountSelect.h"
#include "game/ui/screens/city/ViewBuildingBank.h"
#include "tests/game/ui/panels/BankPanelsFixture.h"
#include "tests/game/ui/screens/city/BuildingFixture.h"

namespace {

using banktest::Company;

const char *const kSelectorParts = R"(<text name="title" width="200" height="20"/>)"
                                   R"(<text name="amt_label" width="200" height="20"/>)"
                                   R"(<text name="current_amt" stringID="VALUE" width="80" height="20"/>)"
                                   R"(<slider name="slider_amt"/>)"
                                   R"(<text name="amt_label2" width="200" height="20"/>)"
                                   R"(<text name="current_amt2" stringID="VALUE" width="80" height="20"/>)"
                                   R"(<button name="more"/><button name="less"/><button name="ok"/>)"
                                   R"(<button name="back_cancel"/>)";

std::string Symbol(const char *name, int width) {
    return std::string(R"(<symbol name=")") + name + R"(" width=")" + std::to_string(width) +
           R"(" height="30"><text name="TXT_NAME" offsetX="28" width="150" height="24" stringID="VALUE"/>)"
           R"(<text name="TXT_VALUE" offsetX="180" width="70" height="24" align="right" stringID="VALUE"/></symbol>)";
}

const std::string kBankView = std::string(R"(<data><views><view name="BLDG_BANK">)") +
                              R"(<ticker name="TICKER_STOCKS">)" + Symbol("STOCK_UP", 101) +
                              Symbol("STOCK_DOWN", 102) + Symbol("STOCK_UNCHANGED", 103) + R"(</ticker>)" +
                              R"(<template name="deposit_withdraw_selector">)" + kSelectorParts +
                              R"(</template>)" + R"(<template name="buy_sell_invest_selector">)" +
                              kSelectorParts + R"(</template>)" + R"(</view></views></data>)";

class BankScreenTest : public buildingtest::BuildingTest {
protected:
    void SetUp() override {
        BuildingTest::SetUp();
        GuiTicker::RegisterFactoryRow();
        GuiQuantitySelector::RegisterFactoryRow();
        GuiSlider::RegisterFactoryRow();
        GuiScrollbox::RegisterFactoryRow();
        GuiGridArea::RegisterFactoryRow();
        GuiItem::RegisterFactoryRow();
        const std::string text = R"(<strings><string name="VALUE">{0}</string>)"
                                 R"(<string name="BANK_BUY_SHARES_OF_LABEL">Buy {0}</string>)"
                                 R"(<string name="BANK_SELL_SHARES_OF_LABEL">Sell {0}</string>)"
                                 R"(<string name="BANK_DEPOSIT_CASH_TITLE">Deposit</string>)"
                                 R"(<string name="BANK_DEPOSIT_AMOUNT_LABEL">How much</string>)"
                                 R"(<string name="BANK_TOTAL_COST">Cost</string>)"
                                 R"(<string name="BANK_SELL_TOTAL_COST">Proceeds</string>)"
                                 R"(<string name="FORMATTING_DELIMINATOR">,</string></strings>)";
        ASSERT_TRUE(bankStrings.LoadFromMemory(text.data(), text.size(), false, "strings.xml"));
        FontSystem::Init(&bankStrings);
        merge(banktest::kBankLayouts);
        merge(kBankView);
        for (const char *name : {"EVENT_SET_ONLY_NOTIFICATION", "EVENT_MONEY_CHANGED_FLYAWAY", "EVENT_POPUP"})
            EventHandler::appendMemberCallback(name, this, &BankScreenTest::LogMore);
    }
    void TearDown() override {
        for (const char *tag : {"ticker", "quantity_select", "slider", "scrollbox", "gridarea", "item"})
            GuiFactory::Register(tag, nullptr);
        delete g_bankManager;
        g_bankManager = nullptr;
        BuildingTest::TearDown();
    }
    // The world with these investments, the player's money, and the bank
    // screen opened over the map.
    ViewBuildingBank *Open(const std::vector<Company> &companies, float onHand, float inBank = 0.0f) {
        std::string records;
        for (const Company &company : companies)
            records += banktest::InvestmentRecord(company);
        World(records);
        g_player->SetMoney("onhand", onHand);
        g_player->SetMoney("inbank", inBank);
        g_bankManager = new BankManager();
        g_bankManager->investments.clear();
        for (const Company &company : companies) {
            Investment &investment = g_bankManager->investments[company.id];
            investment.price = company.price;
            investment.change = company.change;
        }
        ViewBuilding::CreateForBuilding(nullptr, "bldg_bank");
        log.clear();
        return dynamic_cast<ViewBuildingBank *>(Top());
    }
    // Back to no world, so that a table's next case opens a fresh one.
    void Reset() {
        View::ClearViewStack();
        PendingGarbage::Flush();
        delete g_bankManager;
        g_bankManager = nullptr;
        DropWorld();
        log.clear();
    }
    static ViewAmountSelect *AmountView() {
        View *top = View::GetTopView();
        return top && top->GetClassName() == "ViewAmountSelect" ? static_cast<ViewAmountSelect *>(top)
                                                                : nullptr;
    }
    // Picks the amount in the open selector and confirms, then runs the
    // stack's step that closes what asked to close.
    static void Confirm(float amount) {
        GuiQuantitySelector *selector = AmountView()->selector;
        selector->SetAmount(amount);
        KUIElement::sendMessageCode(selector->okButton, KUIButton::kMessageClick, 0, 0, 0, 0, 0, 0);
        View::UpdateViewStack();
    }
    void LogMore(EEvent *event) {
        std::string line = event->GetName();
        if (auto *popup = dynamic_cast<EEventPopup *>(event))
            line = "POPUP " + popup->GetTitle() + " " + popup->GetBody();
        if (auto *note = dynamic_cast<EEventNotification *>(event)) line += " " + note->GetText().bodyId;
        if (auto *amount = dynamic_cast<EEventFloat *>(event))
            line += " " + std::to_string(int(amount->value));
        log.push_back(line);
    }
    std::vector<std::string> popups() const {
        std::vector<std::string> lines;
        for (const std::string &line : log)
            if (line.rfind("POPUP ", 0) == 0) lines.push_back(line);
        return lines;
    }

    XMLData bankStrings;
};

const std::vector<Company> kStocks = {
    {"INV_BONDS", "Bonds", 25}, {"INV_OIL", "Oil", 100}, {"INV_FREE", "Free", 0}};

TEST_F(BankScreenTest, OpensOnTheBankPanelUnderTheVisitTab) {
    ViewBuildingBank *screen = Open(kStocks, 100.0f);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->interfaceBank, nullptr);
    ASSERT_NE(screen->interfaceInvest, nullptr);
    EXPECT_EQ(screen->mainPanel, screen->interfaceBank);
    EXPECT_EQ(screen->currentPanel, screen->interfaceBank);
    EXPECT_EQ(screen->mainTabName, "TAB_VISIT");
    EXPECT_EQ(screen->interfaceInvest->lines.size(), 3u);
    // The bank's soundscape: seven queued sounds and the cash machine
    // every 750 to 1500 frames.
    EXPECT_EQ(screen->ambienceQueue.size(), 7u);
    ASSERT_EQ(screen->incidentalSounds.count("ATM"), 1u);
    EXPECT_EQ(screen->incidentalSounds["ATM"].minimum, 750);
    EXPECT_EQ(screen->incidentalSounds["ATM"].maximum, 1500);
}

TEST_F(BankScreenTest, TickerListsTheInvestmentsByNameBytesRightOverTheScenes) {
    ViewBuildingBank *screen =
        Open({{"INV_Z", "Zeta", 10, 5}, {"INV_A", "Alpha", 10, -3}, {"INV_L", "alpha", 10, 0}}, 100.0f);
    auto *ticker = dynamic_cast<GuiTicker *>(screen->namedElements["TICKER_STOCKS"]);
    ASSERT_NE(ticker, nullptr);
    std::vector<std::string> seen;
    for (auto *child = static_cast<KUIElement *>(ticker->children.head); child;
         child = static_cast<KUIElement *>(child->next)) {
        auto *symbol = dynamic_cast<GuiTickerSymbol *>(child);
        if (!symbol) continue;
        const std::string kind = symbol->getName();
        seen.push_back(Shown(symbol->GetElement("TXT_NAME")) + " " + kind + " " +
                       Shown(symbol->GetElement("TXT_VALUE")));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Alpha STOCK_DOWN -3", "Zeta STOCK_UP 5",
                                              "alpha STOCK_UNCHANGED 0"}));
    EXPECT_EQ(static_cast<KUIElement *>(screen->scenesContainer->next), ticker);
}

TEST_F(BankScreenTest, EachTickerChangeSitsNearerItsOwnNameThanTheNextShare) {
    ViewBuildingBank *screen =
        Open({{"INV_Z", "Zeta", 10, 5}, {"INV_A", "Alpha", 10, -3}, {"INV_L", "alpha", 10, 0}}, 100.0f);
    auto *ticker = dynamic_cast<GuiTicker *>(screen->namedElements["TICKER_STOCKS"]);
    ASSERT_NE(ticker, nullptr);
    int checked = 0;
    for (auto *child = static_cast<KUIElement *>(ticker->children.head); child;
         child = static_cast<KUIElement *>(child->next)) {
        auto *symbol = dynamic_cast<GuiTickerSymbol *>(child);
        if (!symbol) continue;
        KUIElement *name = symbol->GetElement("TXT_NAME");
        KUIElement *value = symbol->GetElement("TXT_VALUE");
        ASSERT_TRUE(name && value);
        const float toOwnName = value->getX() - (name->getX() + name->getWidth());
        const float toNextShare = symbol->getWidth() - (value->getX() + value->getWidth());
        EXPECT_GE(toOwnName, 0.0f) << symbol->getName();
        EXPECT_LT(toOwnName, toNextShare) << symbol->getName();
        // The change, a falling one with its minus sign too, reads whole on
        // the name's one line.
        const float line = static_cast<KUIText *>(name)->getTextHeight();
        ASSERT_GT(line, 0.0f);
        EXPECT_EQ(static_cast<KUIText *>(value)->getTextHeight(), line)
            << symbol->getName() << " " << static_cast<KUIText *>(value)->getText();
        ++checked;
    }
    EXPECT_GE(checked, 3);
}

TEST_F(BankScreenTest, DepositAndWithdrawOpenASelectorUpToWhatThePlayerHas) {
    ViewBuildingBank *screen = Open(kStocks, 1000.0f, 300.0f);
    EventHandler::TriggerEvents(new EEvent("EVENT_BANK_DEPOSIT"));
    ViewAmountSelect *deposit = AmountView();
    ASSERT_NE(deposit, nullptr);
    ASSERT_NE(deposit->selector, nullptr);
    EXPECT_EQ(deposit->selector->maximum, 1000.0f);
    EXPECT_EQ(Shown(deposit->selector->title), "Deposit");
    EXPECT_EQ(Shown(deposit->selector->amountLabel), "How much");
    EXPECT_EQ(deposit->selector->resultEvent->GetName(), "EVENT_BANK_AMOUNT_CHOSEN_DEPOSIT");
    Confirm(250.0f);
    EXPECT_EQ(AmountView(), nullptr);
    EXPECT_EQ(View::GetTopView(), screen);
    EXPECT_EQ(g_player->GetMoney("onhand"), 750.0f);
    EXPECT_EQ(g_player->GetMoney("inbank"), 550.0f);
    EXPECT_EQ(Shown(screen->interfaceBank->element("TXT_BALANCE")), "550");

    EventHandler::TriggerEvents(new EEvent("EVENT_BANK_WITHDRAW"));
    ASSERT_NE(AmountView(), nullptr);
    EXPECT_EQ(AmountView()->selector->maximum, 550.0f);
    EXPECT_EQ(AmountView()->selector->resultEvent->GetName(), "EVENT_BANK_AMOUNT_CHOSEN_WITHDRAW");
    // Cancelling sends 0: nothing moves and the view closes.
    KUIElement::sendMessageCode(AmountView()->selector->cancelButton, KUIButton::kMessageClick, 0, 0, 0, 0, 0,
                                0);
    View::UpdateViewStack();
    EXPECT_EQ(View::GetTopView(), screen);
    EXPECT_EQ(g_player->GetMoney("inbank"), 550.0f);
}

TEST_F(BankScreenTest, BuyingIsCappedByCashAndRefusedWithTheRightBody) {
    struct Case {
        float onHand, inBank;
        const char *id;
        float maximum; // 0: no selector
        const char *popup;
    };
    const Case cases[] = {
        {250, 0, "INV_OIL", 2, nullptr},
        {99, 1, "INV_OIL", 0, "POPUP COST_TOO_HIGH_TITLE COST_TOO_HIGH_BUT_IN_BANK_BODY"},
        {99, 0, "INV_OIL", 0, "POPUP COST_TOO_HIGH_TITLE COST_TOO_HIGH_BODY"},
        // A price of 0 opens nothing and raises nothing.
        {1000, 0, "INV_FREE", 0, nullptr},
        // The quotient is held to the int32 range.
        {3.0e38f, 0, "INV_BONDS", 2147483647.0f, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.onHand));
        ViewBuildingBank *screen = Open(kStocks, c.onHand, c.inBank);
        EventHandler::TriggerEvents(new EEventString("EVENT_INVEST_BUY_STOCK", c.id));
        if (c.maximum > 0.0f) {
            ASSERT_NE(AmountView(), nullptr);
            GuiQuantitySelector *selector = AmountView()->selector;
            EXPECT_EQ(selector->maximum, c.maximum);
            EXPECT_EQ(selector->resultEvent->GetName(), "EVENT_INVEST_AMOUNT_CHOSEN_BUY_STOCK");
            EXPECT_EQ(selector->resultEvent->GetString(), c.id);
            EXPECT_EQ(Shown(selector->title),
                      std::string("Buy ") + (c.id == std::string("INV_OIL") ? "Oil" : "Bonds"));
            EXPECT_EQ(Shown(selector->secondLabel), "Cost");
            EXPECT_TRUE(popups().empty());
        } else {
            EXPECT_EQ(View::GetTopView(), screen);
            EXPECT_EQ(popups(), c.popup ? std::vector<std::string>{c.popup} : std::vector<std::string>{});
        }
        Reset();
    }
}

TEST_F(BankScreenTest, BoughtSharesArrivePaidAndSellingNeedsAHolding) {
    ViewBuildingBank *screen = Open(kStocks, 250.0f);
    EventHandler::TriggerEvents(new EEventString("EVENT_INVEST_SELL_STOCK", "INV_OIL"));
    EXPECT_EQ(View::GetTopView(), screen);
    EXPECT_EQ(popups(), std::vector<std::string>{"POPUP DO_NOT_OWN_TITLE DO_NOT_OWN_BODY"});

    EventHandler::TriggerEvents(new EEventString("EVENT_INVEST_BUY_STOCK", "INV_OIL"));
    Confirm(2.0f);
    EXPECT_EQ(View::GetTopView(), screen);
    EXPECT_EQ(g_player->GetMoney("onhand"), 50.0f);
    EXPECT_EQ(g_player->GetInvestmentShares("INV_OIL"), 2);

    EventHandler::TriggerEvents(new EEventString("EVENT_INVEST_SELL_STOCK", "INV_OIL"));
    ASSERT_NE(AmountView(), nullptr);
    EXPECT_EQ(AmountView()->selector->maximum, 2.0f);
    EXPECT_EQ(AmountView()->selector->unitValue, 100);
    EXPECT_EQ(Shown(AmountView()->selector->title), "Sell Oil");
    EXPECT_EQ(Shown(AmountView()->selector->secondLabel), "Proceeds");
    Confirm(1.0f);
    EXPECT_EQ(g_player->GetMoney("onhand"), 150.0f);
    EXPECT_EQ(g_player->GetInvestmentShares("INV_OIL"), 1);
}

TEST_F(BankScreenTest, OutOfEnergyEveryHandlerOnlyAsksForSleep) {
    const std::vector<EEvent *> events = {new EEvent("EVENT_BANK_INVEST"), new EEvent("EVENT_BANK_DEPOSIT"),
                                          new EEvent("EVENT_BANK_WITHDRAW"),
                                          new EEventString("EVENT_INVEST_BUY_STOCK", "INV_OIL"),
                                          new EEventString("EVENT_INVEST_SELL_STOCK", "INV_OIL")};
    for (EEvent *event : events) {
        SCOPED_TRACE(event->GetName());
        ViewBuildingBank *screen = Open(kStocks, 1000.0f, 100.0f);
        g_player->AddInvestmentShares("INV_OIL", 3);
        g_player->SetTrait("energy", 0.5f);
        log.clear();
        EventHandler::TriggerEvents(event);
        EXPECT_EQ(log, std::vector<std::string>{"EVENT_SET_ONLY_NOTIFICATION NOTIFY_TIME_TO_SLEEP"});
        EXPECT_EQ(View::GetTopView(), screen);
        EXPECT_EQ(screen->currentPanel, screen->interfaceBank);
        EXPECT_EQ(g_player->GetMoney("onhand"), 1000.0f);
        Reset();
    }
}

TEST_F(BankScreenTest, BackFromTheInvestmentsReturnsToTheBankThenLeaves) {
    ViewBuildingBank *screen = Open(kStocks, 100.0f);
    EventHandler::TriggerEvents(new EEvent("EVENT_BANK_INVEST"));
    EXPECT_EQ(screen->currentPanel, screen->interfaceInvest);
    EventHandler::TriggerEvents(new EEvent("EVENT_INTERFACE_BACK"));
    EXPECT_EQ(screen->currentPanel, screen->interfaceBank);
    EXPECT_TRUE(log.empty() || log.back() != "EVENT_CLOSE");
    EventHandler::TriggerEvents(new EEvent("EVENT_INTERFACE_BACK"));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "EVENT_CLOSE");
}

} // namespace
