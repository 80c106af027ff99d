// ViewMain: the main menu, the last view of the start-up chain. For now it
// only shows its template; the menu's buttons and the screens it opens come
// with the main menu itself.
#pragma once

#include "game/app/View.h"

class ViewMain : public View {
public:
    ViewMain() : View("ViewMain") {}

    // Builds the template "MAIN".
    void init();
};
