#include "game/ui/panels/InterfaceStoreCategories.h"

#include <vector>

#include "game/sim/characters/Player.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/panels/GuiItemButton.h"

namespace {

constexpr const char *kCategoryTemplate = "TEMPLATE_BTN_CATEGORY";
constexpr const char *kWallCategory = "CATEGORY_WALLS";
constexpr const char *kWallPaint = "WALL_PAINT";
constexpr int32_t kRemovedCardDescriptor = 213;

// The colours an accepted item carries when it keeps its default colours.
bool IsNoColour(const RGB4 &colours) {
    for (const RGB &colour : colours.rgb)
        if (colour.r != -1 || colour.g != -1 || colour.b != -1) return false;
    return true;
}

} // namespace

InterfaceStoreCategories::InterfaceStoreCategories(KUIElement *parentElement,
                                                   const std::string &interfaceName,
                                                   const std::string &theBuildingId)
    : Interface(parentElement, theBuildingId, interfaceName.c_str()) {
    categoryList = dynamic_cast<GuiScrollbox *>(element("main", "BOXTYPE"));
    cartList = dynamic_cast<GuiScrollbox *>(element("main", "STORE_CART"));
    cart = dynamic_cast<GuiGridArea *>(element("main", "stores_gridarea"));
    categoryGrid = dynamic_cast<GuiGridArea *>(element("main", "GRID_BOXTYPE"));
    if (cartList) {
        cartList->content = cart;
        if (cart) cartList->ScrollToTop();
    }
    if (categoryList) {
        categoryList->content = categoryGrid;
        if (categoryGrid) categoryList->ScrollToTop();
    }
    auto *anyBuyButton = dynamic_cast<GuiButton *>(element("BTN_BUY"));
    totalText = anyBuyButton ? dynamic_cast<GuiText *>(anyBuyButton->GetElement("VALUE_TOTAL")) : nullptr;
    if (auto *buyButton = dynamic_cast<GuiButton *>(element("main", "BTN_BUY")))
        buyButton->SetClickEvent(new EEvent("EVENT_MALL_CHECKOUT"));

    EventHandler::appendMemberCallback("EVENT_MALL_CHECKOUT", this, &InterfaceStoreCategories::OnCheckout);
    EventHandler::appendMemberCallback("EVENT_ACCEPT_COLOR_FOR_ITEM", this,
                                       &InterfaceStoreCategories::OnAcceptColorForItem);
    EventHandler::appendMemberCallback("EVENT_STORE_ITEM_REMOVED", this,
                                       &InterfaceStoreCategories::OnStoreItemRemoved);
    EventHandler::appendMemberCallback("EVENT_STORE_CLEAR_CART_NOW", this,
                                       &InterfaceStoreCategories::OnClearCartNow);
    EventHandler::appendMemberCallback("EVENT_COLOR_CHANGE", this, &InterfaceStoreCategories::OnColorChange);

    showItemCost(total, totalText, nullptr);
    showCartControls();
}

// The cards go with the panel's elements.
InterfaceStoreCategories::~InterfaceStoreCategories() {
    categoryList = nullptr;
    cartList = nullptr;
    cart = nullptr;
    categoryGrid = nullptr;
    totalText = nullptr;
    wallCard = nullptr;
}

void InterfaceStoreCategories::showCartControls() {
    const bool shown = cart && !cart->GetItems().empty();
    if (cartList) cartList->setVisible(shown, false);
    if (KUIElement *buyButton = element("main", "BTN_BUY")) buyButton->setVisible(shown, false);
}

void InterfaceStoreCategories::refreshTotal() {
    showItemCost(total, totalText, cart);
}

void InterfaceStoreCategories::ShowCategories(const std::string &storeId) {
    if (categoryGrid) categoryGrid->Clear(true);
    if (cart) cart->Clear(true);
    wallCard = nullptr;
    showItemCost(total, totalText, nullptr);
    buildingId = storeId;
    wallColours = player ? player->GetWallColors() : RGB4();

    auto found = templates.find(kCategoryTemplate);
    XMLData *cardTemplate = found != templates.end() ? found->second : nullptr;
    auto *tip = dynamic_cast<GuiTip *>(element("main", "TIP_ITEM"));
    if (categoryGrid && database) {
        const std::vector<Datum *> categories = database->GetCategoryRecords(storeId);
        for (Datum *category : categories) {
            if (!category) continue;
            auto *card = new GuiItemButton(
                categoryList ? static_cast<KUIElement *>(categoryList) : categoryGrid, cardTemplate);
            card->SetItem(category->id);
            card->SetClickEvent(new EEventElement("EVENT_STORE_CATEGORY_SELECT", card));
            if (tip) {
                NotificationText text("TIP_ITEM_CATEGORY", category->id);
                text.values = {category->GetName()};
                tip->AddTooltip(card, text);
            }
            categoryGrid->AddItem(card);
            categoryGrid->UpdateLayout();
        }
    }
    if (!listensToCategories) {
        EventHandler::appendMemberCallback("EVENT_STORE_CATEGORY_SELECT", this,
                                           &InterfaceStoreCategories::OnCategorySelect);
        listensToCategories = true;
    }
}

GuiItemButton *InterfaceStoreCategories::addItemToCart(GuiGridArea *cartGrid, Datum *record,
                                                       RGB4 cardColours) {
    if (!cartGrid || !record) return nullptr;
    auto found = templates.find(kItemCardTemplate);
    XMLData *cardTemplate = found != templates.end() ? found->second : nullptr;
    auto *card = new GuiItemButton(cartGrid, cardTemplate);
    card->SetItem(record->id);
    card->SetClickEvent(new EEventElementString("EVENT_STORE_ITEM_REMOVED", card, record->id));
    if (buildingId == "bldg_furniture" || buildingId == "bldg_electronics")
        EventHandler::TriggerEvents(new EEventElement("EVENT_GUIITEMBUTTON_NEEDS_A_KEY_ID", card));
    cartGrid->AddItem(card);
    cartGrid->UpdateLayout();
    if (!IsNoColour(cardColours)) card->SetItem(record->id, cardColours);
    showCartControls();
    return card;
}

bool InterfaceStoreCategories::removeItemFromCart(GuiItemButton *card, GuiGridArea *cartGrid) {
    if (!card || !cartGrid || !cartGrid->Contains(card)) return false;
    card->setParent(this);
    cartGrid->RemoveItem(card);
    PendingGarbage::Add(kRemovedCardDescriptor, card);
    showCartControls();
    return true;
}

void InterfaceStoreCategories::ClearCart() {
    if (cart) cart->Clear(true);
    // The wall card, if any, went with the others.
    wallCard = nullptr;
    refreshTotal();
    // An emptied cart goes with its buy button: a "$0" button would be
    // there to click and buy nothing.
    showCartControls();
}

// [SECTION] Listeners

void InterfaceStoreCategories::OnCategorySelect(EEvent *event) {
    auto *selected = dynamic_cast<EEventElement *>(event);
    auto *card = selected ? dynamic_cast<GuiItemButton *>(selected->GetElement()) : nullptr;
    wallsSelected = false;
    if (!card) return;
    const std::string categoryId = card->GetItemRecord().id;
    if (categoryId == kWallCategory) {
        wallsSelected = true;
        EventHandler::TriggerEvents(
            new EEventIntItem("EVENT_MALL_UPDATE_ROOM_ADD_ITEM", -1, Item(kWallPaint, RGB4())));
        EventHandler::TriggerEvents(new EEventString("EVENT_ITEM_CHANGE", kWallPaint));
        EventHandler::TriggerEvents(new EEventString("EVENT_MALL_COLORIZE", buildingId));
        return;
    }
    auto *category = dynamic_cast<DatumCategory *>(database ? database->GetDatum(categoryId) : nullptr);
    EventHandler::TriggerEvents(
        new EEventDatumTypes("EVENT_MALL_STORE_TYPE", category ? category->types : std::vector<int32_t>()));
}

void InterfaceStoreCategories::OnColorChange(EEvent *event) {
    auto *change = dynamic_cast<EEventStringRGB4 *>(event);
    if (!change || change->GetString() != buildingId || !wallsSelected) return;
    EventHandler::TriggerEvents(new EEventRGB4("EVENT_MALL_WALL_COLOR_CHANGE", change->GetColors()));
}

void InterfaceStoreCategories::OnAcceptColorForItem(EEvent *event) {
    auto *accept = dynamic_cast<EEventStringItem *>(event);
    if (!accept || accept->GetString() != buildingId) return;
    const Item item = accept->GetItem();
    Datum *record = database ? database->GetDatum(item.id) : nullptr;
    if (!record) {
        DebugPrint(kChannelError, "InterfaceStoreCategories::OnAcceptColorForItem() no record '%s'\n", item.id.c_str());
        return;
    }
    if (record->type == DATUM_TYPE_FLOOR && cart) {
        // A copy: removing changes the cart's list.
        const std::vector<KUIElement *> cards = cart->GetItems();
        for (KUIElement *entry : cards) {
            auto *card = dynamic_cast<GuiItemButton *>(entry);
            Datum *cardRecord = card ? database->GetDatum(card->GetItemRecord().id) : nullptr;
            if (!cardRecord || cardRecord->type != DATUM_TYPE_FLOOR) continue;
            const int32_t key = card->key;
            if (removeItemFromCart(card, cart))
                EventHandler::TriggerEvents(new EEventInt("EVENT_MALL_UPDATE_ROOM_REMOVE_ITEM", key));
        }
    }
    GuiItemButton *card = addItemToCart(cart, record, item.colors);
    if (wallsSelected) {
        if (wallCard) removeItemFromCart(wallCard, cart);
        wallCard = card;
        EventHandler::TriggerEvents(new EEvent("EVENT_INTERFACE_BACK"));
    }
    refreshTotal();
}

void InterfaceStoreCategories::OnStoreItemRemoved(EEvent *event) {
    auto *removed = dynamic_cast<EEventElementString *>(event);
    auto *card = removed ? dynamic_cast<GuiItemButton *>(removed->GetElement()) : nullptr;
    // Only a card of the cart is read: the pointer may be any element.
    if (!card || !cart || !cart->Contains(card)) return;
    const int32_t key = card->key;
    const bool wasWallCard = card == wallCard;
    if (!removeItemFromCart(card, cart)) return;
    if (wasWallCard) {
        EventHandler::TriggerEvents(new EEventRGB4("EVENT_MALL_WALL_COLOR_CHANGE", wallColours));
        wallCard = nullptr;
    } else {
        EventHandler::TriggerEvents(new EEventInt("EVENT_MALL_UPDATE_ROOM_REMOVE_ITEM", key));
    }
    refreshTotal();
}

void InterfaceStoreCategories::OnClearCartNow(EEvent *) {
    if (wallCard) {
        EventHandler::TriggerEvents(new EEventRGB4("EVENT_MALL_WALL_COLOR_CHANGE", wallColours));
        wallCard = nullptr;
    }
    if (cart) {
        std::vector<int32_t> keys;
        for (KUIElement *entry : cart->GetItems())
            if (auto *card = dynamic_cast<GuiItemButton *>(entry)) keys.push_back(card->key);
        for (int32_t key : keys)
            EventHandler::TriggerEvents(new EEventInt("EVENT_MALL_UPDATE_ROOM_REMOVE_ITEM", key));
    }
    ClearCart();
}

void InterfaceStoreCategories::OnCheckout(EEvent *) {
    if (!cart || cart->GetItems().empty() || !player) return;
    const int32_t count = static_cast<int32_t>(cart->GetItems().size());
    if (!checkPurchase(total, cart, false, false)) return;
    if (Datum *store = database ? database->GetDatum(buildingId) : nullptr) {
        player->AdjustTrait("energy", static_cast<float>(store->energy * count), true);
        const int32_t happiness = store->happiness * count;
        if (!VisitBuyer() || VisitBuyer() == player)
            player->AdjustTrait("happiness", static_cast<float>(happiness), true);
        else
            player->visitScore += happiness;
    }
    // A paint in the cart is paid for above, so the walls take it even when
    // another category was picked since.
    if (wallCard) {
        wallColours = wallCard->GetItemRecord().colors;
        EventHandler::TriggerEvents(new EEventRGB4("EVENT_MALL_WALL_COLOR_BOUGHT", wallColours));
        wallCard = nullptr;
    }
    ClearCart();
    EventHandler::TriggerEvents(new EEvent("EVENT_MALL_REGENERATE_PLAYER_ROOM_CONTENTS"));
    GuiNotification::Notify("NOTIFY_ITEM_BUY", true);
}
