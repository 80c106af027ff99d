#include "game/ui/hud/GuiPieButton.h"

#include <algorithm>

#include "engine/core/KMiscTools.h"
#include "engine/platform/sound/KSound.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/Quest.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/Settings.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/hud/GuiFireworks.h"
#include "game/ui/widgets/GameUtilities.h"

GuiPieButton *GuiPieButton::selectedPieButton = nullptr;

namespace {

constexpr const char *kBackground = "background";
constexpr const char *kSelected = "selected";
constexpr const char *kComplete = "complete";
constexpr const char *kLocked = "locked";
constexpr const char *kStateImages[] = {kBackground, kSelected, kComplete, kLocked};

constexpr float kStarScale = 0.7f;
constexpr float kStarTurnDegrees = 460.0f;
constexpr int32_t kStarTurnMs = 1250;
constexpr int32_t kStarFadeMs = 500;
constexpr int32_t kFireworksIntervalFrames = 15;

Challenge *PayloadChallenge(EEvent *event) {
    auto *challengeEvent = dynamic_cast<EEventChallenge *>(event);
    return challengeEvent ? challengeEvent->challenge : nullptr;
}

Quest *PayloadQuest(EEvent *event) {
    auto *questEvent = dynamic_cast<EEventQuest *>(event);
    return questEvent ? questEvent->quest : nullptr;
}

GuiTip *AsTip(KUIElement *element) {
    return element && element->hasClassTag("GuiTip") ? static_cast<GuiTip *>(element) : nullptr;
}

} // namespace

GuiPieButton::GuiPieButton(KUIElement *parentElement, XMLData *node) : GuiButton(parentElement, node) {
    addClassTag("GuiPieButton");
    const std::string challengeID = node && node->HasProperty("challengeID") ? node->GetProperty("challengeID") : "";
    challenge = g_orvantaManager ? g_orvantaManager->getChallenge(challengeID) : nullptr;
    if (!challenge)
        KMiscTools::logLine("GuiPieButton '%s': no challenge '%s'; the button stays locked", getName(),
                            challengeID.c_str());

    ShowOnly(kLocked);
    if (challenge && challenge->finishedAnimationDone)
        ShowOnly(kComplete);
    else if (challenge && challenge->unlockAnimationDone)
        ShowOnly(kBackground);

    unlockSound = SoundSystem::LoadSample(kUnlockSound, 100, false, 1);
    finishSound = SoundSystem::LoadSample(kFinishSound, 100, false, 1);
    SetPressOffset(false);
    // A button without its challenge raises nothing and hears nothing.
    if (!challenge) return;
    SetClickEvent(new EEventChallenge("EVENT_PIE_BUTTON_CLICKED", challenge));
    SetRolloverEvent(new EEventElement("EVENT_PIE_BUTTON_ROLLOVER", this));
    SetRolloutEvent(new EEventElement("EVENT_PIE_BUTTON_ROLLOUT", this));

    AddListener("EVENT_SELECT_PIE_BUTTON", &GuiPieButton::OnSelect);
    AddListener("EVENT_DO_FINISHED_ANIMATION_PIE_BUTTON", &GuiPieButton::OnFinishedAnimation);
    AddListener("EVENT_DO_UNLOCKED_ANIMATION_PIE_BUTTON", &GuiPieButton::OnUnlockedAnimation);
    AddListener("EVENT_PIE_BUTTON_ROLLOVER", &GuiPieButton::OnRollover);
    AddListener("EVENT_PIE_BUTTON_ROLLOUT", &GuiPieButton::OnRollout);
    AddListener("EVENT_QUEST_WEDGE_ROLLOVER_FOR_PIEBUTTONS", &GuiPieButton::OnQuestWedgeRollover);
    AddListener("EVENT_QUEST_WEDGE_ROLLOUT_FOR_PIEBUTTONS", &GuiPieButton::OnQuestWedgeRollout);
}

GuiPieButton::~GuiPieButton() {
    if (selectedPieButton == this) selectedPieButton = nullptr;
    EventHandler::RemoveEventsRelatedTo(this);
    // The stars are only compared here: one may be gone already.
    for (GuiSprite *star : stars)
        BasicAnimation::StopAnimationsOfElement(star);
    SoundSystem::ReleaseSample(unlockSound);
    SoundSystem::ReleaseSample(finishSound);
}

KUIElement *GuiPieButton::Construct(KUIElement *parent, XMLData *node) {
    return new GuiPieButton(parent, node);
}

void GuiPieButton::RegisterFactoryRow() {
    GuiFactory::Register("piebutton", Construct);
}

void GuiPieButton::AddListener(const std::string &eventName, void (GuiPieButton::*handler)(EEvent *)) {
    EventHandler::appendMemberCallback(eventName, this, handler);
}

// [SECTION] Looks

GuiSprite *GuiPieButton::Image(const char *childName) {
    KUIElement *child = GetElement(childName);
    if (child && child->hasClassTag("GuiSprite")) return static_cast<GuiSprite *>(child);
    if (std::find(reportedMissing.begin(), reportedMissing.end(), childName) == reportedMissing.end()) {
        reportedMissing.emplace_back(childName);
        KMiscTools::logLine("GuiPieButton '%s': no image '%s'", getName(), childName);
    }
    return nullptr;
}

void GuiPieButton::SetImageVisible(const char *childName, bool on) {
    if (GuiSprite *shown = Image(childName)) shown->setVisible(on, false);
}

void GuiPieButton::ShowOnly(const char *childName) {
    for (const char *imageName : kStateImages)
        SetImageVisible(imageName, imageName == childName);
}

void GuiPieButton::ShowLookFromFlags() {
    if (challenge && challenge->finishedAnimationDone)
        ShowOnly(kComplete);
    else if (challenge && challenge->unlockAnimationDone)
        ShowOnly(kBackground);
    else
        ShowOnly(kLocked);
}

void GuiPieButton::ShowDeselectedLook() {
    SetImageVisible(kSelected, false);
    SetImageVisible(kBackground, challenge && challenge->unlockAnimationDone && !challenge->finishedAnimationDone);
}

bool GuiPieButton::IsAvailable() const {
    return challenge && !challenge->locked && !challenge->isComplete();
}

void GuiPieButton::ShowCovered() {
    // Its goal is finished: the button keeps the finished look under the
    // goal's mark and no longer answers a click.
    ShowOnly(kComplete);
    covered = true;
}

void GuiPieButton::ShowComplete() {
    ShowOnly(kComplete);
    covered = false;
}

void GuiPieButton::SetGuideMode() {
    if (!challenge) return;
    SetClickEvent(new EEventChallenge("EVENT_SG_PIE_BUTTON_CLICKED", challenge));
    if (challenge->isComplete()) {
        SetImageVisible(kComplete, true);
        SetImageVisible(kLocked, false);
    } else if (!challenge->locked) {
        SetImageVisible(kBackground, true);
        SetImageVisible(kLocked, false);
    }
}

// [SECTION] Element hooks

void GuiPieButton::PlayStateSprites(int32_t newState) {
    if (selectedPieButton == this) return;
    if (newState == 2 && !(challenge && challenge->isComplete()))
        PlayRolloverSprites(true);
    else if (newState == 1)
        PlayRolloverSprites(false);
}

void GuiPieButton::onUp() {
    if (covered) return;
    if (selectedPieButton == this) {
        if (!IsAvailable()) return;
        SetImageVisible(kBackground, false);
        if (GuiSprite *selected = Image(kSelected)) {
            selected->setVisible(true, false);
            selected->Rewind();
            selected->Play();
        }
        return;
    }
    ShowLookFromFlags();
}

bool GuiPieButton::onHit(float localX, float localY) {
    KUIElement *target = nullptr;
    for (const char *childName : kStateImages) {
        KUIElement *candidate = GetElement(childName);
        if (candidate && candidate->visible) {
            target = candidate;
            break;
        }
    }
    if (!target) return false;
    float windowX = 0.0f, windowY = 0.0f, targetX = 0.0f, targetY = 0.0f;
    localToWindow(localX, localY, &windowX, &windowY);
    target->windowToLocal(windowX, windowY, &targetX, &targetY);
    return target->onHit(targetX, targetY);
}

// [SECTION] Quests

Quest *GuiPieButton::GetQuest() const {
    return challenge && g_orvantaManager ? g_orvantaManager->getQuest(challenge->getQuestID()) : nullptr;
}

void GuiPieButton::RaiseQuestEvent(const char *eventName, Quest *quest) {
    if (quest) EventHandler::TriggerEvents(new EEventQuest(eventName, quest));
}

// [SECTION] Event handlers

void GuiPieButton::OnSelect(EEvent *event) {
    Challenge *selectedChallenge = PayloadChallenge(event);
    if (!challenge || !selectedChallenge) return;
    if (selectedChallenge != challenge) {
        if (IsAvailable()) ShowDeselectedLook();
        return;
    }
    if (selectedPieButton != this) {
        if (GuiPieButton *previous = selectedPieButton) {
            previous->ShowDeselectedLook();
            if (GuiSprite *background = Image(kBackground)) background->Rewind();
        }
        if (IsAvailable()) selectedPieButton = this;
    }
    onUp();
    RaiseQuestEvent("EVENT_QUEST_WEDGE_ROLLOVER", GetQuest());
}

void GuiPieButton::OnFinishedAnimation(EEvent *event) {
    if (!challenge || PayloadChallenge(event) != challenge || !challenge->isComplete()) return;
    if (selectedPieButton == this) selectedPieButton = nullptr;
    ShowOnly(kComplete);
    challenge->finishedAnimationDone = true;
    if (EffectsOn()) MakeVictoryStar();
    if (finishSound) finishSound->playSample();
}

void GuiPieButton::MakeVictoryStar() {
    XMLData *starTemplate = GuiFactory::GetTemplate("VICTORY_STAR");
    XMLData *starNode = starTemplate ? starTemplate->GetChild("sprite") : nullptr;
    if (!starNode) {
        KMiscTools::logLine("GuiPieButton '%s': no \"sprite\" in the template VICTORY_STAR; no star", getName());
        return;
    }
    auto *star = new GuiSprite(getParent(), starNode);
    star->setPosition(x + (width - star->getWidth()) * 0.5f, y + (height - star->getHeight()) * 0.5f);
    // It turns about its own middle, on the button: about a point off its
    // picture it would swing out over the labels round the pie.
    star->setCenter(star->getWidth() * 0.5f, star->getHeight() * 0.5f);
    star->setScaleXY(kStarScale, kStarScale);
    BasicAnimation::AddAnimation(new AnimationRotation(star, kStarTurnMs, kStarTurnDegrees));
    auto *hold = new BasicAnimation(star, kStarTurnMs, false);
    hold->nextAnimations.push_back(new AnimationAlpha(star, kStarFadeMs, 0.0f));
    BasicAnimation::AddAnimation(hold);
    victoryStar = star;
    stars.push_back(star);
}

void GuiPieButton::OnUnlockedAnimation(EEvent *event) {
    if (!challenge || PayloadChallenge(event) != challenge || !IsAvailable()) return;
    if (selectedPieButton == this) selectedPieButton = nullptr;
    ShowOnly(kBackground);
    if (EffectsOn()) {
        const auto middleX = static_cast<int32_t>(x + width * 0.5f);
        const auto middleY = static_cast<int32_t>(y + height * 0.5f);
        new GuiFireworks(getParent(), FireworksSize::Small, 1, middleX, middleY, middleX + 1, middleY + 1,
                         kFireworksIntervalFrames, FireworksStart::AtOnce);
    }
    challenge->unlockAnimationDone = true;
    if (unlockSound) unlockSound->playSample();
}

void GuiPieButton::OnRollover(EEvent *event) {
    auto *elementEvent = dynamic_cast<EEventElement *>(event);
    if (!challenge || !elementEvent || elementEvent->element != this) return;
    // The tip names the state the button shows (done, open or locked), so
    // that the look need not be learnt by its colours.
    GuiSprite *completeLook = Image(kComplete);
    GuiSprite *lockedLook = Image(kLocked);
    const char *stateID = completeLook && completeLook->visible ? "TIP_CHALLENGE_DONE"
                          : lockedLook && lockedLook->visible   ? "TIP_CHALLENGE_LOCKED"
                                                                 : "TIP_CHALLENGE_OPEN";
    NotificationText tipText("TIP_CHALLENGE", challenge->getID());
    tipText.values = {FontSystem::GetString(challenge->getName()), FontSystem::GetString(stateID),
                      FontSystem::GetString(challenge->getDescription())};
    EventHandler::TriggerEvents(new EEventTip("EVENT_TOOLTIP_SHOW", AsTip(tip), tipText, this));
    RaiseQuestEvent("EVENT_QUEST_WEDGE_ROLLOVER", GetQuest());
    GuiPieButton *selected = selectedPieButton;
    if (selected && selected != this && selected->challenge &&
        selected->challenge->getQuestID() != challenge->getQuestID())
        RaiseQuestEvent("EVENT_QUEST_WEDGE_ROLLOUT", selected->GetQuest());
}

void GuiPieButton::OnRollout(EEvent *event) {
    auto *elementEvent = dynamic_cast<EEventElement *>(event);
    if (!challenge || !elementEvent || elementEvent->element != this) return;
    EventHandler::TriggerEvents(new EEventTip("EVENT_TOOLTIP_HIDE", AsTip(tip), NotificationText("", "")));
    RaiseQuestEvent("EVENT_QUEST_WEDGE_ROLLOUT", GetQuest());
}

void GuiPieButton::OnQuestWedgeRollover(EEvent *event) {
    Quest *quest = PayloadQuest(event);
    if (!challenge || !quest || challenge->getQuestID() != quest->getID() || quest->isComplete() ||
        selectedPieButton == this)
        return;
    PlayRolloverSprites(true);
}

void GuiPieButton::OnQuestWedgeRollout(EEvent *event) {
    Quest *quest = PayloadQuest(event);
    if (!challenge || !quest || challenge->getQuestID() != quest->getID() || selectedPieButton == this) return;
    PlayRolloverSprites(false);
}
