#include "game/views/ViewBuildingMall.h"

ViewBuildingMall::ViewBuildingMall(Character *companion, const std::string &theBuildingId)
    : ViewBuilding(companion, theBuildingId, "ViewBuildingMall") {}

ViewBuildingMall::~ViewBuildingMall() = default;
