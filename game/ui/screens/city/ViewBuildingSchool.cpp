#include "game/ui/screens/city/ViewBuildingSchool.h"

#include "game/ui/panels/InterfaceCourses.h"
#include "game/ui/screens/city/TabController.h"

ViewBuildingSchool::ViewBuildingSchool(Character *, const std::string &theBuildingId)
    : ViewBuilding(nullptr, theBuildingId, "ViewBuildingSchool") {
    init();
}

ViewBuildingSchool::~ViewBuildingSchool() {
    interfaceCourses = nullptr;
}

void ViewBuildingSchool::init() {
    interfaceCourses = new InterfaceCourses(interfacesContainer, buildingId);
    interfaceCourses->owner = this;
    SetMainInterface(interfaceCourses);
    tabRow->SetMainTabLabel("TAB_LEARN");
    mainTabName = "TAB_LEARN";
    AddWorkShopChoice("");

    initAmbience(buildingId);
}
