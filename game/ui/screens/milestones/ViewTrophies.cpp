#include "game/ui/screens/milestones/ViewTrophies.h"

#include "game/ui/screens/milestones/LeastScreen.h"

ViewTrophies::ViewTrophies() : View("ViewTrophies") {
    LoadTemplate("TROPHIES");
}

void ViewTrophies::OnKey(int32_t keyCode, bool released) {
    if (LeastScreen::IsCloseKey(keyCode, released)) LeastScreen::Close(this);
}

void ViewTrophies::OnMouseButton(int32_t, bool released) {
    if (released) LeastScreen::Close(this);
}
