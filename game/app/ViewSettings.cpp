#include "game/app/ViewSettings.h"

ViewSettings::ViewSettings() : View("ViewSettings") {}

void ViewSettings::init() {
    LoadTemplate("SETTINGS");
}
