#include "game/ui/screens/city/ViewBuildingPawnshop.h"

#include "game/framework/EventHandler.h"
#include "game/ui/panels/InterfacePawnBuy.h"
#include "game/ui/panels/InterfacePawnChoice.h"
#include "game/ui/panels/InterfacePawnSell.h"

ViewBuildingPawnshop::ViewBuildingPawnshop(Character *companion, const std::string &theBuildingId)
    : ViewBuilding(companion, theBuildingId, "ViewBuildingPawnshop") {
    init();
}

ViewBuildingPawnshop::~ViewBuildingPawnshop() {
    sellPanel = nullptr;
    buyPanel = nullptr;
    pawnChoicePanel = nullptr;
    EventHandler::RemoveEventsRelatedTo(this);
}

void ViewBuildingPawnshop::init() {
    sellPanel = new InterfacePawnSell(interfacesContainer);
    buyPanel = new InterfacePawnBuy(interfacesContainer);
    pawnChoicePanel = new InterfacePawnChoice(interfacesContainer, "pawn_choice", "bldg_pawnshop");

    initAmbience(buildingId);

    AddListener("EVENT_OPEN_PAWN_SELL", this, &ViewBuildingPawnshop::ShowSellPanel);
    AddListener("EVENT_OPEN_PAWN_BUY", this, &ViewBuildingPawnshop::ShowBuyPanel);

    SetMainInterface(pawnChoicePanel);
    AddWorkShopChoice("");
}

void ViewBuildingPawnshop::ShowSellPanel(EEvent *) {
    ShowInterface(sellPanel, false);
}

void ViewBuildingPawnshop::ShowBuyPanel(EEvent *) {
    ShowInterface(buyPanel, false);
}
