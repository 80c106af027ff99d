#include "game/ui/panels/InterfacePawnBuy.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "game/sim/characters/Player.h"
#include "game/sim/city/PawnManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/UtilsFormat.h"
#include "game/ui/widgets/GameUtilities.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/panels/ItemButtonMove.h"
#include "game/ui/panels/ShopCards.h"

namespace {

constexpr int32_t kBoughtCardDescriptor = 1100;

bool IsMaleClothingType(int32_t type) {
    return type == DATUM_TYPE_MSHIRT || type == DATUM_TYPE_MPANTS || type == DATUM_TYPE_MSHOES;
}

// A cost of the record table, a negative money change, as a price.
int32_t PriceOf(int32_t cost) {
    return static_cast<int32_t>(
        std::min<int64_t>(-static_cast<int64_t>(cost), std::numeric_limits<int32_t>::max()));
}

} // namespace

InterfacePawnBuy::InterfacePawnBuy(KUIElement *parentElement)
    : Interface(parentElement, "bldg_pawnshop", "pawn_buy") {
    init();
}

InterfacePawnBuy::~InterfacePawnBuy() {
    listContainer = nullptr;
    cartContainer = nullptr;
    listGrid = nullptr;
    cartGrid = nullptr;
    ClearItemButtonMoves();
    cardRecords.clear();
}

void InterfacePawnBuy::init() {
    cartContainer = dynamic_cast<GuiScrollbox *>(element("main", "PAWN_BUY_CART"));
    cartGrid = dynamic_cast<GuiGridArea *>(element("main", "cart_gridarea"));
    BindGrid(cartContainer, cartGrid);
    auto *buyButton = dynamic_cast<GuiButton *>(element("main", "BTN_BUY"));
    if (buyButton) buyButton->SetClickEvent(new EEvent("EVENT_PAWNBUY_CHECKOUT"));
    BuildList();
    cartTotal = 0;
    if (buyButton) buyButton->SetStringValues("VALUE_TOTAL", 0, 0, 0);
    EventHandler::appendMemberCallback("EVENT_PAWNBUY_CHECKOUT", this, &InterfacePawnBuy::OnCheckout);
    EventHandler::appendMemberCallback("EVENT_PAWN_SOLD_ITEM", this, &InterfacePawnBuy::OnPawnSoldItem);
}

void InterfacePawnBuy::BuildList() {
    listContainer = dynamic_cast<GuiScrollbox *>(element("main", "PAWN_BUY_LIST"));
    listGrid = dynamic_cast<GuiGridArea *>(element("main", "boxPaB_gridarea"));
    BindGrid(listContainer, listGrid);
    NotificationText tipText("TIP_PAWNSHOP", "");
    auto *tip = dynamic_cast<GuiTip *>(element("main", "TIP_ITEM"));
    Character *currentBuyer = VisitBuyer() ? VisitBuyer() : player;

    const std::vector<PawnItemRecord> stock =
        g_pawnManager ? g_pawnManager->stock : std::vector<PawnItemRecord>();
    if (listGrid && database) {
        for (const PawnItemRecord &record : stock) {
            Datum *datum = database->GetDatum(record.id);
            // A stock record whose item the database no longer knows cannot
            // be shown or sold.
            if (!datum) continue;
            if (datum->type == DATUM_TYPE_ITEM && player && player->HasItem(record.id)) continue;
            if (IsClothingType(datum->type) && currentBuyer &&
                IsMaleClothingType(datum->type) != currentBuyer->male)
                continue;
            GuiItemButton *card = MakeItemButton(record);
            listGrid->AddItem(card);
            listGrid->UpdateLayout();
            if (tip) {
                tipText.bodyId = datum->GetID();
                tipText.values = {datum->GetName(), std::to_string(PriceOf(record.adjustedCost)),
                                  FormatWithThousandsSeparator(PriceOf(datum->money))};
                tip->AddTooltip(card, tipText);
            }
        }
    }
    SortGridByCost(listGrid);
    EventHandler::appendMemberCallback("EVENT_GRIDAREA_BUTTON_CLICKED", this,
                                       &InterfacePawnBuy::OnItemClicked);
}

XMLData *InterfacePawnBuy::GetButtonTemplate(int32_t type) const {
    const char *templateName =
        IsClothingType(type) || type == DATUM_TYPE_ITEM ? "TEMPLATE_BTN_CLOTHING" : "TEMPLATE_BTN_ITEM";
    auto found = templates.find(templateName);
    return found != templates.end() ? found->second : nullptr;
}

int32_t InterfacePawnBuy::CardType(GuiItemButton *card) const {
    Datum *datum = database && card ? database->GetDatum(card->GetItemRecord().id) : nullptr;
    return datum ? datum->type : 0;
}

void InterfacePawnBuy::DressCard(GuiItemButton *card, const Item &item) const {
    Datum *datum = database ? database->GetDatum(item.id) : nullptr;
    if (!card || !datum || !IsClothingType(datum->type)) return;
    auto *avatar = dynamic_cast<GuiAvatar *>(card->GetElement("AVATAR_PLAYERPARTS"));
    if (!avatar) return;
    Character *currentBuyer = VisitBuyer() ? VisitBuyer() : player;
    DressAvatarPreview(avatar, currentBuyer && currentBuyer->male, datum, item);
}

GuiItemButton *InterfacePawnBuy::MakeItemButton(const PawnItemRecord &record) {
    Datum *datum = database ? database->GetDatum(record.id) : nullptr;
    KUIElement *cardParent = listContainer ? static_cast<KUIElement *>(listContainer) : listGrid;
    auto *card = new GuiItemButton(cardParent, GetButtonTemplate(datum ? datum->type : 0));
    DressCard(card, record);
    cardRecords[card] = record;
    card->SetItemTexts(record);
    card->SetStringID("TXT_COST", "ITEM_COST", FormatWithThousandsSeparator(PriceOf(record.adjustedCost)), "",
                      "");
    card->SetClickEvent(new EEventElementString("EVENT_GRIDAREA_BUTTON_CLICKED", card, record.id));
    return card;
}

void InterfacePawnBuy::OnItemClicked(EEvent *event) {
    auto *clicked = dynamic_cast<EEventElementString *>(event);
    auto *card = clicked ? dynamic_cast<GuiItemButton *>(clicked->GetElement()) : nullptr;
    if (!card || !listGrid || !cartGrid) return;
    if (listGrid->Contains(card)) {
        const int32_t type = CardType(card);
        const bool pet = type == DATUM_TYPE_DOG || type == DATUM_TYPE_CAT;
        if (pet && player && (VisitBuyer() == nullptr || VisitBuyer() == player) && player->GetHome() == "bldg_apartment") {
            EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", "STANDARD",
                                                        "POPUP_ONLY_FISH_IN_APARTMENT_TITLE",
                                                        "POPUP_ONLY_FISH_IN_APARTMENT_BODY", ""));
            return;
        }
        MoveItemCard(card, listGrid, cartGrid, cartContainer);
    } else if (cartGrid->Contains(card)) {
        MoveItemCard(card, cartGrid, listGrid, listContainer);
    }
}

void InterfacePawnBuy::MoveItemCard(GuiItemButton *card, GuiGridArea *from, GuiGridArea *to,
                                    GuiScrollbox *toBox) {
    ItemButtonMove *move = MoveItemButtonBetweenGrids(to, new ItemButtonMove(), this,
                                                      GetButtonTemplate(CardType(card)), card, from, toBox);
    g_itemButtonMoves.push_back(move);
    if (GuiItemButton *copy = move->copy) {
        DressCard(copy, copy->GetItemRecord());
        auto *costText = dynamic_cast<GuiText *>(card->GetElement("TXT_COST"));
        const char *shownCost = costText ? costText->getText() : nullptr;
        copy->SetStringID("TXT_COST", "ITEM_COST", std::string(shownCost ? shownCost : ""), "", "");
    }
    UpdateTotal();
}

void InterfacePawnBuy::UpdateTotal() {
    int64_t total = 0;
    if (cartGrid) {
        for (KUIElement *entry : cartGrid->GetItems()) {
            if (auto *card = dynamic_cast<GuiItemButton *>(entry))
                total += PriceOf(card->GetItemRecord().adjustedCost);
        }
    }
    cartTotal = static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
    if (auto *buyButton = dynamic_cast<GuiButton *>(element("main", "BTN_BUY")))
        buyButton->SetStringValues("VALUE_TOTAL", cartTotal, 0, 0);
}

void InterfacePawnBuy::OnCheckout(EEvent *) {
    if (!player || !cartGrid) return;
    if (player->IsOutOfEnergy()) {
        GuiNotification::Notify("NOTIFY_TIME_TO_SLEEP", false);
        return;
    }
    const float cost = static_cast<float>(cartTotal);
    if (cost > player->GetMoney("onhand")) {
        const char *body = player->CanAfford(-cost) ? "COST_TOO_HIGH_BUT_IN_BANK_BODY" : "COST_TOO_HIGH_BODY";
        EventHandler::TriggerEvents(
            new EEventPopup("EVENT_POPUP", "STANDARD", "COST_TOO_HIGH_TITLE", body, ""));
        return;
    }
    if (!checkPurchase(-cartTotal, cartGrid, true, false)) return;
    if (cartGrid->GetItems().empty()) return;
    // The sold cards are deleted below: no move may still point at one.
    ClearItemButtonMoves();
    Datum *shop = database ? database->GetDatum(buildingId) : nullptr;
    const bool forPlayer = VisitBuyer() == nullptr || VisitBuyer() == player;
    while (!cartGrid->GetItems().empty()) {
        KUIElement *entry = cartGrid->GetItems().front();
        auto *card = dynamic_cast<GuiItemButton *>(entry);
        auto found = card ? cardRecords.find(card) : cardRecords.end();
        const PawnItemRecord record = found != cardRecords.end() ? found->second : PawnItemRecord();
        player->ApplyDatumEnergy(buildingId);
        if (!forPlayer) {
            if (shop) player->visitScore += shop->happiness;
        } else {
            player->ApplyDatumHappiness(buildingId);
            EventHandler::TriggerEvents(new EEventPawnItem("EVENT_PAWN_BOUGHT_ITEM", record));
        }
        if (g_pawnManager) g_pawnManager->buyItem(record);
        cartGrid->RemoveItem(entry);
        if (found != cardRecords.end()) cardRecords.erase(found);
        PendingGarbage::Add(kBoughtCardDescriptor, entry);
    }
    cartGrid->UpdateLayout();
    EventHandler::TriggerEvents(new EEventStringFloat("EVENT_INVEST_ADJUST_BY_AMOUNT", "bldg_pawnshop",
                                                      static_cast<float>(cartTotal)));
    UpdateTotal();
    GuiNotification::Notify("NOTIFY_PAWN_BUY", true);
}

void InterfacePawnBuy::OnPawnSoldItem(EEvent *event) {
    auto *sold = dynamic_cast<EEventPawnItem *>(event);
    if (!sold || !listGrid) return;
    GuiItemButton *card = MakeItemButton(sold->GetPawnItem());
    listGrid->AddItem(card);
    listGrid->UpdateLayout();
}

void InterfacePawnBuy::update() {
    UpdateItemButtonMoves();
}
