// ViewBuildingSelfhelp: the building screen of the self-help centre. A
// companion never comes in here: the player is the buyer and the tab row is
// complete. The challenge panel ("self_help") is the main panel under the
// tab "TAB_VISIT", offered after the work-or-shop choice to a player who
// works here. The screen also walks the player through the tutorial's first
// challenge: the tab row stays locked from the pie step until the step after
// the challenge is accepted, and while the accept step shows only the
// panel's accept button responds. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/ui/screens/city/ViewBuilding.h"

class InterfaceSelfImprovement;

class ViewBuildingSelfhelp : public ViewBuilding {
public:
    ViewBuildingSelfhelp(Character *companion, const std::string &theBuildingId);
    ~ViewBuildingSelfhelp() override;

    void init();

    // "WELCOME_2" locks the tab row and rings the first challenge's wedge;
    // "WELCOME_3" also makes "BTN_ACCEPT_CHALLENGE" the one active button
    // and points at it; "WELCOME_4" unlocks the tab row. Then the building
    // screen's own popup for every step.
    void ShowTutorialPopup(const std::string &id, const std::string &text, int32_t popupX, int32_t popupY,
                           int32_t popupWidth, int32_t popupHeight, int32_t guidePicture) override;

    // The arrow's ring around the wedge of the first challenge, wherever the
    // pie lays it out.
    void PointAtFirstChallenge();

    // A click on "Visit" while the challenge panel is shown takes the panel
    // back to the challenge under way, or the next one to take.
    void OnTabSelected(EEvent *event);

    // The main panel; the element tree owns it.
    InterfaceSelfImprovement *interfaceSelfImprovement = nullptr;
};
