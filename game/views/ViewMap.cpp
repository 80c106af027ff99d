#include "game/views/ViewMap.h"

#include <utility>

#include "game/hud/GuiAlertBar.h"

ViewMap *g_viewMap = nullptr;

ViewMap::ViewMap() : View("ViewMap") {
    LoadTemplate("MAP");
    alertBar = new GuiAlertBar(container);
    g_alertBar = alertBar;
}

ViewMap::~ViewMap() {
    if (g_alertBar == alertBar) g_alertBar = nullptr;
    if (g_viewMap == this) g_viewMap = nullptr;
}

GuiBuilding *ViewMap::AddBuilding(std::unique_ptr<GuiBuilding> building) {
    if (!building) return nullptr;
    GuiBuilding *widget = building.get();
    buildings[widget->GetBuildingID()] = std::move(building);
    return widget;
}

GuiBuilding *ViewMap::GetBuilding(const std::string &buildingID) const {
    auto found = buildings.find(buildingID);
    return found == buildings.end() ? nullptr : found->second.get();
}
