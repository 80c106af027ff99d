#include "game/views/ViewBuildingSchool.h"

ViewBuildingSchool::ViewBuildingSchool(Character *, const std::string &theBuildingId)
    : ViewBuilding(nullptr, theBuildingId, "ViewBuildingSchool") {}

ViewBuildingSchool::~ViewBuildingSchool() = default;
