// ViewRoot: the view at the bottom of the stack for the whole run. It opens
// the loading screen; when the loading screen closes, the root closes too,
// so the stack empties and the program ends.
#pragma once

#include "game/app/View.h"

class ViewRoot : public View {
public:
    ViewRoot() : View("ViewRoot") {}

    // Loads "VIEWROOT" and pushes the loading screen over the root, which
    // stays visible underneath.
    void init();
    void OnViewClosed(View *closed) override;
};
