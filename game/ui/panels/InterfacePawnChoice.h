// InterfacePawnChoice: the pawn shop's first panel, the choice between
// buying and selling. It is entirely its layout (default "pawn_choice" of
// "bldg_pawnshop"): the layout's two buttons raise "EVENT_OPEN_PAWN_BUY" and
// "EVENT_OPEN_PAWN_SELL", which the pawn shop screen answers. Main thread
// only.
#pragma once

#include <string>

#include "game/ui/panels/Interface.h"

class InterfacePawnChoice : public Interface {
public:
    explicit InterfacePawnChoice(KUIElement *parentElement, const std::string &interfaceName = "pawn_choice",
                                 const std::string &theBuildingId = "bldg_pawnshop");
    ~InterfacePawnChoice() override;
    InterfacePawnChoice(const InterfacePawnChoice &) = delete;
    InterfacePawnChoice &operator=(const InterfacePawnChoice &) = delete;
};
