#include "game/ui/screens/city/ViewChallengeVictory.h"

#include "game/sim/city/OrvantaManager.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/ui/panels/InterfaceSelfImprovement.h"
#include "game/ui/screens/milestones/LeastScreen.h"
#include "game/ui/screens/city/ViewMap.h"

ViewChallengeVictory::ViewChallengeVictory(Challenge *theChallenge)
    : View("ViewChallengeVictory"), challenge(theChallenge) {
    LoadTemplate("CHALLENGE_VICTORY");
    LeastScreen::ArmContinueButton(this, "EVENT_CHALLENGE_VICTORY_CONTINUE");
    AddListener("EVENT_CHALLENGE_VICTORY_CONTINUE", this, &ViewChallengeVictory::OnContinue);
    AddListener("EVENT_CHALLENGE_ANIMATION_CONTINUE", this, &ViewChallengeVictory::OnAnimationContinue);
    panel = new InterfaceSelfImprovement(container, false);
    panel->inVictoryScreen = true;
    panel->slideInFromRight();
    panel->SetChallenge(challenge);
}

ViewChallengeVictory::~ViewChallengeVictory() {
    // Without this every self-help panel would stay held after the screen.
    // A victory queued behind this one starts its drum roll when this screen
    // leaves the stack, before the screen is deleted: that sequence keeps
    // the flag.
    const bool nextVictoryRuns = g_viewMap && g_viewMap->drumRollPlaying;
    if (g_orvantaManager && !nextVictoryRuns) g_orvantaManager->victoryInProgress = false;
}

void ViewChallengeVictory::Update() {
    View::Update();
}

void ViewChallengeVictory::OnKey(int32_t keyCode, bool released) {
    if (LeastScreen::IsCloseKey(keyCode, released)) OnContinue(nullptr);
}

void ViewChallengeVictory::OnAnimationContinue(EEvent *) {
    EventHandler::TriggerEvents(new EEventChallenge("EVENT_DO_FINISHED_ANIMATION_PIE_BUTTON", challenge));
    EventHandler::TriggerEvents(new EEventBool("EVENT_DO_PIE_UNLOCKS", true));
}

void ViewChallengeVictory::OnContinue(EEvent *) {
    LeastScreen::Close(this);
}
