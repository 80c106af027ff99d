#include "game/app/ViewScoreboard.h"

ViewScoreboard::ViewScoreboard() : View("ViewScoreboard") {
    init();
}

void ViewScoreboard::init() {
    LoadTemplate("SCOREBOARD");
}
