#include "game/ui/screens/city/ViewBuildingDaycare.h"

#include "game/ui/panels/InterfaceDaycare.h"
#include "game/ui/screens/city/TabController.h"

ViewBuildingDaycare::ViewBuildingDaycare(Character *, const std::string &theBuildingId)
    : ViewBuilding(nullptr, theBuildingId, "ViewBuildingDaycare") {
    init();
}

ViewBuildingDaycare::~ViewBuildingDaycare() {
    interfaceDaycare = nullptr;
}

void ViewBuildingDaycare::init() {
    interfaceDaycare = new InterfaceDaycare(interfacesContainer);
    SetMainInterface(interfaceDaycare);
    tabRow->SetMainTabLabel("TAB_DAYCARE");
    mainTabName = "TAB_DAYCARE";
    AddWorkShopChoice("");

    initAmbienceLoop("sounds/ambient/daycareAmb_Loop.ogg");
    initAmbienceQueue("sounds/ambient/daycareAmb_A.ogg");
    initAmbienceQueue("sounds/ambient/daycareAmb_B.ogg");
    initAmbienceQueue("sounds/ambient/daycareAmb_C.ogg");
    initAmbienceIncidental("TRAIN", "sounds/ambient/daycareAmb_D.ogg", kIncidentalMin, kIncidentalMax);
    initAmbienceQueue("sounds/ambient/daycareAmb_E.ogg");
    initAmbienceQueue("sounds/ambient/daycareAmb_F.ogg");
    initAmbienceQueue("sounds/ambient/daycareAmb_G.ogg");
    initAmbienceQueue("sounds/ambient/daycareAmb_H.ogg");
    initAmbienceQueue("sounds/ambient/daycareAmb_I.ogg");
    initAmbienceQueue("sounds/ambient/daycareAmb_J.ogg");
}
