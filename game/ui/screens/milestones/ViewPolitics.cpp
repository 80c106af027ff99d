#include "game/ui/screens/milestones/ViewPolitics.h"

#include "game/ui/screens/milestones/LeastScreen.h"

ViewPolitics::ViewPolitics() : View("ViewPolitics") {
    LoadTemplate("POLITICS");
    LeastScreen::ArmContinueButton(this, "EVENT_POLITICS_CONTINUE");
    AddListener("EVENT_POLITICS_CONTINUE", this, &ViewPolitics::OnContinue);
}

void ViewPolitics::OnKey(int32_t keyCode, bool released) {
    if (LeastScreen::IsCloseKey(keyCode, released)) LeastScreen::Close(this);
}

void ViewPolitics::OnContinue(EEvent *) {
    LeastScreen::Close(this);
}
