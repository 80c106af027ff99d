#include "game/ui/screens/ViewScreenStack.h"

#include "game/ui/screens/View.h"

KUIElement *ViewScreenStack::OnGetGameLayer() {
    return View::gameLayer;
}

KUIElement *ViewScreenStack::OnGetTopView() {
    return View::GetTopView();
}

uint64_t ViewScreenStack::OnGetTopViewKey() {
    const View *top = View::GetTopView();
    return top ? top->serial : 0;
}

bool ViewScreenStack::OnIsOutOfPlay() {
    bool menu = false;
    for (const View *view : View::GetViewStack()) {
        if (view->hasClassTag("ViewMain")) menu = true;
        else if (menu && view->hasClassTag("ViewMap")) return false;
    }
    return menu;
}

bool ViewScreenStack::OnIsViewCovered(uint64_t viewKey) {
    const View *top = View::GetTopView();
    if (!top || top->serial == viewKey) return false;
    for (const View *view : View::GetViewStack())
        if (view->serial == viewKey) return true;
    return false;
}

bool ViewScreenStack::OnTriggerTutorial(const std::string &id) {
    return View::TriggerTutorial(id);
}

bool ViewScreenStack::OnIsTutorialPopupShown() {
    View *top = View::GetTopView();
    return top && top->IsTutorialPopupShown();
}

void ViewScreenStack::OnShowTutorialArrow(const std::string &circleID, int32_t dx, int32_t dy) {
    if (View *top = View::GetTopView()) top->ShowTutorialArrow(circleID, dx, dy);
}

void ViewScreenStack::OnRingTutorialArrow(const std::string &circleID, KUIElement *element, KUIElement *panel,
                                          float alongX) {
    if (View *top = View::GetTopView()) top->RingTutorialArrow(circleID, element, panel, alongX);
}

void ViewScreenStack::OnHideTutorialArrow() {
    if (View *top = View::GetTopView()) top->HideTutorialArrow();
}

void ViewScreenStack::OnCloseTopView() {
    View *top = View::GetTopView();
    if (!top) return;
    top->closeCount = 1;
    top->active = false;
}

void ViewScreenStack::InstallForRun() {
    static ViewScreenStack stack;
    ScreenStack::Install(&stack);
}
