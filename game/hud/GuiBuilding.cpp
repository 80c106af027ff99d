#include "game/hud/GuiBuilding.h"

#include <utility>

GuiBuilding *GuiBuilding::selected = nullptr;

GuiBuilding::GuiBuilding(std::string theBuildingID) : buildingID(std::move(theBuildingID)) {}

// A deleted building must not stay selected.
GuiBuilding::~GuiBuilding() {
    if (selected == this) selected = nullptr;
}

void GuiBuilding::SetSelected(bool select) {
    if (select)
        selected = this;
    else if (selected == this)
        selected = nullptr;
}
