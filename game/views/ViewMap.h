// ViewMap: the city map screen. For now it builds its "MAP" template and
// the alert bar, and holds what the game's rules reach through it: the
// process-wide pointer to the map and its building widgets by building id,
// which are the "building" elements of its "MAP" element.
// The views work builds the rest of the screen (markers, heads-up display,
// its per-frame update and handlers).
#pragma once

#include <string>

#include "game/app/View.h"
#include "game/hud/GuiBuilding.h"

class GuiAlertBar;

class ViewMap : public View {
public:
    // Builds the "MAP" view template and a GuiAlertBar child of the
    // container, kept in g_alertBar.
    ViewMap();
    // Clears g_alertBar, and g_viewMap when it points here, so nothing reads
    // a map or a bar that is gone.
    ~ViewMap() override;

    // The building of the id (exact) among the children of the "MAP"
    // element, or null.
    GuiBuilding *GetBuilding(const std::string &buildingID) const;

    // Re-parents the heads-up display (alert bar, menu bar, sidebar, each
    // when it exists) into the container; back in the map's own container
    // the alert bar returns to (0, 0). Building screens borrow it this way.
    static void AttachHud(KUIElement *target);

private:
    // The bar this map made; a child of the container, or of a popup that
    // has taken it in.
    GuiAlertBar *alertBar = nullptr;
};

// The map screen, set when the map is made; null before.
extern ViewMap *g_viewMap;
