#include "game/app/ViewProfile.h"

ViewProfile::ViewProfile() : View("ViewProfile") {
    init();
}

void ViewProfile::init() {
    LoadTemplate("PROFILE");
}
