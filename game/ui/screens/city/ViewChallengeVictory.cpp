#include "game/ui/screens/city/ViewChallengeVictory.h"

#include <map>
#include <string>
#include <vector>

#include "game/sim/city/Challenge.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/ui/panels/InterfaceSelfImprovement.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/screens/milestones/LeastScreen.h"
#include "game/ui/screens/city/ViewMap.h"

ViewChallengeVictory::ViewChallengeVictory(Challenge *theChallenge)
    : View("ViewChallengeVictory"), challenge(theChallenge) {
    LoadTemplate("CHALLENGE_VICTORY");
    LeastScreen::ArmContinueButton(this, "EVENT_CHALLENGE_VICTORY_CONTINUE");
    AddListener("EVENT_CHALLENGE_VICTORY_CONTINUE", this, &ViewChallengeVictory::OnContinue);
    AddListener("EVENT_CHALLENGE_ANIMATION_CONTINUE", this, &ViewChallengeVictory::OnAnimationContinue);
    AddListener("EVENT_ENABLE_PIE_CLICKS", this, &ViewChallengeVictory::OnEnablePieClicks);
    panel = new InterfaceSelfImprovement(container, false);
    panel->inVictoryScreen = true;
    panel->slideInFromRight();
    panel->SetChallenge(challenge);
    // The pie waits for the reveal and the announcements: a pick made
    // before them would be replaced by the selection prompt.
    SetPieClicks(false);
    ShowWhatIsNext(challenge);
}

namespace {

GuiText *VictoryText(const std::map<std::string, KUIElement *> &named, const char *name) {
    auto found = named.find(name);
    return found != named.end() ? dynamic_cast<GuiText *>(found->second) : nullptr;
}

// The string of a finish's words: met as it was taken or done by play,
// then the challenge under way, the next one to take, or nothing left.
const char *DoneAndNextID(bool met, const Challenge *upNext, bool underWay) {
    if (!upNext) return met ? "CHALLENGE_VICTORY_MET_DONE" : "CHALLENGE_VICTORY_DONE";
    if (underWay) return met ? "CHALLENGE_VICTORY_MET_UNDER_WAY" : "CHALLENGE_VICTORY_UNDER_WAY";
    return met ? "CHALLENGE_VICTORY_MET_NEXT" : "CHALLENGE_VICTORY_NEXT";
}

} // namespace

void ViewChallengeVictory::ShowWhatIsNext(const Challenge *done) {
    // A challenge won says so by name and points to what comes next as it
    // stands now: the challenge under way, else the next one to take.
    GuiText *body = VictoryText(namedElements, "TXT_BODY");
    if (!body || !done || !done->isComplete()) return;
    Challenge *upNext = g_orvantaManager ? g_orvantaManager->getChallengeToShow() : nullptr;
    if (upNext == done) upNext = nullptr;
    const bool underWay = upNext && upNext == g_orvantaManager->activeChallenge;
    if (wordsSaid && upNext == wordsNext && underWay == wordsNextUnderWay) return;
    wordsSaid = true;
    wordsNext = upNext;
    wordsNextUnderWay = underWay;
    std::vector<std::string> values{FontSystem::GetString(done->getName())};
    if (upNext) values.push_back(FontSystem::GetString(upNext->getName()));
    body->SetStringID(DoneAndNextID(done->metWhenTaken, upNext, underWay), values);
}

void ViewChallengeVictory::ShowTaken(Challenge *taken) {
    wordsOfTaken = taken;
    wordsSayTakenDone = taken->isComplete();
    GuiText *title = VictoryText(namedElements, "TXT_TITLE");
    // Met as it was taken, it is finished too, and this screen tells of its
    // finish as its own would (the words, the pie's mark): one Continue
    // leaves both. Else it is under way.
    if (title) title->SetStringID(wordsSayTakenDone ? "CHALLENGE_VICTORY_TITLE" : "CHALLENGE_TAKEN_TITLE");
    // The guide's tip on the first finish asks for the next challenge, here
    // or later: taken here, its step is done and it goes. Both finish tips
    // count the challenges done; one more done here makes the count one
    // more, which the tip of the second finish then says here.
    const std::string tip = IsTutorialPopupShown() ? GetTutorialPopupID() : "";
    if (tip == "CHALLENGE_COMPLETE_1" || (wordsSayTakenDone && tip == "CHALLENGE_COMPLETE_2"))
        EventHandler::TriggerEvents(new EEvent("EVENT_CLOSE_TUTORIAL"));
    if (!wordsSayTakenDone) {
        if (GuiText *body = VictoryText(namedElements, "TXT_BODY"))
            body->SetStringID("CHALLENGE_TAKEN_BODY",
                              std::vector<std::string>{FontSystem::GetString(taken->getName())});
        return;
    }
    EventHandler::TriggerEvents(new EEventChallenge("EVENT_DO_FINISHED_ANIMATION_PIE_BUTTON", taken));
    if (tip == "CHALLENGE_COMPLETE_1" && g_tutorial && Tutorial::isEnabled())
        View::TriggerTutorial("CHALLENGE_COMPLETE_2");
    wordsSaid = false;
    ShowWhatIsNext(taken);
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
    // The tutorial's steps for the first and the second challenge won; once
    // the second is marked, the map opens the rest of the city. A player who
    // switched the tutorial off has the buildings opened by the map itself.
    if (!completionStepRaised && active && GetTopView() == this && challenge && challenge->isComplete() &&
        g_tutorial && Tutorial::isEnabled()) {
        completionStepRaised = true;
        View::TriggerTutorial(g_tutorial->isShown("CHALLENGE_COMPLETE_1") ? "CHALLENGE_COMPLETE_2"
                                                                          : "CHALLENGE_COMPLETE_1");
    }
    // The words follow the challenge taken on the panel, and its finish
    // when it is met as it is taken.
    if (Challenge *taken = panel ? panel->acceptedHere : nullptr;
        taken && (taken != wordsOfTaken || taken->isComplete() != wordsSayTakenDone))
        ShowTaken(taken);
    // The words of a finish follow what comes next as it changes.
    if (!wordsOfTaken)
        ShowWhatIsNext(challenge);
    else if (wordsSayTakenDone)
        ShowWhatIsNext(wordsOfTaken);
    View::Update();
}

void ViewChallengeVictory::OnKey(int32_t keyCode, bool released) {
    if (LeastScreen::IsDismissKey(keyCode, released)) OnContinue(nullptr);
}

void ViewChallengeVictory::OnAnimationContinue(EEvent *) {
    EventHandler::TriggerEvents(new EEventChallenge("EVENT_DO_FINISHED_ANIMATION_PIE_BUTTON", challenge));
    EventHandler::TriggerEvents(new EEventBool("EVENT_DO_PIE_UNLOCKS", true));
}

void ViewChallengeVictory::SetPieClicks(bool on) {
    if (KUIElement *pie = panel ? panel->element("challenge_progress_pie") : nullptr) pie->setEnabled(on);
}

bool ViewChallengeVictory::PieClicksEnabled() {
    KUIElement *pie = panel ? panel->element("challenge_progress_pie") : nullptr;
    return pie && pie->enabled;
}

void ViewChallengeVictory::OnEnablePieClicks(EEvent *) {
    SetPieClicks(true);
}

void ViewChallengeVictory::OnContinue(EEvent *) {
    LeastScreen::Close(this);
}
