#include "game/views/ViewBuildingBank.h"

ViewBuildingBank::ViewBuildingBank(Character *, const std::string &theBuildingId)
    : ViewBuilding(nullptr, theBuildingId, "ViewBuildingBank") {}

ViewBuildingBank::~ViewBuildingBank() = default;
