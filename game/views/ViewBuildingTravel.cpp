#include "game/views/ViewBuildingTravel.h"

ViewBuildingTravel::ViewBuildingTravel(Character *companion, const std::string &theBuildingId)
    : ViewBuilding(companion, theBuildingId, "ViewBuildingTravel") {}

ViewBuildingTravel::~ViewBuildingTravel() = default;
