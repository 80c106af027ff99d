// ViewBuildingFood: the building screen of the diner and the restaurant. A
// companion comes in with the player and eats along. The food panel is the
// main panel under the tab "TAB_EAT", offered after the work-or-shop choice
// to a player who works here; each place plays its own sound list. In the
// eating steps of the tutorial the screen keeps the player from leaving
// ("EAT_1") or locks the whole tab row until the player has eaten
// ("DINER"); either step closes once the player has eaten or tried to.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/ui/screens/city/ViewBuilding.h"

class InterfaceFood;

class ViewBuildingFood : public ViewBuilding {
public:
    ViewBuildingFood(Character *companion, const std::string &theBuildingId);
    ~ViewBuildingFood() override;

    void init();
    // The tab row, its bar and every tab respond again.
    void EnableTabs() override;
    // Closes a standing eating step once the player has eaten.
    void Update() override;
    // In the diner the hunger step is done: the player is where the bell
    // would send them, and the diner's own steps lead to the menu.
    void GoBackForHungerStep() override;
    void ShowTutorialPopup(const std::string &id, const std::string &text, int32_t popupX, int32_t popupY,
                           int32_t popupWidth, int32_t popupHeight, int32_t guidePicture) override;

    // The main panel; the element tree owns it.
    InterfaceFood *foodPanel = nullptr;

private:
    // Closes the eating step's tip, if it stands, and frees the tab row.
    void CloseEatingStep();
};
