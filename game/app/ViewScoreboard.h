// ViewScoreboard: the high-score table ("SCOREBOARD").
#pragma once

#include "game/app/View.h"

class ViewScoreboard : public View {
public:
    // Builds the screen; the caller pushes it.
    ViewScoreboard();

    void init();
};
