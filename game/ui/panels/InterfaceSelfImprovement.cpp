#include "game/ui/panels/InterfaceSelfImprovement.h"

#include <algorithm>

#include "engine/platform/sound/KSound.h"
#include "game/ui/widgets/ScreenStack.h"
#include "game/sim/characters/Character.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/ChallengeDetail.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/Quest.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/EEvents.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GuiCheckLabel.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/hud/GuiChallengePie.h"
#include "game/ui/hud/GuiNotification.h"

namespace {

const char *const kPopInSound = "sounds/sfx/sfxPopIn.ogg";
const char *const kCounterSound = "sounds/sfx/sfxCounter.ogg";

// The challenge the panel offers when the player has picked none: the one
// under way, else the next suggested. While the tutorial's first pick is
// still to come, its own first challenge: the guide's ring points at it on
// the pie, and the tips after it lead to a job at the city hall.
Challenge *SelfHelpChallengeToOffer() {
    if (!g_orvantaManager) return nullptr;
    if (Tutorial::isEnabled() && g_tutorial && !g_tutorial->isShown("WELCOME_4") && !g_orvantaManager->activeChallenge)
        if (Challenge *first = g_orvantaManager->getChallenge("CHALLENGE_STARTING_0");
            first && !first->locked && !first->isComplete())
            return first;
    return g_orvantaManager->getChallengeToShow();
}

// Everything Refresh decides about; it starts by hiding them all.
const char *const kStateWidgets[] = {"challenge_done",
                                     "ICON",
                                     "RING",
                                     "BTN_ACCEPT_CHALLENGE",
                                     "BTN_CPU_PICK_CHALLENGE",
                                     "locked",
                                     "locked_info",
                                     "locked_quest_info",
                                     "select",
                                     "select_desc",
                                     "challenge_name",
                                     "challenge_current",
                                     "challenge_potential",
                                     "reward_info",
                                     "reward_amount",
                                     "back_cancel",
                                     "challenge_help"};

// The computer suggests a challenge only to a player who has done a few.
constexpr int32_t kCompletedBeforeSuggestions = 3;

void Raise(EEvent *event) {
    EventHandler::TriggerEvents(event);
}

} // namespace

// [SECTION] Construction

InterfaceSelfImprovement::InterfaceSelfImprovement(KUIElement *parentElement, bool announceUnlocks)
    : Interface(parentElement, "bldg_selfhelp", "self_help"), unlocksOnSlideIn(announceUnlocks) {
    challenge = nullptr;
    revealLines.clear();
    init();
}

InterfaceSelfImprovement::~InterfaceSelfImprovement() {
    challenge = nullptr;
    BasicAnimation::StopAnimationsOfElement(this);
    SoundSystem::ReleaseSample(popInSound);
    SoundSystem::ReleaseSample(counterSound);
    popInSound = nullptr;
    counterSound = nullptr;
    revealLines.clear();
}

void InterfaceSelfImprovement::init() {
    showSelectionAfterUnlocks = true;
    inVictoryScreen = false;
    revealStarted = false;
    revealCountdown = -1;
    // The challenge under way, or between challenges the next one to take,
    // shown ready to accept.
    challenge = SelfHelpChallengeToOffer();
    Refresh();
    popInSound = SoundSystem::LoadSample(kPopInSound, 100, false, 1);
    counterSound = SoundSystem::LoadSample(kCounterSound, 100, false, 1);
    AddListener("EVENT_PIE_BUTTON_CLICKED", &InterfaceSelfImprovement::onPieButtonClicked);
    AddListener("EVENT_ACCEPT_CHALLENGE", &InterfaceSelfImprovement::onAcceptChallenge);
    AddListener("EVENT_POPUP_AVATAR_CANCEL", &InterfaceSelfImprovement::onPopupAvatarCancel);
    AddListener("EVENT_POPUP_AVATAR_ACCEPT", &InterfaceSelfImprovement::onPopupAvatarAccept);
    AddListener("EVENT_UPDATE_SELFHELP_INFO", &InterfaceSelfImprovement::onUpdateSelfhelpInfo);
    AddListener("EVENT_CLOSE_SELFHELP", &InterfaceSelfImprovement::onCloseSelfhelp);
    AddListener("EVENT_SHOW_OPTIONAL_CHALLENGE", &InterfaceSelfImprovement::onShowOptionalChallenge);
    AddListener("EVENT_CPU_PICK_CHALLENGE", &InterfaceSelfImprovement::onCpuPickChallenge);
    AddListener("EVENT_DO_PIE_UNLOCKS", &InterfaceSelfImprovement::onDoPieUnlocks);
}

bool InterfaceSelfImprovement::Guarded() const {
    return g_orvantaManager && g_orvantaManager->victoryInProgress && !inVictoryScreen;
}

void InterfaceSelfImprovement::Show(const char *widgetName, bool shown) {
    if (KUIElement *widget = element(widgetName)) widget->setVisible(shown, false);
}

// [SECTION] Display

void InterfaceSelfImprovement::Refresh() {
    for (const char *widgetName : kStateWidgets)
        Show(widgetName, false);

    // The lines go to deferred deletion: the reveal ends here and the cursor
    // stands at the end of the (new) list, so nothing reaches a line that
    // is gone.
    revealCountdown = -1;
    revealStarted = true;
    auto *grid = dynamic_cast<GuiGridArea *>(element("DETAILS_SELF"));
    if (grid) grid->Clear(true);
    revealLines.clear();
    revealCursor = 0;

    if (!challenge) {
        if (g_orvantaManager && !g_orvantaManager->areAllChallengesComplete()) {
            Show("select", true);
            if (g_orvantaManager->getNumCompletedChallenges() >= kCompletedBeforeSuggestions) {
                Show("BTN_CPU_PICK_CHALLENGE", true);
                Show("select_desc", true);
            }
        }
        return;
    }

    Raise(new EEventChallenge("EVENT_SELECT_PIE_BUTTON", challenge));
    if (challenge->locked) {
        Show("locked", true);
        Show("locked_info", true);
        return;
    }
    Quest *quest = g_orvantaManager ? g_orvantaManager->getQuest(challenge->getQuestID()) : nullptr;
    if (quest && quest->locked) {
        Show("locked", true);
        Show("locked_quest_info", true);
        return;
    }

    const bool complete = challenge->isComplete();
    if (complete) {
        Show("challenge_done", true);
        Show("ICON", true);
        Show("RING", true);
    }
    if (auto *title = dynamic_cast<GuiText *>(element("challenge_name"))) {
        title->SetStringID(challenge->name);
        title->setVisible(true, false);
    }
    if (!challenge->help.empty()) {
        if (auto *help = dynamic_cast<GuiText *>(element("challenge_help"))) {
            help->SetStringID(challenge->help);
            help->setVisible(true, false);
        }
    }

    auto found = templates.find("checkLabelTemplate");
    XMLData *lineTemplate = found != templates.end() ? found->second : nullptr;
    // A challenge not taken yet has heard nothing of the player: a goal the
    // player meets already shows as met, not crossed out.
    const bool taken = g_orvantaManager && challenge == g_orvantaManager->activeChallenge;
    for (const auto &detail : challenge->details) {
        if (!detail) continue;
        const bool met = detail->complete || (!taken && detail->isMetNow(false));
        auto *line = new GuiCheckLabel(grid ? static_cast<KUIElement *>(grid) : this, met, lineTemplate);
        line->SetStringID(detail->description, detail->getDescriptionValues());
        revealLines.push_back(line);
        if (grid) grid->AddItem(line);
    }
    if (grid) grid->UpdateLayout();
    revealCursor = revealLines.size();

    if (complete) return;
    Show("reward_info", true);
    int32_t amount = challenge->reward;
    if (g_orvantaManager && challenge == g_orvantaManager->activeChallenge) {
        Show("challenge_current", true);
        if (challenge->usingOpponent) amount = challenge->rewardWithOpponent;
    } else {
        Show("BTN_ACCEPT_CHALLENGE", true);
        Show("challenge_potential", true);
    }
    if (auto *reward = dynamic_cast<GuiText *>(element("reward_amount"))) {
        reward->SetStringValues(amount, 0, 0);
        reward->setVisible(true, false);
    }
}

void InterfaceSelfImprovement::SetChallenge(Challenge *shown) {
    if (shown && shown->isOrvanta) {
        if (auto *pie = dynamic_cast<GuiChallengePie *>(element("challenge_progress_pie")))
            pie->SetupButtons(shown);
    }
    challenge = shown;
    Refresh();
    revealStarted = false;
    revealCursor = 0;
    revealCountdown = kRevealFrames;
    for (GuiCheckLabel *line : revealLines)
        line->setVisible(false, false);
}

void InterfaceSelfImprovement::Update() {
    const bool mayMoveOn = !inVictoryScreen || (acceptedHere && challenge == acceptedHere);
    if (mayMoveOn && !pickedByPlayer && revealCountdown < 0 && challenge && challenge->isComplete() && !Guarded()) {
        ShowChallengeToTake();
        return;
    }
    if (revealCountdown < 0) return;
    --revealCountdown;
    if (revealCountdown < 0) {
        revealCountdown = kRevealFrames;
        RevealNextStep();
    }
}

void InterfaceSelfImprovement::ShowChallengeToTake() {
    if (Guarded()) return;
    pickedByPlayer = false;
    challenge = SelfHelpChallengeToOffer();
    Refresh();
}

void InterfaceSelfImprovement::RevealNextStep() {
    if (!revealStarted) {
        revealStarted = true;
        revealCursor = 0;
    } else if (revealCursor >= revealLines.size()) {
        return;
    } else {
        ++revealCursor;
    }
    if (revealCursor >= revealLines.size()) {
        revealCursor = revealLines.size();
        revealCountdown = -1;
        Raise(new EEvent("EVENT_CHALLENGE_ANIMATION_CONTINUE"));
        return;
    }
    GuiCheckLabel *line = revealLines[revealCursor];
    KSound *sound = line->IsChecked() ? popInSound : counterSound;
    if (sound) sound->playSample();
    line->setVisible(true, false);
}

// [SECTION] Unlock announcements

void InterfaceSelfImprovement::slideInFromRight() {
    Interface::slideInFromRight();
    if (!unlocksOnSlideIn) return;
    EEventBool direct("EVENT_DO_PIE_UNLOCKS", false);
    onDoPieUnlocks(&direct);
}

void InterfaceSelfImprovement::StartWait(int32_t durationMs, EEvent *completion) {
    auto *wait = new BasicAnimation(this, durationMs, false);
    wait->SetCompleteEvent(completion);
    BasicAnimation::AddAnimation(wait);
}

void InterfaceSelfImprovement::onDoPieUnlocks(EEvent *event) {
    auto *flag = dynamic_cast<EEventBool *>(event);
    showSelectionAfterUnlocks = flag ? flag->GetBool() : false;
    if (Guarded() || !g_orvantaManager) return;

    for (const auto &quest : g_orvantaManager->quests) {
        if (!quest) continue;
        for (const auto &candidate : quest->challenges)
            if (candidate && !candidate->locked && !candidate->unlockAnimationDone)
                g_orvantaManager->addRecentlyUnlocked(candidate.get());
    }

    const size_t unlocked = g_orvantaManager->recentlyUnlocked.size();
    int32_t delay = kFirstAnnouncementMs;
    int32_t count = 0;
    for (Challenge *announced : g_orvantaManager->recentlyUnlocked) {
        if (!announced || announced->isComplete()) continue;
        StartWait(delay, new EEventChallenge("EVENT_DO_UNLOCKED_ANIMATION_PIE_BUTTON", announced));
        ++count;
        delay += kAnnouncementGapMs;
    }
    g_orvantaManager->recentlyUnlocked.clear();

    if (unlocked > 0 || showSelectionAfterUnlocks)
        StartWait(kFirstAnnouncementMs + (count - 1) * kAnnouncementGapMs,
                  new EEvent("EVENT_SHOW_OPTIONAL_CHALLENGE"));

    if (auto *pie = dynamic_cast<GuiChallengePie *>(element("challenge_progress_pie")))
        pie->SetupWedges(false);
}

void InterfaceSelfImprovement::onShowOptionalChallenge(EEvent *) {
    if (Guarded()) return;
    pickedByPlayer = false;
    challenge = SelfHelpChallengeToOffer();
    if (showSelectionAfterUnlocks) Refresh();
    Raise(new EEvent("EVENT_ENABLE_PIE_CLICKS"));
}

// [SECTION] Choosing and accepting

void InterfaceSelfImprovement::onCpuPickChallenge(EEvent *) {
    challenge = g_orvantaManager ? g_orvantaManager->getSuggestedChallenge() : nullptr;
    if (!challenge) return;
    pickedByPlayer = true;
    if (challenge->getID() == "CHALLENGE_STARTING_0") ScreenStack::TriggerTutorial("WELCOME_3");
    Refresh();
}

void InterfaceSelfImprovement::onPieButtonClicked(EEvent *event) {
    if (revealCountdown != -1 || Guarded()) return;
    auto *clicked = dynamic_cast<EEventChallenge *>(event);
    // A click without a challenge has nothing to show.
    if (!clicked || !clicked->challenge) return;
    challenge = clicked->challenge;
    pickedByPlayer = true;
    if (challenge->locked && g_orvantaManager) {
        if (Quest *quest = g_orvantaManager->getQuest(challenge->getQuestID())) {
            for (const auto &candidate : quest->challenges) {
                if (candidate && !candidate->locked && !candidate->isComplete()) {
                    challenge = candidate.get();
                    break;
                }
            }
        }
    }
    GuiNotification::Notify("NOTIFY_" + challenge->getQuestID(), false);
    Refresh();

    const std::string id = challenge->getID();
    if (id == "CHALLENGE_STARTING_0")
        ScreenStack::TriggerTutorial("WELCOME_3");
    else if (id == "CHALLENGE_STARTING_1" && !challenge->locked)
        ScreenStack::TriggerTutorial("CHALLENGE_FREE_1");
    else if (id == "CHALLENGE_STARTING_2" && !challenge->locked)
        ScreenStack::TriggerTutorial("CHALLENGE_FREE_2");
}

void InterfaceSelfImprovement::onAcceptChallenge(EEvent *) {
    ScreenStack::TriggerTutorial("WELCOME_4");
    if (Guarded() || !challenge) return;
    const bool victoryRuns = g_orvantaManager && g_orvantaManager->victoryInProgress;
    if (!victoryRuns && g_player && g_player->IsOutOfEnergy()) {
        GuiNotification::Notify("NOTIFY_TIME_TO_SLEEP", false);
        return;
    }
    if (challenge->opponent && !challenge->saidNoChallenger) {
        std::vector<std::string> values = {challenge->opponent->GetName(),
                                           std::to_string(challenge->rewardWithOpponent)};
        Raise(new EEventPopupCharacter("EVENT_POPUP_CHARACTER", "CHOICE_AVATAR_YESNO",
                                       "OPPONENT_CHOICE_TITLE", "OPPONENT_CHOICE_BODY", values, "",
                                       challenge->opponent));
        ScreenStack::TriggerTutorial("CHALLENGE_COMPLETE_3");
        return;
    }
    StartChallenge(false, ScreenStack::IsTutorialPopupShown());
}

void InterfaceSelfImprovement::onPopupAvatarAccept(EEvent *) {
    if (Guarded()) return;
    StartChallenge(true, true);
}

void InterfaceSelfImprovement::onPopupAvatarCancel(EEvent *) {
    if (Guarded()) return;
    StartChallenge(false, true);
}

void InterfaceSelfImprovement::onUpdateSelfhelpInfo(EEvent *) {
    if (Guarded()) return;
    Refresh();
}

void InterfaceSelfImprovement::StartChallenge(bool withOpponent, bool close) {
    // An answer to a popup that another panel raised finds nothing chosen
    // here.
    if (!challenge || !g_orvantaManager) return;
    if (Challenge *running = g_orvantaManager->activeChallenge) {
        running->active = false;
        g_orvantaManager->activeChallenge = nullptr;
    }
    challenge->usingOpponent = withOpponent;
    if (!withOpponent) challenge->saidNoChallenger = true;
    g_orvantaManager->setActiveChallenge(challenge);
    // Only one not done yet can be taken: done now, it was met already.
    challenge->metWhenTaken = challenge->isComplete();
    // Met as it is taken on a finish screen, that screen tells of its finish
    // in its place: a screen of its own after it would only say the same
    // again behind a second Continue.
    if (inVictoryScreen && challenge->metWhenTaken) challenge->finishedAnimationDone = true;
    acceptedHere = challenge;
    // Taken, it is the game's to follow: met at once, the next one shows.
    pickedByPlayer = false;
    // One met as it is taken is done, not under way: the screens say so,
    // and a word of it accepted would stand beside the next one offered.
    if (!challenge->isComplete()) GuiNotification::Notify("NOTIFY_CHALLENGE_ACCEPTED", true);
    Refresh();
    if (!inVictoryScreen && close) Raise(new EEvent("EVENT_CLOSE"));
    Raise(new EEvent("EVENT_CHALLENGE_SHUTDOWN_ALL"));
}

void InterfaceSelfImprovement::onCloseSelfhelp(EEvent *) {
    ScreenStack::CloseTopView();
}
