// ViewBuildingTravel: the building screen of the travel agency. A companion
// comes in with the player: the screen shows them and the purchases go to
// them.
// For now the screen is the base's; the work on this building adds its
// panels.
#pragma once

#include <string>

#include "game/views/ViewBuilding.h"

class ViewBuildingTravel : public ViewBuilding {
public:
    ViewBuildingTravel(Character *companion, const std::string &theBuildingId);
    ~ViewBuildingTravel() override;
};
