// InterfacePawnSell: the pawn shop's sell panel ("pawn_sell", building
// "bldg_pawnshop"). The list shows the player's items whose records the
// pawn shop deals in, each at the shop's offer; clicking a card flies it
// into the cart or back, and the sell button pays the cart's offers, takes
// the items out of the player's room and owned items and hands them to the
// pawn stock ("EVENT_PAWN_SOLD_ITEM", which the buy panel lists at once).
//  - The worn shirt, pants and shoes are greyed, inactive and refused (one
//    card per worn piece, so a second equal item can still be sold).
//  - A piece of a saved outfit is sold only after a yes: each outfit then
//    takes the worn piece of that kind in its place. Only the answer to the
//    panel's own question counts.
//  - Nothing is sold while a card move is running.
//  - Items bought back in this visit get a card carrying the key under
//    which the purchase filed them; a card without a key stays in the list.
// Each frame the panel steps the running card moves. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "game/ui/panels/Interface.h"

class EEvent;
class GuiGridArea;
class GuiItemButton;
class GuiScrollbox;
class GuiText;
struct Item;
class XMLData;

class InterfacePawnSell : public Interface {
public:
    explicit InterfacePawnSell(KUIElement *parentElement);
    // Ends every running card move before the cards go.
    ~InterfacePawnSell() override;
    InterfacePawnSell(const InterfacePawnSell &) = delete;
    InterfacePawnSell &operator=(const InterfacePawnSell &) = delete;

    void init();
    // The worn-piece types of the player's sex.
    void SetWornPieceTypes();
    // A card per owned item of a pawnable record, cheapest regular price
    // first, the worn pieces greyed.
    void BuildList();
    // A card for the item, not yet in a grid and without a key. Cards are
    // named "BTN_" + record id + "_" + a count over the whole run.
    GuiItemButton *MakeItemButton(const Item &item);
    // The clothing template for the six shirt, pants and shoes types, the
    // item template for the rest.
    XMLData *GetButtonTemplate(int32_t type) const;
    // Greys the first card of each worn piece (list first, then cart) and
    // flies the worn ones out of the cart.
    void RefreshWornItems();
    // "EVENT_GRIDAREA_BUTTON_CLICKED".
    void OnItemClicked(EEvent *event);
    void MoveItemCard(GuiItemButton *card, GuiGridArea *from, GuiGridArea *to, GuiScrollbox *toBox);
    // The cart's offers into cartTotal and the sell button's total.
    void UpdateTotal();
    // "EVENT_PAWNSELL_CHECKOUT": sells, or first asks about outfit pieces.
    void OnCheckout(EEvent *event);
    // "EVENT_POPUP_ACCEPT": the yes to the panel's own outfit question.
    void OnPopupAccept(EEvent *event);
    // "EVENT_POPUP_CANCEL": the no to it; the cart stays.
    void OnPopupCancel(EEvent *event);
    // Each saved outfit takes the worn piece in place of a piece in the cart.
    void ReplaceSoldOutfitPieces();
    // Pays the cart and hands its items to the pawn stock; nothing while a
    // card move runs or with an empty cart.
    void SellCart();
    // "EVENT_CART_ITEM_ADDED_TO_PLAYER": notes the key of a bought item.
    void OnItemAddedToPlayer(EEvent *event);
    // "EVENT_PAWN_BOUGHT_ITEM": a card for the item just bought back.
    void OnPawnBoughtItem(EEvent *event);
    // "EVENT_OUTFIT_CHANGED".
    void OnOutfitChanged(EEvent *event);
    void update() override;

    // The offer for an item of the record: the negated pawn price, 0 without
    // a pawn manager.
    static int32_t Offer(const std::string &recordID);

    GuiScrollbox *listContainer = nullptr;
    GuiScrollbox *cartContainer = nullptr;
    GuiGridArea *cartGrid = nullptr;
    GuiGridArea *listGrid = nullptr;
    int32_t shirtType = 0;
    int32_t pantsType = 0;
    int32_t shoesType = 0;
    GuiText *totalText = nullptr;
    int32_t cartTotal = 0;
    // Set while the outfit question raised by this panel waits for its answer.
    bool confirmPending = false;
    // Keys of items just added to the player, oldest first, waiting for the
    // bought event that names their item.
    std::deque<int32_t> announcedKeys;

    // Cards made by this class over the whole run; part of each card's name.
    static int32_t s_cardCount;

private:
    int32_t CardType(GuiItemButton *card) const;
    void DressCard(GuiItemButton *card, const Item &item) const;
    bool IsWornPiece(const Item &item) const;
};
