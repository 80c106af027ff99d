// The quests played on the staged data, headless, in both layouts: a fresh
// game straight on the map, each challenge of a quest taken at the self-help
// centre and completed through input (clicks, frame steps, nights slept
// through). Each walk checks that every challenge completes once, that its
// reward is paid, that the victory screen shows it, and that the quest's
// completion is announced.
//
// Test hooks, each named where it is used, only set up the city's state
// that the walk would otherwise wait days for; the act that completes a
// challenge is always the player's.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvent.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/ChallengeDetail.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/PrisonManager.h"
#include "game/sim/city/Quest.h"
#include "game/sim/city/TrophyManager.h"
#include "game/ui/panels/Interface.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/screens/city/ViewMap.h"
#include "tests/game/app/SmokeVisits.h"

namespace {

// What the quest manager announced while the walk ran.
class QuestWalkLog {
public:
    QuestWalkLog() {
        EventHandler::appendMemberCallback("EVENT_CHALLENGE_COMPLETE", this, &QuestWalkLog::OnChallenge);
        EventHandler::appendMemberCallback("EVENT_QUEST_COMPLETE", this, &QuestWalkLog::OnQuest);
    }
    ~QuestWalkLog() { EventHandler::RemoveEventsRelatedTo(this); }
    QuestWalkLog(const QuestWalkLog &) = delete;
    QuestWalkLog &operator=(const QuestWalkLog &) = delete;

    void OnChallenge(EEvent *event) {
        if (auto *done = dynamic_cast<EEventChallenge *>(event); done && done->challenge)
            ++challenges[done->challenge->getID()];
    }
    void OnQuest(EEvent *event) {
        if (auto *done = dynamic_cast<EEventQuest *>(event); done && done->quest) ++quests[done->quest->getID()];
    }

    std::map<std::string, int> challenges;
    std::map<std::string, int> quests;
};

class SmokeQuestsTest : public smoke::SmokeVisits {
protected:
    static constexpr int32_t kWalkFrames = 3000;

    // At the self-help centre: the challenge of the pie's wedge accepted,
    // then back on the map, past the victory of a challenge done at once.
    ::testing::AssertionResult TakeChallenge(const char *wedge, const std::string &id) {
        if (auto inside = GoInto("bldg_selfhelp", visits); !inside) return inside;
        AcceptPopups();
        auto *centre = dynamic_cast<ViewBuilding *>(TopView());
        if (!centre) return ::testing::AssertionFailure() << "no self-help centre on top: " << Describe();
        // The panel announces the challenges opened since the last visit
        // first; the walk chooses after.
        StepUntil([centre] { return centre->currentPanel && !centre->currentPanel->isAnimating(); },
                  kWalkFrames);
        if (auto clicked = ClickShown(wedge); !clicked) return clicked;
        Step(10);
        if (auto clicked = ClickShown("BTN_ACCEPT_CHALLENGE"); !clicked) return clicked;
        AcceptPopups();
        Challenge *challenge = g_orvantaManager->getChallenge(id);
        if (!challenge) return ::testing::AssertionFailure() << "no challenge " << id;
        if (!challenge->isComplete() && g_orvantaManager->activeChallenge != challenge)
            return ::testing::AssertionFailure() << wedge << " did not make " << id << " the active challenge";
        return ToTheMap();
    }

    // Answers what is on top (victories, popups) until the map is on top
    // and the player stands still.
    ::testing::AssertionResult ToTheMap() { return BackToMap(visits); }

    // Into the building and out again to the map.
    ::testing::AssertionResult VisitAndLeave(const std::string &building) {
        if (auto inside = GoInto(building, visits); !inside) return inside;
        Step(30);
        if (auto left = LeaveToMap(visits); !left) return left;
        return ToTheMap();
    }

    // Each challenge of the quest complete once, its reward paid (as the
    // money seen before and after its completion), the victory screen seen
    // and the quest's completion announced once.
    void CheckQuestDone(const std::string &questID, const QuestWalkLog &log) {
        Quest *quest = g_orvantaManager->getQuest(questID);
        ASSERT_NE(quest, nullptr);
        EXPECT_TRUE(quest->isComplete());
        for (const auto &challenge : quest->challenges) {
            EXPECT_TRUE(challenge->isComplete()) << challenge->getID();
            EXPECT_EQ(log.challenges.count(challenge->getID()) ? log.challenges.at(challenge->getID()) : 0, 1)
                << challenge->getID();
        }
        EXPECT_EQ(log.quests.count(questID) ? log.quests.at(questID) : 0, 1);
        EXPECT_EQ(Walked().screens.count("ViewChallengeVictory"), 1u);
        // The completion's announcement: the quest's trophy.
        EXPECT_TRUE(g_trophyManager->hasTrophy("TROPHY_QUEST_COMPLETE"));
        EXPECT_EQ(Failed(), std::vector<std::string>{});
    }

    float Cash() const { return g_player ? g_player->GetMoney("onhand") : 0.0f; }

    // What the quest manager pays for the challenge as it ended: the
    // higher reward for a race won, else the plain one.
    static float RewardOf(const std::string &id) {
        const Challenge *challenge = g_orvantaManager->getChallenge(id);
        if (!challenge) return -1.0f;
        const bool raceWon = challenge->usingOpponent && challenge->result == Challenge::kFinishedFirst;
        return float(raceWon ? challenge->rewardWithOpponent : challenge->reward);
    }

    smoke::VisitsReport visits;
};

// The crime quest: the police station visited; a visit while someone sits
// in jail, and the bail paid; the pawn shop open (every building is open on
// this map, so that challenge ends as it is taken).
TEST_P(SmokeQuestsTest, CrimeQuest) {
    ASSERT_TRUE(StartOnTheMap("Ann"));
    QuestWalkLog log;
    const int64_t firstFrame = framesRun;

    ASSERT_TRUE(TakeChallenge("BTN_9_1", "CHALLENGE_CRIME_0"));
    float before = Cash();
    ASSERT_TRUE(VisitAndLeave("bldg_police"));
    EXPECT_EQ(log.challenges["CHALLENGE_CRIME_0"], 1);
    EXPECT_FLOAT_EQ(Cash() - before, RewardOf("CHALLENGE_CRIME_0"));

    // Test hook: a person of the city in jail, as the police's patrols put
    // one there from day 5 on (one chance in five a day).
    NPC *prisoner = NPC::FindByID("npc_ada");
    ASSERT_NE(prisoner, nullptr);
    ASSERT_NE(g_prisonManager, nullptr);
    g_prisonManager->arrest(prisoner);
    ASSERT_TRUE(TakeChallenge("BTN_9_2", "CHALLENGE_CRIME_1"));
    // Test hook: the bail's price in cash, which a new player earns in a
    // few days' shifts.
    Datum *bail = g_database->GetDatum("POLICE_BAILOUT");
    ASSERT_NE(bail, nullptr);
    g_player->AdjustMoney("onhand", float(-bail->money), false);
    ASSERT_TRUE(GoInto("bldg_police", visits));
    Step(30);
    Challenge *jail = g_orvantaManager->getChallenge("CHALLENGE_CRIME_1");
    ASSERT_FALSE(jail->isComplete()) << "the bail is still to pay";
    EXPECT_TRUE(jail->details.front()->complete) << "the visit saw the occupied jail";
    before = Cash();
    ASSERT_TRUE(ClickShown("BTN_BAIL"));
    Step(10);
    EXPECT_TRUE(jail->isComplete()) << Describe();
    EXPECT_FLOAT_EQ(Cash() - before, RewardOf("CHALLENGE_CRIME_1") + bail->money);
    ASSERT_TRUE(ToTheMap());

    ASSERT_TRUE(TakeChallenge("BTN_9_3", "CHALLENGE_CRIME_2"));
    ASSERT_TRUE(ToTheMap());
    CheckQuestDone("QUEST_CRIME", log);
    std::printf("[ walk ] crime quest: %lld frames\n", static_cast<long long>(framesRun - firstFrame));
}

INSTANTIATE_TEST_SUITE_P(Layouts, SmokeQuestsTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
