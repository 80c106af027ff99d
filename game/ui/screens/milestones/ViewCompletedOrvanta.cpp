#include "game/ui/screens/milestones/ViewCompletedOrvanta.h"

#include <string>

#include "game/framework/EEvent.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/Quest.h"
#include "game/ui/screens/milestones/LeastScreen.h"
#include "game/ui/widgets/BasicAnimation.h"

namespace {

// The subscription's owner, so that subscribing again replaces it.
struct CompletedOrvantaListener {
    void OnQuestComplete(EEvent *event) { ViewCompletedOrvanta::OnQuestComplete(event); }
    void OnShowGoal(EEvent *event) { ViewCompletedOrvanta::OnShowGoal(event); }
};
CompletedOrvantaListener completedOrvantaListener;

// A visit that completes the goal opens its building screen right after the
// arrival: the goal waits that long before it looks at the top view.
constexpr int32_t kGoalDelayMs = 1000;

} // namespace

ViewCompletedOrvanta::ViewCompletedOrvanta()
    : MilestoneScreen("ViewCompletedOrvanta", "COMPLETED_ORVANTA", "EVENT_COMPLETED_ORVANTA_CONTINUE") {
    AddListener("EVENT_COMPLETED_ORVANTA_CONTINUE", static_cast<MilestoneScreen *>(this),
                &MilestoneScreen::OnContinue);
    // One flag does both: the final screen is up and no tip may show.
    finalScreenFlag = true;
    SetText("TXT_BODY", "COMPLETED_ORVANTA_BODY", {g_player ? g_player->GetName() : std::string()});
    SetText("TXT_SCORE", "COMPLETED_ORVANTA_SCORE",
            {TessalyExtensions::FormatNumber(g_player ? g_player->score : 0, true)});
    // The challenge that completed the goal had no victory screen of its
    // own: this screen asks the pie to announce what it opened and to
    // offer the next pick, as the victory screen does.
    EventHandler::TriggerEvents(new EEventBool("EVENT_DO_PIE_UNLOCKS", true));
}

void ViewCompletedOrvanta::OnKey(int32_t keyCode, bool released) {
    if (LeastScreen::IsDismissKey(keyCode, released)) OnContinue(nullptr);
}

void ViewCompletedOrvanta::OnContinue(EEvent *) {
    if (!active || endRaised) return;
    endRaised = true;
    LeastScreen::Close(this);
    EventHandler::TriggerEvents(new EEvent("EVENT_PAUSE_THEN_END_GAME"));
}

bool ViewCompletedOrvanta::EveryQuestComplete() {
    if (!g_orvantaManager || g_orvantaManager->quests.empty()) return false;
    for (const auto &quest : g_orvantaManager->quests)
        if (!quest || !quest->isComplete()) return false;
    return true;
}

bool ViewCompletedOrvanta::IsGoalDue() {
    if (!g_player || g_player->gameEnded || !EveryQuestComplete()) return false;
    for (View *view : GetViewStack())
        if (view->hasClassTag("ViewCompletedOrvanta")) return false;
    return true;
}

void ViewCompletedOrvanta::OnQuestComplete(EEvent *) {
    if (!IsGoalDue()) return;
    auto *wait = new BasicAnimation(nullptr, kGoalDelayMs, false);
    wait->SetCompleteEvent(new EEvent("EVENT_SHOW_COMPLETED_ORVANTA"));
    BasicAnimation::AddAnimation(wait);
}

void ViewCompletedOrvanta::OnShowGoal(EEvent *event) {
    if (!event || !IsGoalDue()) return;
    View *top = GetTopView();
    if (!top) return;
    // Until the map is on top, with no popup and no challenge victory under
    // way, the event waits in the popup queue: each view that closes brings
    // it back.
    const bool victory = g_orvantaManager && g_orvantaManager->victoryInProgress;
    if (!top->hasClassTag("ViewMap") || top->isPopup || top->isChallengeVictory || victory) {
        queuePopup(event);
        return;
    }
    auto *screen = new ViewCompletedOrvanta();
    screen->isPopup = true;
    PushView(screen, false);
}

void ViewCompletedOrvanta::Subscribe() {
    EventHandler::RemoveEventsRelatedTo(&completedOrvantaListener);
    EventHandler::appendMemberCallback("EVENT_QUEST_COMPLETE", &completedOrvantaListener,
                                       &CompletedOrvantaListener::OnQuestComplete);
    EventHandler::appendMemberCallback("EVENT_SHOW_COMPLETED_ORVANTA", &completedOrvantaListener,
                                       &CompletedOrvantaListener::OnShowGoal);
}
