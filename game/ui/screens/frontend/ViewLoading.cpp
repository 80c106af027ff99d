#include "game/ui/screens/frontend/ViewLoading.h"

#include "game/ui/widgets/ApplicationListener.h"

ViewLoading::ViewLoading() : View("ViewLoading") {
    setAlpha(0.0f);
    animateAlpha(0.0f, 1.0f, 0.0, kFadeMs, 1);
    LoadTemplate("LOADING");
}

void ViewLoading::onDoneAnimating() {
    if (state == 0) {
        ApplicationListener::LoadingStep();
        animateAlpha(1.0f, 0.0f, 0.0, kFadeMs, 2);
        state = 1;
        return;
    }
    // Closed whether or not it is the top view.
    closeCount = 1;
    active = false;
}
