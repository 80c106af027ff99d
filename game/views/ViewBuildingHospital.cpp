#include "game/views/ViewBuildingHospital.h"

ViewBuildingHospital::ViewBuildingHospital(Character *, const std::string &theBuildingId)
    : ViewBuilding(nullptr, theBuildingId, "ViewBuildingHospital") {}

ViewBuildingHospital::~ViewBuildingHospital() = default;
