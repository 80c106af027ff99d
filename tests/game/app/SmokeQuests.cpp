#include "tests/game/app/SmokeQuests.h"

#include <vector>

#include "game/framework/EEvent.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/Quest.h"
#include "game/sim/city/TrophyManager.h"
#include "game/ui/panels/Interface.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/city/ViewBuilding.h"

namespace smoke {

QuestWalkLog::QuestWalkLog() {
    EventHandler::appendMemberCallback("EVENT_CHALLENGE_COMPLETE", this, &QuestWalkLog::OnChallenge);
    EventHandler::appendMemberCallback("EVENT_QUEST_COMPLETE", this, &QuestWalkLog::OnQuest);
}

QuestWalkLog::~QuestWalkLog() { EventHandler::RemoveEventsRelatedTo(this); }

void QuestWalkLog::OnChallenge(EEvent *event) {
    if (auto *done = dynamic_cast<EEventChallenge *>(event); done && done->challenge)
        ++challenges[done->challenge->getID()];
}

void QuestWalkLog::OnQuest(EEvent *event) {
    if (auto *done = dynamic_cast<EEventQuest *>(event); done && done->quest) ++quests[done->quest->getID()];
}

::testing::AssertionResult SmokeQuests::TakeChallenge(const char *wedge, const std::string &id) {
    if (auto inside = GoInto("bldg_selfhelp", visits); !inside) return inside;
    AcceptPopups();
    auto *centre = dynamic_cast<ViewBuilding *>(TopView());
    if (!centre) return ::testing::AssertionFailure() << "no self-help centre on top: " << Describe();
    // The panel announces the challenges opened since the last visit
    // first; the walk chooses after.
    StepUntil([centre] { return centre->currentPanel && !centre->currentPanel->isAnimating(); }, kWalkFrames);
    Challenge *challenge = g_orvantaManager->getChallenge(id);
    if (!challenge) return ::testing::AssertionFailure() << "no challenge " << id;
    // A challenge opened while the player stood here is announced on the
    // next visit after a pause, and the announcement clears the choice
    // shown; a choice made before it is made again after it.
    constexpr int32_t kAnnouncementFrames = 240;
    for (int32_t attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0) Step(kAnnouncementFrames);
        if (auto clicked = ClickShown(wedge); !clicked) return clicked;
        Step(10);
        if (auto clicked = ClickShown("BTN_ACCEPT_CHALLENGE"); !clicked) return clicked;
        AcceptPopups();
        if (challenge->isComplete() || g_orvantaManager->activeChallenge == challenge) return ToTheMap();
    }
    return ::testing::AssertionFailure() << wedge << " did not make " << id << " the active challenge";
}

::testing::AssertionResult SmokeQuests::VisitAndLeave(const std::string &building) {
    if (auto inside = GoInto(building, visits); !inside) return inside;
    Step(30);
    if (auto left = LeaveToMap(visits); !left) return left;
    return ToTheMap();
}

void SmokeQuests::CheckQuestDone(const std::string &questID, const QuestWalkLog &log) {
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

float SmokeQuests::Cash() const { return g_player ? g_player->GetMoney("onhand") : 0.0f; }

bool SmokeQuests::ChallengeDone(const char *id) {
    Challenge *challenge = g_orvantaManager->getChallenge(id);
    return challenge && challenge->isComplete();
}

float SmokeQuests::RewardOf(const std::string &id) {
    const Challenge *challenge = g_orvantaManager->getChallenge(id);
    if (!challenge) return -1.0f;
    const bool raceWon = challenge->usingOpponent && challenge->result == Challenge::kFinishedFirst;
    return float(raceWon ? challenge->rewardWithOpponent : challenge->reward);
}

} // namespace smoke
