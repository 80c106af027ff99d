#include "game/views/ViewBuildingFood.h"

ViewBuildingFood::ViewBuildingFood(Character *companion, const std::string &theBuildingId)
    : ViewBuilding(companion, theBuildingId, "ViewBuildingFood") {}

ViewBuildingFood::~ViewBuildingFood() = default;
