// ViewProfile: the profile screen ("PROFILE").
#pragma once

#include "game/app/View.h"

class ViewProfile : public View {
public:
    // Builds the screen; the caller pushes it.
    ViewProfile();

    void init();
    void Update() override {}
};
