// InterfaceClothes: the clothes store's panel in the mall ("bldg_clothes",
// layout "clothes"). Three catalogue grids (tops, bottoms, shoes) offer the
// clothes of the buyer's sex, cheapest first. A click on a card tries the
// piece on: the avatar on screen wears it and one of the category's two
// try-on cards slides in with a dressed preview; the pieces tried on form
// the cart. Colour buttons hand a tried piece to the colour chooser and take
// its colours back; checkout pays from the player's cash, gives the pieces
// to the buyer and makes what the avatar wears the buyer's clothing.
//  - Categories are 0 tops, 1 bottoms, 2 shoes: the integer the panel's
//    events carry and the index of every per-category array.
//  - Abandoning the cart only re-dresses the avatar; the cart stays.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/framework/Item.h"
#include "game/ui/panels/Interface.h"

class Character;
class Datum;
class EEvent;
class GuiButton;
class GuiGridArea;
class GuiItemButton;
class GuiScrollbox;

class InterfaceClothes : public Interface {
public:
    static constexpr int32_t kCategoryCount = 3;
    static constexpr double kTryCardMs = 200.0;

    explicit InterfaceClothes(KUIElement *parentElement);
    ~InterfaceClothes() override;
    InterfaceClothes(const InterfaceClothes &) = delete;
    InterfaceClothes &operator=(const InterfaceClothes &) = delete;

    void init();
    // One catalogue grid: a card per record of the category's types for the
    // buyer's sex, with its tooltip, then sorted by list price.
    void FillCategory(int32_t category);
    // The avatar on screen puts the piece on where its type says; an empty
    // item changes nothing.
    void TryOnAvatar(const Item &item);
    // The cart's total at sale prices into "TOTAL" of "BTN_BUY", then
    // "EVENT_CART_OCCUPIED" or "EVENT_CART_EMPTY".
    void UpdateTotal();

    // The category a record of the type belongs to.
    static int32_t CategoryOfType(int32_t type);

    // [SECTION] Listeners
    void onClothingSelect(EEvent *event);
    void onClothingDeselect(EEvent *event);
    void RestoreWornClothes(EEvent *event);
    void OnColorClothes(EEvent *event);
    void OnColorChange(EEvent *event);
    void OnAcceptColor(EEvent *event);
    void OnCheckout(EEvent *event);
    // A try-on card that has slid out of the panel is hidden.
    void OnTryCardMoved(EEvent *event);

    GuiScrollbox *categoryBoxes[kCategoryCount] = {};
    GuiGridArea *categoryGrids[kCategoryCount] = {};
    // Two per category: "BTN_TRYSHIRT0", "BTN_TRYSHIRT1", "BTN_TRYPANTS0", ...
    GuiButton *tryCards[kCategoryCount * 2] = {};
    // The catalogue cards in creation order; owned by their grids.
    std::vector<GuiItemButton *> categoryCards[kCategoryCount];
    GuiItemButton *selectedCards[kCategoryCount] = {};
    int32_t activeTryCard[kCategoryCount] = {};
    // An empty id means nothing tried on in the category.
    Item cartItems[kCategoryCount];
    // Shirt, pants and shoes as the avatar wore them at the start or at the
    // last checkout.
    Item wornItems[kCategoryCount];
    int32_t colorCategory = -1;
    bool hasSelection = false;
    int32_t total = 0;

private:
    // Who the visit's purchases go to: `buyer`, else the player.
    Character *Buyer() const;
    bool BuyerIsMale() const;
    GuiButton *CurrentTryCard(int32_t category) const;
    void Unmark(int32_t category);
    // Puts a piece on the avatar in its category's place; the worn clothes
    // go back where they were worn even when their record is gone.
    void PutOn(int32_t category, const Item &item);
};
