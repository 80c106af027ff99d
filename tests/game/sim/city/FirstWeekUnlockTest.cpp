// What a new player can reach in the first days: the buildings open in a new
// game of the shipped content, the lock reasons the map would give for the
// others, the first challenge of the pie, and the buildings that open as
// challenges are completed while the tutorial still holds its own level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/framework/EEvents.h"
#include "game/sim/city/Challenge.h"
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

// A goal of opening a building is met by the completion that opens it: the
// challenge is counted there and then (paid, and opening more in turn), and
// never offered with its goal met. One with a goal still to do waits.
TEST_F(FirstWeekUnlockTest, TheCompletionThatOpensABuildingCountsTheChallengesOfOpeningIt) {
    auto unlockGoal = [](const std::string &id, const std::string &building) {
        return R"(<challenge_detail id=")" + id + R"(" type="CHALLENGE_TYPE_UNLOCK" details=")" + building +
               R"(" weightPoints="1"/>)";
    };
    BuildCity(nullptr,
              kJobNone + UnlockBuilding("BLDG_SELFHELP", -4) + UnlockBuilding("BLDG_GYM", 1) +
                  UnlockBuilding("BLDG_PAWNSHOP", 2) + UnlockBuilding("BLDG_STADIUM", 2),
              R"(<data><challenges><orderSuggestion order="CH_FIRST,CH_GYM,CH_PAWN,CH_STADIUM"/>)"
              R"(<orvanta id="Q_1" unlockAtStart="CH_FIRST"><challenge id="CH_FIRST" opponentID="NONE"/></orvanta>)"
              R"(<orvanta id="Q_2" unlockAtStart="CH_GYM"><challenge id="CH_GYM" opponentID="NONE" reward="50">)" +
                  unlockGoal("GYM", "bldg_gym") +
                  R"(</challenge><challenge id="CH_PAWN" opponentID="NONE" reward="70" unlockWithBuilding="BLDG_PAWNSHOP">)" +
                  unlockGoal("PAWN", "bldg_pawnshop") +
                  R"(</challenge></orvanta><orvanta id="Q_3" unlockAtStart="CH_STADIUM"><challenge id="CH_STADIUM" opponentID="NONE">)" +
                  unlockGoal("STADIUM", "bldg_stadium") +
                  R"(<challenge_detail id="JOB" type="CHALLENGE_TYPE_GET_JOB" details="JOB_A" weightPoints="1"/>)"
                  R"(</challenge></orvanta></challenges></data>)");
    std::vector<std::string> finished;
    EventLog completions{"EVENT_CHALLENGE_COMPLETE"};
    const float cash = g_player->GetMoney("onhand");
    ASSERT_EQ(g_orvantaManager->getSuggestedChallenge(), g_orvantaManager->getChallenge("CH_FIRST"));

    g_orvantaManager->getChallenge("CH_FIRST")->complete();
    for (const auto &event : completions.events)
        if (auto *done = dynamic_cast<EEventChallenge *>(event.get()); done && done->challenge)
            finished.push_back(done->challenge->getID());
    // The gym opened with the first; the gym's made two, which opened the
    // pawn shop and with it its challenge, met as it opened.
    EXPECT_EQ(finished, (std::vector<std::string>{"CH_FIRST", "CH_GYM", "CH_PAWN"}));
    EXPECT_FLOAT_EQ(g_player->GetMoney("onhand") - cash, 120.0f) << "both are paid";
    const Challenge *stadium = g_orvantaManager->getChallenge("CH_STADIUM");
    EXPECT_FALSE(stadium->isComplete()) << "its job is still to get";
    EXPECT_EQ(g_orvantaManager->getSuggestedChallenge(), stadium);
}

} // namespace
