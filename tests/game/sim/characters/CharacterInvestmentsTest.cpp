// Shares and the portfolio, bail, and turns of research.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "game/framework/EEvents.h"
#include "tests/game/sim/city/CityTestSupport.h"

namespace chartest {
namespace {

const std::string kInvestTable = kJobNone + Record("police", "POLICE_BAILOUT", {-250, -40, -20}) +
                                 Record("research", "RESEARCH_GENERIC", {-10, 0, -30}, "\t10000");

class CharacterInvestmentsTest : public citytest::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        BuildCity(nullptr, kInvestTable);
        ASSERT_NE(g_bankManager, nullptr);
        ASSERT_NE(g_researchManager, nullptr);
    }
    static void Price(const std::string &investmentID, int32_t price) {
        g_bankManager->investments[investmentID].price = price;
    }
};

TEST_F(CharacterInvestmentsTest, HoldingsHaveNoFloorAndThePortfolioSubtractsShortOnes) {
    TestCharacter c;
    Price("INV_A", 30);
    Price("INV_B", 7);
    c.AddInvestmentShares("INV_A", 10);
    c.AddInvestmentShares("INV_A", 5);
    c.RemoveInvestmentShares("INV_B", 4);
    EXPECT_EQ(c.GetInvestmentShares("INV_A"), 15);
    EXPECT_EQ(c.GetInvestmentShares("INV_B"), -4);
    EXPECT_EQ(c.GetPortfolioValue(), 15 * 30 - 4 * 7);

    c.RemoveInvestmentShares("INV_A", 15);
    EXPECT_EQ(c.investments.count("INV_A"), 1u) << "an emptied holding keeps its entry";
    EXPECT_EQ(c.GetInvestmentShares("INV_NONE"), 0);
    EXPECT_EQ(c.investments.count("INV_NONE"), 0u) << "asking enters nothing";
    EXPECT_EQ(c.GetPortfolioValue(), -28);

    DestroyCityWorld();
    EXPECT_EQ(c.GetPortfolioValue(), 0) << "no bank, no prices";
}

TEST_F(CharacterInvestmentsTest, APortfolioPastTheIntRangeIsHeldAtItsEnd) {
    TestCharacter c;
    Price("INV_A", 5000);
    Price("INV_B", 5000);
    c.AddInvestmentShares("INV_A", 1000000);
    EXPECT_EQ(c.GetPortfolioValue(), std::numeric_limits<int32_t>::max());
    c.RemoveInvestmentShares("INV_B", 999000);
    EXPECT_EQ(c.GetPortfolioValue(), 5000000) << "a short holding offsets the long one before the limit";
    c.RemoveInvestmentShares("INV_B", 2000000);
    EXPECT_EQ(c.GetPortfolioValue(), std::numeric_limits<int32_t>::min());
}

TEST_F(CharacterInvestmentsTest, BailIsAppliedAndPaid) {
    EventLog log({"EVENT_INVEST_ADJUST_BY_DATUM"});
    TestCharacter c;
    c.money["onhand"] = 300;
    c.PayBail();
    EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 50);
    EXPECT_FLOAT_EQ(c.traits["happiness"], 710);
    EXPECT_FLOAT_EQ(c.traits["energy"], 380);
    auto *invest = log.Last<EEventDatum>("EVENT_INVEST_ADJUST_BY_DATUM");
    ASSERT_NE(invest, nullptr);
    EXPECT_EQ(invest->datum, g_database->GetDatum("POLICE_BAILOUT"));
}

TEST_F(CharacterInvestmentsTest, ResearchCompletesOnTheTwelfthTurnThenWaitsForTheDay) {
    EventLog log({"EVENT_ON_RESEARCH_COMPLETE", "EVENT_POPUP", "EVENT_SET_ONLY_NOTIFICATION"});
    TestCharacter c("PLAYER");
    c.isPlayer = true;
    c.traits["intelligence"] = 900.5f;
    c.traits["energymax"] = 1000;
    c.traits["energy"] = 1000;
    c.money["onhand"] = 500;
    for (int turn = 1; turn <= 11; ++turn)
        c.Research();
    EXPECT_FALSE(c.GetResearchProgress().IsComplete());
    EXPECT_EQ(c.research.current, 9900);
    EXPECT_EQ(log.Count("EVENT_ON_RESEARCH_COMPLETE"), 0u);

    c.Research();
    const Progress done = c.GetResearchProgress();
    EXPECT_TRUE(done.IsComplete());
    EXPECT_EQ(done.turns, 12);
    EXPECT_EQ(c.score, 5000);
    EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 380);
    EXPECT_EQ(log.Count("EVENT_ON_RESEARCH_COMPLETE"), 1u);
    EXPECT_EQ(g_researchManager->countLocalCandidates("PLAYER"), 1);
    EXPECT_EQ(g_researchManager->candidates.back().topic.rfind("NEWS_RESEARCH_", 0), 0u);
    auto *note = log.Last<EEventNotification>("EVENT_SET_ONLY_NOTIFICATION");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetText().bodyId, "NOTIFY_RESEARCH_COMPLETE");

    log.Clear();
    c.Research();
    EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 380) << "a thirteenth turn pays nothing";
    EXPECT_FLOAT_EQ(c.traits["energy"], 1000 - 12 * 30);
    EXPECT_EQ(c.research.turns, 12);
    EXPECT_EQ(c.score, 5000);
    ASSERT_EQ(log.events.size(), 1u);
    auto *popup = log.Last<EEventPopup>("EVENT_POPUP");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetPopupId(), "STANDARD");
    EXPECT_EQ(popup->GetTitle(), "RESEARCH_NEXTDAY_TITLE");
    EXPECT_EQ(popup->GetBody(), "RESEARCH_NEXTDAY_BODY");

    c.Character::AdvanceDay();
    EXPECT_EQ(c.research.current, 0);
    c.Research();
    EXPECT_EQ(c.research.current, 900) << "the next day research starts anew";
}

TEST_F(CharacterInvestmentsTest, AnotherCharactersResearchIsNamedWithoutANotification) {
    EventLog log({"EVENT_SET_ONLY_NOTIFICATION", "EVENT_ON_RESEARCH_COMPLETE"});
    TestCharacter c("npc_ann");
    c.traits["intelligence"] = 1000;
    c.traits["energy"] = 1000;
    for (int turn = 0; turn < 10; ++turn)
        c.Research();
    EXPECT_TRUE(c.research.IsComplete());
    EXPECT_EQ(g_researchManager->countLocalCandidates("npc_ann"), 1);
    EXPECT_EQ(log.Count("EVENT_ON_RESEARCH_COMPLETE"), 1u);
    EXPECT_EQ(log.Count("EVENT_SET_ONLY_NOTIFICATION"), 0u);
}

class CharacterInvestmentsWithoutRecordsTest : public citytest::CityFixture {};

TEST_F(CharacterInvestmentsWithoutRecordsTest, BailAndResearchApplyNothingWithoutTheirRecords) {
    BuildCity();
    EventLog log({"EVENT_INVEST_ADJUST_BY_DATUM"});
    TestCharacter c;
    c.money["onhand"] = 300;
    c.PayBail();
    c.Research();
    EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 300);
    EXPECT_FLOAT_EQ(c.traits["energy"], 400);
    EXPECT_EQ(c.research.current, 100) << "the turn of research still counts";
    EXPECT_TRUE(log.events.empty());
}

} // namespace
} // namespace chartest
