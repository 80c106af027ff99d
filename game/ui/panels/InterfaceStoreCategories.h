// InterfaceStoreCategories: the panel of the mall's furniture and
// electronics stores. It lists the store's category records as cards and
// keeps the cart of items whose colours the player accepted, with a running
// total at the sale prices.
//  - Picking a category asks the mall for its item grid
//    ("EVENT_MALL_STORE_TYPE"); the wall category goes straight to the wall
//    paint in the colour chooser instead.
//  - The cart holds at most one floor and one wall paint; a cart card
//    clicked leaves the cart, and the mall's room preview follows through
//    the events this panel raises.
//  - The buy button pays for the whole cart through the panel base's
//    purchase check, then applies the store's energy and happiness once per
//    item.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/framework/RGB.h"
#include "game/ui/panels/Interface.h"

class Datum;
class EEvent;
class GuiGridArea;
class GuiItemButton;
class GuiScrollbox;
class GuiText;

class InterfaceStoreCategories : public Interface {
public:
    InterfaceStoreCategories(KUIElement *parentElement, const std::string &interfaceName,
                             const std::string &theBuildingId);
    ~InterfaceStoreCategories() override;
    InterfaceStoreCategories(const InterfaceStoreCategories &) = delete;
    InterfaceStoreCategories &operator=(const InterfaceStoreCategories &) = delete;

    // The category cards of "bldg_furniture" or "bldg_electronics"; the
    // cart starts empty.
    void ShowCategories(const std::string &storeId);
    // A card of the record in the colours, or in its default colours for
    // the no-colour value (all twelve components -1). Null without a record.
    GuiItemButton *addItemToCart(GuiGridArea *cartGrid, Datum *record, RGB4 cardColours);
    // Takes the card out of the cart for deletion; false when it was not
    // one of the cart's cards.
    bool removeItemFromCart(GuiItemButton *card, GuiGridArea *cartGrid);
    // Deletes every cart card and refreshes the total.
    void ClearCart();

    // [SECTION] Listeners
    void OnCategorySelect(EEvent *event);
    void OnColorChange(EEvent *event);
    void OnAcceptColorForItem(EEvent *event);
    void OnStoreItemRemoved(EEvent *event);
    void OnClearCartNow(EEvent *event);
    void OnCheckout(EEvent *event);

    // The scroll boxes of the category grid and of the cart.
    GuiScrollbox *categoryList = nullptr;
    GuiScrollbox *cartList = nullptr;
    GuiGridArea *cart = nullptr;
    GuiGridArea *categoryGrid = nullptr;
    GuiText *totalText = nullptr;
    // The cart's sum as a money change (0 or below).
    int32_t total = 0;
    bool wallsSelected = false;
    // The wall paint card in the cart, or null.
    GuiItemButton *wallCard = nullptr;
    // The player's walls when the panel was filled; after a paint purchase,
    // the bought colours.
    RGB4 wallColours;

private:
    // The cart's scroll box and the buy button show only with cards.
    void showCartControls();
    void refreshTotal();
    bool listensToCategories = false;
};
