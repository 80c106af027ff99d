#include "game/ui/screens/city/ViewBuildingTravel.h"

#include "game/framework/EEvents.h"
#include "game/ui/panels/InterfaceTravel.h"
#include "game/ui/screens/milestones/ViewVacation.h"

ViewBuildingTravel::ViewBuildingTravel(Character *companion, const std::string &theBuildingId)
    : ViewBuilding(companion, theBuildingId, "ViewBuildingTravel") {
    init();
}

ViewBuildingTravel::~ViewBuildingTravel() {
    travelPanel = nullptr;
}

void ViewBuildingTravel::init() {
    travelPanel = new InterfaceTravel(interfacesContainer);
    SetMainInterface(travelPanel);
    AddWorkShopChoice("");

    initAmbience(buildingId);

    AddListener("EVENT_START_VACATION", this, &ViewBuildingTravel::OnStartVacation);
}

void ViewBuildingTravel::OnStartVacation(EEvent *event) {
    auto *trip = dynamic_cast<EEventString *>(event);
    if (!trip || trip->GetString().empty()) return;
    View::PushView(new ViewVacation(trip->GetString()), true);
}
