// ViewBuildingDaycare: the building screen of the day care. A companion never
// comes in here: the player is the buyer and the tab row is complete. The
// day care panel is the main panel under the tab "TAB_DAYCARE", offered
// after the work-or-shop choice to a player who works here; everything done
// here happens in that panel. Main thread only.
#pragma once

#include <string>

#include "game/ui/screens/city/ViewBuilding.h"

class InterfaceDaycare;

class ViewBuildingDaycare : public ViewBuilding {
public:
    ViewBuildingDaycare(Character *companion, const std::string &theBuildingId);
    ~ViewBuildingDaycare() override;

    void init();

    // The main panel; the element tree owns it.
    InterfaceDaycare *interfaceDaycare = nullptr;
};
