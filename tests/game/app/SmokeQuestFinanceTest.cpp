// The money quest played on the staged data, headless (the walks'
// shared part is in SmokeQuests.h, the player's acts in SmokeQuestActs.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/sim/characters/Player.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/city/OrvantaManager.h"
#include "engine/ui/KUIElement.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/sim/city/Quest.h"
#include "game/ui/hud/GuiChallengePie.h"
#include "game/ui/screens/city/TabController.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/screens/milestones/ViewCompletedOrvanta.h"
#include "tests/game/app/SmokeDays.h"
#include "tests/game/app/SmokeQuestActs.h"

namespace {

using smoke::QuestWalkLog;
using smoke::RewardLog;

class SmokeQuestFinanceTest : public smoke::SmokeQuestActs {};

// How often the goal screen was asked for and the game ended.
class FinanceEndingLog {
public:
    FinanceEndingLog() {
        EventHandler::appendMemberCallback("EVENT_SHOW_COMPLETED_ORVANTA", this, &FinanceEndingLog::OnGoal);
        EventHandler::appendMemberCallback("EVENT_PAUSE_THEN_END_GAME", this, &FinanceEndingLog::OnEnd);
    }
    ~FinanceEndingLog() { EventHandler::RemoveEventsRelatedTo(this); }
    FinanceEndingLog(const FinanceEndingLog &) = delete;
    FinanceEndingLog &operator=(const FinanceEndingLog &) = delete;
    void OnGoal(EEvent *) { ++goals; }
    void OnEnd(EEvent *) { ++ends; }
    int32_t goals = 0;
    int32_t ends = 0;
};

// The money quest, played as the last quest of a game: $200 of wages in
// the bank; a night's interest on them; $600 in all, and with it every
// quest done: the goal-completion screen, once, on the way out of the
// workplace, and the game's end from its button.
TEST_P(SmokeQuestFinanceTest, FinanceQuest) {
    ASSERT_TRUE(StartOnTheMap("Ann"));
    QuestWalkLog log;
    RewardLog rewards;
    FinanceEndingLog ending;
    const int64_t firstFrame = framesRun;

    // Test hook: the other eleven quests complete, as a player who took
    // each challenge at the self-help centre and did what it asks would
    // have them over the game's first weeks (the other walks play each).
    for (const auto &quest : g_orvantaManager->quests) {
        if (quest->getID() == "QUEST_FINANCE") continue;
        for (const auto &challenge : quest->challenges) {
            challenge->locked = false;
            challenge->result = Challenge::kFinishedFirst;
            challenge->unlockAnimationDone = true;
            challenge->finishedAnimationDone = true;
        }
    }
    ASSERT_FALSE(ViewCompletedOrvanta::EveryQuestComplete());

    // A first look at the self-help centre: eleven full wedges on the pie,
    // the money quest's still open.
    ASSERT_TRUE(GoInto("bldg_selfhelp", visits));
    AcceptPopups();
    Step(200);
    auto *pie = dynamic_cast<GuiChallengePie *>(FindShown("challenge_progress_pie"));
    ASSERT_NE(pie, nullptr) << Describe();
    for (int32_t category = 1; category <= GuiChallengePie::kCategoryCount; ++category) {
        KUIElement *wedge = pie->GetElement(GuiChallengePie::OverlayName(category));
        ASSERT_NE(wedge, nullptr) << category;
        EXPECT_EQ(smokedays::ShownInTree(wedge), category != 12) << category;
    }
    ASSERT_TRUE(Out());

    ASSERT_TRUE(TakeChallenge("BTN_12_1", "CHALLENGE_FINANCE_0"));
    ASSERT_TRUE(TakeJob("JOB_DISHWASHER"));
    ASSERT_TRUE(EarnUntil([this] { return Cash() >= 200.0f; }, 6));
    ViewBuilding *bank = Inside("bldg_bank");
    ASSERT_NE(bank, nullptr);
    ASSERT_TRUE(Deposit(bank, 200));
    EXPECT_TRUE(ChallengeDone("CHALLENGE_FINANCE_0"));
    ASSERT_TRUE(Out());

    ASSERT_TRUE(TakeChallenge("BTN_12_2", "CHALLENGE_FINANCE_1"));
    const float saved = g_player->GetMoney("inbank");
    ASSERT_TRUE(SleepAtHome());
    EXPECT_GT(g_player->GetMoney("inbank"), saved);
    EXPECT_TRUE(ChallengeDone("CHALLENGE_FINANCE_1"));

    ASSERT_TRUE(TakeChallenge("BTN_12_3", "CHALLENGE_FINANCE_2"));
    ASSERT_TRUE(EarnUntil([] { return ChallengeDone("CHALLENGE_FINANCE_2"); }, 15, true));
    EXPECT_TRUE(ViewCompletedOrvanta::EveryQuestComplete());
    EXPECT_EQ(ending.goals, 0) << "the goal waits for the way out";

    // Out through the leave tab; the victory first, then the goal.
    ASSERT_TRUE(ClickTab(TabController::kTabLeave));
    ASSERT_TRUE(StepUntil(
        [this] {
            if (Top() == "ViewCompletedOrvanta") return true;
            if (!AnswerOne(visits)) Step();
            return false;
        },
        3000))
        << Describe();
    CheckQuestDone("QUEST_FINANCE", log);
    CheckRewards("QUEST_FINANCE", rewards);
    const int64_t frames = framesRun - firstFrame;
    const int32_t lastDay = g_currentDay;
    Step(120);
    EXPECT_EQ(Top(), "ViewCompletedOrvanta");
    EXPECT_EQ(ending.goals, 1);
    ASSERT_TRUE(ClickNamed("BTN_CONTINUE"));
    ASSERT_TRUE(StepUntil([] { return g_player && g_player->gameEnded; }, kScreenFrames)) << Describe();
    Step(30);
    EXPECT_EQ(ending.goals, 1);
    EXPECT_EQ(ending.ends, 1);
    std::printf("[ walk ] money quest: %lld frames, day %d\n", static_cast<long long>(frames), lastDay);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SmokeQuestFinanceTest, ::testing::Values(true), smoke::LayoutName);

} // namespace
