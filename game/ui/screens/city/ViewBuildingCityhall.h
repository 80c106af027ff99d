// ViewBuildingCityhall: the building screen of city hall. A companion never
// comes in here: the player is the buyer and the tab row is complete.
// The main panel is the job board (InterfaceCityhall) under the tab label
// "TAB_JOB_BOARD"; a pending edict choice opens the edicts panel on top of
// the first panel. Entering clears the job alerts. The screen drives the
// first-job tutorial: the "GET_JOB_2" step locks the tab row and leaves only
// the useful buttons active, and the first hire before "GET_JOB_3" closes
// the screen; a later hire rebuilds the tab row.
// Main thread only.
#pragma once

#include <string>

#include "game/ui/screens/city/ViewBuilding.h"

class InterfaceCityhall;

class ViewBuildingCityhall : public ViewBuilding {
public:
    static constexpr int32_t kJobAlertType = 1000;

    ViewBuildingCityhall(Character *companion, const std::string &theBuildingId);
    ~ViewBuildingCityhall() override;

    void init();
    void ShowTutorialPopup(const std::string &id, const std::string &text, int32_t popupX, int32_t popupY,
                           int32_t popupWidth, int32_t popupHeight, int32_t guidePicture) override;
    void Update() override;
    // "EVENT_JOB_SELECTED": a tip shown moves clear of the job's details.
    void onJobSelected(EEvent *event);
    // "EVENT_JOB_HIRED".
    void onJobHired(EEvent *event);

    InterfaceCityhall *interfaceCityhall = nullptr;
};
