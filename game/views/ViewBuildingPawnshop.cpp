#include "game/views/ViewBuildingPawnshop.h"

ViewBuildingPawnshop::ViewBuildingPawnshop(Character *companion, const std::string &theBuildingId)
    : ViewBuilding(companion, theBuildingId, "ViewBuildingPawnshop") {}

ViewBuildingPawnshop::~ViewBuildingPawnshop() = default;
