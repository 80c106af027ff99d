// Challenge: the template, the opponent race, progress and the opponent's
// position, completion with its unlocks and chained completions, the detail
// and building listeners, and the saved state.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/sim/city/Challenge.h"
#include "game/sim/city/ChallengeDetail.h"
#include "game/framework/EEvents.h"
#include "tests/game/sim/city/CityTestSupport.h"

namespace {

using namespace citytest;

// A detail that waits for the player to be hired as the job.
std::string JobDetail(const std::string &id, const std::string &job, int npcDays = 0, int weight = 1,
                      bool alwaysActive = false) {
    return R"(<challenge_detail id=")" + id + R"(" type="CHALLENGE_TYPE_GET_JOB" details=")" + job +
           R"(" npcDaysToComplete=")" + std::to_string(npcDays) + R"(" weightPoints=")" +
           std::to_string(weight) + R"(" alwaysActive=")" + (alwaysActive ? "true" : "false") + R"("/>)";
}

// A detail done once the player's total money reaches the amount.
std::string MoneyDetail(const std::string &id, int amount, bool alwaysActive) {
    return R"(<challenge_detail id=")" + id + R"(" type="CHALLENGE_TYPE_TOTAL_MONEY" amountNeeded=")" +
           std::to_string(amount) + R"(" alwaysActive=")" + (alwaysActive ? "true" : "false") + R"("/>)";
}

// A detail done once the interest paid to the player adds up to the amount.
std::string InterestDetail(const std::string &id, int amount) {
    return R"(<challenge_detail id=")" + id + R"(" type="CHALLENGE_TYPE_MONEY_INTEREST" amountNeeded=")" +
           std::to_string(amount) + R"("/>)";
}

std::string ChallengeXML(const std::string &id, const std::string &attributes,
                         const std::string &details = "") {
    return R"(<challenge id=")" + id + R"(" )" + attributes + ">" + details + "</challenge>";
}

// The data document: a rival NPC and one quest of the challenges.
std::string DataChallenge(const std::string &challenges, const std::string &unlockAtStart = "") {
    return R"(<data><npcs><npc id="npc_rival"/></npcs><challenges>
              <orvanta id="QUEST_T" unlockAtStart=")" +
           unlockAtStart + R"(">)" + challenges + "</orvanta></challenges></data>";
}

void Hire(const std::string &job) {
    EventHandler::TriggerEvents(new EEventCharacterDetails("EVENT_JOB_HIRED", g_player, job, 1));
}

class ChallengeTest : public CityFixture {
protected:
    void Build(const std::string &challenges, const std::string &unlockAtStart = "",
               XMLData *root = nullptr) {
        BuildCity(root, kJobNone, DataChallenge(challenges, unlockAtStart));
    }
    static Challenge &Get(const std::string &id) {
        Challenge *challenge = g_orvantaManager->getChallenge(id);
        EXPECT_NE(challenge, nullptr) << id;
        return *challenge;
    }
};

TEST_F(ChallengeTest, TemplateIsReadWithItsListsAndOpponent) {
    Build(ChallengeXML("CH_A",
                       R"(opponentID="npc_rival" reward="100" rewardWithOpponent="250" unlocks="CH_B,CH_C"
                                  alsoCompletes=" " unlockAfterChallenges="3 challenges" name="N" help="H")",
                       JobDetail("D1", "JOB_A", 4) + JobDetail("D2", "JOB_B", 6)) +
          ChallengeXML("CH_B", R"(opponentID="NONE" unlocks="")") +
          ChallengeXML("CH_C", R"(opponentID="npc_nobody")"));
    Challenge &a = Get("CH_A");
    EXPECT_EQ(a.opponent, Character::Find("npc_rival"));
    EXPECT_NE(a.opponent, nullptr);
    EXPECT_EQ(a.reward, 100);
    EXPECT_EQ(a.rewardWithOpponent, 250);
    EXPECT_EQ(a.unlocks, (std::vector<std::string>{"CH_B", "CH_C"}));
    EXPECT_TRUE(a.alsoCompletes.empty()) << "one space is no list";
    EXPECT_EQ(a.unlockAfterChallenges, 3);
    EXPECT_EQ(a.opponentDays, 10);
    EXPECT_EQ(a.getQuestID(), "QUEST_T");
    EXPECT_EQ(a.getName(), "N");
    EXPECT_EQ(a.getHelp(), "H");
    ASSERT_EQ(a.details.size(), 2u);
    EXPECT_EQ(a.details[1]->challengeID, "CH_A");
    EXPECT_TRUE(a.locked);
    EXPECT_EQ(a.result, Challenge::kRunning);
    EXPECT_TRUE(a.usingOpponent);

    EXPECT_EQ(Get("CH_B").opponent, nullptr);
    EXPECT_TRUE(Get("CH_B").unlocks.empty());
    EXPECT_EQ(Get("CH_C").opponent, nullptr) << "an unknown id gives no opponent";
}

TEST_F(ChallengeTest, KindLooksForOrvantaThenUnderscoreOne) {
    Build(ChallengeXML("CHALLENGE_X_0", "") + ChallengeXML("CHALLENGE_X_1", "") +
          ChallengeXML("CHALLENGE_X_12", "") + ChallengeXML("CHALLENGE_X_2", R"(isOrvanta="true")"));
    EXPECT_EQ(Get("CHALLENGE_X_0").getKind(), 0);
    EXPECT_EQ(Get("CHALLENGE_X_1").getKind(), 1);
    EXPECT_EQ(Get("CHALLENGE_X_12").getKind(), 1);
    EXPECT_EQ(Get("CHALLENGE_X_2").getKind(), 2);
}

TEST_F(ChallengeTest, WithoutAnOpponentFinishingGivesFirstPlace) {
    Build(ChallengeXML("CH_A", R"(opponentID="NONE")", JobDetail("D1", "JOB_A", 1)), "CH_A");
    Challenge &a = Get("CH_A");
    g_orvantaManager->setActiveChallenge(&a);
    for (int day = 0; day < 5; ++day)
        g_orvantaManager->advanceDay();
    EXPECT_EQ(a.result, Challenge::kRunning);
    a.finish(true);
    EXPECT_EQ(a.result, Challenge::kFinishedFirst);
    EXPECT_TRUE(a.isComplete());
    EXPECT_TRUE(a.details[0]->complete) << "closed without its event";
    EXPECT_FALSE(a.details[0]->listening);
}

TEST_F(ChallengeTest, TheOpponentWinsOnItsLastDayAndThePlayerFinishesSecond) {
    Build(ChallengeXML("CH_A", R"(opponentID="npc_rival")",
                       JobDetail("D1", "JOB_A", 4) + JobDetail("D2", "JOB_B", 6)),
          "CH_A");
    Challenge &a = Get("CH_A");
    g_orvantaManager->setActiveChallenge(&a);
    EventLog log{"EVENT_CHALLENGE_LOSS", "EVENT_CHALLENGE_COMPLETE"};
    for (int day = 1; day < 10; ++day)
        g_orvantaManager->advanceDay();
    EXPECT_EQ(a.result, Challenge::kRunning);
    EXPECT_EQ(log.Count("EVENT_CHALLENGE_LOSS"), 0u);
    g_orvantaManager->advanceDay();
    EXPECT_EQ(a.result, Challenge::kOpponentWon);
    EXPECT_FALSE(a.isComplete());
    EXPECT_TRUE(a.details[0]->listening) << "the details are left running";
    EXPECT_FALSE(a.details[1]->complete);
    g_orvantaManager->advanceDay();
    EXPECT_EQ(log.Count("EVENT_CHALLENGE_LOSS"), 1u);
    EXPECT_EQ(log.Last<EEventChallenge>("EVENT_CHALLENGE_LOSS")->challenge, &a);

    Hire("JOB_A");
    EXPECT_EQ(log.Count("EVENT_CHALLENGE_COMPLETE"), 0u);
    Hire("JOB_B");
    EXPECT_EQ(log.Count("EVENT_CHALLENGE_COMPLETE"), 1u);
    EXPECT_EQ(a.result, Challenge::kFinishedSecond);
    EXPECT_FALSE(a.usingOpponent);
    EXPECT_TRUE(a.saidNoChallenger);
    EXPECT_EQ(a.completedDetails, (std::vector<std::string>{"D1", "D2"}));
}

TEST_F(ChallengeTest, ProgressAndTheOpponentsPositionAreWeighted) {
    Build(ChallengeXML("CH_EMPTY", "") +
          ChallengeXML("CH_W", R"(opponentID="npc_rival")",
                       JobDetail("D1", "JOB_A", 1, 1) + JobDetail("D2", "JOB_B", 2, 2) +
                           JobDetail("D3", "JOB_C", 3, 3)));
    EXPECT_FLOAT_EQ(Get("CH_EMPTY").getProgress(), 1.0f);

    Challenge &w = Get("CH_W");
    EXPECT_FLOAT_EQ(w.getProgress(), 0.0f);
    w.details[1]->complete = true;
    EXPECT_FLOAT_EQ(w.getProgress(), 2.0f / 6.0f);

    struct Case {
        int days;
        bool plusOne;
        int32_t index;
    };
    for (const Case &c : {Case{0, false, 0}, Case{0, true, 1}, Case{2, false, 1}, Case{3, false, 2},
                          Case{5, false, 2}, Case{5, true, 3}, Case{9, false, 3}}) {
        w.daysSinceStarted = c.days;
        EXPECT_EQ(w.getOpponentDetailIndex(c.plusOne), c.index) << c.days << " " << c.plusOne;
    }
}

TEST_F(ChallengeTest, CompletionUnlocksAndCompletesAlongAChain) {
    Build(ChallengeXML("CH_A", R"(alsoCompletes="CH_B,CH_NONE" unlocks="CH_D,CH_D,CH_NONE,CH_E")") +
              ChallengeXML("CH_B", R"(alsoCompletes="CH_C")") +
              ChallengeXML("CH_C", R"(alsoCompletes="CH_E")") + ChallengeXML("CH_D", "") +
              ChallengeXML("CH_E", ""),
          "CH_E");
    Challenge &e = Get("CH_E");
    e.complete();
    e.finishedAnimationDone = false;
    const int32_t score = g_player->score;
    EventLog log{"EVENT_CHALLENGE_COMPLETE"};
    g_orvantaManager->recentlyUnlocked.clear();

    Get("CH_A").complete();
    ASSERT_EQ(log.events.size(), 3u);
    std::vector<std::string> order;
    for (const auto &event : log.events)
        order.push_back(static_cast<EEventChallenge *>(event.get())->challenge->id);
    EXPECT_EQ(order, (std::vector<std::string>{"CH_A", "CH_B", "CH_C"}));
    EXPECT_EQ(g_player->score, score + 3 * 3250);
    EXPECT_TRUE(Get("CH_B").finishedAnimationDone);
    EXPECT_TRUE(Get("CH_C").finishedAnimationDone);
    EXPECT_FALSE(Get("CH_A").finishedAnimationDone);
    EXPECT_FALSE(e.finishedAnimationDone) << "already complete: left alone";
    EXPECT_FALSE(Get("CH_D").locked);
    EXPECT_EQ(g_orvantaManager->recentlyUnlocked, std::vector<Challenge *>{&Get("CH_D")})
        << "once, and not the unlocked CH_E";
}

TEST_F(ChallengeTest, OnlyTheFinanceChallengesWaitForTheirTotalMoney) {
    const std::string details = MoneyDetail("M", 1000000, false) + JobDetail("J", "JOB_A");
    Build(ChallengeXML("CHALLENGE_OTHER", "", details) + ChallengeXML("CHALLENGE_FINANCE_1", "", details));
    for (const char *id : {"CHALLENGE_OTHER", "CHALLENGE_FINANCE_1"}) {
        g_orvantaManager->setActiveChallenge(&Get(id));
        ASSERT_TRUE(Get(id).details[0]->listening) << id;
    }
    Hire("JOB_A");
    EXPECT_TRUE(Get("CHALLENGE_OTHER").isComplete()) << "its money detail is not pending";
    EXPECT_FALSE(Get("CHALLENGE_FINANCE_1").isComplete());
    EXPECT_EQ(Get("CHALLENGE_FINANCE_1").completedDetails, std::vector<std::string>{"J"});
}

TEST_F(ChallengeTest, AnUpdateFlyawayOnlyForTheActiveChallengeAfterTheAlertBarTip) {
    Build(ChallengeXML("CH_A", "",
                       JobDetail("A1", "JOB_A", 0, 1, true) + JobDetail("A2", "JOB_B", 0, 1, true) +
                           JobDetail("A3", "JOB_D", 0, 1, true)) +
          ChallengeXML("CH_B", "",
                       JobDetail("B1", "JOB_C", 0, 1, true) + JobDetail("B2", "JOB_B", 0, 1, true)));
    EventLog log{"EVENT_CHALLENGE_UPDATE_FLYAWAY"};
    g_orvantaManager->setActiveChallenge(&Get("CH_A"));

    ASSERT_TRUE(Tutorial::isAlertBarTipPending());
    Hire("JOB_A");
    EXPECT_EQ(log.events.size(), 0u) << "the alert bar's tip comes first";

    g_tutorial->enabled = false;
    Hire("JOB_C");
    EXPECT_EQ(log.events.size(), 0u) << "CH_B is not active";
    Hire("JOB_D");
    EXPECT_EQ(log.events.size(), 1u);
    EXPECT_FALSE(Get("CH_A").isComplete());
    Hire("JOB_B");
    EXPECT_EQ(log.events.size(), 1u);
    EXPECT_TRUE(Get("CH_A").isComplete());
    EXPECT_TRUE(Get("CH_B").isComplete()) << "not active, its always-active details done";
}

TEST_F(ChallengeTest, ABuildingUnlocksItsChallengeOnce) {
    Build(ChallengeXML("CH_A", R"(unlockWithBuilding="BLDG_GYM")") + ChallengeXML("CH_B", ""));
    auto unlock = [](const char *building) {
        EventHandler::TriggerEvents(new EEventString("EVENT_UNLOCKED_BUILDING", building));
    };
    unlock("BLDG_BANK");
    unlock("");
    EXPECT_TRUE(Get("CH_A").locked);
    EXPECT_TRUE(Get("CH_B").locked) << "no building named, none matched";
    unlock("BLDG_GYM");
    unlock("BLDG_GYM");
    EXPECT_FALSE(Get("CH_A").locked);
    EXPECT_EQ(g_orvantaManager->recentlyUnlocked, std::vector<Challenge *>{&Get("CH_A")});
}

TEST_F(ChallengeTest, SavedStateComesBackAndAnActiveChallengeRestartsItsDetails) {
    const std::string challenges =
        ChallengeXML("CH_A", "",
                     JobDetail("A1", "JOB_A") + MoneyDetail("A2", 100, false) + JobDetail("A3", "JOB_C") +
                         InterestDetail("A4", 5)) +
        ChallengeXML("CH_DONE", "");
    Build(challenges);
    g_player->money["onhand"] = 0.0f;
    g_player->money["inbank"] = 0.0f;
    Challenge &a = Get("CH_A");
    g_orvantaManager->setActiveChallenge(&a);
    g_orvantaManager->advanceDay();
    g_orvantaManager->advanceDay();
    Hire("JOB_A");
    a.details[2]->amountHave = 7;
    // Nights of interest under a dollar: the cents count on after a reload.
    EventHandler::TriggerEvents(new EEventFloat("EVENT_EARNED_SOME_INTEREST", 2.75f));
    Get("CH_DONE").complete();
    // Money that no event announced: only the test on loading can see it.
    g_player->money["onhand"] = 500.0f;

    XMLData root;
    for (ISaveable *saveable : ISaveable::GetRegistered())
        saveable->save(&root);
    XMLData *manager = root.GetChildWithProperty("manager", "type", "challenge");
    ASSERT_NE(manager, nullptr);
    XMLData *quest = manager->GetChildWithProperty("Orvanta", "id", "QUEST_T");
    ASSERT_NE(quest, nullptr);
    XMLData *done = quest->GetChildWithProperty("Challenge", "id", "CH_DONE");
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->GetProperty("result"), "300");

    Build(challenges, "", &root);
    Challenge &loaded = Get("CH_A");
    EXPECT_EQ(g_orvantaManager->activeChallenge, &loaded);
    EXPECT_TRUE(loaded.active);
    EXPECT_EQ(loaded.daysSinceStarted, 2);
    EXPECT_TRUE(loaded.details[0]->complete);
    EXPECT_FALSE(loaded.details[0]->listening);
    EXPECT_TRUE(loaded.details[1]->complete) << "tested against the money on loading";
    EXPECT_EQ(loaded.completedDetails, (std::vector<std::string>{"A1", "A2"}));
    EXPECT_TRUE(loaded.details[2]->listening) << "restarted";
    EXPECT_EQ(loaded.details[2]->amountHave, 7);
    EXPECT_EQ(loaded.details[3]->amountHave, 2);
    EXPECT_EQ(loaded.details[3]->interestHave, 2.75f);
    EXPECT_FALSE(loaded.isComplete());
    EXPECT_EQ(Get("CH_DONE").result, Challenge::kFinishedFirst);
    EXPECT_FALSE(Get("CH_DONE").locked);
}

} // namespace
