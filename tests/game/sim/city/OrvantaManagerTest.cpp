// OrvantaManager and Quest: a new game's quests, the suggestion, the saved
// quests, the active challenge, the rewards, unlocking by count, quest
// completion, the counts, and completions nested inside a payment.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/sim/city/Challenge.h"
#include "game/sim/city/ChallengeDetail.h"
#include "game/sim/city/Quest.h"
#include "game/framework/EEvents.h"
#include "tests/game/sim/city/CityTestSupport.h"

namespace {

using namespace citytest;

std::string JobDetailOrvanta(const std::string &id, const std::string &job, int npcDays = 0) {
    return R"(<challenge_detail id=")" + id + R"(" type="CHALLENGE_TYPE_GET_JOB" details=")" + job +
           R"(" npcDaysToComplete=")" + std::to_string(npcDays) + R"(" weightPoints="1"/>)";
}

std::string ChallengeXMLOrvanta(const std::string &id, const std::string &attributes,
                         const std::string &details = "") {
    return R"(<challenge id=")" + id + R"(" )" + attributes + ">" + details + "</challenge>";
}

std::string QuestXML(const std::string &id, const std::string &unlockAtStart, const std::string &challenges) {
    return R"(<orvanta id=")" + id + R"(" name=")" + id + R"(_NAME" template=")" + id +
           R"(_VIEW" unlockAtStart=")" + unlockAtStart + R"(">)" + challenges + "</orvanta>";
}

std::string DataOrvanta(const std::string &quests, const std::string &order = "") {
    return R"(<data><npcs><npc id="npc_rival"/></npcs><challenges><orderSuggestion order=")" + order +
           R"("/>)" + quests + "</challenges></data>";
}

void HireOrvanta(const std::string &job) {
    EventHandler::TriggerEvents(new EEventCharacterDetails("EVENT_JOB_HIRED", g_player, job, 1));
}

// The trophy ids and event names in the order they came.
class Recorder {
public:
    Recorder() {
        for (const char *name : {"EVENT_TROPHY_ADD", "EVENT_QUEST_COMPLETE"})
            EventHandler::appendMemberCallback(name, this, &Recorder::Keep);
    }
    ~Recorder() { EventHandler::RemoveEventsRelatedTo(this); }
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;

    void Keep(EEvent *event) {
        auto *trophy = dynamic_cast<EEventTrophy *>(event);
        seen.push_back(trophy ? trophy->GetString() : event->GetName());
        historyAtFirst = seen.size() == 1 ? g_player->history.size() : historyAtFirst;
    }

    std::vector<std::string> seen;
    size_t historyAtFirst = 0;
};

class OrvantaManagerTest : public CityFixture {
protected:
    void Build(const std::string &data, XMLData *root = nullptr) { BuildCity(root, kJobNone, data); }
    static Challenge &Get(const std::string &id) {
        Challenge *challenge = g_orvantaManager->getChallenge(id);
        EXPECT_NE(challenge, nullptr) << id;
        return *challenge;
    }
};

TEST_F(OrvantaManagerTest, NewGameOpensTheStartingChallengesAndSuggestsInOrder) {
    Build(DataOrvanta(QuestXML("QUEST_1", "CH_1A", ChallengeXMLOrvanta("CH_1A", "") + ChallengeXMLOrvanta("CH_1B", "")) +
                   QuestXML("QUEST_2", "CH_2A", ChallengeXMLOrvanta("CH_2A", "") + ChallengeXMLOrvanta("CH_2B", "")),
               "CH_1B,CH_GONE,CH_2A,CH_1A"));
    OrvantaManager &manager = *g_orvantaManager;
    ASSERT_EQ(manager.quests.size(), 2u);
    EXPECT_EQ(manager.getQuest("QUEST_2"), manager.quests[1].get());
    EXPECT_EQ(manager.getQuest("QUEST_3"), nullptr);
    EXPECT_EQ(manager.getChallenge("CH_GONE"), nullptr);
    EXPECT_FALSE(Get("CH_1A").locked);
    EXPECT_TRUE(Get("CH_1A").unlockAnimationDone);
    EXPECT_FALSE(Get("CH_2A").locked);
    EXPECT_TRUE(Get("CH_1B").locked);
    EXPECT_TRUE(Get("CH_2B").locked);
    EXPECT_EQ(manager.activeChallenge, nullptr);
    EXPECT_TRUE(manager.recentlyUnlocked.empty());

    EXPECT_EQ(manager.getSuggestedChallenge(), &Get("CH_2A"));
    Get("CH_2A").complete();
    EXPECT_EQ(manager.getSuggestedChallenge(), &Get("CH_1A"));
    for (const char *id : {"CH_1A", "CH_1B", "CH_2B"}) {
        EXPECT_FALSE(manager.areAllChallengesComplete());
        Get(id).complete();
    }
    EXPECT_TRUE(manager.areAllChallengesComplete());
    EXPECT_EQ(manager.getSuggestedChallenge(), nullptr);
    EXPECT_EQ(manager.getNumCompletedChallenges(), 4);
}

TEST_F(OrvantaManagerTest, WithoutChallengesDataThereAreNoQuests) {
    Build("<data/>");
    EXPECT_TRUE(g_orvantaManager->quests.empty());
    EXPECT_TRUE(g_orvantaManager->areAllChallengesComplete());
    EXPECT_EQ(g_orvantaManager->getSuggestedChallenge(), nullptr);
    EXPECT_EQ(g_orvantaManager->getNumCompletedChallenges(), 0);
}

TEST_F(OrvantaManagerTest, TheRewardDependsOnActivityAndPlace) {
    const std::string race = R"(opponentID="npc_rival" reward="100" rewardWithOpponent="250")";
    Build(DataOrvanta(QuestXML("QUEST_1", "",
                        ChallengeXMLOrvanta("CH_FIRST", race, JobDetailOrvanta("F", "JOB_A", 1)) +
                            ChallengeXMLOrvanta("CH_SECOND", race, JobDetailOrvanta("S", "JOB_B", 1)) +
                            ChallengeXMLOrvanta("CH_LATE", race, JobDetailOrvanta("L", "JOB_C", 1)) +
                            ChallengeXMLOrvanta("CH_IDLE", race, JobDetailOrvanta("I", "JOB_D", 1)) +
                            ChallengeXMLOrvanta("CH_OPEN", ""))));
    OrvantaManager &manager = *g_orvantaManager;
    EventLog trophies{"EVENT_TROPHY_ADD"};
    struct Paid {
        float money;
        float happiness;
    };
    auto complete = [&](const char *job, const char *id) {
        g_player->SetTrait("happiness", 50.0f);
        const float money = g_player->GetMoney("onhand");
        if (job)
            HireOrvanta(job);
        else
            Get(id).complete();
        EXPECT_TRUE(Get(id).isComplete()) << id;
        return Paid{g_player->GetMoney("onhand") - money, g_player->GetTrait("happiness") - 50.0f};
    };

    manager.setActiveChallenge(&Get("CH_FIRST"));
    Paid paid = complete("JOB_A", "CH_FIRST");
    EXPECT_FLOAT_EQ(paid.money, 250.0f);
    EXPECT_FLOAT_EQ(paid.happiness, 10.0f);
    ASSERT_EQ(trophies.events.size(), 1u);
    EXPECT_EQ(trophies.Last<EEventTrophy>("EVENT_TROPHY_ADD")->GetString(), "TROPHY_CHALLENGER");
    EXPECT_EQ(trophies.Last<EEventTrophy>("EVENT_TROPHY_ADD")->GetInt(), 1);
    EXPECT_EQ(manager.activeChallenge, nullptr);
    EXPECT_FALSE(Get("CH_FIRST").active) << "cleared, so that a saved game does not bring it back";

    // Active, finished after the opponent: the plain reward, and it stays active.
    manager.setActiveChallenge(&Get("CH_SECOND"));
    manager.advanceDay();
    ASSERT_EQ(Get("CH_SECOND").result, Challenge::kOpponentWon);
    paid = complete("JOB_B", "CH_SECOND");
    EXPECT_FLOAT_EQ(paid.money, 100.0f);
    EXPECT_FLOAT_EQ(paid.happiness, 10.0f);
    EXPECT_EQ(manager.activeChallenge, &Get("CH_SECOND"));

    // No longer active after the opponent won: nothing paid, still happier.
    manager.setActiveChallenge(&Get("CH_LATE"));
    manager.advanceDay();
    manager.setActiveChallenge(&Get("CH_OPEN"));
    EXPECT_FALSE(Get("CH_LATE").active);
    Get("CH_LATE").details[0]->start();
    paid = complete("JOB_C", "CH_LATE");
    EXPECT_EQ(Get("CH_LATE").result, Challenge::kFinishedSecond);
    EXPECT_FLOAT_EQ(paid.money, 0.0f);
    EXPECT_FLOAT_EQ(paid.happiness, 10.0f);

    // Never active, first: the plain reward.
    paid = complete(nullptr, "CH_IDLE");
    EXPECT_FLOAT_EQ(paid.money, 100.0f);
    EXPECT_EQ(trophies.events.size(), 1u);
    EXPECT_EQ(manager.activeChallenge, &Get("CH_OPEN"));
}

TEST_F(OrvantaManagerTest, CountsUnlockChallengesAndTheLastChallengeCompletesTheQuest) {
    Build(DataOrvanta(QuestXML("QUEST_1", "CH_0",
                        ChallengeXMLOrvanta("CH_0", "") + ChallengeXMLOrvanta("CH_1", "") + ChallengeXMLOrvanta("CH_2", "")) +
               QuestXML("QUEST_2", "", ChallengeXMLOrvanta("CH_LATER", R"(unlockAfterChallenges="3")"))));
    OrvantaManager &manager = *g_orvantaManager;
    Recorder recorder;
    Get("CH_0").complete();
    Get("CH_1").complete();
    EXPECT_TRUE(Get("CH_LATER").locked);
    EXPECT_TRUE(recorder.seen.empty());
    const size_t history = g_player->history.size();

    Get("CH_2").complete();
    EXPECT_FALSE(Get("CH_LATER").locked);
    EXPECT_EQ(manager.recentlyUnlocked, std::vector<Challenge *>{&Get("CH_LATER")});
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"TROPHY_WAGE_WAR", "TROPHY_QUEST_COMPLETE",
                                                       "TROPHY_PEOPLES_CHAMPION", "EVENT_QUEST_COMPLETE"}));
    EXPECT_EQ(recorder.historyAtFirst, history + 1) << "the history entry comes first";
    const HistoryEntry &entry = g_player->history.back();
    EXPECT_EQ(entry.type, 11);
    EXPECT_EQ(entry.stringID, "HISTORY_QUEST_COMPLETED");
    EXPECT_EQ(entry.values, (std::vector<std::string>{"QUEST_1_VIEW", "QUEST_1_NAME", ""}));
    EXPECT_TRUE(manager.getQuest("QUEST_1")->isComplete());

    g_player->lowWage = false;
    recorder.seen.clear();
    Get("CH_LATER").complete();
    EXPECT_EQ(manager.recentlyUnlocked.size(), 1u) << "entered once";
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"TROPHY_QUEST_COMPLETE", "TROPHY_PEOPLES_CHAMPION",
                                                       "EVENT_QUEST_COMPLETE"}));
}

TEST_F(OrvantaManagerTest, PopularityTwoOpensTheMayoralInterfaceOnce) {
    Build(DataOrvanta(QuestXML("QUEST_1", "",
                        ChallengeXMLOrvanta("CHALLENGE_POPULARITY_0", "") +
                            ChallengeXMLOrvanta("CHALLENGE_POPULARITY_1", "") +
                            ChallengeXMLOrvanta("CHALLENGE_POPULARITY_2", "")) +
               QuestXML("QUEST_2", "", ChallengeXMLOrvanta("CH_SHORT_0", "") + ChallengeXMLOrvanta("CH_SHORT_1", ""))));
    OrvantaManager &manager = *g_orvantaManager;
    EventLog log{"EVENT_MAYORAL_INTERFACE_UNLOCKED", "EVENT_SET_ACTIVE_CHALLENGE_TO"};
    manager.setActiveChallenge(&Get("CHALLENGE_POPULARITY_1"));
    EXPECT_EQ(log.Count("EVENT_MAYORAL_INTERFACE_UNLOCKED"), 0u);
    manager.setActiveChallenge(&Get("CHALLENGE_POPULARITY_2"));
    EXPECT_FALSE(Get("CHALLENGE_POPULARITY_1").active);
    manager.setActiveChallenge(nullptr);
    manager.setActiveChallenge(&Get("CHALLENGE_POPULARITY_2"));
    EXPECT_EQ(log.Count("EVENT_MAYORAL_INTERFACE_UNLOCKED"), 1u);
    EXPECT_TRUE(g_mayorManager->firstElectionOccurred);
    EXPECT_EQ(log.Count("EVENT_SET_ACTIVE_CHALLENGE_TO"), 3u);
    EXPECT_EQ(manager.activeChallengeID, "CHALLENGE_POPULARITY_2");

    Get("CHALLENGE_POPULARITY_0").complete();
    Get("CHALLENGE_POPULARITY_2").complete();
    Get("CH_SHORT_0").complete();
    EXPECT_EQ(manager.getNumCompletedAtIndex(0), 1) << "a quest of two challenges does not count";
    EXPECT_EQ(manager.getNumCompletedAtIndex(1), 0);
    EXPECT_EQ(manager.getNumCompletedAtIndex(2), 1);
    EXPECT_EQ(manager.getNumCompletedAtIndex(3), 0);
    EXPECT_EQ(manager.getNumCompletedAtIndex(-1), 0);
}

TEST_F(OrvantaManagerTest, ActivatingAChallengeWhoseFirstDetailIsMetKeepsTheOthersPending) {
    Build(DataOrvanta(QuestXML("QUEST_1", "",
                        ChallengeXMLOrvanta("CH_A", "", JobDetailOrvanta("A1", "JOB_NONE") + JobDetailOrvanta("A2", "JOB_B")))));
    ASSERT_EQ(g_player->GetJobID(), "JOB_NONE");
    g_orvantaManager->setActiveChallenge(&Get("CH_A"));
    EXPECT_TRUE(Get("CH_A").details[0]->complete);
    EXPECT_FALSE(Get("CH_A").isComplete());
    EXPECT_TRUE(Get("CH_A").details[1]->listening);
    HireOrvanta("JOB_B");
    EXPECT_TRUE(Get("CH_A").isComplete());
}

TEST_F(OrvantaManagerTest, QuestsAndTheRecentlyUnlockedListSurviveASave) {
    const std::string data = DataOrvanta(QuestXML("QUEST_1", "CH_A",
                                           ChallengeXMLOrvanta("CH_A", R"(unlocks="CH_B,CH_C")") +
                                               ChallengeXMLOrvanta("CH_B", "") + ChallengeXMLOrvanta("CH_C", "")) +
                                  QuestXML("QUEST_2", "", ChallengeXMLOrvanta("CH_D", "")));
    Build(data);
    Get("CH_A").complete();
    g_orvantaManager->quests[0]->lockAnimationDone = true;
    g_orvantaManager->quests[0]->locked = true;
    XMLData root;
    g_orvantaManager->save(&root);
    XMLData *manager = root.GetChildWithProperty("manager", "type", "challenge");
    ASSERT_NE(manager, nullptr);
    // A quest the data no longer holds, and a challenge with no saved state.
    manager->AddChild("Orvanta")->SetPropertyString("id", "QUEST_GONE");
    XMLData *second = manager->GetChildWithProperty("Orvanta", "id", "QUEST_2");
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->GetChild("Challenge"), nullptr);
    second->RemoveCurrentChild();
    manager->GetChild("recentlyUnlocked")->AddChild("VECTOR")->SetValueString("CH_GONE");

    Build(data, &root);
    OrvantaManager &loaded = *g_orvantaManager;
    ASSERT_EQ(loaded.quests.size(), 2u);
    EXPECT_TRUE(loaded.quests[0]->locked);
    EXPECT_TRUE(loaded.quests[0]->lockAnimationDone);
    EXPECT_FALSE(loaded.quests[1]->locked);
    EXPECT_TRUE(Get("CH_A").isComplete());
    EXPECT_TRUE(Get("CH_D").locked) << "its template state";
    EXPECT_EQ(loaded.recentlyUnlocked, (std::vector<Challenge *>{&Get("CH_B"), &Get("CH_C")}));
    EXPECT_EQ(loaded.activeChallenge, nullptr);
}

// A challenge won is over: after a restart it is not the one under way
// again (also from a game saved while the won challenge kept its flag), and
// what the game shows is the next one suggested; a challenge in progress
// comes back as the one under way.
TEST_F(OrvantaManagerTest, AChallengeWonIsNotUnderWayAfterARestartAndTheNextIsShown) {
    const std::string data = DataOrvanta(
        QuestXML("QUEST_1", "CH_A",
                 ChallengeXMLOrvanta("CH_A", R"(unlocks="CH_B")", JobDetailOrvanta("A", "JOB_A")) +
                     ChallengeXMLOrvanta("CH_B", "", JobDetailOrvanta("B", "JOB_B"))),
        "CH_A,CH_B");
    for (const bool oldSave : {false, true}) {
        SCOPED_TRACE(oldSave ? "saved with the flag kept" : "saved now");
        Build(data);
        g_orvantaManager->setActiveChallenge(&Get("CH_A"));
        EXPECT_EQ(g_orvantaManager->getChallengeToShow(), &Get("CH_A"));
        HireOrvanta("JOB_A");
        ASSERT_TRUE(Get("CH_A").isComplete());
        EXPECT_EQ(g_orvantaManager->getChallengeToShow(), &Get("CH_B"));
        if (oldSave) Get("CH_A").active = true;
        XMLData root;
        g_orvantaManager->save(&root);
        Build(data, &root);
        EXPECT_EQ(g_orvantaManager->activeChallenge, nullptr);
        EXPECT_FALSE(Get("CH_A").active);
        EXPECT_EQ(g_orvantaManager->getChallengeToShow(), &Get("CH_B"));
    }

    g_orvantaManager->setActiveChallenge(&Get("CH_B"));
    XMLData root;
    g_orvantaManager->save(&root);
    Build(data, &root);
    EXPECT_EQ(g_orvantaManager->activeChallenge, &Get("CH_B"));
    EXPECT_EQ(g_orvantaManager->getChallengeToShow(), &Get("CH_B"));
}

TEST_F(OrvantaManagerTest, APaymentThatCompletesAnotherChallengeInsideTheDelivery) {
    // The active challenge's reward reaches the other one's money goal, in
    // the same quest: both complete inside one delivery, and the quest is
    // announced once.
    Build(DataOrvanta(QuestXML(
        "QUEST_1", "",
        ChallengeXMLOrvanta("CH_PAYS", R"(reward="1" rewardWithOpponent="2000000")", JobDetailOrvanta("P", "JOB_A")) +
            ChallengeXMLOrvanta("CH_RICH", R"(reward="5")",
                         R"(<challenge_detail id="R" type="CHALLENGE_TYPE_TOTAL_MONEY" amountNeeded="1000000"
                                             alwaysActive="true"/>)"))));
    ASSERT_TRUE(Get("CH_RICH").details[0]->listening);
    g_orvantaManager->setActiveChallenge(&Get("CH_PAYS"));
    EventLog log{"EVENT_CHALLENGE_COMPLETE", "EVENT_QUEST_COMPLETE"};
    const float money = g_player->GetMoney("onhand");
    HireOrvanta("JOB_A");
    EXPECT_TRUE(Get("CH_PAYS").isComplete());
    EXPECT_TRUE(Get("CH_RICH").isComplete());
    EXPECT_EQ(log.Count("EVENT_CHALLENGE_COMPLETE"), 2u);
    EXPECT_EQ(log.Count("EVENT_QUEST_COMPLETE"), 1u);
    EXPECT_FLOAT_EQ(g_player->GetMoney("onhand"), money + 2000005.0f);
    EXPECT_EQ(g_orvantaManager->activeChallenge, nullptr);
}

} // namespace
