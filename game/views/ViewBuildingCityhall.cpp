#include "game/views/ViewBuildingCityhall.h"

ViewBuildingCityhall::ViewBuildingCityhall(Character *, const std::string &theBuildingId)
    : ViewBuilding(nullptr, theBuildingId, "ViewBuildingCityhall") {}

ViewBuildingCityhall::~ViewBuildingCityhall() = default;
