// What a new player can reach in the first days: the buildings open in a new
// game of the shipped content, the lock reasons the map would give for the
// others, the first challenge of the pie, and the buildings that open as
// challenges are completed while the tutorial still holds its own level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/sim/city/ChallengeDetail.h"
#include "game/sim/city/Quest.h"
#include "tests/game/sim/city/CityTestSupport.h"
#include "tests/game/sim/city/DefaultContentPlay.h"

#ifndef ORVANTA_STAGED_DATA
#define ORVANTA_STAGED_DATA "."
#endif

namespace {

using namespace citytest;

std::string UnlockBuilding(const std::string &id, int unlockNumber) {
    return Record("building", id, {}, std::to_string(unlockNumber));
}

int32_t UnlockNumber(const std::string &id) {
    auto *building = dynamic_cast<DatumBuilding *>(g_database->GetDatum(id));
    return building ? building->unlockNumber : 0;
}

class FirstWeekUnlockTest : public CityFixture {};

TEST_F(FirstWeekUnlockTest, ANewGameOpensHomeFoodTheGuideAndTheFirstChallenge) {
    KMiscTools::setDataPath(ORVANTA_STAGED_DATA);
    defaultcontent::LoadAndBuild(ORVANTA_STAGED_DATA, state, kSeed);
    ASSERT_NE(g_player, nullptr);
    ASSERT_LT(g_player->negativeUnlockLevel, 0) << "a new player starts on the tutorial's level";

    EXPECT_FALSE(g_buildingManager->isLocked(g_player->GetHome())) << g_player->GetHome();
    for (const char *open : {"bldg_selfhelp", "bldg_diner", "bldg_apartment"})
        EXPECT_FALSE(g_buildingManager->isLocked(open)) << open;

    // The pie's first wedge is the first goal's opening challenge: every
    // building it sends the player to is open.
    ASSERT_FALSE(g_orvantaManager->quests.empty());
    Quest &first = *g_orvantaManager->quests.front();
    Challenge *opening = g_orvantaManager->getChallenge(first.unlockAtStart);
    ASSERT_NE(opening, nullptr);
    EXPECT_FALSE(opening->locked);
    for (const auto &detail : opening->details) {
        if (detail->type == OrvantaManager::getChallengeDetailType("CHALLENGE_TYPE_GOTO")) {
            EXPECT_FALSE(g_buildingManager->isLocked(detail->details)) << opening->getID() << " " << detail->details;
        }
    }

    // A locked building's popup gives the tutorial's reason (-1, -2) or the
    // challenges still to complete, which is never below one.
    const int32_t completed = g_orvantaManager->getNumCompletedChallenges();
    for (const auto &[key, locked] : g_buildingManager->locks) {
        if (!locked || key == "BLDG_MALL") continue;
        const int32_t number = UnlockNumber(key);
        if (number == -1 || number == -2) continue;
        EXPECT_GE(number - completed, 1) << key << " would need " << number - completed << " more challenges";
    }
}

TEST_F(FirstWeekUnlockTest, ACompletedChallengeOpensTheNextLevelAndKeepsItOpen) {
    BuildCity(nullptr,
              kJobNone + UnlockBuilding("BLDG_SELFHELP", -4) + UnlockBuilding("BLDG_CITYHALL", -2) +
                  UnlockBuilding("BLDG_BANK", 1) + UnlockBuilding("BLDG_GYM", 2),
              "<data>" + PlainQuest(3) + "</data>");
    g_tutorial->setShown("GET_JOB_1", true, true);
    ASSERT_EQ(g_player->negativeUnlockLevel, -2);
    ASSERT_TRUE(g_buildingManager->isLocked("bldg_bank"));

    CompletePlainChallenges(1);
    EXPECT_FALSE(g_buildingManager->isLocked("bldg_bank")) << "one completed challenge";
    EXPECT_TRUE(g_buildingManager->isLocked("bldg_gym"));
    EXPECT_TRUE(g_buildingManager->unlockAnimationPending) << "the map announces it";
    EXPECT_EQ(g_player->negativeUnlockLevel, 0);

    // A tutorial step that lowers the level comes too late to take it back.
    g_tutorial->setShown("GET_JOB_1", true, true);
    EXPECT_EQ(g_player->negativeUnlockLevel, 0);

    // The next load opens the same buildings.
    g_buildingManager->locks["BLDG_BANK"] = true;
    g_buildingManager->setupAfterLoad();
    EXPECT_FALSE(g_buildingManager->isLocked("bldg_bank"));
    EXPECT_TRUE(g_buildingManager->isLocked("bldg_gym"));
}

} // namespace
