// ViewBuildingCars: the building screen of the car dealer. A companion comes
// in with the player: the screen shows them and the purchases go to them.
// For now the screen is the base's; the work on this building adds its
// panels.
#pragma once

#include <string>

#include "game/views/ViewBuilding.h"

class ViewBuildingCars : public ViewBuilding {
public:
    ViewBuildingCars(Character *companion, const std::string &theBuildingId);
    ~ViewBuildingCars() override;
};
