#include "game/screens/LeastScreen.h"

#include "game/app/View.h"

void LeastScreen::Close(View *view) {
    if (!view || !view->active) return;
    view->closeCount = 1;
    view->active = false;
}
