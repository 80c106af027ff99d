// ViewMap: the city map screen. For now it holds what the game's rules
// reach through it: the process-wide pointer to the map and its building
// widgets by building id. The views work builds the screen itself (the
// picture, markers, heads-up display, its per-frame update and handlers).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "game/app/View.h"
#include "game/hud/GuiBuilding.h"

class ViewMap : public View {
public:
    ViewMap();
    // Clears g_viewMap when it points here, so nothing reads a map that is
    // gone.
    ~ViewMap() override;

    // Files the widget under its building id, replacing an earlier one; the
    // map owns it. Null is ignored.
    GuiBuilding *AddBuilding(std::unique_ptr<GuiBuilding> building);
    // The widget of the building id (exact), or null.
    GuiBuilding *GetBuilding(const std::string &buildingID) const;

private:
    std::map<std::string, std::unique_ptr<GuiBuilding>> buildings;
};

// The map screen, set when the map is made; null before.
extern ViewMap *g_viewMap;
