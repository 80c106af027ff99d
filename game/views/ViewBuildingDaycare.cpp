#include "game/views/ViewBuildingDaycare.h"

ViewBuildingDaycare::ViewBuildingDaycare(Character *, const std::string &theBuildingId)
    : ViewBuilding(nullptr, theBuildingId, "ViewBuildingDaycare") {}

ViewBuildingDaycare::~ViewBuildingDaycare() = default;
