// ViewBuildingFood: the building screen of the diner and the restaurant. A
// companion comes in with the player: the screen shows them and the purchases
// go to them.
// For now the screen is the base's; the work on this building adds its
// panels.
#pragma once

#include <string>

#include "game/views/ViewBuilding.h"

class ViewBuildingFood : public ViewBuilding {
public:
    ViewBuildingFood(Character *companion, const std::string &theBuildingId);
    ~ViewBuildingFood() override;
};
