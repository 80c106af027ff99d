// The bank's panels: the interest and balance texts, deposits and
// withdrawals; the investment list's sorts, its frozen state under an
// unknown sort id, and trades; the investment line read from its node.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/KUIButton.h"
#include "game/ui/panels/InterfaceBank.h"
#include "game/ui/panels/InterfaceInvest.h"
#include "tests/game/ui/panels/BankPanelsFixture.h"

namespace {

using banktest::BankPanelTest;
using banktest::Company;

const std::vector<Company> kThree = {
    {"INV_BONDS", "Bonds", 25}, {"INV_OIL", "Oil", 40}, {"INV_TECH", "Tech", 60}};

std::vector<std::string> Names(const InterfaceInvest *panel) {
    std::vector<std::string> names;
    for (const GuiInvestmentStatus *line : panel->lines)
        names.push_back(line->GetDisplayName());
    return names;
}

// The names in the grid's own order, which must follow the list.
std::vector<std::string> GridNames(const InterfaceInvest *panel) {
    std::vector<std::string> names;
    for (KUIElement *item : panel->grid->GetItems())
        names.push_back(static_cast<GuiInvestmentStatus *>(item)->GetDisplayName());
    return names;
}

void Sort(const char *sortId, int32_t direction) {
    EventHandler::TriggerEvents(new EEventSortGroup("EVENT_SORTGROUP", sortId, direction));
}

void Choose(const char *eventName, const std::string &id, float amount) {
    EventHandler::TriggerEvents(new EEventStringFloat(eventName, id, amount));
}

GuiInvestmentStatus *LineOf(const InterfaceInvest *panel, const std::string &id) {
    for (GuiInvestmentStatus *line : panel->lines)
        if (line->GetInvestmentID() == id) return line;
    return nullptr;
}

TEST_F(BankPanelTest, BankPanelShowsTheRateTheBalanceAndTheIcons) {
    Bank({}, 1000.0f, 1234.75f);
    g_bankManager->interest = 2.5f;
    auto *panel = new InterfaceBank(KUIElement::s_root);
    EXPECT_EQ(shown(panel->element("TXT_INTEREST")), "2.50|0.00|0.00");
    EXPECT_EQ(shown(panel->element("TXT_BALANCE")), "1,234");
    const char *const icons[][2] = {{"BTN_DEPOSIT", "ICON_BANK_DEPOSIT"},
                                    {"BTN_WITHDRAW", "ICON_BANK_WITHDRAW"},
                                    {"BTN_INVEST", "ICON_BANK_INVEST"}};
    for (const auto &row : icons) {
        auto *button = dynamic_cast<GuiButton *>(panel->element(row[0]));
        ASSERT_NE(button, nullptr) << row[0];
        auto *icon = dynamic_cast<GuiItem *>(button->GetElement("ITEM_ICON"));
        ASSERT_NE(icon, nullptr) << row[0];
        EXPECT_EQ(icon->GetItemID(), row[1]);
    }
    delete panel;
}

TEST_F(BankPanelTest, ChosenAmountsMoveMoneyAndAlwaysClose) {
    struct Case {
        const char *event;
        float onHand, inBank, amount;
        float onHandAfter, inBankAfter;
        std::vector<std::string> log;
        const char *balance;
    };
    const Case cases[] = {
        {"EVENT_BANK_AMOUNT_CHOSEN_DEPOSIT",
         1000,
         0,
         250,
         750,
         250,
         {"EVENT_MONEY_CHANGED_FLYAWAY -250", "EVENT_CLOSE"},
         "250"},
        {"EVENT_BANK_AMOUNT_CHOSEN_WITHDRAW",
         0,
         400,
         400,
         400,
         0,
         {"EVENT_MONEY_CHANGED_FLYAWAY 400", "EVENT_CLOSE"},
         "0"},
        {"EVENT_BANK_AMOUNT_CHOSEN_DEPOSIT", 1000, 0, 0, 1000, 0, {"EVENT_CLOSE"}, "0"},
        {"EVENT_BANK_AMOUNT_CHOSEN_WITHDRAW", 100, 300, -5, 100, 300, {"EVENT_CLOSE"}, "300"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + std::to_string(c.amount));
        Bank({}, c.onHand, c.inBank);
        auto *panel = new InterfaceBank(KUIElement::s_root);
        log.clear();
        Choose(c.event, "", c.amount);
        EXPECT_EQ(g_player->GetMoney("onhand"), c.onHandAfter);
        EXPECT_EQ(g_player->GetMoney("inbank"), c.inBankAfter);
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(shown(panel->element("TXT_BALANCE")), c.balance);
        EXPECT_EQ(g_player->moneySpentTotal, 0) << "bank moves are not spending";
        EXPECT_EQ(g_player->moneyEarnedTotal, 0) << "bank moves are not earnings";
        delete panel;
    }
}

TEST_F(BankPanelTest, ListStartsZToAAndTheNameButtonTurnsItAToZ) {
    Bank(kThree);
    auto *panel = new InterfaceInvest(KUIElement::s_root);
    EXPECT_EQ(panel->sortDirection, 1);
    EXPECT_EQ(Names(panel), (std::vector<std::string>{"Tech", "Oil", "Bonds"}));
    EXPECT_EQ(GridNames(panel), Names(panel));
    EXPECT_EQ(shown(LineOf(panel, "INV_TECH")->priceText), "60");
    Sort("SORT_ID_NAME", 0);
    EXPECT_EQ(Names(panel), (std::vector<std::string>{"Bonds", "Oil", "Tech"}));
    EXPECT_EQ(GridNames(panel), Names(panel));
    delete panel;
}

TEST_F(BankPanelTest, TheHeaderShowsTheOrderTheListOpensIn) {
    Bank(kThree);
    auto *panel = new InterfaceInvest(KUIElement::s_root);
    GuiSortGroup *group = nullptr;
    for (auto *child = static_cast<KUIElement *>(panel->scrollBox->getParent()->children.head); child && !group;
         child = static_cast<KUIElement *>(child->next))
        group = dynamic_cast<GuiSortGroup *>(child);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->buttons.size(), 2u);
    GuiSortButton *name = group->buttons[0];
    GuiSortButton *cost = group->buttons[1];
    ASSERT_TRUE(name->ascendingArrow && name->descendingArrow && cost->ascendingArrow && cost->descendingArrow);
    // Z to A: the name column with its descending arrow, the others none.
    EXPECT_TRUE(name->descendingArrow->visible);
    EXPECT_FALSE(name->ascendingArrow->visible);
    EXPECT_FALSE(cost->ascendingArrow->visible);
    EXPECT_FALSE(cost->descendingArrow->visible);
    EXPECT_EQ(name->direction, 0) << "a click on the column still sorts A to Z";
    delete panel;
}

TEST_F(BankPanelTest, PriceAndHoldingSortsBreakTiesByName) {
    struct Case {
        const char *sortId;
        int32_t direction;
        std::vector<std::string> order;
    };
    // Beta and Gamma cost the same; Alpha and Gamma hold the same.
    const Case cases[] = {
        {"SORT_ID_COST", 0, {"Beta", "Gamma", "Alpha"}},
        {"SORT_ID_COST", 1, {"Alpha", "Gamma", "Beta"}},
        {"SORT_ID_AMOUNT", 0, {"Beta", "Alpha", "Gamma"}},
        {"SORT_ID_AMOUNT", 1, {"Gamma", "Alpha", "Beta"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.sortId) + " " + std::to_string(c.direction));
        Bank({{"INV_G", "Gamma", 20}, {"INV_A", "Alpha", 50}, {"INV_B", "Beta", 20}});
        g_player->AddInvestmentShares("INV_A", 2);
        g_player->AddInvestmentShares("INV_G", 2);
        g_player->AddInvestmentShares("INV_B", 7);
        auto *panel = new InterfaceInvest(KUIElement::s_root);
        Sort(c.sortId, c.direction);
        EXPECT_EQ(Names(panel), c.order);
        EXPECT_EQ(GridNames(panel), c.order);
        delete panel;
    }
}

TEST_F(BankPanelTest, EqualNamesStillSortInAStrictOrder) {
    Bank({{"INV_1", "Same", 10}, {"INV_2", "Same", 10}, {"INV_3", "Same", 10}});
    auto *panel = new InterfaceInvest(KUIElement::s_root);
    for (const GuiInvestmentStatus *a : panel->lines) {
        EXPECT_FALSE(panel->CompareName(a, a));
        for (const GuiInvestmentStatus *b : panel->lines)
            if (a != b) {
                EXPECT_NE(panel->CompareName(a, b), panel->CompareName(b, a));
            }
    }
    delete panel;
}

TEST_F(BankPanelTest, AnUnknownSortIdFreezesTheListAlsoAfterATrade) {
    Bank(kThree);
    auto *panel = new InterfaceInvest(KUIElement::s_root);
    Sort("SORT_ID_NAME", 0);
    Sort("SORT_ID_COLOUR", 1);
    EXPECT_EQ(panel->sortId, "SORT_ID_COLOUR");
    EXPECT_EQ(panel->sortDirection, 1);
    const std::vector<std::string> frozen = {"Bonds", "Oil", "Tech"};
    EXPECT_EQ(Names(panel), frozen);
    Choose("EVENT_INVEST_AMOUNT_CHOSEN_BUY_STOCK", "INV_OIL", 1.0f);
    EXPECT_EQ(LineOf(panel, "INV_OIL")->shares, 1);
    EXPECT_EQ(Names(panel), frozen);
    EXPECT_EQ(GridNames(panel), frozen);
    delete panel;
}

TEST_F(BankPanelTest, BuyingAndSellingWholeSharesAtTheBanksPrice) {
    Bank(kThree, 1000.0f);
    auto *panel = new InterfaceInvest(KUIElement::s_root);
    GuiInvestmentStatus *bonds = LineOf(panel, "INV_BONDS");
    ASSERT_NE(bonds, nullptr);
    EXPECT_FALSE(bonds->sellButton->visible);

    log.clear();
    Choose("EVENT_INVEST_AMOUNT_CHOSEN_BUY_STOCK", "INV_BONDS", 3.0f);
    EXPECT_EQ(g_player->GetMoney("onhand"), 925.0f);
    EXPECT_EQ(g_player->GetInvestmentShares("INV_BONDS"), 3);
    EXPECT_EQ(bonds->shares, 3);
    EXPECT_EQ(shown(bonds->infoText), "3");
    EXPECT_TRUE(bonds->sellButton->visible);
    EXPECT_EQ(log, (std::vector<std::string>{"EVENT_MONEY_CHANGED_FLYAWAY -75", "EVENT_CLOSE"}));
    EXPECT_EQ(g_player->moneySpentTotal, 0);

    Choose("EVENT_INVEST_AMOUNT_CHOSEN_SELL_STOCK", "INV_BONDS", 3.0f);
    EXPECT_EQ(g_player->GetMoney("onhand"), 1000.0f);
    EXPECT_EQ(bonds->shares, 0);
    EXPECT_FALSE(bonds->sellButton->visible);

    Choose("EVENT_INVEST_AMOUNT_CHOSEN_BUY_STOCK", "INV_BONDS", 2.9f);
    EXPECT_EQ(g_player->GetInvestmentShares("INV_BONDS"), 2);
    EXPECT_EQ(g_player->GetMoney("onhand"), 950.0f);

    log.clear();
    Choose("EVENT_INVEST_AMOUNT_CHOSEN_BUY_STOCK", "INV_BONDS", 0.9f);
    Choose("EVENT_INVEST_AMOUNT_CHOSEN_SELL_STOCK", "INV_BONDS", 0.0f);
    EXPECT_EQ(g_player->GetInvestmentShares("INV_BONDS"), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"EVENT_CLOSE", "EVENT_CLOSE"}));
    delete panel;
}

TEST_F(BankPanelTest, LineReadFromItsNodeGroupsNumbersAndRaisesTheId) {
    Bank({});
    const std::string bare =
        R"(<investment_status name="line"><button name="BTN_BUY"/>)"
        R"(<text name="TEMPLATE_TXT_STOCKPRICE" stringID="VALUE"/>)"
        R"(<text name="TEMPLATE_TXT_STOCKINFO" stringID="VALUE"/>)"
        R"(<button name="BTN_SELL"/><text name="STOCK_INFOSTOCK_NAME" stringID="VALUE"/>)"
        R"(</investment_status>)";
    XMLData node;
    ASSERT_TRUE(node.LoadFromMemory(bare.data(), bare.size(), false, "line.xml"));
    auto *line = dynamic_cast<GuiInvestmentStatus *>(GuiFactory::Create(&node, KUIElement::s_root, nullptr));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::string(line->getName()), "line");
    EXPECT_EQ(line->getX(), 0.0f);
    EXPECT_EQ(line->getY(), 0.0f);
    EXPECT_EQ(line->getWidth(), 1.0f);
    EXPECT_EQ(line->getHeight(), 1.0f);
    ASSERT_TRUE(line->nameText && line->priceText && line->infoText && line->buyButton && line->sellButton);

    line->SetInvestment("Tech", 1234567, 1000, "INV_TECH");
    EXPECT_EQ(shown(line->nameText), "Tech");
    EXPECT_EQ(shown(line->priceText), "1,234,567");
    EXPECT_EQ(shown(line->infoText), "1,000");
    EXPECT_TRUE(line->sellButton->visible);
    line->SetShares(0);
    EXPECT_FALSE(line->sellButton->visible);
    line->SetShares(1);
    EXPECT_TRUE(line->sellButton->visible);

    std::vector<std::string> raised;
    struct Listener {
        std::vector<std::string> *out;
        void Hear(EEvent *event) {
            out->push_back(event->GetName() + " " + static_cast<EEventString *>(event)->GetString());
        }
    } listener{&raised};
    for (const char *name : {"EVENT_INVEST_BUY_STOCK", "EVENT_INVEST_SELL_STOCK"})
        EventHandler::appendMemberCallback(name, &listener, &Listener::Hear);
    KUIElement::sendMessageCode(line->buyButton, KUIButton::kMessageClick, 0, 0, 0, 0, 0, 0);
    KUIElement::sendMessageCode(line->sellButton, KUIButton::kMessageClick, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(raised, (std::vector<std::string>{"EVENT_INVEST_BUY_STOCK INV_TECH",
                                                "EVENT_INVEST_SELL_STOCK INV_TECH"}));
    EventHandler::RemoveEventsRelatedTo(&listener);
    delete line;

    const std::string placed = R"(<investment_status offsetX="7" offsetY="9" width="300" height="40"/>)";
    XMLData other;
    ASSERT_TRUE(other.LoadFromMemory(placed.data(), placed.size(), false, "line.xml"));
    auto *empty = new GuiInvestmentStatus(KUIElement::s_root, &other);
    EXPECT_EQ(empty->getX(), 7.0f);
    EXPECT_EQ(empty->getY(), 9.0f);
    EXPECT_EQ(empty->getWidth(), 300.0f);
    EXPECT_EQ(empty->getHeight(), 40.0f);
    EXPECT_EQ(empty->buyButton, nullptr);
    empty->SetInvestment("Oil", 5, 0, "INV_OIL");
    EXPECT_EQ(empty->GetDisplayName(), "Oil");
    delete empty;
}

} // namespace
