#include "game/ui/screens/city/ViewBuildingPolice.h"

#include "game/sim/characters/NPC.h"
#include "game/sim/city/PrisonManager.h"
#include "game/framework/Debug.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTicker.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/panels/InterfacePolice.h"
#include "game/ui/screens/city/Scene.h"
#include "game/ui/screens/city/TabController.h"

namespace {

constexpr const char *kFigureName = "AVATAR_POLICE";

} // namespace

ViewBuildingPolice::ViewBuildingPolice(Character *, const std::string &theBuildingId)
    : ViewBuilding(nullptr, theBuildingId, "ViewBuildingPolice") {
    init();
}

ViewBuildingPolice::~ViewBuildingPolice() {
    interfacePolice = nullptr;
    if (prisonerAvatar) {
        if (scene) scene->elements.erase(kFigureName);
        delete prisonerAvatar;
        prisonerAvatar = nullptr;
    }
}

void ViewBuildingPolice::init() {
    LoadTemplate("BLDG_POLICE");
    interfacePolice = new InterfacePolice(interfacesContainer);
    SetMainInterface(interfacePolice);
    tabRow->SetMainTabLabel("TAB_VISIT");
    mainTabName = "TAB_VISIT";
    AddWorkShopChoice("");

    initAmbience(buildingId);

    NPC *prisoner = g_prisonManager ? g_prisonManager->prisoner : nullptr;
    if (prisoner && scene) {
        KUIElement *figure = scene->element(kFigureName);
        prisonerAvatar = figure && figure->hasClassTag("GuiAvatar") ? static_cast<GuiAvatar *>(figure) : nullptr;
        if (prisonerAvatar)
            prisonerAvatar->SetFromCharacter(*prisoner, true);
        else
            DebugPrint(kChannelError, "ViewBuildingPolice: no figure '%s' in the scene\n", kFigureName);
    }
    BuildTicker();
    AddListener("EVENT_BAILED_OUT", this, &ViewBuildingPolice::onBailedOut);
}

void ViewBuildingPolice::BuildTicker() {
    auto found = namedElements.find("TICKER_NEWS");
    auto *ticker = found != namedElements.end() ? dynamic_cast<GuiTicker *>(found->second) : nullptr;
    if (!ticker) {
        DebugPrint(kChannelError, "ViewBuildingPolice: no ticker 'TICKER_NEWS'\n");
        return;
    }
    for (int32_t i = 1; i <= kNewsCount; ++i) {
        GuiTickerSymbol *symbol = ticker->CreateTickerSymbol("SYMBOL_NEWS");
        if (!symbol) continue;
        SetSizeToChildrenExtent(symbol);
        if (auto *blurb = dynamic_cast<GuiText *>(symbol->GetElement("TXT_BLURB")))
            blurb->SetStringID("POLICE_NEWS" + std::to_string(i));
    }
    if (scenesContainer && ticker->getParent() == scenesContainer->getParent())
        ticker->moveInFrontOf(scenesContainer);
    // The news runs through its window in the room, below the sidebar and
    // ending short of the panel, not across the sidebar's top.
    auto window = namedElements.find("TICKER_WINDOW");
    auto *frame = window != namedElements.end() ? dynamic_cast<GuiSprite *>(window->second) : nullptr;
    ticker->RunThroughWindow(frame);
    ticker->onDoneAnimating();
}

void ViewBuildingPolice::onBailedOut(EEvent *) {
    if (!prisonerAvatar) return;
    // The scene must not hand out the figure once it is gone.
    if (scene) scene->elements.erase(kFigureName);
    delete prisonerAvatar;
    prisonerAvatar = nullptr;
}
