// ViewBuildingHome: the building screen of the apartment, the condo and the
// house. In the player's own home it opens on the home panel over the room
// furnished from the player; in any other dwelling on the relocation panel.
//  - It answers the panels' events: renting and buying (the owned home's
//    resale and the new payment settled as one amount, the move, the
//    celebration), relaxing, going to bed early, and the upgrades,
//    decoration and wardrobe panels, each made on first use.
//  - It keeps the room in step with the decoration panel; a piece pushed
//    out of its place goes back to the panel's list.
//  - Early bed leaves the screen on the first update with no tutorial popup
//    showing, and the night begins.
//  - On leaving, the rooms it made give up none of the player's pieces.
// A companion comes in with the player and relaxes too. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "game/ui/screens/city/ViewBuilding.h"

class EEvent;
class InterfaceDecorate;
class InterfaceHome;
class InterfaceRelocation;
class InterfaceUpgrades;
class InterfaceWardrobe;
class SceneRoom;

class ViewBuildingHome : public ViewBuilding {
public:
    ViewBuildingHome(Character *companion, const std::string &theBuildingId);
    ~ViewBuildingHome() override;

    void init();
    void Update() override;
    // The house with the living room replaces the room at once; the former
    // room stays under it until the screen goes.
    void ShowMansionScene() override;

    // [SECTION] Handlers
    void onDecorateMenu(EEvent *event);
    void onImproveMenu(EEvent *event);
    void onRelaxNow(EEvent *event);
    void onWardrobeMenu(EEvent *event);
    void onDecorateAddItem(EEvent *event);
    void onDecorateRemoveItem(EEvent *event);
    void onRent(EEvent *event);
    void onBuy(EEvent *event);
    void onSwitchRentOwn(EEvent *event);
    void onSleepNow(EEvent *event);

    // The panels belong to the element tree.
    InterfaceHome *interfaceHome = nullptr;
    InterfaceRelocation *interfaceRelocation = nullptr;
    InterfaceDecorate *interfaceDecorate = nullptr;
    InterfaceWardrobe *interfaceWardrobe = nullptr;
    InterfaceUpgrades *interfaceUpgrades = nullptr;
    bool goToBedPending = false;

private:
    // The shared path of renting (true) and buying (false).
    void Relocate(bool byRenting);
    SceneRoom *Room() const;
    // Every room this screen made, the replaced ones included.
    std::vector<SceneRoom *> rooms;
};
