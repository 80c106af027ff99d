#include "game/views/ViewMap.h"

#include "engine/platform/KInputDevice.h"
#include "engine/platform/os/KWindowSystemTypes.h"
#include "game/framework/Debug.h"
#include "game/hud/GuiAlertBar.h"
#include "game/hud/GuiMenuBar.h"
#include "game/hud/GuiSidebar.h"

ViewMap *g_viewMap = nullptr;

namespace {

// The named element of the view when it carries the class tag; else null
// with one log line.
KUIElement *HudElement(const std::map<std::string, KUIElement *> &named, const char *name,
                       const char *classTag) {
    auto found = named.find(name);
    if (found != named.end() && found->second && found->second->hasClassTag(classTag)) return found->second;
    DebugError(false, "ViewMap()  No %s element '%s'", classTag, name);
    return nullptr;
}

} // namespace

ViewMap::ViewMap() : View("ViewMap") {
    LoadTemplate("MAP");
    alertBar = new GuiAlertBar(container);
    g_alertBar = alertBar;
    sidebar = static_cast<GuiSidebar *>(HudElement(namedElements, "SIDEBAR", "GuiSidebar"));
    g_sidebar = sidebar;
    menuBar = static_cast<GuiMenuBar *>(HudElement(namedElements, "MENUBAR", "GuiMenuBar"));
    g_menuBar = menuBar;
}

ViewMap::~ViewMap() {
    if (g_alertBar == alertBar) g_alertBar = nullptr;
    if (sidebar && g_sidebar == sidebar) g_sidebar = nullptr;
    if (menuBar && g_menuBar == menuBar) g_menuBar = nullptr;
    if (g_viewMap == this) g_viewMap = nullptr;
}

void ViewMap::Update() {
    View::Update();
    if (g_menuBar) g_menuBar->UpdateHint();
}

void ViewMap::OnKey(int32_t keyCode, bool released) {
    if (released && keyCode == KInputDevice::getKeyCode(VK_ESCAPE)) Close(nullptr);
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
