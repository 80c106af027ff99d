#include "game/ui/screens/frontend/ViewSplash.h"

#include <utility>

SplashView::SplashView(std::string viewClass, const std::string &templateName) : View(std::move(viewClass)) {
    setAlpha(0.0f);
    animateAlpha(0.0f, 1.0f, 0.0, kFadeMs, 1);
    LoadTemplate(templateName);
}

void SplashView::onDoneAnimating() {
    if (state == 0) {
        animateAlpha(1.0f, 0.0f, kHoldMs, kFadeMs, 2);
        state = 1;
        return;
    }
    // Closed whether or not it is the top view.
    closeCount = 1;
    active = false;
}

void SplashView::OnKey(int32_t, bool released) {
    OnPress(released);
}

void SplashView::OnMouseButton(int32_t, bool released) {
    OnPress(released);
}

void SplashView::OnPress(bool released) {
    if (released) return;
    closeCount = 1;
    active = false;
}
