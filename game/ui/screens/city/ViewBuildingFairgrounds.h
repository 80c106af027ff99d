// ViewBuildingFairgrounds: the building screen of the fairground. A companion
// comes in with the player: the screen shows them and the rides go to them.
// The ride panel ("fairground") is the main panel under the tab "TAB_RIDE",
// offered after the work-or-shop choice to a player who works here;
// everything done here happens in that panel. Main thread only.
#pragma once

#include <string>

#include "game/ui/screens/city/ViewBuilding.h"

class InterfaceFairgrounds;

class ViewBuildingFairgrounds : public ViewBuilding {
public:
    ViewBuildingFairgrounds(Character *companion, const std::string &theBuildingId);
    ~ViewBuildingFairgrounds() override;

    void init();

    // The main panel; the element tree owns it.
    InterfaceFairgrounds *interfaceFairgrounds = nullptr;
};
