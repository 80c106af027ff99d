// InterfaceWork: the work panel of a building screen (tab 2), built from the
// layout "work". It shows the job, the wage of one shift, the extra pay of
// the worn clothes (or which clothes would earn it), the way to expert as a
// meter, a percentage and the shifts still needed, and the job this one
// leads to. "BTN_WORK" works one shift and flashes the pay texts.
// The figures follow each shift, a change of outfit ("EVENT_OUTFIT_CHANGED")
// and, for the next job, a hiring ("EVENT_JOB_HIRED"). A shift that costs more
// energy than is left is still worked (it empties the energy and so ends the
// day); a note above the button says so beforehand.
// Missing layout elements are skipped. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/ui/panels/Interface.h"

class EEvent;
class GuiMeter;

class InterfaceWork : public Interface {
public:
    // The flash of the pay texts: up to kFlashAlpha, then back to 0.
    static constexpr int32_t kFlashHalfMs = 250;
    static constexpr float kFlashAlpha = 0.5f;
    // The recommendation box is this much taller than the label.
    static constexpr int32_t kRecommendExtraHeight = 12;
    // The highest percentage shown short of expert.
    static constexpr int32_t kLastPercentBeforeExpert = 99;

    InterfaceWork(KUIElement *parentElement, const std::string &theBuildingId);
    ~InterfaceWork() override;
    InterfaceWork(const InterfaceWork &) = delete;
    InterfaceWork &operator=(const InterfaceWork &) = delete;

    // Takes the meter and the clothing-bonus geometry before any text
    // changes, then shows every figure.
    void InitLayout();
    void Refresh(bool animate);
    void UpdateClothingBonus();
    // The meter jumps only to a complete progress without animate.
    void UpdateExpertMeter(bool animate);
    // The share of the way to expert that the meter and its percentage
    // show: the shifts done of all the shifts it takes, 1 for an expert.
    float ShownExpertShare();
    void UpdateStepsLeft();
    // "TXT_ENERGY_NOTE": shown while the energy left is short of a shift's
    // cost, saying that the shift can be worked and ends the day.
    void UpdateEnergyNote();
    // The first job in database order that lists the current job among its
    // prerequisites, else the localised "NONE".
    void UpdateNextJob();
    void PlayWorkEffects();
    void StopEffects();

    // "EVENT_JOB_WORKED": one shift, refused out of energy or while sick.
    void OnJobWorked(EEvent *event);
    // "EVENT_OUTFIT_CHANGED".
    void OnOutfitChanged(EEvent *event);
    // "EVENT_JOB_HIRED".
    void OnJobHired(EEvent *event);
    // "EVENT_CHARACTER_TRAIT_CHANGED": the energy note follows the energy.
    void OnTraitChanged(EEvent *event);

    GuiMeter *expertMeter = nullptr;
    int32_t bonusX = 0;
    int32_t bonusWidth = 0;
    int32_t bonusHeight = 0;
    int32_t recommendWidth = 0;
    int32_t recommendHeight = 0;

private:
    void AddListener(const char *eventName, void (InterfaceWork::*handler)(EEvent *));
    KUIElement *mainElement(const char *widgetName) { return element("main", widgetName); }
};
