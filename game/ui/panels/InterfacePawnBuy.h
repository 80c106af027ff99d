// InterfacePawnBuy: the pawn shop's buy panel ("pawn_buy", building
// "bldg_pawnshop"). The list shows the shop's stock as item cards at each
// record's own pawn price (its adjusted cost); clicking a card flies it into
// the cart or back, and the buy button pays for the cart through the shared
// purchase check with the adjusted costs. Items for the player leave the
// stock with "EVENT_PAWN_BOUGHT_ITEM" (the sell panel lists them at once);
// items for a companion count toward the visit score. What the player sells
// meanwhile is appended to the list ("EVENT_PAWN_SOLD_ITEM").
// The panel keeps its cart when the player leaves: it raises no cart events
// and does not hear "EVENT_STORE_CLEAR_CART_NOW". Each frame it steps the
// running card moves. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "game/framework/EventRecords.h"
#include "game/ui/panels/Interface.h"

class EEvent;
class GuiGridArea;
class GuiItemButton;
class GuiScrollbox;
class XMLData;

class InterfacePawnBuy : public Interface {
public:
    explicit InterfacePawnBuy(KUIElement *parentElement);
    // Ends every running card move before the cards go.
    ~InterfacePawnBuy() override;
    InterfacePawnBuy(const InterfacePawnBuy &) = delete;
    InterfacePawnBuy &operator=(const InterfacePawnBuy &) = delete;

    void init();
    // One card per stock record the buyer may have, cheapest regular price
    // first; the cards' tooltips name the pawn and the regular price.
    void BuildList();
    // A card for the stock record, filed in cardRecords, not yet in a grid.
    GuiItemButton *MakeItemButton(const PawnItemRecord &record);
    // The card template for the record type: the clothing one for the six
    // shirt, pants and shoes types and for "item".
    XMLData *GetButtonTemplate(int32_t type) const;
    // "EVENT_GRIDAREA_BUTTON_CLICKED": a list card goes to the cart (no dog
    // or cat for a player renting an apartment), a cart card back; another
    // panel's card is ignored.
    void OnItemClicked(EEvent *event);
    void MoveItemCard(GuiItemButton *card, GuiGridArea *from, GuiGridArea *to, GuiScrollbox *toBox);
    // The cart's pawn prices into cartTotal and the buy button's total.
    void UpdateTotal();
    // "EVENT_PAWNBUY_CHECKOUT".
    void OnCheckout(EEvent *event);
    // "EVENT_PAWN_SOLD_ITEM": the sold item's card at the end of the list.
    void OnPawnSoldItem(EEvent *event);
    void update() override;

    GuiScrollbox *listContainer = nullptr;
    GuiScrollbox *cartContainer = nullptr;
    GuiGridArea *listGrid = nullptr;
    GuiGridArea *cartGrid = nullptr;
    // The stock record of each card, in either grid; the cards are the
    // grids'.
    std::map<GuiItemButton *, PawnItemRecord> cardRecords;
    // The negated sum of the cart's adjusted costs.
    int32_t cartTotal = 0;

private:
    // The record type of the card's item; 0 when the record is missing.
    int32_t CardType(GuiItemButton *card) const;
    // Dresses a clothing card's preview in the record's item for the buyer.
    void DressCard(GuiItemButton *card, const Item &item) const;
};
