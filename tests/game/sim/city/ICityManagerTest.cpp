#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <memory>
#include <string>

#include "tests/game/sim/city/CityTestSupport.h"

namespace {

using namespace citytest;

TEST(CityManagerTest, ListKeepsConstructionOrderAndDropsItsOwnEntry) {
    g_cityManagers.clear();
    auto first = std::make_unique<PawnManager>();
    auto second = std::make_unique<TravelManager>();
    auto third = std::make_unique<SportsManager>();
    second.reset();
    EXPECT_EQ(g_cityManagers, (std::vector<ICityManager *>{first.get(), third.get()}));
    first.reset();
    third.reset();
    EXPECT_TRUE(g_cityManagers.empty());
}

class CityManagerQueryTest : public CityFixture {};

TEST_F(CityManagerQueryTest, InvestmentLookupEntersUnknownIds) {
    BuildCity();
    Investment unknown = g_bankManager->getInvestment("INVEST_NEW");
    EXPECT_EQ(unknown.price, 1);
    EXPECT_EQ(unknown.shares, 1);
    EXPECT_FLOAT_EQ(unknown.earningsFactor, 1.0f);
    EXPECT_EQ(g_bankManager->investments.count("INVEST_NEW"), 1u);
}

TEST_F(CityManagerQueryTest, FluShotCost) {
    BuildCity();
    EXPECT_EQ(g_hospitalManager->getFluShotCost(), 10) << "no record";
    BuildCity(nullptr, kJobNone + Record("activity", "HOSPITAL_FLUSHOT", {-25}));
    EXPECT_EQ(g_hospitalManager->getFluShotCost(), -25);
    g_hospitalManager->isOutbreak = true;
    EXPECT_EQ(g_hospitalManager->getFluShotCost(), -187) << "-25 x 7.5, truncated";
}

TEST_F(CityManagerQueryTest, MallShopsCountForTheMall) {
    BuildCity();
    MayorManager &mayor = *g_mayorManager;
    EXPECT_EQ(mayor.daysUntilElection, 8);
    EXPECT_EQ(mayor.mayor, nullptr);
    mayor.adjustPopularity("PLAYER", "bldg_pets", 4);
    mayor.adjustPopularity("PLAYER", "BLDG_PETS", 3);
    EXPECT_EQ(mayor.getPopularity("PLAYER", "bldg_mall"), 4);
    EXPECT_EQ(mayor.popularity["bldg_pets"]["PLAYER"], 3) << "upper case is no mall shop";
    EXPECT_EQ(mayor.getPopularity("NPC1", "bldg_gym"), 0);
    EXPECT_EQ(mayor.popularity["bldg_gym"].count("NPC1"), 1u) << "the lookup enters 0";
    mayor.adjustPopularity("PLAYER", "bldg_spa", INT32_MAX);
    EXPECT_EQ(mayor.getPopularity("PLAYER", "bldg_mall"), INT32_MAX) << "held, not wrapped";

    EXPECT_EQ(mayor.getDistrictLeader("bldg_spa"), "");
    EXPECT_EQ(mayor.leaders.count("bldg_mall"), 1u);
    EXPECT_TRUE(MayorManager::isMallShop("bldg_general"));
    EXPECT_FALSE(MayorManager::isMallShop("bldg_mall"));
    EXPECT_EQ(MayorManager::getDistrictOfBuilding("BLDG_Bank"), "bldg_bank");
}

TEST_F(CityManagerQueryTest, ResearchCandidatesAndNews) {
    BuildCity();
    ResearchManager &research = *g_researchManager;
    research.candidates.push_back({"PLAYER", "NEWS_RESEARCH_0", false});
    research.addCandidate("PLAYER", "NEWS_RESEARCH_1");
    research.addCandidate("NPC1", "NEWS_RESEARCH_2");
    EXPECT_EQ(research.countLocalCandidates("PLAYER"), 1);
    EXPECT_EQ(research.countLocalCandidates("player"), 0);

    TessalyExtensions::SeedRandom(7);
    const int32_t r = TessalyExtensions::Rand();
    TessalyExtensions::SeedRandom(7);
    EXPECT_EQ(ResearchManager::getRandomResearchNews(), "NEWS_RESEARCH_" + std::to_string(r % 10));
}

TEST_F(CityManagerQueryTest, CompletedChallengesAreCountedOverTheQuests) {
    BuildCity(nullptr, kJobNone, "<data>" + PlainQuest(4) + "</data>");
    EXPECT_EQ(g_orvantaManager->getNumCompletedChallenges(), 0);
    CompletePlainChallenges(3);
    EXPECT_EQ(g_orvantaManager->getNumCompletedChallenges(), 3);
    EXPECT_EQ(g_prisonManager->prisoner, nullptr);
}

} // namespace
