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
    initAmbience(buildingId);
}
