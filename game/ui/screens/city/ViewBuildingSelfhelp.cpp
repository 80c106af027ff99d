#include "game/ui/screens/city/ViewBuildingSelfhelp.h"

#include "game/framework/EEvents.h"
#include "game/sim/city/Challenge.h"
#include "game/ui/hud/GuiChallengePie.h"
#include "game/ui/hud/GuiPieButton.h"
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
    AddListener("EVENT_TAB_SELECTED", this, &ViewBuildingSelfhelp::OnTabSelected);

    initAmbience(buildingId);
}

void ViewBuildingSelfhelp::ShowTutorialPopup(const std::string &id, const std::string &text, int32_t popupX,
                                             int32_t popupY, int32_t popupWidth, int32_t popupHeight,
                                             int32_t guidePicture) {
    if (id == "WELCOME_2") {
        HoldTabsForTip();
        PointAtFirstChallenge();
    } else if (id == "WELCOME_3") {
        HoldTabsForTip();
        GuiButton::SetAllActive(false);
        KUIElement *accept =
            interfaceSelfImprovement ? interfaceSelfImprovement->element("BTN_ACCEPT_CHALLENGE") : nullptr;
        if (accept && accept->hasClassTag("GuiButton")) static_cast<GuiButton *>(accept)->SetActive(true);
        // The ring goes round the button's end, clear of its word.
        RingTutorialArrow("ACCEPT_CHALLENGE", accept, interfaceSelfImprovement, kRingAtTabEnd);
    } else if (id == "WELCOME_4") {
        tabRow->SetEnabled(true);
    }
    ViewBuilding::ShowTutorialPopup(id, text, popupX, popupY, popupWidth, popupHeight, guidePicture);
}

namespace {

constexpr const char *kFirstChallenge = "CHALLENGE_STARTING_0";

// The pie's button of the challenge, or null.
GuiPieButton *PieButtonOf(KUIElement *pie, const std::string &challengeId) {
    if (!pie) return nullptr;
    for (KUIElement *child = pie->children.head; child; child = KList<KUIElement>::nextOf(child)) {
        if (!child->hasClassTag("GuiPieButton")) continue;
        auto *button = static_cast<GuiPieButton *>(child);
        if (button->GetChallenge() && button->GetChallenge()->getID() == challengeId) return button;
    }
    return nullptr;
}

} // namespace

void ViewBuildingSelfhelp::PointAtFirstChallenge() {
    KUIElement *pie = interfaceSelfImprovement ? interfaceSelfImprovement->element("challenge_progress_pie") : nullptr;
    RingTutorialArrow("PIE_WEDGE", PieButtonOf(pie, kFirstChallenge), interfaceSelfImprovement);
}

void ViewBuildingSelfhelp::OnTabSelected(EEvent *event) {
    auto *tab = dynamic_cast<EEventInt *>(event);
    if (!tab || tab->GetInt() != TabController::kTabMain || GetTopView() != this || !interfaceSelfImprovement ||
        currentPanel != interfaceSelfImprovement || !tabRow || !tabRow->enabled)
        return;
    interfaceSelfImprovement->ShowChallengeToTake();
}
