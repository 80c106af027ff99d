#include "game/app/ViewMain.h"

void ViewMain::init() {
    LoadTemplate("MAIN");
}
