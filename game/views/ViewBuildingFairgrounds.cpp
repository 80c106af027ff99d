#include "game/views/ViewBuildingFairgrounds.h"

ViewBuildingFairgrounds::ViewBuildingFairgrounds(Character *companion, const std::string &theBuildingId)
    : ViewBuilding(companion, theBuildingId, "ViewBuildingFairgrounds") {}

ViewBuildingFairgrounds::~ViewBuildingFairgrounds() = default;
