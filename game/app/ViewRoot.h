// ViewRoot: the view at the bottom of the stack for the whole run. It opens
// the loading screen; when the screen it opened closes, it closes too, so
// the stack empties and the program ends.
#pragma once

#include "game/app/View.h"

class ViewRoot : public View {
public:
    ViewRoot() : View("ViewRoot") {}

    // Loads "VIEWROOT" and opens the loading screen.
    void init();
    void OnViewClosed(View *closed) override;
};
