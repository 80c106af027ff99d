// InterfacePetTypes: the first panel of the mall's pet store ("bldg_pets",
// layout "petTypes"). Three category cards, dogs, cats and fish, show their
// category record and the price range of the pets of that kind, taken once
// when the panel is built. Choosing a card asks the mall screen for the item
// grid of that kind ("EVENT_MALL_STORE_TYPE"); a player who rents an
// apartment and shops for themself may only buy fish.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/ui/panels/Interface.h"

class EEvent;

class InterfacePetTypes : public Interface {
public:
    explicit InterfacePetTypes(KUIElement *parentElement);
    ~InterfacePetTypes() override;
    InterfacePetTypes(const InterfacePetTypes &) = delete;
    InterfacePetTypes &operator=(const InterfacePetTypes &) = delete;

    void init();
    // The lowest and highest sale price of the records of the type into the
    // card's "btn_costRange"; with no record the range reads 2147483647 to 0.
    void SetCostRange(const std::string &cardName, int32_t typeCode);
    // "EVENT_PET_DOGS", "EVENT_PET_CATS", "EVENT_PET_FISH".
    void OnCategory(EEvent *event);
};
