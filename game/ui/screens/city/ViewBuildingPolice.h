// ViewBuildingPolice: the building screen of the police station. A companion
// never comes in here: the player is the buyer. The bail panel is the main
// panel (tab "TAB_VISIT"); a news ticker with the station's 53 fixed lines
// runs over the interior, and while somebody is in jail the scene's figure
// "AVATAR_POLICE" is dressed as the prisoner. A bail during the visit
// removes the figure at once. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/ui/screens/city/ViewBuilding.h"

class EEvent;
class GuiAvatar;
class InterfacePolice;

class ViewBuildingPolice : public ViewBuilding {
public:
    static constexpr int32_t kNewsCount = 53;

    ViewBuildingPolice(Character *companion, const std::string &theBuildingId);
    ~ViewBuildingPolice() override;

    void init();
    // "EVENT_BAILED_OUT": the prisoner's figure leaves the scene and is
    // deleted; a second bail finds none.
    void onBailedOut(EEvent *event);

    // Owned by interfacesContainer.
    InterfacePolice *interfacePolice = nullptr;
    // The scene's figure dressed as the prisoner; null with the cell empty
    // or after a bail. The screen deletes it.
    GuiAvatar *prisonerAvatar = nullptr;

private:
    void BuildTicker();
};
