// ViewMap: the city map screen. For now it builds its "MAP" template and
// the alert bar, hands its sidebar and menu bar to g_sidebar and g_menuBar,
// runs the menu bar's hint each frame, and holds what the game's rules
// reach through it: the process-wide pointer to the map and its building
// widgets by building id, which are the "building" elements of its "MAP"
// element. A click belongs to the HUD and the buildings and leaves the map
// open; Escape closes it.
// Still to come: markers, the rest of its per-frame update, its handlers
// and its pause menu.
#pragma once

#include <cstdint>
#include <string>

#include "game/app/View.h"
#include "game/hud/GuiBuilding.h"

class GuiAlertBar;
class GuiMenuBar;
class GuiSidebar;

class ViewMap : public View {
public:
    // Builds the "MAP" view template and a GuiAlertBar child of the
    // container, kept in g_alertBar; its "SIDEBAR" and "MENUBAR" elements
    // go to g_sidebar and g_menuBar (null, with one log line, when missing
    // or of another class).
    ViewMap();
    // Clears g_alertBar, g_sidebar, g_menuBar and g_viewMap when they point
    // to what this map made, so nothing reads a map or a bar that is gone.
    ~ViewMap() override;

    // The base step, then the menu bar's hint.
    void Update() override;
    // Escape, on release, closes the map.
    void OnKey(int32_t keyCode, bool released) override;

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
    // What this map handed to g_sidebar and g_menuBar; the element tree
    // owns them.
    GuiSidebar *sidebar = nullptr;
    GuiMenuBar *menuBar = nullptr;
};

// The map screen, set when the map is made; null before.
extern ViewMap *g_viewMap;
