// The visit as the tests read it: the building screen highest on the view
// stack, its buyer and the avatar its panels try things on.
#pragma once

#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/city/ViewBuilding.h"

namespace buildingtest {

inline ViewBuilding *OpenBuilding() {
    const std::vector<View *> &views = View::GetViewStack();
    for (auto view = views.rbegin(); view != views.rend(); ++view)
        if (auto *screen = dynamic_cast<ViewBuilding *>(*view)) return screen;
    return nullptr;
}

// Null while no building screen is open.
inline Character *OpenBuyer() {
    ViewBuilding *screen = OpenBuilding();
    return screen ? screen->buyer : nullptr;
}

inline GuiAvatar *OpenCompanionAvatar() {
    ViewBuilding *screen = OpenBuilding();
    return screen ? screen->buildingAvatar : nullptr;
}

// What a panel tries things on: the open screen's avatar, else the
// sidebar's portrait.
inline GuiAvatar *OpenPlayerAvatar() {
    ViewBuilding *screen = OpenBuilding();
    return screen ? screen->GetPlayerAvatar() : GuiSidebar::GetPortrait();
}

} // namespace buildingtest
