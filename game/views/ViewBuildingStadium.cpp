#include "game/views/ViewBuildingStadium.h"

ViewBuildingStadium::ViewBuildingStadium(Character *companion, const std::string &theBuildingId)
    : ViewBuilding(companion, theBuildingId, "ViewBuildingStadium") {}

ViewBuildingStadium::~ViewBuildingStadium() = default;
