// InterfaceWorkShopChoice: the first panel of a visit to the player's
// workplace, asking whether to work or to shop (layout "workshopchoice").
// Its buttons raise "EVENT_CHOOSE_WORK" and "EVENT_CHOOSE_SHOP" from the
// layout data. For now the shop button's label is only remembered.
#pragma once

#include <string>

#include "game/interfaces/Interface.h"

class InterfaceWorkShopChoice : public Interface {
public:
    InterfaceWorkShopChoice(KUIElement *parentElement, const std::string &theBuildingId);
    ~InterfaceWorkShopChoice() override;
    InterfaceWorkShopChoice(const InterfaceWorkShopChoice &) = delete;
    InterfaceWorkShopChoice &operator=(const InterfaceWorkShopChoice &) = delete;

    // The label id of the shop button: the building's main tab label.
    void SetShopButton(const std::string &labelId);
    std::string GetShopButtonLabel() const { return shopLabel; }

private:
    std::string shopLabel;
};
