// ViewBuildingPawnshop: the building screen of the pawn shop. A companion
// comes in with the player: the screen shows them and the purchases go to
// them.
// For now the screen is the base's; the work on this building adds its
// panels.
#pragma once

#include <string>

#include "game/views/ViewBuilding.h"

class ViewBuildingPawnshop : public ViewBuilding {
public:
    ViewBuildingPawnshop(Character *companion, const std::string &theBuildingId);
    ~ViewBuildingPawnshop() override;
};
