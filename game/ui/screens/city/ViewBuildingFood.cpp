#include "game/ui/screens/city/ViewBuildingFood.h"

#include "game/sim/characters/Player.h"
#include "game/sim/city/Tutorial.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "game/ui/widgets/GuiTabBar.h"
#include "game/ui/panels/InterfaceFood.h"
#include "game/ui/panels/InterfaceWorkShopChoice.h"
#include "game/ui/screens/city/TabController.h"

namespace {

// The menu's ring goes round the picture of its second dish, small enough
// to stay clear of the dish's name and price beside it.
constexpr int32_t kDishArrowDx = -107;
constexpr int32_t kDishArrowDy = 17;
constexpr float kDishArrowScale = 0.6f;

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
    // Eating, or trying to, ends the eating step: what it held back answers
    // again, or the player would be left with buttons that do nothing.
    CloseEatingStep();
}

void ViewBuildingFood::CloseEatingStep() {
    if (!IsTutorialPopupShown()) return;
    if (GetTutorialPopupID() != "EAT_1" && GetTutorialPopupID() != "DINER") return;
    GetTutorialPopup()->OnClose(nullptr);
    if (tabRow) tabRow->SetEnabled(true);
}

void ViewBuildingFood::Update() {
    // A player who has eaten, here or anywhere else, has nothing left to
    // learn from a standing eating step.
    if (player && player->hasEaten) CloseEatingStep();
    ViewBuilding::Update();
}

void ViewBuildingFood::GoBackForHungerStep() {
    if (buildingId != "bldg_diner") {
        ViewBuilding::GoBackForHungerStep();
        return;
    }
    if (g_tutorial) g_tutorial->setShown("EAT_BELL", true, true);
}

void ViewBuildingFood::ShowTutorialPopup(const std::string &id, const std::string &text, int32_t popupX,
                                         int32_t popupY, int32_t popupWidth, int32_t popupHeight,
                                         int32_t guidePicture) {
    if (id == "EAT_1") {
        // The player is to eat before leaving, while the step shows.
        if (tabRow && tabRow->tabBar)
            if (GuiTab *leave = tabRow->tabBar->FindTab(TabController::kTabLeave)) leave->tabEnabled = false;
        tabsHeldByTip = true;
        // The ring goes round the eat tab wherever the row lays it out; while
        // the work-or-eat question stands, round its eat answer, which stands
        // in the tab's place.
        KUIElement *eat = tabRow && tabRow->tabBar ? tabRow->tabBar->FindTab(TabController::kTabMain) : nullptr;
        KUIElement *sliding = nullptr;
        if (!eat && choicePanel && currentPanel == static_cast<Interface *>(choicePanel)) {
            eat = choicePanel->element("main", "BTN_CHOOSE_SHOP");
            sliding = choicePanel;
        }
        if (eat)
            RingTutorialArrow("EAT_TAB", eat, sliding, kRingAtTabEnd);
        else
            ShowTutorialArrow("EAT_TAB", 0, 0);
    } else if (id == "DINER") {
        HoldTabsForTip();
        if (foodPanel) foodPanel->ActivateTutorialButtons();
        ShowTutorialArrow("AVAILABLE_JOBS", kDishArrowDx, kDishArrowDy);
        ResizeTutorialArrow(kDishArrowScale);
    }
    ViewBuilding::ShowTutorialPopup(id, text, popupX, popupY, popupWidth, popupHeight, guidePicture);
}
