#include "game/ui/widgets/ScreenStack.h"

namespace {
ScreenStack *installedStack = nullptr;
} // namespace

void ScreenStack::Install(ScreenStack *stack) {
    installedStack = stack;
}

ScreenStack *ScreenStack::Installed() {
    return installedStack;
}

KUIElement *ScreenStack::GameLayer() {
    return installedStack ? installedStack->OnGetGameLayer() : nullptr;
}

KUIElement *ScreenStack::TopView() {
    return installedStack ? installedStack->OnGetTopView() : nullptr;
}

uint64_t ScreenStack::OnGetTopViewKey() {
    return reinterpret_cast<uintptr_t>(OnGetTopView());
}

uint64_t ScreenStack::TopViewKey() {
    return installedStack ? installedStack->OnGetTopViewKey() : 0;
}

bool ScreenStack::OnIsOutOfPlay() {
    return false;
}

bool ScreenStack::IsOutOfPlay() {
    return installedStack && installedStack->OnIsOutOfPlay();
}

bool ScreenStack::OnIsViewCovered(uint64_t) {
    return false;
}

bool ScreenStack::IsViewCovered(uint64_t viewKey) {
    return installedStack && viewKey != 0 && installedStack->OnIsViewCovered(viewKey);
}

bool ScreenStack::TriggerTutorial(const std::string &id) {
    return installedStack && installedStack->OnTriggerTutorial(id);
}

bool ScreenStack::IsTutorialPopupShown() {
    return installedStack && installedStack->OnIsTutorialPopupShown();
}

void ScreenStack::ShowTutorialArrow(const std::string &circleID, int32_t dx, int32_t dy) {
    if (installedStack) installedStack->OnShowTutorialArrow(circleID, dx, dy);
}

void ScreenStack::OnRingTutorialArrow(const std::string &circleID, KUIElement *, KUIElement *, float) {
    OnShowTutorialArrow(circleID, 0, 0);
}

void ScreenStack::RingTutorialArrow(const std::string &circleID, KUIElement *element, KUIElement *panel,
                                    float alongX) {
    if (installedStack) installedStack->OnRingTutorialArrow(circleID, element, panel, alongX);
}

void ScreenStack::HideTutorialArrow() {
    if (installedStack) installedStack->OnHideTutorialArrow();
}

void ScreenStack::CloseTopView() {
    if (installedStack) installedStack->OnCloseTopView();
}
