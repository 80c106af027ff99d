#include "game/ui/hud/GuiPieWedge.h"

#include <algorithm>

#include "engine/core/KMiscTools.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/sim/city/Quest.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"

GuiPieWedge::GuiPieWedge(KUIElement *parentElement, XMLData *node) : GuiButton(parentElement, node) {
    addClassTag("GuiPieWedge");
    const std::string questID = node && node->HasProperty("questID") ? node->GetProperty("questID") : "";
    quest = g_orvantaManager ? g_orvantaManager->getQuest(questID) : nullptr;
    if (!quest) KMiscTools::logLine("GuiPieWedge '%s': no quest '%s'", getName(), questID.c_str());
    KUIElement *labelElement = GetElement("label");
    if (labelElement && labelElement->hasClassTag("GuiText"))
        label = static_cast<GuiText *>(labelElement);
    else
        KMiscTools::logLine("GuiPieWedge '%s': no text 'label'", getName());
    KUIElement *wedgeElement = GetElement("wedge");
    if (wedgeElement && wedgeElement->hasClassTag("GuiSprite"))
        wedge = static_cast<GuiSprite *>(wedgeElement);
    else
        KMiscTools::logLine("GuiPieWedge '%s': no image 'wedge'", getName());

    if (label) {
        label->SetStringValues(quest ? FontSystem::GetString(quest->getName()) : std::string(), std::string(),
                               std::string());
        label->setScale(kRestScale);
        label->setVisible(HasUnlockedChallenge(), false);
    }
    if (wedge) {
        // The box stops at the highlight: the label reaches beyond it over
        // the pie's buttons, which keep those clicks.
        setSize(wedge->getX() + wedge->getWidth(), wedge->getY() + wedge->getHeight());
        FitHighlightToLabel();
        wedge->setVisible(true, false);
        wedge->setAlpha(kRestAlpha);
        // Scaled about its corner, the highlight is moved back so that it
        // grows about its middle.
        wedge->setPosition(wedge->getX() - wedge->getWidth() * (wedge->scaleX - 1.0f) * 0.5f,
                           wedge->getY() - wedge->getHeight() * (wedge->scaleY - 1.0f) * 0.5f);
    }
    if (!quest) return;
    SetRolloverEvent(new EEventQuest("EVENT_QUEST_WEDGE_ROLLOVER", quest));
    SetRolloutEvent(new EEventQuest("EVENT_QUEST_WEDGE_ROLLOUT", quest));
    SetClickEvent(new EEventQuest("EVENT_QUEST_WEDGE_CLICK", quest));
    AddListener("EVENT_QUEST_WEDGE_ROLLOVER", &GuiPieWedge::OnQuestWedgeRollover);
    AddListener("EVENT_QUEST_WEDGE_ROLLOUT", &GuiPieWedge::OnQuestWedgeRollout);
    AddListener("EVENT_QUEST_WEDGE_CLICK", &GuiPieWedge::OnQuestWedgeClick);
}

GuiPieWedge::~GuiPieWedge() {
    EventHandler::RemoveEventsRelatedTo(this);
}

KUIElement *GuiPieWedge::Construct(KUIElement *parent, XMLData *node) {
    return new GuiPieWedge(parent, node);
}

void GuiPieWedge::RegisterFactoryRow() {
    GuiFactory::Register("piewedge", Construct);
}

void GuiPieWedge::FitHighlightToLabel() {
    if (!label || !wedge || wedge->getWidth() <= 0.0f || wedge->getHeight() <= 0.0f) return;
    // The lit highlight is the grown name's back: it reaches past the name's
    // ends by a margin on each side and spans the label's height, so that no
    // letter of the grown name stands beyond it. It never passes the label's
    // own box, which the pie's layout keeps clear of the buttons.
    const char *shown = label->getText();
    const float textWidth = shown && *shown ? label->measureTextWidth(shown) : 0.0f;
    if (textWidth <= 0.0f) return;
    const float wantedWidth = std::min(textWidth + 2.0f * kHighlightMargin, label->getWidth());
    const float wantedHeight = label->getHeight();
    wedge->setScaleXY(std::max(wedge->scaleX, wantedWidth / wedge->getWidth()),
                      std::max(wedge->scaleY, wantedHeight / wedge->getHeight()));
}

void GuiPieWedge::AddListener(const std::string &eventName, void (GuiPieWedge::*handler)(EEvent *)) {
    EventHandler::appendMemberCallback(eventName, this, handler);
}

bool GuiPieWedge::HasUnlockedChallenge() const {
    if (!quest) return false;
    for (const auto &challenge : quest->challenges)
        if (!challenge->locked) return true;
    return false;
}

bool GuiPieWedge::IsOwnQuest(EEvent *event) const {
    auto *questEvent = dynamic_cast<EEventQuest *>(event);
    return quest && questEvent && questEvent->quest == quest;
}

bool GuiPieWedge::onHit(float localX, float localY) {
    if (!wedge) return false;
    float windowX = 0.0f, windowY = 0.0f, wedgeX = 0.0f, wedgeY = 0.0f;
    localToWindow(localX, localY, &windowX, &windowY);
    wedge->windowToLocal(windowX, windowY, &wedgeX, &wedgeY);
    // Only the highlight's own rectangle takes the pointer.
    if (wedgeX < 0.0f || wedgeY < 0.0f || wedgeX >= wedge->getWidth() || wedgeY >= wedge->getHeight())
        return false;
    return wedge->onHit(wedgeX, wedgeY);
}

void GuiPieWedge::OnQuestWedgeRollover(EEvent *event) {
    if (!IsOwnQuest(event)) {
        // Another wedge is lit (the pointer on it, or its challenge chosen):
        // this one, lit or lighting, goes back to rest at once, label and
        // highlight both, so that one goal alone reads as pointed at and no
        // two labels stand large over each other.
        if (!dynamic_cast<EEventQuest *>(event)) return;
        if (label && (label->scaleX > kRestScale || label->tracks[KUIElement::kTrackScaleX].to > kRestScale))
            label->animateScaleTo(kRestScale, 0.0, kFadeMs, 0);
        if (wedge && (wedge->alpha > kRestAlpha || wedge->tracks[KUIElement::kTrackAlpha].to > kRestAlpha))
            wedge->animateAlphaTo(kRestAlpha, 0.0, kFadeMs, 0);
        return;
    }
    // Starting the tracks again drops a rollout's tweens that still wait.
    if (HasUnlockedChallenge()) {
        if (label) label->animateScaleTo(1.0f, 0.0, kFadeMs, 0);
        if (wedge) wedge->animateAlphaTo(1.0f, 0.0, kFadeMs, 0);
    }
    EventHandler::TriggerEvents(new EEventQuest("EVENT_QUEST_WEDGE_ROLLOVER_FOR_PIEBUTTONS", quest));
}

void GuiPieWedge::OnQuestWedgeRollout(EEvent *event) {
    if (!IsOwnQuest(event)) return;
    if (label) label->animateScaleTo(kRestScale, kRolloutDelayMs, kFadeMs, 0);
    if (wedge) wedge->animateAlphaTo(kRestAlpha, kRolloutDelayMs, kFadeMs, 0);
    EventHandler::TriggerEvents(new EEventQuest("EVENT_QUEST_WEDGE_ROLLOUT_FOR_PIEBUTTONS", quest));
}

void GuiPieWedge::OnQuestWedgeClick(EEvent *event) {
    if (!IsOwnQuest(event)) return;
    for (const auto &challenge : quest->challenges) {
        if (challenge->locked || challenge->isComplete()) continue;
        EventHandler::TriggerEvents(new EEventChallenge(
            guideMode ? "EVENT_SG_PIE_BUTTON_CLICKED" : "EVENT_PIE_BUTTON_CLICKED", challenge.get()));
        return;
    }
}
