// The bank panel tests: the shop fixture with the bank's two layouts, the
// scroll box and line rows, and a bank manager whose investments the test
// names (records with those display names, prices and changes).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sim/city/BankManager.h"
#include "game/ui/panels/GuiInvestmentStatus.h"
#include "game/ui/widgets/GuiSortButton.h"
#include "tests/game/ui/panels/ShopFixture.h"

namespace banktest {

inline const char *const kBankLayouts =
    R"(<data><interfaces>)"
    R"(<interface name="bank"><container name="main">)"
    R"(<text name="TXT_INTEREST" stringID="RATE"/><text name="TXT_BALANCE" stringID="VALUE"/>)"
    R"(<button name="BTN_DEPOSIT"><item name="ITEM_ICON"/></button>)"
    R"(<button name="BTN_WITHDRAW"><item name="ITEM_ICON"/></button>)"
    R"(<button name="BTN_INVEST"><item name="ITEM_ICON"/></button>)"
    R"(</container></interface>)"
    R"(<interface name="invest"><container name="main">)"
    R"(<gridarea name="invest_gridarea"><inner_container numVisibleCols="1" numVisibleRows="5")"
    R"( columnWidth="400" rowHeight="40"/></gridarea>)"
    R"(<scrollbox name="INVEST"/>)"
    R"(<sortgroup><sortbutton name="SORT_NAME" sortID="SORT_ID_NAME">)"
    R"(<text name="spr_arrow_ascending"/><text name="spr_arrow_descending"/></sortbutton>)"
    R"(<sortbutton name="SORT_COST" sortID="SORT_ID_COST">)"
    R"(<text name="spr_arrow_ascending"/><text name="spr_arrow_descending"/></sortbutton></sortgroup>)"
    R"(<template name="TEMPLATE_STOCK_INFO" width="400" height="40">)"
    R"(<text name="STOCK_INFOSTOCK_NAME" stringID="VALUE"/><text name="TEMPLATE_TXT_STOCKPRICE" stringID="VALUE"/>)"
    R"(<text name="TEMPLATE_TXT_STOCKINFO" stringID="VALUE"/><button name="BTN_BUY"/><button name="BTN_SELL"/>)"
    R"(</template>)"
    R"(</container></interface>)"
    R"(</interfaces></data>)";

// An investment of the bank: its record id, display name, price and change.
struct Company {
    std::string id;
    std::string name;
    int32_t price;
    int32_t change = 0;
};

inline std::string InvestmentRecord(const Company &company) {
    return "investment\t" + company.id + "\t1\t" + company.name +
           "\t\t0\t0\t0\t0\t0\t0\t0\t1000\t0\t0\t0\t10\t1\n";
}

class BankPanelTest : public shoptest::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        GuiScrollbox::RegisterFactoryRow();
        GuiInvestmentStatus::RegisterFactoryRow();
        GuiSortGroup::RegisterFactoryRows();
        const std::string text = R"(<strings><string name="VALUE">{0}</string>)"
                                 R"(<string name="RATE">{0}|{1}|{2}</string>)"
                                 R"(<string name="FORMATTING_DELIMINATOR">,</string></strings>)";
        ASSERT_TRUE(bankStrings.LoadFromMemory(text.data(), text.size(), false, "strings.xml"));
        FontSystem::Init(&bankStrings);
        merge(kBankLayouts);
        for (const char *name : {"EVENT_CLOSE", "EVENT_MONEY_CHANGED_FLYAWAY"})
            EventHandler::appendMemberCallback(name, this, &BankPanelTest::LogMoney);
    }
    void TearDown() override {
        for (const char *tag : {"scrollbox", "investment_status", "sortgroup", "sortbutton"})
            GuiFactory::Register(tag, nullptr);
        delete g_bankManager;
        g_bankManager = nullptr;
        ShopTest::TearDown();
    }
    // The records, a player with the money and a bank of exactly these
    // investments.
    void Bank(const std::vector<Company> &companies, float onHand = 1000.0f, float inBank = 0.0f) {
        std::string table;
        for (const Company &company : companies)
            table += InvestmentRecord(company);
        World(table, onHand, inBank);
        delete g_bankManager;
        g_bankManager = new BankManager();
        g_bankManager->investments.clear();
        for (const Company &company : companies) {
            Investment &investment = g_bankManager->investments[company.id];
            investment.price = company.price;
            investment.change = company.change;
        }
    }
    void LogMoney(EEvent *event) {
        std::string line = event->GetName();
        if (auto *amount = dynamic_cast<EEventFloat *>(event))
            line += " " + std::to_string(int(amount->value));
        log.push_back(line);
    }

    XMLData bankStrings;
};

} // namespace banktest
