// ViewMap: the city map screen. For now it holds what the game's rules
// reach through it: the process-wide pointer to the map and its building
// widgets by building id, which are the "building" elements of its "MAP"
// element. The views work builds the screen itself (the picture, markers,
// heads-up display, its per-frame update and handlers).
#pragma once

#include <string>

#include "game/app/View.h"
#include "game/hud/GuiBuilding.h"

class ViewMap : public View {
public:
    ViewMap();
    // Clears g_viewMap when it points here, so nothing reads a map that is
    // gone.
    ~ViewMap() override;

    // The building of the id (exact) among the children of the "MAP"
    // element, or null.
    GuiBuilding *GetBuilding(const std::string &buildingID) const;
};

// The map screen, set when the map is made; null before.
extern ViewMap *g_viewMap;
