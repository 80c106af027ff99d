#include "game/views/ViewBuildingHome.h"

ViewBuildingHome::ViewBuildingHome(Character *companion, const std::string &theBuildingId)
    : ViewBuilding(companion, theBuildingId, "ViewBuildingHome") {}

ViewBuildingHome::~ViewBuildingHome() = default;
