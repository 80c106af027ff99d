#include "game/ui/panels/InterfaceGeneralStore.h"

#include <string>
#include <vector>

#include "game/sim/characters/Player.h"
#include "game/sim/city/SaleManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/ui/widgets/GameUtilities.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/panels/ItemButtonMove.h"
#include "game/ui/panels/ShopCards.h"

namespace {
constexpr int32_t kEmptyCellDescriptor = 215;
} // namespace

InterfaceGeneralStore::InterfaceGeneralStore(KUIElement *parentElement)
    : Interface(parentElement, "bldg_general", "general_store") {
    init();
}

InterfaceGeneralStore::~InterfaceGeneralStore() {
    ClearItemButtonMoves();
}

void InterfaceGeneralStore::init() {
    cartBox = dynamic_cast<GuiScrollbox *>(element("main", "GENERAL_STORE_CART"));
    storeBox = dynamic_cast<GuiScrollbox *>(element("main", "GENERAL_STORE_BOX"));
    cartGrid = dynamic_cast<GuiGridArea *>(element("main", "cart_gridarea"));
    storeGrid = dynamic_cast<GuiGridArea *>(element("main", "boxstore_gridarea"));
    if (cartBox) {
        cartBox->content = cartGrid;
        if (cartGrid) cartBox->ScrollToTop();
    }
    if (storeBox) {
        storeBox->content = storeGrid;
        if (storeGrid) storeBox->ScrollToTop();
    }
    auto *buyButton = dynamic_cast<GuiButton *>(element("main", "BTN_BUY"));
    costText = buyButton ? dynamic_cast<GuiText *>(buyButton->GetElement("VALUE_TOTAL")) : nullptr;
    showItemCost(cartTotal, costText, nullptr);
    auto *tip = dynamic_cast<GuiTip *>(element("main", "TIP_ITEM"));

    auto found = templates.find(kItemCardTemplate);
    XMLData *cardTemplate = found != templates.end() ? found->second : nullptr;
    if (storeGrid && cardTemplate && database && player) {
        for (Datum *record : database->recordsByType[DATUM_TYPE_ITEM]) {
            if (!record || player->HasItem(record->id)) continue;
            auto *card = new GuiItemButton(storeGrid, cardTemplate);
            card->SetItem(record->id);
            card->SetClickEvent(new EEventElementString("EVENT_GRIDAREA_BUTTON_CLICKED", card, record->id));
            storeGrid->AddItem(card);
            storeGrid->UpdateLayout();
            if (tip) {
                NotificationText text("TIP_ITEM_WITH_HAPPY", record->id);
                text.values = {record->GetName(), std::to_string(-SaleManager::getSalePrice(record)),
                               std::to_string(record->happiness)};
                tip->AddTooltip(card, text);
            }
        }
    }
    if (storeGrid && !storeGrid->GetItems().empty()) {
        SortGridByCost(storeGrid);
        showNoItems(false);
    } else {
        showNoItems(true);
    }

    EventHandler::appendMemberCallback("EVENT_GENERAL_CHECKOUT", this, &InterfaceGeneralStore::OnCheckout);
    EventHandler::appendMemberCallback("EVENT_GRIDAREA_BUTTON_CLICKED", this, &InterfaceGeneralStore::OnItemClicked);
    EventHandler::appendMemberCallback("EVENT_STORE_CLEAR_CART_NOW", this, &InterfaceGeneralStore::OnClearCart);
}

void InterfaceGeneralStore::showNoItems(bool shown) {
    if (KUIElement *note = element("main", "TXT_NOITEMS")) note->setVisible(shown, false);
}

void InterfaceGeneralStore::OnItemClicked(EEvent *event) {
    auto *clicked = dynamic_cast<EEventElementString *>(event);
    auto *card = clicked ? dynamic_cast<GuiItemButton *>(clicked->GetElement()) : nullptr;
    if (!card || !storeGrid || !cartGrid) return;
    if (storeGrid->Contains(card))
        MoveCard(card, storeGrid, cartGrid, cartBox);
    else if (cartGrid->Contains(card))
        MoveCard(card, cartGrid, storeGrid, storeBox);
}

void InterfaceGeneralStore::MoveCard(GuiItemButton *card, GuiGridArea *from, GuiGridArea *to, GuiScrollbox *toBox) {
    auto found = templates.find(kItemCardTemplate);
    XMLData *cardTemplate = found != templates.end() ? found->second : nullptr;
    KUIElement *leftBehind = nullptr;
    KUIElement *cell = nullptr;
    if (from == storeGrid) {
        // An empty cell of the card's size, drawn and hit by nothing.
        leftBehind = new KUIElement(storeGrid);
        leftBehind->setSize(card->getWidth(), card->getHeight());
        leftBehind->setVisible(false, false);
        emptyCells[card] = leftBehind;
    } else if (to == storeGrid) {
        auto kept = emptyCells.find(card);
        if (kept != emptyCells.end()) {
            cell = kept->second;
            emptyCells.erase(kept);
        }
    }
    g_itemButtonMoves.push_back(MoveItemButtonBetweenGrids(to, new ItemButtonMove(), this, cardTemplate, card, from,
                                                           toBox, leftBehind, cell));
    if (cell) PendingGarbage::Add(kEmptyCellDescriptor, cell);
    showItemCost(cartTotal, costText, cartGrid);
}

void InterfaceGeneralStore::closeEmptyCells() {
    for (const auto &entry : emptyCells) {
        if (storeGrid) storeGrid->RemoveItem(entry.second);
        PendingGarbage::Add(kEmptyCellDescriptor, entry.second);
    }
    emptyCells.clear();
}

void InterfaceGeneralStore::OnClearCart(EEvent *) {
    ClearCart(true);
}

void InterfaceGeneralStore::ClearCart(bool returnItems) {
    if (!cartGrid) return;
    if (returnItems && storeGrid) {
        while (!cartGrid->GetItems().empty()) {
            auto *card = dynamic_cast<GuiItemButton *>(cartGrid->GetItems().front());
            if (!card) break;
            MoveCard(card, cartGrid, storeGrid, storeBox);
        }
    }
    // Cards still in the cart are deleted; the moves must not outlive them.
    if (!returnItems) ClearItemButtonMoves();
    cartGrid->Clear(!returnItems);
    closeEmptyCells();
    showItemCost(cartTotal, costText, cartGrid);
    if (storeGrid) SortGridByCost(storeGrid);
}

void InterfaceGeneralStore::OnCheckout(EEvent *) {
    if (!player || !cartGrid) return;
    if (player->IsOutOfEnergy()) {
        GuiNotification::Notify("NOTIFY_TIME_TO_SLEEP", false);
        return;
    }
    if (cartGrid->GetItems().empty()) {
        GuiNotification::Notify("NOTIFY_CART_EMPTY", false);
        return;
    }
    // Food sold here (an item that gives energy) is eaten at once, so it is
    // the player's meal of the day as a diner's would be.
    bool food = false;
    for (KUIElement *entry : cartGrid->GetItems()) {
        auto *card = dynamic_cast<GuiItemButton *>(entry);
        Datum *record = card && database ? database->GetDatum(card->GetItemRecord().id) : nullptr;
        if (record && record->energy > 0) food = true;
    }
    const bool playerEats = food && !player->hasEaten && (!VisitBuyer() || VisitBuyer() == player);
    if (!checkPurchase(cartTotal, cartGrid, false, true)) return;
    if (playerEats) {
        player->hasEaten = true;
        EventHandler::TriggerEvents(new EEventCharacter("EVENT_CHARACTER_UPDATE_FOOD_ICON", player));
    }
    GuiNotification::Notify(playerEats ? "NOTIFY_FOOD_EAT0" : "NOTIFY_ITEM_BUY", true);
    // The bought cards are deleted: no move may still point at one.
    ClearItemButtonMoves();
    cartGrid->Clear(true);
    closeEmptyCells();
    showItemCost(cartTotal, costText, cartGrid);
    if (storeGrid) SortGridByCost(storeGrid);
    showItemCost(cartTotal, costText, cartGrid);
    if (!storeGrid || storeGrid->GetItems().empty()) showNoItems(true);
}

void InterfaceGeneralStore::update() {
    UpdateItemButtonMoves();
}
