#include "game/ui/screens/milestones/LeastScreen.h"

#include "game/ui/screens/View.h"
#include "game/framework/EEvent.h"
#include "game/ui/widgets/GuiButton.h"

void LeastScreen::Close(View *view) {
    if (!view || !view->active) return;
    view->closeCount = 1;
    view->active = false;
}

void LeastScreen::ArmContinueButton(View *view, const char *eventName) {
    if (!view) return;
    auto found = view->namedElements.find("BTN_CONTINUE");
    if (auto *button = found != view->namedElements.end() ? dynamic_cast<GuiButton *>(found->second) : nullptr)
        button->SetClickEvent(new EEvent(eventName));
}
