// ScreenStack: what the HUD and the panels ask of the view stack above them,
// which they may not include: the game layer their effects are drawn in, the
// top view, the tips and the top view's tip arrow. The view stack implements
// it and installs it when it is linked in; each static form forwards to the
// installed stack at once and, with none installed (widgets without the
// screens), does nothing and answers false or null. Main thread only.
#pragma once

#include <cstdint>
#include <string>

class KUIElement;

class ScreenStack {
public:
    virtual ~ScreenStack() = default;

    // [SECTION] What the view stack implements
    // View::gameLayer.
    virtual KUIElement *OnGetGameLayer() = 0;
    // View::GetTopView.
    virtual KUIElement *OnGetTopView() = 0;
    // View::TriggerTutorial.
    virtual bool OnTriggerTutorial(const std::string &id) = 0;
    // The top view's View::IsTutorialPopupShown; false with no view.
    virtual bool OnIsTutorialPopupShown() = 0;
    // The top view's View::ShowTutorialArrow, when there is a top view.
    virtual void OnShowTutorialArrow(const std::string &circleID, int32_t dx, int32_t dy) = 0;
    // The top view's View::RingTutorialArrow, when there is a top view; by
    // default the arrow at its circle's own place.
    virtual void OnRingTutorialArrow(const std::string &circleID, KUIElement *element, KUIElement *panel,
                                     float alongX);
    // The top view's View::HideTutorialArrow, when there is a top view.
    virtual void OnHideTutorialArrow() = 0;
    // Asks the top view to close itself and takes it out of play at once;
    // the per-frame step of the stack pops it.
    virtual void OnCloseTopView() = 0;
    // A number naming the top view that no later view takes, even one made
    // at the address of a view freed before it; 0 with no view. By default
    // the top view's address.
    virtual uint64_t OnGetTopViewKey();
    // Whether the player is out of the city: the main menu is in the stack
    // with no city map over it (the menu and the screens opened from it).
    // By default false.
    virtual bool OnIsOutOfPlay();
    // Whether the view of that key (OnGetTopViewKey) is still in the stack
    // with another screen opened over it, which covers it. By default false.
    virtual bool OnIsViewCovered(uint64_t viewKey);

    // [SECTION] What the HUD and the panels call
    static KUIElement *GameLayer();
    static KUIElement *TopView();
    static uint64_t TopViewKey();
    static bool IsOutOfPlay();
    static bool IsViewCovered(uint64_t viewKey);
    static bool TriggerTutorial(const std::string &id);
    static bool IsTutorialPopupShown();
    static void ShowTutorialArrow(const std::string &circleID, int32_t dx, int32_t dy);
    static void RingTutorialArrow(const std::string &circleID, KUIElement *element, KUIElement *panel,
                                  float alongX);
    static void HideTutorialArrow();
    static void CloseTopView();

    // The stack the calls go to, or null; the caller keeps ownership.
    static void Install(ScreenStack *stack);
    static ScreenStack *Installed();
};
