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

    initAmbience(buildingId);
}
