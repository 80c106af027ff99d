// ViewBuildingPawnshop: the building screen of the pawn shop. A companion
// comes in with the player: the screen shows them and the purchases go to
// them. The visit starts on the buy-or-sell choice (the main panel, after
// the work-or-shop choice for a player who works here); its events bring in
// the buy or the sell panel, from either of which back returns to the
// choice. The shop's ambience: a loop, queued murmurs, the till and the door
// chime.
#pragma once

#include <string>

#include "game/ui/screens/city/ViewBuilding.h"

class EEvent;
class InterfacePawnBuy;
class InterfacePawnChoice;
class InterfacePawnSell;

class ViewBuildingPawnshop : public ViewBuilding {
public:
    ViewBuildingPawnshop(Character *companion, const std::string &theBuildingId);
    ~ViewBuildingPawnshop() override;

    void init();
    // "EVENT_OPEN_PAWN_SELL" / "EVENT_OPEN_PAWN_BUY".
    void ShowSellPanel(EEvent *event);
    void ShowBuyPanel(EEvent *event);

    // The three panels belong to the element tree.
    InterfacePawnSell *sellPanel = nullptr;
    InterfacePawnBuy *buyPanel = nullptr;
    InterfacePawnChoice *pawnChoicePanel = nullptr;
};
