// InterfaceGeneralStore: the general store's panel in the mall ("bldg_general",
// layout "general_store"). The store box lists a card for every "item"
// record the player does not own, cheapest first; clicking a card flies it
// into the cart or back, and the buy button checks the cart out through the
// shared purchase check. A card that leaves the store leaves its cell empty,
// so that the card after it does not slide under the pointer; it takes that
// cell again when it comes back, and the store closes its empty cells when
// the cart is cleared or checked out. Each frame the panel steps the
// running card moves. Main thread only.
#pragma once

#include <cstdint>
#include <map>

#include "game/ui/panels/Interface.h"

class EEvent;
class GuiGridArea;
class GuiItemButton;
class GuiScrollbox;
class GuiText;

class InterfaceGeneralStore : public Interface {
public:
    explicit InterfaceGeneralStore(KUIElement *parentElement);
    // Ends every running card move before the cards go.
    ~InterfaceGeneralStore() override;
    InterfaceGeneralStore(const InterfaceGeneralStore &) = delete;
    InterfaceGeneralStore &operator=(const InterfaceGeneralStore &) = delete;

    void init();
    // "EVENT_GRIDAREA_BUTTON_CLICKED": a store card goes to the cart, a cart
    // card back to the store; another panel's card is ignored.
    void OnItemClicked(EEvent *event);
    // "EVENT_GENERAL_CHECKOUT".
    void OnCheckout(EEvent *event);
    // "EVENT_STORE_CLEAR_CART_NOW": the cart flies back into the store.
    void OnClearCart(EEvent *event);
    void ClearCart(bool returnItems);
    void MoveCard(GuiItemButton *card, GuiGridArea *from, GuiGridArea *to, GuiScrollbox *toBox);
    void update() override;

    GuiScrollbox *storeBox = nullptr;
    GuiScrollbox *cartBox = nullptr;
    GuiGridArea *cartGrid = nullptr;
    GuiGridArea *storeGrid = nullptr;
    GuiText *costText = nullptr;
    int32_t cartTotal = 0;

private:
    void showNoItems(bool shown);
    // Takes the empty cells out of the store, whose cards close up.
    void closeEmptyCells();

    // The empty store cell each card in the cart left behind.
    std::map<GuiItemButton *, KUIElement *> emptyCells;
};
