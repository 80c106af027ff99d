#include "game/ui/screens/city/ViewBuildingFood.h"

#include "game/ui/widgets/GuiTabBar.h"
#include "game/ui/panels/InterfaceFood.h"
#include "game/ui/screens/city/TabController.h"

namespace {

constexpr int32_t kJobsArrowDy = 15;

} // namespace

ViewBuildingFood::ViewBuildingFood(Character *companion, const std::string &theBuildingId)
    : ViewBuilding(companion, theBuildingId, "ViewBuildingFood") {
    init();
}

ViewBuildingFood::~ViewBuildingFood() {
    foodPanel = nullptr;
}

void ViewBuildingFood::init() {
    foodPanel = new InterfaceFood(interfacesContainer, buildingId);
    SetMainInterface(foodPanel);
    if (tabRow) tabRow->SetMainTabLabel("TAB_EAT");
    mainTabName = "TAB_EAT";
    AddWorkShopChoice("");

    initAmbience(buildingId);
}

void ViewBuildingFood::EnableTabs() {
    if (tabRow) tabRow->SetEnabled(true);
}

void ViewBuildingFood::ShowTutorialPopup(const std::string &id, const std::string &text, int32_t popupX,
                                         int32_t popupY, int32_t popupWidth, int32_t popupHeight,
                                         int32_t guidePicture) {
    if (id == "EAT_1") {
        // The player is to eat before leaving.
        if (tabRow && tabRow->tabBar)
            if (GuiTab *leave = tabRow->tabBar->FindTab(TabController::kTabLeave)) leave->tabEnabled = false;
        ShowTutorialArrow("EAT_TAB", 0, 0);
    } else if (id == "DINER") {
        if (tabRow) tabRow->SetEnabled(false);
        if (foodPanel) foodPanel->ActivateTutorialButtons();
        ShowTutorialArrow("AVAILABLE_JOBS", 0, kJobsArrowDy);
    }
    ViewBuilding::ShowTutorialPopup(id, text, popupX, popupY, popupWidth, popupHeight, guidePicture);
}
