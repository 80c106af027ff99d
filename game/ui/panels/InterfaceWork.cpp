#include "game/ui/panels/InterfaceWork.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/ui/widgets/ScreenStack.h"
#include "game/sim/characters/Player.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/widgets/GameUtilities.h"

namespace {

int32_t Truncated(float value) {
    return TessalyExtensions::TruncateToInt32(static_cast<double>(value));
}

void MoveAndSize(KUIElement *target, float atX, float width, float height) {
    if (!target) return;
    target->setPosition(atX, target->getY());
    target->setSize(width, height);
}

void MoveTo(KUIElement *target, float atX) {
    if (target) target->setPosition(atX, target->getY());
}

// The up-and-down flash of one effect text.
void StartFlash(KUIElement *target) {
    if (!target) return;
    auto *rise = new AnimationAlpha(target, InterfaceWork::kFlashHalfMs, InterfaceWork::kFlashAlpha,
                                    BasicAnimation::s_biasIn);
    rise->nextAnimations.push_back(
        new AnimationAlpha(target, InterfaceWork::kFlashHalfMs, 0.0f, BasicAnimation::s_biasOut));
    BasicAnimation::AddAnimation(rise);
}

} // namespace

InterfaceWork::InterfaceWork(KUIElement *parentElement, const std::string &theBuildingId)
    : Interface(parentElement, theBuildingId, "work") {
    InitLayout();
    if (auto *button = dynamic_cast<GuiButton *>(mainElement("BTN_WORK")))
        button->SetClickEvent(new EEvent("EVENT_JOB_WORKED"));
    AddListener("EVENT_JOB_WORKED", &InterfaceWork::OnJobWorked);
    AddListener("EVENT_OUTFIT_CHANGED", &InterfaceWork::OnOutfitChanged);
    AddListener("EVENT_JOB_HIRED", &InterfaceWork::OnJobHired);
    AddListener("EVENT_CHARACTER_TRAIT_CHANGED", &InterfaceWork::OnTraitChanged);
}

InterfaceWork::~InterfaceWork() {
    StopEffects();
}

void InterfaceWork::AddListener(const char *eventName, void (InterfaceWork::*handler)(EEvent *)) {
    EventHandler::appendMemberCallback(eventName, this, handler);
}

void InterfaceWork::InitLayout() {
    expertMeter = dynamic_cast<GuiMeter *>(element("MTR_EXPERT"));
    KUIElement *bonus = mainElement("TXT_CLOTHING_BONUS");
    KUIElement *label = mainElement("TXT_CLOTHING_BONUS_LABEL");
    if (bonus) {
        bonusX = Truncated(bonus->getX());
        bonusWidth = Truncated(bonus->getWidth());
        bonusHeight = Truncated(bonus->getHeight());
    }
    if (bonus && label) {
        recommendWidth = Truncated(label->getWidth() + bonus->getWidth());
        recommendHeight = Truncated(label->getHeight() + static_cast<float>(kRecommendExtraHeight));
    }
    Refresh(false);
    UpdateNextJob();
}

void InterfaceWork::Refresh(bool animate) {
    if (!player) return;
    if (auto *job = dynamic_cast<GuiText *>(mainElement("TXT_JOB")))
        job->SetStringValues(player->GetJobName(), "", "");
    const int32_t wage = player->GetWage();
    for (const char *textName : {"TXT_WAGES", "TXT_WAGES_EFFECT"})
        if (auto *text = dynamic_cast<GuiText *>(mainElement(textName))) text->SetStringValues(wage, 0, 0);
    for (const char *textName : {"TXT_CLOTHING_BONUS_EFFECT", "TXT_WAGES_EFFECT"})
        if (KUIElement *effect = mainElement(textName)) effect->setAlpha(0.0f);
    UpdateClothingBonus();
    UpdateExpertMeter(animate);
    UpdateStepsLeft();
    UpdateEnergyNote();
}

void InterfaceWork::UpdateClothingBonus() {
    if (!player) return;
    KUIElement *label = mainElement("TXT_CLOTHING_BONUS_LABEL");
    KUIElement *icon = mainElement("clothesBonusIcon");
    GuiText *texts[2] = {dynamic_cast<GuiText *>(mainElement("TXT_CLOTHING_BONUS")),
                         dynamic_cast<GuiText *>(mainElement("TXT_CLOTHING_BONUS_EFFECT"))};
    const int32_t bonus = player->GetClothingWageBonus();
    auto *job = dynamic_cast<DatumJob *>(player->currentJob);
    const float rate = job ? job->clothingFactor : 0.0f;

    if (bonus > 0) {
        SetShown(label, true);
        SetShown(icon, true);
        for (GuiText *text : texts) {
            if (!text) continue;
            text->SetStringID("WORK_CLOTHING_BONUS", bonus, 0, 0);
            MoveAndSize(text, static_cast<float>(bonusX), static_cast<float>(bonusWidth),
                        static_cast<float>(bonusHeight));
        }
        return;
    }
    if (rate > 0.0f) {
        SetShown(label, false);
        SetShown(icon, false);
        const float iconX = icon ? icon->getX() : static_cast<float>(bonusX);
        const std::vector<std::string> &types = job->clothingBuildings;
        std::vector<std::string> names;
        for (const std::string &typeID : types) {
            Datum *record = player->database ? player->database->GetDatum(typeID) : nullptr;
            names.push_back(record ? record->GetName() : typeID);
        }
        for (GuiText *text : texts) {
            if (!text) continue;
            MoveTo(text, iconX);
            if (names.size() != 1 && names.size() != 2) continue;
            text->setSize(static_cast<float>(recommendWidth), static_cast<float>(recommendHeight));
            if (names.size() == 1)
                text->SetStringID("WORK_CLOTHING_BONUS_RECOMMENDED_1", names[0], "", "");
            else
                text->SetStringID("WORK_CLOTHING_BONUS_RECOMMENDED_2", names[0], names[1], "");
        }
        return;
    }
    SetShown(label, false);
    SetShown(icon, false);
    for (GuiText *text : texts)
        SetShown(text, false);
}

void InterfaceWork::UpdateExpertMeter(bool animate) {
    if (!player) return;
    const float fraction = ShownExpertShare();
    const bool complete = fraction >= 1.0f;
    if (expertMeter) expertMeter->SetValue(fraction, true, complete && !animate);
    auto *percent = dynamic_cast<GuiText *>(mainElement("TXT_EXPERTPERCENT"));
    if (!percent) return;
    if (complete) {
        percent->SetStringID("WORK_EXPERT");
        return;
    }
    // Rounded, as a player works out a share of shifts, but never to 100
    // before the last shift.
    const int32_t shown = std::min(kLastPercentBeforeExpert,
                                   static_cast<int32_t>(std::lround(static_cast<double>(fraction) * 100.0)));
    percent->SetStringValues(shown, 0, 0);
}

float InterfaceWork::ShownExpertShare() {
    if (!player) return 0.0f;
    const float experience = player->GetJobProgress("");
    if (experience >= 1.0f) return 1.0f;
    // The meter and its percentage count shifts, as the line under them
    // does: done / (done + still needed). The experience itself runs ahead
    // of that count wherever the threshold is no whole number of shifts.
    const int32_t total = player->GetJobSessionsTotal("");
    if (total <= 0) return experience;
    const int32_t left = player->GetJobSessionsRemaining("");
    return static_cast<float>(total - left) / static_cast<float>(total);
}

void InterfaceWork::UpdateStepsLeft() {
    if (!player) return;
    auto *steps = dynamic_cast<GuiText *>(mainElement("TXT_EXPERT_STEPS_LEFT"));
    if (!steps) return;
    // An expert has no shifts left to count: the line goes.
    const int32_t left = player->GetJobSessionsRemaining("");
    steps->setVisible(left > 0, false);
    if (left > 0) steps->SetStringValues(left, 0, 0);
}

void InterfaceWork::UpdateEnergyNote() {
    auto *note = dynamic_cast<GuiText *>(mainElement("TXT_ENERGY_NOTE"));
    if (!note || !player) return;
    const int32_t cost = player->currentJob ? -player->currentJob->energy : 0;
    const float energy = player->GetTrait("energy");
    // Out of energy the button refuses with its own word; short of a
    // shift's cost it works the shift down to no energy at all.
    const bool shortOfEnergy = player->HasJob() && !player->IsOutOfEnergy() && energy < static_cast<float>(cost);
    note->setVisible(shortOfEnergy, false);
    if (shortOfEnergy) note->SetStringValues(cost, Truncated(energy), 0);
}

void InterfaceWork::UpdateNextJob() {
    auto *text = dynamic_cast<KUIText *>(mainElement("TXT_NEXT_JOB"));
    if (!text || !player) return;
    const std::string current = player->GetJobID();
    std::string nextJob;
    bool found = false;
    if (player->database) {
        for (Datum *record : player->database->recordsByType[DATUM_TYPE_JOB]) {
            auto *job = dynamic_cast<DatumJob *>(record);
            if (!job) continue;
            for (const std::string &prerequisite : job->prerequisites) {
                if (prerequisite == current) {
                    nextJob = job->GetName();
                    found = true;
                    break;
                }
            }
            if (found) break;
        }
    }
    if (!found) nextJob = FontSystem::GetString("NONE");
    text->setText(nextJob.c_str());
}

void InterfaceWork::OnJobWorked(EEvent *) {
    if (!player) return;
    switch (player->CanWork()) {
    case Player::Gate::Open:
        break;
    case Player::Gate::OutOfEnergy:
        GuiNotification::Notify("NOTIFY_TIME_TO_SLEEP", false);
        return;
    case Player::Gate::Sick:
        ScreenStack::TriggerTutorial("SICK_NO_WORK");
        return;
    default:
        return;
    }
    ScreenStack::HideTutorialArrow();
    player->Work();
    EventHandler::TriggerEvents(new EEvent("EVENT_UPDATE_SELFHELP_INFO"));
    Refresh(true);
    PlayWorkEffects();
}

void InterfaceWork::OnOutfitChanged(EEvent *) {
    Refresh(false);
}

void InterfaceWork::OnJobHired(EEvent *) {
    UpdateNextJob();
}

void InterfaceWork::OnTraitChanged(EEvent *) {
    UpdateEnergyNote();
}

void InterfaceWork::PlayWorkEffects() {
    KUIElement *wageEffect = mainElement("TXT_WAGES_EFFECT");
    KUIElement *bonusEffect = mainElement("TXT_CLOTHING_BONUS_EFFECT");
    for (KUIElement *effect : {wageEffect, bonusEffect}) {
        if (!effect) continue;
        BasicAnimation::StopAnimationsOfElement(effect);
        effect->setAlpha(0.0f);
    }
    if (player && player->GetClothingWageBonus() > 0) StartFlash(bonusEffect);
    StartFlash(wageEffect);
}

void InterfaceWork::StopEffects() {
    for (const char *textName : {"TXT_WAGES_EFFECT", "TXT_CLOTHING_BONUS_EFFECT"})
        if (KUIElement *effect = mainElement(textName)) BasicAnimation::StopAnimationsOfElement(effect);
    expertMeter = nullptr;
}
