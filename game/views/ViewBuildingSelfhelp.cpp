#include "game/views/ViewBuildingSelfhelp.h"

ViewBuildingSelfhelp::ViewBuildingSelfhelp(Character *, const std::string &theBuildingId)
    : ViewBuilding(nullptr, theBuildingId, "ViewBuildingSelfhelp") {}

ViewBuildingSelfhelp::~ViewBuildingSelfhelp() = default;
