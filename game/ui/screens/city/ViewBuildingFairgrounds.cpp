#include "game/ui/screens/city/ViewBuildingFairgrounds.h"

#include "game/ui/panels/InterfaceFairgrounds.h"
#include "game/ui/screens/city/TabController.h"

ViewBuildingFairgrounds::ViewBuildingFairgrounds(Character *companion, const std::string &theBuildingId)
    : ViewBuilding(companion, theBuildingId, "ViewBuildingFairgrounds") {
    init();
}

ViewBuildingFairgrounds::~ViewBuildingFairgrounds() {
    interfaceFairgrounds = nullptr;
}

void ViewBuildingFairgrounds::init() {
    interfaceFairgrounds = new InterfaceFairgrounds(interfacesContainer);
    SetMainInterface(interfaceFairgrounds);
    tabRow->SetMainTabLabel("TAB_RIDE");
    mainTabName = "TAB_RIDE";
    AddWorkShopChoice("");

    initAmbienceLoop("sounds/ambient/fairgroundAmb_Loop.ogg");
    initAmbienceIncidental("RIDEA", "sounds/ambient/fairgroundAmb_A.ogg", kIncidentalMin, kIncidentalMax);
    initAmbienceQueue("sounds/ambient/fairgroundAmb_B.ogg");
    initAmbienceQueue("sounds/ambient/fairgroundAmb_C.ogg");
    initAmbienceIncidental("RIDEB", "sounds/ambient/fairgroundAmb_D.ogg", kIncidentalMin, kIncidentalMax);
    initAmbienceQueue("sounds/ambient/fairgroundAmb_E.ogg");
    initAmbienceQueue("sounds/ambient/fairgroundAmb_F.ogg");
    initAmbienceQueue("sounds/ambient/fairgroundAmb_G.ogg");
    initAmbienceQueue("sounds/ambient/fairgroundAmb_H.ogg");
    initAmbienceQueue("sounds/ambient/fairgroundAmb_I.ogg");
    // The bells ring both in the shuffled queue and on their own period.
    initAmbienceQueue("sounds/ambient/fairgroundAmb_J.ogg");
    initAmbienceIncidental("BELLS", "sounds/ambient/fairgroundAmb_J.ogg", kIncidentalMin, kIncidentalMax);
}
