// GuiBuilding: a building on the city map. When clicked and not locked it
// raises "EVENT_GO_TO_BUILDING" (an EEventGuiBuilding carrying itself).
// For now it holds only what the game's rules read: its building id and
// which building is selected. The HUD work builds the widget (pictures,
// "SELECTION" overlay, clicks, lock checks).
#pragma once

#include <string>

#include "engine/ui/KUIElement.h"

class GuiBuilding : public KUIElement {
public:
    explicit GuiBuilding(std::string buildingID);
    ~GuiBuilding() override;
    GuiBuilding(const GuiBuilding &) = delete;
    GuiBuilding &operator=(const GuiBuilding &) = delete;

    std::string GetBuildingID() const { return buildingID; }

    // Makes this the selected map building, deselecting the previous one
    // (true), or deselects it (false).
    void SetSelected(bool selected);
    bool IsSelected() const { return selected == this; }

private:
    std::string buildingID;
    static GuiBuilding *selected;
};
