// InterfaceWorkShopChoice: the first panel of a visit to the player's
// workplace, asking whether to work or to shop (layout "workshopchoice").
// Its buttons raise "EVENT_CHOOSE_WORK" and "EVENT_CHOOSE_SHOP" from the
// layout data; the panel only names the shop button after the building's
// main tab.
#pragma once

#include <string>

#include "game/ui/panels/Interface.h"

class InterfaceWorkShopChoice : public Interface {
public:
    InterfaceWorkShopChoice(KUIElement *parentElement, const std::string &theBuildingId);
    ~InterfaceWorkShopChoice() override;
    InterfaceWorkShopChoice(const InterfaceWorkShopChoice &) = delete;
    InterfaceWorkShopChoice &operator=(const InterfaceWorkShopChoice &) = delete;

    // Shows the string id (the building's main tab label) on the shop
    // button's text "TXT_CHOOSE_SHOP", and keeps it for the screen.
    void SetShopButton(const std::string &labelId);
    std::string GetShopButtonLabel() const { return shopLabel; }

private:
    std::string shopLabel;
};
