// ViewScreenStack: the view stack's side of the ScreenStack that the HUD and
// the panels call. One instance is installed for the whole run as soon as
// the view stack is linked in (View.cpp installs it during static
// initialisation, beside the simulation's listener).
#pragma once

#include "game/ui/widgets/ScreenStack.h"

class ViewScreenStack : public ScreenStack {
public:
    KUIElement *OnGetGameLayer() override;
    KUIElement *OnGetTopView() override;
    bool OnTriggerTutorial(const std::string &id) override;
    bool OnIsTutorialPopupShown() override;
    void OnShowTutorialArrow(const std::string &circleID, int32_t dx, int32_t dy) override;
    void OnRingTutorialArrow(const std::string &circleID, KUIElement *element, KUIElement *panel,
                             float alongX) override;
    void OnHideTutorialArrow() override;
    void OnCloseTopView() override;
    // The top view's serial.
    uint64_t OnGetTopViewKey() override;
    bool OnIsOutOfPlay() override;
    bool OnIsViewCovered(uint64_t viewKey) override;

    // Installs the run's one instance; calling it again changes nothing.
    static void InstallForRun();
};
