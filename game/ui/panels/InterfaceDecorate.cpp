#include "game/ui/panels/InterfaceDecorate.h"

#include <algorithm>
#include <memory>

#include "game/sim/characters/Player.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/EventRecords.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/panels/ItemButtonMove.h"
#include "game/ui/widgets/GameUtilities.h"

InterfaceDecorate::InterfaceDecorate(KUIElement *parentElement, const std::string &theBuildingId)
    : Interface(parentElement, theBuildingId, "decorate") {
    init();
}

InterfaceDecorate::~InterfaceDecorate() {
    // A running move points at a card of these grids.
    ClearItemButtonMoves();
    cards.clear();
    listBox = nullptr;
    roomBox = nullptr;
    listGrid = nullptr;
    roomGrid = nullptr;
}

void InterfaceDecorate::init() {
    listBox = dynamic_cast<GuiScrollbox *>(element("main", "DECORATE_LIST"));
    roomBox = dynamic_cast<GuiScrollbox *>(element("main", "DECORATE_CART"));
    listGrid = dynamic_cast<GuiGridArea *>(element("main", "boxDec_gridarea"));
    roomGrid = dynamic_cast<GuiGridArea *>(element("main", "cart_gridarea"));
    BindGrid(listBox, listGrid);
    BindGrid(roomBox, roomGrid);

    auto *tip = dynamic_cast<GuiTip *>(element("main", "TIP_ITEM"));
    auto found = templates.find(kItemCardTemplate);
    XMLData *cardTemplate = found != templates.end() ? found->second : nullptr;
    std::unique_ptr<std::map<int32_t, Item>> owned =
        player ? player->CollectOwnedItems() : std::unique_ptr<std::map<int32_t, Item>>();
    if (owned && listGrid && roomGrid) {
        for (const auto &[key, item] : *owned) {
            // A saved item whose record is gone cannot be shown or placed.
            Datum *record = database ? database->GetDatum(item.id) : nullptr;
            if (!record) continue;
            KUIElement *cardParent = listBox ? static_cast<KUIElement *>(listBox) : listGrid;
            auto *card = new GuiItemButton(cardParent, cardTemplate);
            card->SetItemTexts(item);
            card->SetClickEvent(new EEventInt("EVENT_DECORATE_ITEM_SELECTED", key));
            GuiGridArea *grid = IsPlaced(key) ? roomGrid : listGrid;
            grid->AddItem(card);
            grid->UpdateLayout();
            cards[key] = card;
            if (tip) {
                // The full price: a running sale does not change what the
                // piece is worth here.
                NotificationText text("TIP_RELAXBONUS", "");
                text.values = {record->GetName(),
                               std::to_string(TessalyExtensions::ClampToInt32(-static_cast<int64_t>(record->money))),
                               std::to_string(record->happiness)};
                tip->AddTooltip(card, text);
            }
        }
    }
    // With nothing to place, the empty grids say why and where to get some.
    // Nothing is bought here, so the note stays as the panel is made.
    if (KUIElement *note = element("main", "TXT_NOITEMS")) note->setVisible(cards.empty(), false);
    EventHandler::appendMemberCallback("EVENT_DECORATE_ITEM_SELECTED", this, &InterfaceDecorate::OnItemSelected);
    EventHandler::appendMemberCallback("EVENT_ITEMS_DELETED_FROM_ROOM", this,
                                       &InterfaceDecorate::OnItemsDeletedFromRoom);
}

bool InterfaceDecorate::IsPlaced(int32_t key) const {
    if (!player) return false;
    return std::find(player->decorate.begin(), player->decorate.end(), key) != player->decorate.end();
}

void InterfaceDecorate::MoveItemCard(GuiItemButton *card, GuiGridArea *from, GuiGridArea *to, GuiScrollbox *toBox) {
    if (!card || !from || !to) return;
    auto found = templates.find(kItemCardTemplate);
    XMLData *cardTemplate = found != templates.end() ? found->second : nullptr;
    g_itemButtonMoves.push_back(
        MoveItemButtonBetweenGrids(to, new ItemButtonMove(), this, cardTemplate, card, from, toBox));
}

void InterfaceDecorate::Raise(const char *eventName, int32_t key, GuiItemButton *card) {
    EventHandler::TriggerEvents(new EEventIntItem(eventName, key, card->GetItemRecord()));
}

void InterfaceDecorate::OnItemSelected(EEvent *event) {
    auto *selected = dynamic_cast<EEventInt *>(event);
    if (!selected) return;
    const int32_t key = selected->GetInt();
    auto found = cards.find(key);
    if (found == cards.end()) return;
    GuiItemButton *card = found->second;
    if (IsPlaced(key)) {
        MoveItemCard(card, roomGrid, listGrid, listBox);
        Raise("EVENT_DECORATE_REMOVE_ITEM", key, card);
    } else {
        MoveItemCard(card, listGrid, roomGrid, roomBox);
        Raise("EVENT_DECORATE_ADD_ITEM", key, card);
    }
}

void InterfaceDecorate::OnItemsDeletedFromRoom(EEvent *event) {
    auto *deleted = dynamic_cast<EEventInt *>(event);
    if (!deleted) return;
    auto found = cards.find(deleted->GetInt());
    if (found == cards.end()) return;
    MoveItemCard(found->second, roomGrid, listGrid, listBox);
    Raise("EVENT_DECORATE_REMOVE_ITEM", found->first, found->second);
}

void InterfaceDecorate::update() {
    UpdateItemButtonMoves();
}
