// ViewBuildingSchool: the building screen of the college, the university and
// the gym. A companion never comes in here: the player is the buyer and the
// tab row is complete. The course panel of the building is the main panel
// under the tab "TAB_LEARN", offered after the work-or-shop choice to a
// player who works here; the panel knows the screen, so that its unlock
// animation waits while a tutorial popup shows. Each of the three plays its
// own sound list.
// Main thread only.
#pragma once

#include <string>

#include "game/ui/screens/city/ViewBuilding.h"

class InterfaceCourses;

class ViewBuildingSchool : public ViewBuilding {
public:
    ViewBuildingSchool(Character *companion, const std::string &theBuildingId);
    ~ViewBuildingSchool() override;

    void init();

    // The main panel; the element tree owns it.
    InterfaceCourses *interfaceCourses = nullptr;
};
