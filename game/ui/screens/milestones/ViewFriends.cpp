#include "game/ui/screens/milestones/ViewFriends.h"

#include "game/ui/screens/milestones/LeastScreen.h"

ViewFriends::ViewFriends() : View("ViewFriends") {
    LoadTemplate("FRIENDS");
    LeastScreen::ArmContinueButton(this, "EVENT_FRIENDS_CONTINUE");
    AddListener("EVENT_FRIENDS_CONTINUE", this, &ViewFriends::OnContinue);
}

void ViewFriends::OnKey(int32_t keyCode, bool released) {
    if (LeastScreen::IsCloseKey(keyCode, released)) LeastScreen::Close(this);
}

void ViewFriends::OnContinue(EEvent *) {
    LeastScreen::Close(this);
}
