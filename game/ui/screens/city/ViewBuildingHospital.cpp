#include "game/ui/screens/city/ViewBuildingHospital.h"

#include "game/ui/panels/InterfaceHospital.h"
#include "game/ui/screens/city/TabController.h"

ViewBuildingHospital::ViewBuildingHospital(Character *, const std::string &theBuildingId)
    : ViewBuilding(nullptr, theBuildingId, "ViewBuildingHospital") {
    init();
}

ViewBuildingHospital::~ViewBuildingHospital() {
    hospitalPanel = nullptr;
}

void ViewBuildingHospital::init() {
    hospitalPanel = new InterfaceHospital(interfacesContainer);
    SetMainInterface(hospitalPanel);
    if (tabRow) tabRow->SetMainTabLabel("TAB_WAITING_ROOM");
    mainTabName = "TAB_WAITING_ROOM";
    AddWorkShopChoice("");
    // The set has no sound with the letter I.
    initAmbienceLoop("sounds/ambient/hospitalAmb_Loop.ogg");
    initAmbienceQueue("sounds/ambient/hospitalAmb_A.ogg");
    initAmbienceIncidental("PA1", "sounds/ambient/hospitalAmb_B.ogg", kIncidentalMin, kIncidentalMax);
    initAmbienceQueue("sounds/ambient/hospitalAmb_C.ogg");
    initAmbienceIncidental("EKG2", "sounds/ambient/hospitalAmb_D.ogg", kIncidentalMin, kIncidentalMax);
    initAmbienceQueue("sounds/ambient/hospitalAmb_E.ogg");
    initAmbienceQueue("sounds/ambient/hospitalAmb_F.ogg");
    initAmbienceQueue("sounds/ambient/hospitalAmb_G.ogg");
    initAmbienceIncidental("CART", "sounds/ambient/hospitalAmb_H.ogg", kIncidentalMin, kIncidentalMax);
    initAmbienceIncidental("PA2", "sounds/ambient/hospitalAmb_J.ogg", kIncidentalMin, kIncidentalMax);
}
