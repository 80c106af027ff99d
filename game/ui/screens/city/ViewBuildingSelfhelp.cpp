#include "game/ui/screens/city/ViewBuildingSelfhelp.h"

#include "game/ui/widgets/GuiButton.h"
#include "game/ui/panels/InterfaceSelfImprovement.h"
#include "game/ui/screens/city/TabController.h"

ViewBuildingSelfhelp::ViewBuildingSelfhelp(Character *, const std::string &theBuildingId)
    : ViewBuilding(nullptr, theBuildingId, "ViewBuildingSelfhelp") {
    init();
}

ViewBuildingSelfhelp::~ViewBuildingSelfhelp() {
    interfaceSelfImprovement = nullptr;
}

void ViewBuildingSelfhelp::init() {
    interfaceSelfImprovement = new InterfaceSelfImprovement(interfacesContainer, true);
    SetMainInterface(interfaceSelfImprovement);
    tabRow->SetMainTabLabel("TAB_VISIT");
    mainTabName = "TAB_VISIT";
    AddWorkShopChoice("");

    initAmbience(buildingId);
}

void ViewBuildingSelfhelp::ShowTutorialPopup(const std::string &id, const std::string &text, int32_t popupX,
                                             int32_t popupY, int32_t popupWidth, int32_t popupHeight,
                                             int32_t guidePicture) {
    if (id == "WELCOME_2") {
        tabRow->SetEnabled(false);
        ShowTutorialArrow("PIE_WEDGE", 0, 0);
    } else if (id == "WELCOME_3") {
        tabRow->SetEnabled(false);
        GuiButton::SetAllActive(false);
        KUIElement *accept =
            interfaceSelfImprovement ? interfaceSelfImprovement->element("BTN_ACCEPT_CHALLENGE") : nullptr;
        if (accept && accept->hasClassTag("GuiButton")) static_cast<GuiButton *>(accept)->SetActive(true);
        ShowTutorialArrow("ACCEPT_CHALLENGE", 0, 0);
    } else if (id == "WELCOME_4") {
        tabRow->SetEnabled(true);
    }
    ViewBuilding::ShowTutorialPopup(id, text, popupX, popupY, popupWidth, popupHeight, guidePicture);
}
