// The map's challenge handlers: the drum roll's length and what it holds
// back, one victory at a time, victories under a wedding or a graduation,
// the hold flag after the victory screen, the status screen, and the
// results that the timed update turns into notifications and victories.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/sim/city/AlertManager.h"
#include "game/sim/city/ChallengeDetail.h"
#include "game/sim/city/Quest.h"
#include "game/ui/panels/InterfaceSelfImprovement.h"
#include "game/ui/screens/city/ViewChallengeVictory.h"
#include "tests/game/ui/screens/city/MapFixture.h"

namespace {

using chartest::EventLog;

class ViewMapChallengesTest : public maptest::MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        ShowMap();
        challenge = g_orvantaManager->getChallenge("CHALLENGE_PLAIN_0");
        ASSERT_NE(challenge, nullptr);
        challenge->isOrvanta = true;
    }
    void TearDown() override {
        g_orvantaManager->activeChallenge = nullptr;
        MapFixture::TearDown();
    }
    static void Raise(EEvent *event) { EventHandler::TriggerEvents(event); }
    static void Victory(Challenge *won) { Raise(new EEventChallenge("EVENT_SHOW_CHALLENGE_VICTORY", won)); }
    static void Frame() {
        View::UpdateViewStack();
        PendingGarbage::Flush();
    }
    // Steps the animations until the victory screen is on top; the frames
    // that took, or -1 when it did not come within the limit.
    static int FramesUntilVictoryScreen(int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            BasicAnimation::UpdateAnimations();
            View *top = View::GetTopView();
            if (top && top->hasClassTag("ViewChallengeVictory")) return frame;
        }
        return -1;
    }
    static void CloseTop() {
        View *top = View::GetTopView();
        ASSERT_NE(top, nullptr);
        top->closeCount = 1;
        top->active = false;
        Frame();
    }

    Challenge *challenge = nullptr;
};

TEST_F(ViewMapChallengesTest, TheDrumRollLastsItsPauseButAtLeastASecond) {
    for (const auto &[pauseMs, frames] : {std::pair{500, 30}, std::pair{2500, 75}}) {
        SCOPED_TRACE(pauseMs);
        challenge->pauseMS = pauseMs;
        g_alertManager->alerts = {AlertRecord(600), AlertRecord(100), AlertRecord(600)};
        Victory(challenge);
        EXPECT_TRUE(map->drumRollPlaying);
        EXPECT_TRUE(g_orvantaManager->victoryInProgress);
        // No view takes input, and the challenge alerts have gone.
        EXPECT_FALSE(View::viewParent->enabled);
        ASSERT_EQ(g_alertManager->alerts.size(), 1u);
        EXPECT_EQ(g_alertManager->alerts[0].type, 100);

        EXPECT_EQ(FramesUntilVictoryScreen(200), frames);
        View *screen = View::GetTopView();
        EXPECT_TRUE(screen->isChallengeVictory);
        EXPECT_FALSE(map->drumRollPlaying);
        EXPECT_TRUE(View::viewParent->enabled);
        EXPECT_TRUE(g_orvantaManager->victoryInProgress);

        CloseTop();
        EXPECT_EQ(View::GetTopView(), map);
        EXPECT_FALSE(g_orvantaManager->victoryInProgress);
    }
}

TEST_F(ViewMapChallengesTest, ASecondVictoryWaitsForTheFirstScreenToClose) {
    Challenge second(nullptr, "QUEST_PLAIN");
    second.isOrvanta = true;
    Victory(challenge);
    Victory(&second);
    EXPECT_EQ(View::CountQueuedPopups(), 1u);
    ASSERT_GT(FramesUntilVictoryScreen(60), 0);
    auto *first = static_cast<ViewChallengeVictory *>(View::GetTopView());
    EXPECT_EQ(first->challenge, challenge);
    // Still waiting while the first screen is up.
    EXPECT_FALSE(map->drumRollPlaying);
    EXPECT_EQ(View::CountQueuedPopups(), 1u);

    CloseTop();
    // The second drum roll began as the first screen went; the flag holds
    // through it.
    EXPECT_TRUE(map->drumRollPlaying);
    EXPECT_TRUE(g_orvantaManager->victoryInProgress);
    ASSERT_GT(FramesUntilVictoryScreen(60), 0);
    EXPECT_EQ(static_cast<ViewChallengeVictory *>(View::GetTopView())->challenge, &second);
    CloseTop();
    EXPECT_FALSE(g_orvantaManager->victoryInProgress);
}

TEST_F(ViewMapChallengesTest, AVictoryUnderAGraduationWaitsUnlessItsFinishWasShown) {
    View::PushView(new View("ViewGraduation"), false);
    Victory(challenge);
    EXPECT_FALSE(map->drumRollPlaying);
    EXPECT_EQ(View::CountQueuedPopups(), 1u);

    challenge->finishedAnimationDone = true;
    Victory(challenge);
    EXPECT_EQ(View::CountQueuedPopups(), 1u);
    challenge->finishedAnimationDone = false;

    CloseTop();
    EXPECT_TRUE(map->drumRollPlaying);
}

TEST_F(ViewMapChallengesTest, AVictoryUnderAWeddingWaits) {
    View::PushView(new View("ViewWedding"), false);
    Victory(challenge);
    EXPECT_FALSE(map->drumRollPlaying);
    EXPECT_EQ(View::CountQueuedPopups(), 1u);
}

TEST_F(ViewMapChallengesTest, ALossGoesThroughTheVictorySequence) {
    challenge->result = Challenge::kOpponentWon;
    Raise(new EEventChallenge("EVENT_CHALLENGE_LOSS", challenge));
    EXPECT_TRUE(map->drumRollPlaying);
    ASSERT_GT(FramesUntilVictoryScreen(60), 0);
    EXPECT_EQ(static_cast<ViewChallengeVictory *>(View::GetTopView())->challenge, challenge);
}

TEST_F(ViewMapChallengesTest, TheVictoryScreenRevealsThenAnnouncesOnThePie) {
    EventLog log({"EVENT_DO_FINISHED_ANIMATION_PIE_BUTTON", "EVENT_DO_PIE_UNLOCKS"});
    Victory(challenge);
    ASSERT_GT(FramesUntilVictoryScreen(60), 0);
    auto *screen = static_cast<ViewChallengeVictory *>(View::GetTopView());
    ASSERT_NE(screen->panel, nullptr);
    EXPECT_TRUE(screen->panel->inVictoryScreen);
    EXPECT_FALSE(screen->panel->unlocksOnSlideIn);
    EXPECT_EQ(screen->panel->challenge, challenge);
    // A challenge without requirement lines ends its reveal 13 frames on.
    for (int frame = 0; frame < 13; ++frame)
        KUIElement::updateAll();
    ASSERT_EQ(log.events.size(), 2u);
    auto *finished = log.Last<EEventChallenge>("EVENT_DO_FINISHED_ANIMATION_PIE_BUTTON");
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->challenge, challenge);
    auto *unlocks = log.Last<EEventBool>("EVENT_DO_PIE_UNLOCKS");
    ASSERT_NE(unlocks, nullptr);
    EXPECT_TRUE(unlocks->GetBool());
}

TEST_F(ViewMapChallengesTest, TheStatusScreenWaitsBehindAPopupDeferringScreen) {
    auto *deferring = new View("ViewMorning");
    deferring->isPopup = true;
    View::PushView(deferring, false);
    Raise(new EEvent("EVENT_SHOW_CHALLENGE_STATUS"));
    EXPECT_EQ(View::GetTopView(), deferring);
    EXPECT_EQ(View::CountQueuedPopups(), 1u);

    CloseTop();
    View *status = View::GetTopView();
    ASSERT_TRUE(status->hasClassTag("ViewChallenges"));
    EXPECT_TRUE(status->isPopup);
    EXPECT_TRUE(map->visible);
}

TEST_F(ViewMapChallengesTest, ResultsWaitUnderTheMainMenuAndAnnounceOnlyTheActiveChallenge) {
    EventLog log(
        {"EVENT_SET_ONLY_NOTIFICATION", "EVENT_CHALLENGE_UPDATE_FLYAWAY", "EVENT_SHOW_CHALLENGE_VICTORY"});
    // A challenge of its own, so that no challenge of the manager completes
    // on its details.
    Challenge running(nullptr, "QUEST_PLAIN");
    running.id = "CHALLENGE_RUNNING";
    running.isOrvanta = true;
    // One requirement still open keeps it running while the others arrive.
    running.details.push_back(std::make_unique<ChallengeDetail>(nullptr, "CHALLENGE_RUNNING", "QUEST_PLAIN"));
    running.details.back()->listening = true;
    ChallengeDetail mine(nullptr, "CHALLENGE_RUNNING", "QUEST_PLAIN");
    mine.description = "DETAIL_MINE";
    ChallengeDetail mineToo(nullptr, "CHALLENGE_RUNNING", "QUEST_PLAIN");
    mineToo.description = "DETAIL_MINE_TOO";
    ChallengeDetail other(nullptr, "CHALLENGE_OTHER", "QUEST_PLAIN");
    other.description = "DETAIL_OTHER";
    g_orvantaManager->activeChallenge = &running;
    for (ChallengeDetail *detail : {&mine, &other, &mineToo})
        Raise(new EEventDetail("EVENT_CHALLENGE_DETAIL_COMPLETE", detail));

    // Details of a challenge still running stay pending.
    map->TimedUpdate();
    EXPECT_EQ(map->completedDetails.size(), 3u);
    EXPECT_TRUE(log.events.empty());

    running.result = Challenge::kFinishedFirst;
    map->completedChallenges.push_back(&running);
    View::PushView(new View("ViewMain"), false);
    map->TimedUpdate();
    EXPECT_EQ(map->completedChallenges.size(), 1u);
    EXPECT_TRUE(log.events.empty());

    CloseTop();
    map->TimedUpdate();
    // The sidebar answers the flyaway with a notification of its own.
    EXPECT_EQ(log.NotificationIDs(),
              (std::vector<std::string>{"DETAIL_MINE", "DETAIL_MINE_TOO", "NOTIFY_CHALLENGE_UPDATE"}));
    EXPECT_EQ(log.Count("EVENT_CHALLENGE_UPDATE_FLYAWAY"), 1u);
    // A main-goal challenge always gets its victory.
    EXPECT_EQ(log.Count("EVENT_SHOW_CHALLENGE_VICTORY"), 1u);
    EXPECT_TRUE(map->completedDetails.empty());
    EXPECT_TRUE(map->completedChallenges.empty());
    g_orvantaManager->activeChallenge = nullptr;
}

TEST_F(ViewMapChallengesTest, TheLastChallengeOfAGoalThatIsNoMainGoalGetsOnlyItsFinishMark) {
    EventLog log({"EVENT_SHOW_CHALLENGE_VICTORY"});
    challenge->isOrvanta = false;
    challenge->result = Challenge::kFinishedFirst;
    Raise(new EEventChallenge("EVENT_CHALLENGE_COMPLETE", challenge));
    map->TimedUpdate();
    EXPECT_EQ(log.Count("EVENT_SHOW_CHALLENGE_VICTORY"), 0u);
    EXPECT_TRUE(challenge->finishedAnimationDone);
    EXPECT_FALSE(map->drumRollPlaying);
}

// The challenges that finish between two updates get their victories in the
// order they finished, whatever their goals are called, each once.
struct VictoryOrder {
    VictoryOrder() { EventHandler::appendMemberCallback("EVENT_SHOW_CHALLENGE_VICTORY", this, &VictoryOrder::Keep); }
    ~VictoryOrder() { EventHandler::RemoveEventsRelatedTo(this); }
    VictoryOrder(const VictoryOrder &) = delete;
    VictoryOrder &operator=(const VictoryOrder &) = delete;
    void Keep(EEvent *event) {
        if (auto *won = dynamic_cast<EEventChallenge *>(event)) shown.push_back(won->challenge);
    }
    std::vector<const Challenge *> shown;
};

TEST_F(ViewMapChallengesTest, ChallengesFinishedTogetherGetTheirVictoriesInTheOrderTheyFinished) {
    Challenge wellness(nullptr, "QUEST_WELLNESS_OF_THIS_TEST");
    Challenge finance(nullptr, "QUEST_FINANCE_OF_THIS_TEST");
    Challenge academics(nullptr, "QUEST_ACADEMICS_OF_THIS_TEST");
    VictoryOrder order;
    for (Challenge *done : {&wellness, &finance, &academics}) {
        done->isOrvanta = true;
        Raise(new EEventChallenge("EVENT_CHALLENGE_COMPLETE", done));
    }
    map->TimedUpdate();
    map->TimedUpdate();
    EXPECT_EQ(order.shown, (std::vector<const Challenge *>{&wellness, &finance, &academics}));
}

} // namespace
