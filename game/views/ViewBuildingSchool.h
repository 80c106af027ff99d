// ViewBuildingSchool: the building screen of the college, the university and
// the gym. A companion never comes in here: the player is the buyer and the
// tab row is complete.
// For now the screen is the base's; the work on this building adds its
// panels.
#pragma once

#include <string>

#include "game/views/ViewBuilding.h"

class ViewBuildingSchool : public ViewBuilding {
public:
    ViewBuildingSchool(Character *companion, const std::string &theBuildingId);
    ~ViewBuildingSchool() override;
};
