// ViewBuildingPolice: the building screen of the police station. A companion
// never comes in here: the player is the buyer and the tab row is complete.
// For now the screen is the base's; the work on this building adds its
// panels.
#pragma once

#include <string>

#include "game/views/ViewBuilding.h"

class ViewBuildingPolice : public ViewBuilding {
public:
    ViewBuildingPolice(Character *companion, const std::string &theBuildingId);
    ~ViewBuildingPolice() override;
};
