#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/framework/EEvents.h"
#include "tests/game/sim/city/CityTestSupport.h"

namespace {

using namespace citytest;

std::string Building(const std::string &id, int unlockNumber) {
    return Record("building", id, {}, std::to_string(unlockNumber));
}

// The mall at 3 and its six shops at 6 and above, besides the buildings of
// the test.
std::string Town(const std::string &more = "") {
    return kJobNone + Building("BLDG_MALL", 3) + Building("BLDG_PETS", 6) + Building("BLDG_GENERAL", 7) +
           Building("BLDG_CLOTHES", 7) + Building("BLDG_FURNITURE", 7) + Building("BLDG_SPA", 7) +
           Building("BLDG_ELECTRONICS", 7) + more;
}

// The ids the unlock events carried, in order.
std::vector<std::string> Unlocked(const EventLog &log) {
    std::vector<std::string> ids;
    for (const auto &event : log.events)
        if (auto *text = dynamic_cast<EEventString *>(event.get())) ids.push_back(text->GetString());
    return ids;
}

std::vector<std::string> OpenBuildings() {
    std::vector<std::string> open;
    for (const auto &[id, locked] : g_buildingManager->locks)
        if (!locked) open.push_back(id);
    return open;
}

class BuildingManagerTest : public CityFixture {};

TEST_F(BuildingManagerTest, NewGameOpensTheBuildingsOfLevelMinus4) {
    EventLog log{"EVENT_UNLOCKED_BUILDING"};
    BuildCity(nullptr, Town(Building("BLDG_APARTMENT", -4) + Building("BLDG_DINER", -5) +
                            Building("BLDG_BANK", -3) + Building("BLDG_GYM", 0)));
    EXPECT_EQ(OpenBuildings(), (std::vector<std::string>{"BLDG_APARTMENT", "BLDG_DINER"}));
    EXPECT_EQ(Unlocked(log), (std::vector<std::string>{"BLDG_APARTMENT", "BLDG_DINER"}));
    BuildingManager &buildings = *g_buildingManager;
    EXPECT_FALSE(buildings.unlockAnimationPending);
    EXPECT_TRUE(buildings.animateLockChanges);
    EXPECT_TRUE(buildings.recentMallUnlocksForMap.empty());
    EXPECT_TRUE(buildings.recentMallUnlocksForMall.empty());
    EXPECT_EQ(buildings.isLocked("bldg_bank"), buildings.isLocked("BLDG_BANK"));
    EXPECT_TRUE(buildings.isLocked("bldg_bank"));
    EXPECT_FALSE(buildings.isLocked(""));
    EXPECT_FALSE(buildings.isLocked("bldg_unknown"));
    EXPECT_EQ(buildings.locks.count("BLDG_UNKNOWN"), 1u) << "entered, unlocked";
}

TEST_F(BuildingManagerTest, AShopOpensTheMallOnce) {
    BuildCity(nullptr, Town());
    EventLog log{"EVENT_UNLOCKED_BUILDING"};
    BuildingManager &buildings = *g_buildingManager;
    buildings.unlock("bldg_spa");
    EXPECT_EQ(Unlocked(log), (std::vector<std::string>{"BLDG_SPA", "BLDG_MALL"}));
    EXPECT_EQ(buildings.recentMallUnlocksForMap, std::vector<std::string>{"bldg_spa"});
    EXPECT_EQ(buildings.recentMallUnlocksForMall, std::vector<std::string>{"bldg_spa"});
    EXPECT_TRUE(buildings.unlockAnimationPending);

    buildings.unlockAnimationPending = false;
    buildings.unlock("bldg_spa");
    EXPECT_EQ(log.events.size(), 2u) << "no change, no event";
    EXPECT_FALSE(buildings.unlockAnimationPending);

    // Upper case is no mall shop: the lock opens, the mall rule does not run.
    buildings.unlock("BLDG_PETS");
    EXPECT_FALSE(buildings.isLocked("bldg_pets"));
    EXPECT_EQ(buildings.recentMallUnlocksForMap.size(), 1u);
}

TEST_F(BuildingManagerTest, MallStaysLockedWithoutAShop) {
    BuildCity(nullptr, Town());
    EventLog log{"EVENT_UNLOCKED_BUILDING"};
    BuildingManager &buildings = *g_buildingManager;
    buildings.unlockBuildingsUpTo(3);
    EXPECT_EQ(Unlocked(log), std::vector<std::string>{"BLDG_MALL"});
    EXPECT_TRUE(buildings.isLocked("bldg_mall"));

    log.Clear();
    buildings.unlockBuildingsUpTo(6);
    EXPECT_EQ(Unlocked(log), (std::vector<std::string>{"BLDG_MALL", "BLDG_PETS"})) << "in key order";
    EXPECT_FALSE(buildings.isLocked("bldg_mall"));
    EXPECT_EQ(buildings.recentMallUnlocksForMap, std::vector<std::string>{"bldg_pets"});
}

TEST_F(BuildingManagerTest, JobsAndCompletedChallengesOpenBuildingsAfterLoading) {
    BuildCity(nullptr,
              Town(Building("BLDG_DINER", 5) + Building("BLDG_BANK", 2) + Building("BLDG_GYM", 3) +
                   Record("job", "JOB_COOK", {}, "bldg_diner")),
              "<data>" + PlainQuest(4) + "</data>");
    g_player->negativeUnlockLevel = 0;
    g_player->jobs["JOB_COOK"] = Progress(100);
    CompletePlainChallenges(2);
    g_buildingManager->setupAfterLoad();
    EXPECT_FALSE(g_buildingManager->isLocked("bldg_diner")) << "the job's building";
    EXPECT_FALSE(g_buildingManager->isLocked("bldg_bank")) << "2 completed challenges";
    EXPECT_TRUE(g_buildingManager->isLocked("bldg_gym"));
}

TEST_F(BuildingManagerTest, SavedMapsReplaceTheConstructors) {
    std::unique_ptr<XMLData> root(ParseXML(R"(<GAME><manager type="building">
          <locks><MAP KEY="BLDG_BANK">FALSE</MAP><MAP KEY="BLDG_MALL">TRUE</MAP></locks>
          <voiceover><MAP KEY="BLDG_BANK">3</MAP></voiceover></manager></GAME>)"));
    BuildCity(root.get(), Town(Building("BLDG_BANK", 9) + Building("BLDG_GYM", 9)));
    BuildingManager &buildings = *g_buildingManager;
    EXPECT_FALSE(buildings.isLocked("bldg_gym")) << "not in the saved map: unlocked";
    EXPECT_FALSE(buildings.isLocked("bldg_bank"));
    EXPECT_EQ(buildings.voiceover.size(), 1u);
    EXPECT_EQ(buildings.nextVoiceover("BLDG_BANK"), 4);

    XMLData saved;
    buildings.save(&saved);
    XMLData *element = saved.GetChildWithProperty("manager", "type", "building");
    ASSERT_NE(element, nullptr);
    std::map<std::string, bool> locks = XMLData::GetBoolMap(element->GetChild("locks"));
    EXPECT_EQ(locks, buildings.locks);
    EXPECT_EQ(XMLData::GetIntMap(element->GetChild("voiceover")), buildings.voiceover);
}

TEST_F(BuildingManagerTest, VoiceoversCycleFromTheConstructorsFive) {
    BuildCity(nullptr, Town(Building("BLDG_BANK", 0)));
    std::vector<int32_t> lines;
    for (int i = 0; i < 6; ++i)
        lines.push_back(g_buildingManager->nextVoiceover("BLDG_BANK"));
    EXPECT_EQ(lines, (std::vector<int32_t>{1, 2, 3, 4, 0, 1}));
    EXPECT_EQ(g_buildingManager->nextVoiceover("bldg_bank"), 1) << "the key is used as given";
}

TEST_F(BuildingManagerTest, DailyRandomsAreFiveDistinctNumbers) {
    BuildCity(nullptr, Town());
    for (int day = 0; day < 30; ++day) {
        std::vector<int32_t> numbers = g_buildingManager->getDailyRandoms();
        ASSERT_EQ(numbers.size(), 5u);
        EXPECT_EQ(std::set<int32_t>(numbers.begin(), numbers.end()).size(), 5u);
        for (int32_t n : numbers) {
            EXPECT_GE(n, 0);
            EXPECT_LE(n, 31);
        }
        AdvanceDay();
    }
}

} // namespace
