#include "game/ui/screens/city/ViewBuildingCityhall.h"

#include "game/sim/characters/Player.h"
#include "game/sim/city/AlertManager.h"
#include "game/sim/city/Tutorial.h"
#include "game/ui/widgets/GuiTabBar.h"
#include "game/ui/panels/InterfaceCityhall.h"
#include "game/ui/panels/InterfaceEdicts.h"
#include "game/ui/screens/city/TabController.h"

ViewBuildingCityhall::ViewBuildingCityhall(Character *, const std::string &theBuildingId)
    : ViewBuilding(nullptr, theBuildingId, "ViewBuildingCityhall") {
    init();
}

ViewBuildingCityhall::~ViewBuildingCityhall() {
    // The panels go with the screen's element tree.
    interfaceCityhall = nullptr;
    edictsPanel = nullptr;
}

void ViewBuildingCityhall::init() {
    AddListener("EVENT_JOB_HIRED", this, &ViewBuildingCityhall::onJobHired);

    interfaceCityhall = new InterfaceCityhall(interfacesContainer);
    interfaceCityhall->owner = this;
    // After the board's own answer, which opens the job's details.
    AddListener("EVENT_JOB_SELECTED", this, &ViewBuildingCityhall::onJobSelected);
    // Only the tab's label changes: a work-or-shop choice here still names
    // its shop button "TAB_SHOP".
    tabRow->SetMainTabLabel("TAB_JOB_BOARD");
    SetMainInterface(interfaceCityhall);
    AddWorkShopChoice("");

    if (player && player->settingEdicts && !edictsPanel) {
        edictsPanel = new InterfaceEdicts(interfacesContainer);
        edictsPanel->owner = this;
        tabPanels[TabController::kTabEdicts] = edictsPanel;
        tabRow->selectedTab = TabController::kTabEdicts;
        if (tabRow->tabBar) {
            if (GuiTab *tab = tabRow->tabBar->FindTab(TabController::kTabEdicts)) tab->SetSelected(true);
        }
        ShowInterface(edictsPanel, false);
    }

    initAmbience(buildingId);

    if (g_alertManager) g_alertManager->removeAlertsOfType(kJobAlertType);
}

void ViewBuildingCityhall::Update() {
    View::TriggerTutorial("GET_JOB_2");
    if (g_tutorial && g_tutorial->isShown("CHALLENGE_COMPLETE_4")) View::TriggerTutorial("CITY_HALL");
    ViewBuilding::Update();
}

void ViewBuildingCityhall::ShowTutorialPopup(const std::string &id, const std::string &text, int32_t popupX,
                                             int32_t popupY, int32_t popupWidth, int32_t popupHeight,
                                             int32_t guidePicture) {
    if (id == "GET_JOB_2") {
        HoldTabsForTip();
        if (interfaceCityhall) interfaceCityhall->ActivateTutorialButtons();
        ShowTutorialArrow("AVAILABLE_JOBS", 0, 0);
    }
    ViewBuilding::ShowTutorialPopup(id, text, popupX, popupY, popupWidth, popupHeight, guidePicture);
}

void ViewBuildingCityhall::onJobSelected(EEvent *) {
    if (!IsTutorialPopupShown()) return;
    // A job clicked as the board's first tip asks (one the player does not
    // qualify for: a qualified one brings the next tip): the ring round the
    // list has done its work, and the board moves aside under it.
    if (GetTutorialPopupID() == "GET_JOB_2") HideTutorialArrow();
    // The tip stays while the job's details open: it moves clear of where
    // they come to rest.
    KeepTipClear();
}

void ViewBuildingCityhall::onJobHired(EEvent *) {
    if (g_tutorial && g_tutorial->isShown("GET_JOB_3")) {
        tabRow->RefreshTabs();
        tabRow->LiftSelectedTab();
        return;
    }
    // Still in the first-job tutorial: leave at once. The top-view check of
    // Close is skipped; the stack pops the screen on its next update.
    closeCount = 1;
    active = false;
}
