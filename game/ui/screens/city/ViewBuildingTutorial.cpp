// ViewBuilding's tutorial steps: which step is due in this building each
// frame, when the screen sends the player back to the map, and what a shown
// step locks, points at or copies.
#include "game/ui/screens/city/ViewBuilding.h"

#include "game/sim/characters/Player.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiTabBar.h"
#include "game/ui/hud/GuiMenuBar.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/hud/GuiTutorialPopup.h"
#include "game/ui/panels/InterfaceMayor.h"
#include "game/ui/panels/InterfaceWork.h"
#include "game/ui/panels/InterfaceWorkShopChoice.h"
#include "game/ui/screens/city/TabController.h"
#include "game/ui/screens/city/ViewMapTutorial.h"

namespace {

bool Shown(const char *id) {
    return g_tutorial && g_tutorial->isShown(id);
}

// A building's own step, due once the city is open and its main panel shows.
struct BuildingStep {
    const char *buildingId;
    const char *step;
};

// The diner's row, between the travel agency and the restaurant, has its
// own rules.
constexpr BuildingStep kStepsBeforeDiner[] = {
    {"bldg_cars", "CARS"},
    {"bldg_bank", "BANK"},
    {"bldg_fairgrounds", "FAIRGROUNDS"},
    {"bldg_stadium", "STADIUM"},
    {"bldg_travel", "TRAVEL"},
};
constexpr BuildingStep kStepsAfterDiner[] = {
    {"bldg_restaurant", "RESTAURANT"}, {"bldg_college", "COLLEGE"},   {"bldg_university", "UNIVERSITY"},
    {"bldg_daycare", "DAYCARE"},       {"bldg_hospital", "HOSPITAL"}, {"bldg_pawnshop", "PAWNSHOP"},
    {"bldg_police", "POLICE"},         {"bldg_gym", "GYM"},
};

// Enough cash for the cheapest meal.
constexpr float kMealMoney = 3.0f;
// The mall's tab row starts with its shop tab, which pushes the work tab.
constexpr int32_t kMallWorkTabShift = 141;
// The phone button stands right of the menu bar's politics button.
constexpr int32_t kPhoneButtonShift = 80;

} // namespace

// [SECTION] Triggers

void ViewBuilding::TriggerTutorialSteps() {
    const bool mainShows = currentPanel && currentPanel == mainPanel;
    const bool cityOpen = Shown("CHALLENGE_COMPLETE_4");

    if (buildingId != "bldg_cityhall" && player && Shown("GET_JOB_3") &&
        TessalyExtensions::ToLower(player->GetJobBuildingID()) == buildingId)
        View::TriggerTutorial("WORK_JOB_1");

    const char *ownStep = nullptr;
    for (const BuildingStep &row : kStepsBeforeDiner)
        if (buildingId == row.buildingId && cityOpen && mainShows) ownStep = row.step;
    if (buildingId == "bldg_selfhelp") ownStep = "WELCOME_2";
    // A player who has eaten today is not sent to the menu.
    if (buildingId == "bldg_diner" && cityOpen && Shown("EAT_BELL") && !Shown("DINER") && player &&
        !player->hasEaten && player->GetMoney("onhand") >= kMealMoney)
        ownStep = mainShows ? "DINER" : "EAT_1";
    for (const BuildingStep &row : kStepsAfterDiner)
        if (buildingId == row.buildingId && cityOpen && mainShows) ownStep = row.step;
    if (buildingId == "bldg_mall" && cityOpen) ownStep = "MALL";
    if (ownStep) View::TriggerTutorial(ownStep);

    if (currentPanel && currentPanel == static_cast<Interface *>(workPanel))
        View::TriggerTutorial("WORK_JOB_2");
    else if (currentPanel && currentPanel == static_cast<Interface *>(mayorPanel))
        View::TriggerTutorial("MAYOR_CAMPAIGN");
}

bool ViewBuilding::TutorialSendsBackToMap() const {
    return Tutorial::isEnabled() && !IsTutorialPopupShown() && Shown("EAT_ICON") && !Shown("EAT_BELL");
}

void ViewBuilding::GoBackForHungerStep() {
    closeCount = 1;
    active = false;
}

// [SECTION] Popup reactions

void ViewBuilding::ShowTutorialPopup(const std::string &id, const std::string &text, int32_t popupX,
                                     int32_t popupY, int32_t popupWidth, int32_t popupHeight,
                                     int32_t guidePicture) {
    if (id == "WORK_JOB_1") {
        // The step points at the work tab, which a pending work-or-shop
        // choice keeps out of the row.
        RestoreTabsAfterChoice();
        // The restored tabs stand for the choice's buttons, which go: the
        // ringed tab is the one work button on the screen.
        if (choicePanel && currentPanel == choicePanel) {
            choicePanel->slideOut();
            currentPanel = nullptr;
        }
        tabRow->SetEnabled(true);
        // The player is to work, not to leave.
        if (tabRow->tabBar)
            if (GuiTab *leave = tabRow->tabBar->FindTab(TabController::kTabLeave)) leave->tabEnabled = false;
        // The ring goes round the work tab wherever the row lays it out.
        GuiTab *work = tabRow->tabBar ? tabRow->tabBar->FindTab(TabController::kTabWork) : nullptr;
        if (work)
            RingTutorialArrow("WORK_TAB", work, nullptr, kRingAtTabEnd);
        else
            ShowTutorialArrow("WORK_TAB", buildingId == "bldg_mall" ? kMallWorkTabShift : 0, 0);
    } else if (id == "WORK_JOB_2") {
        GuiButton::SetAllActive(false);
        if (g_sidebar) g_sidebar->EnableControls();
        tabRow->SetEnabled(false);
        if (workPanel)
            if (auto *work = dynamic_cast<GuiButton *>(workPanel->element("main", "BTN_WORK"))) work->SetActive(true);
        ShowTutorialArrow("WORK_BUTTON", 0, 0);
    } else if (id == "EAT_ICON") {
        ShowTutorialArrow("FOOD_ICON", 0, 0);
    } else if (id == "MAYOR_LANDSCAPE") {
        ShowTutorialArrow("PHONE_BUTTON", kPhoneButtonShift, 0);
    }

    View::ShowTutorialPopup(id, text, popupX, popupY, popupWidth, popupHeight, guidePicture);
    if (!tutorialPopup) return;

    if (id == "EAT_ICON") {
        maptutorial::CopyHungerButton(tutorialPopup);
    } else if (id == "MAYOR_LANDSCAPE" && g_menuBar) {
        float copyX = g_menuBar->getX() - tutorialPopup->getX();
        float copyY = g_menuBar->getY() - tutorialPopup->getY();
        if (KUIElement *politics = g_menuBar->GetPoliticsButton()) {
            copyX += politics->getX();
            copyY += politics->getY();
        }
        maptutorial::CopyMapButton(tutorialPopup, "menubar", "BTN_POLITICS", copyX, copyY);
    }
}
