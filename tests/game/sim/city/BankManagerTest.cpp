// The bank: interest on every balance, the companies built from their
// records, the daily price update, the capital adjustments by record and by
// amount, and the saved table.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/framework/EEvents.h"
#include "tests/game/sim/city/CityTestSupport.h"

namespace {

using namespace citytest;

// An investment record: key, capital, change, volatility, expenses, shares,
// earnings factor.
std::string Company(const std::string &id, const std::string &columns) {
    return Record("investment", id, {}, columns);
}

// Couches are sold at the furniture shop.
const std::string kFurniture =
    "category\tCAT_FURN\t1\tFurniture\t\t0\t0\t0\t0\t0\t0\t0\tcouch\tBLDG_Furniture\n" +
    Record("couch", "COUCH_A", {-120});

class BankManagerTest : public CityFixture {
protected:
    // One company with the given state and no random swing.
    Investment &SetCompany(const std::string &id, float capital, int32_t shares, int32_t price,
                           int32_t expenses) {
        Investment &company = g_bankManager->investments[id];
        company.capital = capital;
        company.shares = shares;
        company.price = price;
        company.expenses = expenses;
        company.volatility = 0.0f;
        return company;
    }
};

TEST_F(BankManagerTest, InterestOnlyForPositiveBalances) {
    BuildCity();
    chartest::TestCharacter empty("A_EMPTY", true);
    chartest::TestCharacter overdrawn("B_OVERDRAWN", true);
    // Stored directly: the money setters hold a balance at 0.
    overdrawn.money["inbank"] = -100;
    g_player->SetMoney("inbank", 1000);
    EventLog log({"EVENT_EARNED_SOME_INTEREST"});

    g_bankManager->advanceDay();
    EXPECT_FLOAT_EQ(g_player->GetMoney("inbank"), 1025);
    EXPECT_FLOAT_EQ(empty.GetMoney("inbank"), 0);
    EXPECT_FLOAT_EQ(overdrawn.GetMoney("inbank"), -100);
    ASSERT_EQ(log.Count("EVENT_EARNED_SOME_INTEREST"), 1u);
    EXPECT_FLOAT_EQ(log.Last<EEventFloat>("EVENT_EARNED_SOME_INTEREST")->GetFloat(), 25);
}

TEST_F(BankManagerTest, CompaniesComeFromTheRecordsWithAtLeastOneShare) {
    BuildCity(nullptr, kJobNone + Company("INV_A", "a\t1000\t3\t0.1\t-7\t10\t0.5") +
                           Company("INV_NONE", "none\t50\t0\t0\t0\t0") +
                           Company("INV_HUGE", "huge\t2147483647\t0\t0\t0\t-4"));
    ASSERT_EQ(g_bankManager->investments.size(), 3u);
    const Investment a = g_bankManager->investments["INV_A"];
    EXPECT_FLOAT_EQ(a.capital, 1000);
    EXPECT_EQ(a.price, 100);
    EXPECT_EQ(a.change, 3);
    EXPECT_EQ(a.expenses, -7);
    EXPECT_EQ(a.shares, 10);
    EXPECT_FLOAT_EQ(a.volatility, 0.1f);
    EXPECT_FLOAT_EQ(a.earningsFactor, 0.5f);
    const Investment none = g_bankManager->investments["INV_NONE"];
    EXPECT_EQ(none.shares, 1) << "no shares is taken as one";
    EXPECT_EQ(none.price, 50);
    // The largest int as a float is 2^31, just past the range: held there.
    EXPECT_EQ(g_bankManager->investments["INV_HUGE"].price, INT32_MAX);
    EXPECT_FLOAT_EQ(g_bankManager->interest, 2.5f);
}

TEST_F(BankManagerTest, DailyPrices) {
    BuildCity();
    struct Case {
        float capital;
        int32_t shares, price, expenses;
        float capitalAfter;
        int32_t priceAfter, changeAfter;
    } cases[] = {
        {1000, 10, 100, -5, 995, 99, -1},   // running costs
        {3, 10, 1, 0, 10, 1, 0},            // never below one per share
        {2000, 1, 100, 0, 898, 898, 798},   // a rise is held to 798
        {100, 1, 5000, 0, 100, 100, -4900}, // a fall is not
        {3e9f, 1, 5, 0, 803, 803, 798},     // past the int range
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.capital);
        g_bankManager->investments.clear();
        SetCompany("INV", c.capital, c.shares, c.price, c.expenses);
        g_bankManager->advanceDay();
        const Investment after = g_bankManager->investments["INV"];
        EXPECT_FLOAT_EQ(after.capital, c.capitalAfter);
        EXPECT_EQ(after.price, c.priceAfter);
        EXPECT_EQ(after.change, c.changeAfter);
    }
}

TEST_F(BankManagerTest, StockChangeEveryDayAsThePortfoliosChange) {
    BuildCity();
    EventLog log({"EVENT_TODAYS_STOCK_CHANGE"});
    g_bankManager->advanceDay();
    ASSERT_EQ(log.Count("EVENT_TODAYS_STOCK_CHANGE"), 1u);
    EXPECT_EQ(log.Last<EEventInt>("EVENT_TODAYS_STOCK_CHANGE")->GetInt(), 0) << "no shares";

    SetCompany("INV", 1000, 10, 100, -5);
    g_player->AddInvestmentShares("INV", 4);
    g_bankManager->advanceDay();
    ASSERT_EQ(log.Count("EVENT_TODAYS_STOCK_CHANGE"), 2u);
    EXPECT_EQ(log.Last<EEventInt>("EVENT_TODAYS_STOCK_CHANGE")->GetInt(), -4);
}

TEST_F(BankManagerTest, CapitalAdjustments) {
    BuildCity(nullptr, kJobNone + kFurniture +
                           Company("INV_FURN", "bldg_furniture\t1000\t0\t0\t-5\t10\t0.5") +
                           Company("INV_PAWN", "BLDG_PAWNSHOP\t1000\t0\t0\t-5\t10\t2"));
    BankManager &bank = *g_bankManager;
    bank.adjustCapital("INV_FURN", 5000);
    EXPECT_FLOAT_EQ(bank.investments["INV_FURN"].capital, 1399) << "at most 798 at once";
    bank.adjustCapital("INV_FURN", -200);
    EXPECT_FLOAT_EQ(bank.investments["INV_FURN"].capital, 1299) << "a negative amount is not held";
    bank.adjustCapital("", 100);
    EXPECT_EQ(bank.investments.count(""), 0u);

    // A purchase: the couch's category names the company, whose key was
    // written in lower case.
    EventHandler::TriggerEvents(
        new EEventDatum("EVENT_INVEST_ADJUST_BY_DATUM", g_database->GetDatum("COUCH_A")));
    EXPECT_FLOAT_EQ(bank.investments["INV_FURN"].capital, 1359);
    EventHandler::TriggerEvents(new EEventStringFloat("EVENT_INVEST_ADJUST_BY_AMOUNT", "bldg_pawnshop", 40));
    EXPECT_FLOAT_EQ(bank.investments["INV_PAWN"].capital, 1080);

    // Keys without a company, and a record without a category.
    EventHandler::TriggerEvents(new EEventStringFloat("EVENT_INVEST_ADJUST_BY_AMOUNT", "bldg_gym", 40));
    EventHandler::TriggerEvents(
        new EEventDatum("EVENT_INVEST_ADJUST_BY_DATUM", g_database->GetDatum("JOB_NONE")));
    EventHandler::TriggerEvents(new EEventDatum("EVENT_INVEST_ADJUST_BY_DATUM", nullptr));
    EXPECT_EQ(bank.investments.size(), 2u);
    EXPECT_FLOAT_EQ(bank.investments["INV_FURN"].capital, 1359);
    EXPECT_FLOAT_EQ(bank.investments["INV_PAWN"].capital, 1080);
}

TEST_F(BankManagerTest, TheSavedTableReplacesTheRecords) {
    std::unique_ptr<XMLData> root(ParseXML(R"(<game><manager type="bank" interest="3.5"><investments>
        <investment id="INV_B" capital="500.5" price="50" change="-2" expenses="-3" shares="10"
                    volatility="0.25" earningsFactor="1.5"/>
        <investment id="" capital="7"/>
        <investment id="INV_ZERO" capital="1e30" price="9" shares="0"/>
      </investments></manager></game>)"));
    BuildCity(root.get(), kJobNone + Company("INV_A", "a\t1000\t0\t0\t-5\t10\t0.5"));
    BankManager &bank = *g_bankManager;
    ASSERT_EQ(bank.investments.size(), 2u);
    EXPECT_EQ(bank.investments.count("INV_A"), 0u);
    EXPECT_FLOAT_EQ(bank.interest, 3.5f);
    const Investment b = bank.investments["INV_B"];
    EXPECT_FLOAT_EQ(b.capital, 500.5f);
    EXPECT_EQ(b.price, 50);
    EXPECT_EQ(b.change, -2);
    EXPECT_EQ(b.expenses, -3);
    EXPECT_EQ(b.shares, 10);
    EXPECT_FLOAT_EQ(b.volatility, 0.25f);
    EXPECT_FLOAT_EQ(b.earningsFactor, 1.5f);
    EXPECT_EQ(bank.investments["INV_ZERO"].shares, 1);
    EXPECT_EQ(bank.investments["INV_ZERO"].expenses, 0) << "a missing property keeps the default";

    // A day on the odd company stays defined, then the table goes round a
    // save unchanged.
    bank.advanceDay();
    EXPECT_EQ(bank.investments["INV_ZERO"].price, 807) << "9 + 798";
    XMLData saved;
    bank.save(&saved);
    const auto before = bank.investments;
    BuildCity(&saved);
    ASSERT_EQ(g_bankManager->investments.size(), 2u);
    EXPECT_FLOAT_EQ(g_bankManager->interest, 3.5f);
    for (const auto &[id, company] : before) {
        SCOPED_TRACE(id);
        const Investment loaded = g_bankManager->investments[id];
        EXPECT_NEAR(loaded.capital, company.capital, 0.01f);
        EXPECT_EQ(loaded.price, company.price);
        EXPECT_EQ(loaded.change, company.change);
        EXPECT_EQ(loaded.shares, company.shares);
    }

    // An element without the list leaves no company at all.
    std::unique_ptr<XMLData> bare(ParseXML(R"(<game><manager type="bank"/></game>)"));
    BuildCity(bare.get(), kJobNone + Company("INV_A", "a\t1000\t0\t0\t-5\t10\t0.5"));
    EXPECT_TRUE(g_bankManager->investments.empty());
}

} // namespace
