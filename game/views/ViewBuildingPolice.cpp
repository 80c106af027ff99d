#include "game/views/ViewBuildingPolice.h"

ViewBuildingPolice::ViewBuildingPolice(Character *, const std::string &theBuildingId)
    : ViewBuilding(nullptr, theBuildingId, "ViewBuildingPolice") {}

ViewBuildingPolice::~ViewBuildingPolice() = default;
