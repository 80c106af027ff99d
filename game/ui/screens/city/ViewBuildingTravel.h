// ViewBuildingTravel: the building screen of the travel agency. A companion
// comes in with the player and is the buyer: booking a trip takes both
// away. The travel panel is the main panel under the base's "TAB_SHOP";
// once the player's trip is booked the vacation screen goes over this one,
// hiding it. Main thread only.
#pragma once

#include <string>

#include "game/ui/screens/city/ViewBuilding.h"

class EEvent;
class InterfaceTravel;

class ViewBuildingTravel : public ViewBuilding {
public:
    ViewBuildingTravel(Character *companion, const std::string &theBuildingId);
    ~ViewBuildingTravel() override;

    void init();
    // "EVENT_START_VACATION" (EEventString: the trip id): the vacation
    // screen of a non-empty trip id.
    void OnStartVacation(EEvent *event);

    // Owned by interfacesContainer.
    InterfaceTravel *travelPanel = nullptr;
};
