// ViewBuildingHospital: the building screen of the hospital. A companion
// never comes in here: the player is the buyer and the tab row is complete.
// The hospital panel (the flu shot) is the main panel under the tab
// "TAB_WAITING_ROOM", offered after the work-or-shop choice to a player who
// works here; the hospital's soundscape plays while the screen is on top.
// Main thread only.
#pragma once

#include <string>

#include "game/ui/screens/city/ViewBuilding.h"

class InterfaceHospital;

class ViewBuildingHospital : public ViewBuilding {
public:
    ViewBuildingHospital(Character *companion, const std::string &theBuildingId);
    ~ViewBuildingHospital() override;

    void init();

    // The main panel; the element tree owns it.
    InterfaceHospital *hospitalPanel = nullptr;
};
