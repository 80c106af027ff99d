#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <memory>
#include <string>

#include "tests/game/sim/city/CityTestSupport.h"

namespace {

using namespace citytest;

enum class Kind : int32_t { kDefault = 5 };

struct Fields {
    int32_t number = 7;
    float real = 7.5f;
    bool flag = true;
    std::string text = "x";
    Kind kind = Kind::kDefault;
};

// Reads every field from the key "v", absent when text is null.
Fields ReadAll(const char *text, bool &keyAdded) {
    XMLData element;
    if (text) element.SetPropertyString("v", text);
    Fields f;
    ReadSavedProperty(&element, "v", f.number);
    ReadSavedProperty(&element, "v", f.real);
    ReadSavedProperty(&element, "v", f.flag);
    ReadSavedProperty(&element, "v", f.text);
    ReadSavedProperty(&element, "v", f.kind);
    keyAdded = !text && element.HasProperty("v");
    return f;
}

TEST(SavedPropertyTest, ChangesAFieldOnlyForAValueOfItsForm) {
    struct Case {
        const char *text;
        int32_t number;
        float real;
        bool flag;
        const char *stringValue;
        int32_t kind;
    };
    const Case cases[] = {
        {nullptr, 7, 7.5f, true, "", 5},
        {"", 7, 7.5f, true, "", 5},
        {"abc", 7, 7.5f, false, "abc", 5},
        {"12", 12, 12.0f, true, "12", 5},
        {"1.5", 1, 1.5f, true, "1.5", 5},
        {"TRUE", 7, 7.5f, true, "TRUE", 5},
        {"0", 0, 0.0f, false, "0", 5},
        {"-3", -3, -3.0f, false, "-3", 5},
        {"99999999999", INT32_MAX, 99999999999.0f, true, "99999999999", 5},
        {"2c010000", 2, 2.0f, true, "2c010000", 300},
        {"2c", 2, 2.0f, true, "2c", 5},
        {"2c01000g", 2, 2.0f, true, "2c01000g", 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(absent)");
        bool keyAdded = false;
        Fields f = ReadAll(c.text, keyAdded);
        EXPECT_FALSE(keyAdded);
        EXPECT_EQ(f.number, c.number);
        EXPECT_FLOAT_EQ(f.real, c.real);
        EXPECT_EQ(f.flag, c.flag);
        EXPECT_EQ(f.text, c.stringValue);
        EXPECT_EQ(static_cast<int32_t>(f.kind), c.kind);
    }
}

TEST(SavedPropertyTest, DecimalPointIsADotInAnyLocale) {
    const char *german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    XMLData element;
    element.SetPropertyString("v", "2.25");
    float real = 0.0f;
    EXPECT_TRUE(ReadSavedProperty(&element, "v", real));
    EXPECT_FLOAT_EQ(real, 2.25f) << (german ? "under de_DE" : "C locale only");
    std::setlocale(LC_NUMERIC, "C");
}

TEST(SavedPropertyTest, NullElementChangesNothing) {
    Fields f;
    ReadSavedProperty(nullptr, "v", f.number);
    ReadSavedProperty(nullptr, "v", f.text);
    EXPECT_EQ(f.number, 7);
    EXPECT_EQ(f.text, "x");
}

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
