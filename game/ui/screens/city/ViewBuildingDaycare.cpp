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

    initAmbience(buildingId);
}
