// ViewSettings: the options screen ("SETTINGS"), also the pause screen. The
// creator sets mode before init: 1 from the main menu, 2 over the map, 3 over
// another screen.
#pragma once

#include <cstdint>

#include "game/app/View.h"

class ViewSettings : public View {
public:
    ViewSettings();

    // Builds the screen; mode must be set first.
    void init();

    int32_t mode = 1;
};
