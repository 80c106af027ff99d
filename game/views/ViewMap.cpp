#include "game/views/ViewMap.h"

#include "game/hud/GuiAlertBar.h"
#include "game/hud/GuiMenuBar.h"
#include "game/hud/GuiSidebar.h"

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

GuiBuilding *ViewMap::GetBuilding(const std::string &buildingID) const {
    auto map = namedElements.find("MAP");
    if (map == namedElements.end() || !map->second) return nullptr;
    for (KUIElement *child = map->second->children.head; child; child = KList<KUIElement>::nextOf(child)) {
        if (!child->hasClassTag("GuiBuilding")) continue;
        auto *building = static_cast<GuiBuilding *>(child);
        if (building->GetBuildingID() == buildingID) return building;
    }
    return nullptr;
}

void ViewMap::AttachHud(KUIElement *target) {
    if (!target) return;
    if (g_alertBar) g_alertBar->setParent(target);
    if (g_menuBar) g_menuBar->setParent(target);
    if (g_sidebar) g_sidebar->setParent(target);
    const char *targetName = target->getName();
    if (targetName && std::string(targetName) == "View Container - ViewMap" && g_alertBar) g_alertBar->setPosition(0.0f, 0.0f);
}
