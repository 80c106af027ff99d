// The map's challenge handlers: the status screen, the collection of
// completed details and challenges, the victory sequence (a drum roll over
// the dimmed screen with every view's input off, then the victory screen)
// and the timed update's processing of what was collected.
#include <algorithm>
#include <optional>
#include <vector>

#include "engine/platform/sound/KSound.h"
#include "game/sim/city/AlertManager.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/ChallengeDetail.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/Quest.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/screens/city/ViewChallengeVictory.h"
#include "game/ui/screens/city/ViewMap.h"

namespace {

constexpr float kChallengeDimmer = 0.7f;
constexpr double kStatusDimmerMs = 250.0;
constexpr double kDrumRollDimmerMs = 1000.0;
constexpr int32_t kShortestDrumRollMs = 1000;
// The alert type of the challenge alerts on the alert bar.
constexpr int32_t kChallengeAlertType = 600;

} // namespace

// [SECTION] Status screen

void ViewMap::OnShowChallengeStatus(EEvent *event) {
    if (TopDefersPopups()) {
        queuePopup(event);
        return;
    }
    View *top = GetTopView();
    auto *status = new View("ViewChallenges");
    status->LoadTemplate("CHALLENGE_PARTIALLY_COMPLETE");
    status->isPopup = true;
    if (top) top->AnimateDimmer(kChallengeDimmer, kStatusDimmerMs);
    PushView(status, false);
}

// [SECTION] Collecting results

void ViewMap::OnChallengeDetailComplete(EEvent *event) {
    auto *completed = dynamic_cast<EEventDetail *>(event);
    if (completed && completed->detail) completedDetails.push_back(completed->detail);
}

void ViewMap::OnChallengeComplete(EEvent *event) {
    auto *completed = dynamic_cast<EEventChallenge *>(event);
    if (completed && completed->challenge) completedChallenges.push_back(completed->challenge);
}

// [SECTION] Victory sequence

void ViewMap::OnShowChallengeVictory(EEvent *event) {
    auto *victory = dynamic_cast<EEventChallenge *>(event);
    Challenge *challenge = victory ? victory->challenge : nullptr;
    if (!challenge) return;
    View *top = GetTopView();
    const bool waits = (top && (top->isPopup || top->isChallengeVictory || top->hasClassTag("ViewWedding") ||
                                top->hasClassTag("ViewGraduation"))) ||
                       drumRollPlaying;
    if (waits) {
        if (!challenge->finishedAnimationDone) queuePopup(event);
        return;
    }

    drumRollPlaying = true;
    if (g_orvantaManager) g_orvantaManager->victoryInProgress = true;
    auto *wait = new BasicAnimation(this, std::max(challenge->pauseMS, kShortestDrumRollMs), false);
    wait->SetCompleteEvent(new EEventChallenge("EVENT_CHALLENGE_OPEN_CONTINUE", challenge));
    BasicAnimation::AddAnimation(wait);
    if (top) top->AnimateDimmer(kChallengeDimmer, kDrumRollDimmerMs);
    if (drumRollSample) drumRollSample->playSample();
    if (g_alertManager) g_alertManager->removeAlertsOfType(kChallengeAlertType);
    if (viewParent) viewParent->setEnabled(false);
}

void ViewMap::OnChallengeOpenContinue(EEvent *event) {
    auto *opened = dynamic_cast<EEventChallenge *>(event);
    if (viewParent) viewParent->setEnabled(true);
    if (opened && opened->challenge) {
        auto *screen = new ViewChallengeVictory(opened->challenge);
        screen->isChallengeVictory = true;
        PushView(screen, true);
    }
    drumRollPlaying = false;
    if (drumRollSample) drumRollSample->stopSample();
}

void ViewMap::OnChallengeLoss(EEvent *event) {
    auto *lost = dynamic_cast<EEventChallenge *>(event);
    if (lost && lost->challenge)
        EventHandler::TriggerEvents(new EEventChallenge("EVENT_SHOW_CHALLENGE_VICTORY", lost->challenge));
}

// [SECTION] Results

std::optional<std::vector<ChallengeDetail *>> ViewMap::FindActiveChallengeDetails() const {
    const Challenge *running = g_orvantaManager ? g_orvantaManager->activeChallenge : nullptr;
    if (!running) return std::nullopt;
    const std::string id = running->getID();
    const bool recorded = std::any_of(completedChallenges.begin(), completedChallenges.end(),
                                      [&id](const Challenge *done) { return done && done->getID() == id; });
    if (!recorded) return std::nullopt;
    std::vector<ChallengeDetail *> found;
    for (ChallengeDetail *detail : completedDetails)
        if (detail && detail->challengeID == id) found.push_back(detail);
    return found;
}

void ViewMap::ProcessChallengeResults() {
    if (!completedDetails.empty()) {
        if (auto found = FindActiveChallengeDetails()) {
            for (ChallengeDetail *detail : *found)
                GuiNotification::Notify(detail->description, detail->getDescriptionValues());
            if (!found->empty()) EventHandler::TriggerEvents(new EEvent("EVENT_CHALLENGE_UPDATE_FLYAWAY"));
            completedDetails.clear();
        }
    }
    if (completedChallenges.empty()) return;
    // Taken first: a victory raised here can complete further challenges,
    // whose events append to a fresh collection for the next update.
    // The victories in the order the challenges finished.
    std::vector<Challenge *> taken;
    taken.swap(completedChallenges);
    for (Challenge *challenge : taken) {
        if (!challenge) continue;
        Quest *goal = g_orvantaManager ? g_orvantaManager->getQuest(challenge->getQuestID()) : nullptr;
        const bool goalDone = goal && goal->isComplete();
        if (goalDone && !challenge->isOrvanta) {
            challenge->finishedAnimationDone = true;
            continue;
        }
        EventHandler::TriggerEvents(new EEventChallenge("EVENT_SHOW_CHALLENGE_VICTORY", challenge));
    }
}
