#include "game/views/ViewBuildingCars.h"

ViewBuildingCars::ViewBuildingCars(Character *companion, const std::string &theBuildingId)
    : ViewBuilding(companion, theBuildingId, "ViewBuildingCars") {}

ViewBuildingCars::~ViewBuildingCars() = default;
