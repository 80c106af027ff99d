#include "game/ui/panels/InterfaceClothes.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/platform/sound/KSound.h"
#include "game/sim/characters/Character.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/SaleManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/EventRecords.h"
#include "game/ui/widgets/GameUtilities.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/panels/ShopCards.h"

namespace {

constexpr const char *kClothingCardTemplate = "TEMPLATE_BTN_CLOTHING";
constexpr const char *kPreview = "AVATAR_PLAYERPARTS";
constexpr const char *kMark = "selected";
constexpr const char *kCategoryContainers[InterfaceClothes::kCategoryCount] = {"shirts", "pants", "shoes"};
constexpr const char *kBoxNames[InterfaceClothes::kCategoryCount] = {"TOPS", "BOTTOMS", "SHOES"};
constexpr const char *kGridNames[InterfaceClothes::kCategoryCount] = {"tops_gridarea", "bottoms_gridarea",
                                                                      "shoes_gridarea"};
constexpr const char *kTryCardNames[InterfaceClothes::kCategoryCount * 2] = {
    "BTN_TRYSHIRT0", "BTN_TRYSHIRT1", "BTN_TRYPANTS0", "BTN_TRYPANTS1", "BTN_TRYSHOES0", "BTN_TRYSHOES1"};
constexpr const char *kColorButtons[InterfaceClothes::kCategoryCount] = {
    "BTN_COLOR_SHIRTS", "BTN_COLOR_PANTS", "BTN_COLOR_SHOES"};

// The record types offered in a category, in listing order.
std::vector<int32_t> TypesOf(int32_t category, bool male) {
    switch (category) {
    case 0:
        return male ? std::vector<int32_t>{DATUM_TYPE_MSHIRT}
                    : std::vector<int32_t>{DATUM_TYPE_FSHIRT, DATUM_TYPE_FDRESS};
    case 1:
        return {male ? DATUM_TYPE_MPANTS : DATUM_TYPE_FPANTS};
    case 2:
        return {male ? DATUM_TYPE_MSHOES : DATUM_TYPE_FSHOES};
    default:
        return {};
    }
}

// The record's cost with the running sale, as a positive amount. Negated in
// 64 bits: the lowest stored cost has no 32-bit negation.
int64_t PriceOf(Datum *record) {
    return -static_cast<int64_t>(SaleManager::getSalePrice(record));
}

void ShowMark(GuiItemButton *card, bool shown) {
    if (!card) return;
    if (KUIElement *mark = card->GetElement(kMark)) mark->setVisible(shown, false);
}

GuiAvatar *PreviewOf(GuiButton *card) {
    return card ? dynamic_cast<GuiAvatar *>(card->GetElement(kPreview)) : nullptr;
}

} // namespace

InterfaceClothes::InterfaceClothes(KUIElement *parentElement)
    : Interface(parentElement, "bldg_clothes", "clothes") {
    init();
}

InterfaceClothes::~InterfaceClothes() {
    for (std::vector<GuiItemButton *> &cards : categoryCards)
        cards.clear();
}

Character *InterfaceClothes::Buyer() const {
    return VisitBuyer() ? VisitBuyer() : static_cast<Character *>(player);
}

bool InterfaceClothes::BuyerIsMale() const {
    Character *who = Buyer();
    return who && who->male;
}

int32_t InterfaceClothes::CategoryOfType(int32_t type) {
    switch (type) {
    case DATUM_TYPE_FPANTS:
    case DATUM_TYPE_MPANTS:
        return 1;
    case DATUM_TYPE_FSHOES:
    case DATUM_TYPE_MSHOES:
        return 2;
    default:
        return 0;
    }
}

GuiButton *InterfaceClothes::CurrentTryCard(int32_t category) const {
    return tryCards[category * 2 + activeTryCard[category]];
}

void InterfaceClothes::Unmark(int32_t category) {
    ShowMark(selectedCards[category], false);
    selectedCards[category] = nullptr;
}

void InterfaceClothes::init() {
    // The tooltip is filed with the panel's main part, which is drawn before
    // the rows; it moves to the last row's container, drawn last, so that a
    // hovered garment's tooltip lies over the cards. Every container slides
    // with the panel, so it keeps its place.
    if (KUIElement *tip = element("main", "TIP_ITEM")) {
        if (KUIElement *last = container(kCategoryContainers[kCategoryCount - 1])) tip->setParent(last);
    }
    for (int32_t c = 0; c < kCategoryCount; ++c) {
        categoryBoxes[c] = dynamic_cast<GuiScrollbox *>(element(kCategoryContainers[c], kBoxNames[c]));
        categoryGrids[c] = dynamic_cast<GuiGridArea *>(element(kCategoryContainers[c], kGridNames[c]));
        for (int32_t which = 0; which < 2; ++which)
            tryCards[c * 2 + which] =
                dynamic_cast<GuiButton *>(element(kCategoryContainers[c], kTryCardNames[c * 2 + which]));
    }
    for (int32_t c = 0; c < kCategoryCount; ++c) {
        if (!categoryBoxes[c]) continue;
        categoryBoxes[c]->content = categoryGrids[c];
        if (categoryGrids[c]) categoryBoxes[c]->ScrollToTop();
    }
    // The try-on cards wait hidden off the panel, without a name, until a
    // piece is picked: parked at the panel's right, a card would stand on
    // the screen's left edge once the panel slides out to the left.
    for (int32_t card = 0; card < kCategoryCount * 2; ++card) {
        if (!tryCards[card]) continue;
        tryCards[card]->SetClickEvent(new EEventInt("EVENT_CLOTHES_DESELECT", card / 2));
        tryCards[card]->SetPositionToPreset("inactive");
        tryCards[card]->setVisible(false, false);
        tryCards[card]->SetStringValues("label", "", "", "");
    }

    GuiAvatar *avatar = PlayerAvatar();
    for (int32_t c = 0; c < kCategoryCount; ++c) {
        activeTryCard[c] = 0;
        cartItems[c] = Item();
    }
    if (avatar) {
        wornItems[0] = avatar->GetShirtItem();
        wornItems[1] = avatar->GetPantsItem();
        wornItems[2] = avatar->GetShoesItem();
    }
    for (int32_t c = 0; c < kCategoryCount; ++c) {
        selectedCards[c] = nullptr;
        FillCategory(c);
    }
    for (int32_t c = 0; c < kCategoryCount; ++c) {
        auto *button = dynamic_cast<GuiButton *>(element("main", kColorButtons[c]));
        if (!button) continue;
        button->SetClickEvent(new EEventInt("EVENT_COLOR_CLOTHES", c));
    }

    EventHandler::appendMemberCallback("EVENT_STORE_CLEAR_CART_NOW", this,
                                       &InterfaceClothes::RestoreWornClothes);
    EventHandler::appendMemberCallback("EVENT_DROP_CLOTHES", this, &InterfaceClothes::RestoreWornClothes);
    EventHandler::appendMemberCallback("EVENT_ACCEPT_COLOR_FOR_ITEM", this, &InterfaceClothes::OnAcceptColor);
    EventHandler::appendMemberCallback("EVENT_COLOR_CHANGE", this, &InterfaceClothes::OnColorChange);
    EventHandler::appendMemberCallback("EVENT_COLOR_CLOTHES", this, &InterfaceClothes::OnColorClothes);
    EventHandler::appendMemberCallback("EVENT_CLOTHES_SELECT", this, &InterfaceClothes::onClothingSelect);
    EventHandler::appendMemberCallback("EVENT_CLOTHES_DESELECT", this, &InterfaceClothes::onClothingDeselect);
    EventHandler::appendMemberCallback("EVENT_CLOTHES_CHECKOUT", this, &InterfaceClothes::OnCheckout);
    EventHandler::appendMemberCallback("EVENT_ANIMATION_DONE", this, &InterfaceClothes::OnTryCardMoved);

    if (auto *buy = dynamic_cast<GuiButton *>(element("main", "BTN_BUY")))
        buy->SetClickEvent(new EEvent("EVENT_CLOTHES_CHECKOUT"));
    colorCategory = -1;
    total = 0;
    UpdateTotal();
}

void InterfaceClothes::FillCategory(int32_t category) {
    if (category < 0 || category >= kCategoryCount || !database) return;
    GuiScrollbox *box = categoryBoxes[category];
    GuiGridArea *grid = categoryGrids[category];
    auto found = templates.find(kClothingCardTemplate);
    XMLData *cardTemplate = found != templates.end() ? found->second : nullptr;
    if (!grid || !cardTemplate) return;
    const bool male = BuyerIsMale();
    std::vector<Datum *> records;
    for (int32_t type : TypesOf(category, male)) {
        const std::vector<Datum *> &ofType = database->recordsByType[type];
        records.insert(records.end(), ofType.begin(), ofType.end());
    }
    Datum *building = database->GetDatum(buildingId);
    const int32_t happiness = building ? building->happiness : 0;
    auto *tip = dynamic_cast<GuiTip *>(element("main", "TIP_ITEM"));
    const NotificationText tipText("TIP_ITEM_CLOTHING", "");

    for (Datum *record : records) {
        if (!record) continue;
        auto *card = new GuiItemButton(box ? static_cast<KUIElement *>(box) : grid, cardTemplate);
        card->SetItem(record->id);
        card->SetStringValues("TXT_HAPPY", happiness, 0, 0);
        // A shop that adds no happiness shows no "+0".
        for (const char *bonus : {"happy", "TXT_HAPPY"})
            if (KUIElement *part = card->GetElement(bonus)) part->setVisible(happiness != 0, false);
        DressAvatarPreview(PreviewOf(card), male, record, RGB4());
        card->SetClickEvent(new EEventDatum("EVENT_CLOTHES_SELECT", record));
        grid->AddItem(card);
        grid->UpdateLayout();
        ShowMark(card, false);
        categoryCards[category].push_back(card);
        if (tip) {
            NotificationText text = tipText;
            text.bodyId = record->id;
            auto *clothing = dynamic_cast<DatumClothing *>(record);
            Datum *shop = clothing ? database->GetDatum(clothing->buildingID) : nullptr;
            text.values = {record->GetName(), std::to_string(PriceOf(record)), shop ? shop->GetName() : ""};
            tip->AddTooltip(card, text);
        }
    }
    SortGridByCost(grid);
}

void InterfaceClothes::TryOnAvatar(const Item &item) {
    if (item.id.empty()) return;
    Datum *record = database ? database->GetDatum(item.id) : nullptr;
    if (record) PutOn(CategoryOfType(record->type), item);
}

void InterfaceClothes::PutOn(int32_t category, const Item &item) {
    GuiAvatar *avatar = PlayerAvatar();
    if (!avatar || item.id.empty()) return;
    switch (category) {
    case 1:
        avatar->SetPantsItem(item.id, item.colors);
        break;
    case 2:
        avatar->SetShoesItem(item.id, item.colors);
        break;
    default:
        avatar->SetShirtItem(item.id, item.colors);
        break;
    }
}

void InterfaceClothes::UpdateTotal() {
    int64_t sum = 0;
    bool occupied = false;
    for (const Item &item : cartItems) {
        if (item.id.empty()) continue;
        occupied = true;
        sum += PriceOf(database ? database->GetDatum(item.id) : nullptr);
    }
    total = static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
    if (auto *buy = dynamic_cast<GuiButton *>(element("main", "BTN_BUY")))
        buy->SetStringValues("TOTAL", total, 0, 0);
    EventHandler::TriggerEvents(new EEvent(occupied ? "EVENT_CART_OCCUPIED" : "EVENT_CART_EMPTY"));
}

// [SECTION] Listeners

void InterfaceClothes::onClothingSelect(EEvent *event) {
    auto *chosen = dynamic_cast<EEventDatum *>(event);
    Datum *record = chosen ? chosen->datum : nullptr;
    if (!record) return;
    const int32_t c = CategoryOfType(record->type);
    if (cartItems[c].id != record->id) {
        cartItems[c] = Item(record->id, RGB4());
        Unmark(c);
        if (GuiButton *leaving = CurrentTryCard(c))
            leaving->AnimatePositionToPreset("inactive", 0.0, kTryCardMs, kEaseOut);
        activeTryCard[c] = 1 - activeTryCard[c];
        GuiButton *entering = CurrentTryCard(c);
        if (entering) {
            entering->setVisible(true, false);
            entering->AnimatePositionToPreset("active", 0.0, kTryCardMs, kEaseOut);
            if (GuiAvatar *preview = PreviewOf(entering)) {
                preview->setPosition(0.0f, 0.0f);
                DressAvatarPreview(preview, BuyerIsMale(), record, cartItems[c].colors);
            }
            entering->SetStringValues("label", record->GetName(), "", "");
        }
        for (GuiItemButton *card : categoryCards[c]) {
            if (card->GetItemRecord().id != record->id) continue;
            selectedCards[c] = card;
            ShowMark(card, true);
            break;
        }
        TryOnAvatar(cartItems[c]);
    }
    hasSelection = true;
    UpdateTotal();
}

void InterfaceClothes::onClothingDeselect(EEvent *event) {
    auto *chosen = dynamic_cast<EEventInt *>(event);
    if (!chosen || !hasSelection) return;
    const int32_t c = chosen->GetInt();
    if (c < 0 || c >= kCategoryCount) return;
    if (GuiButton *leaving = CurrentTryCard(c))
        leaving->AnimatePositionToPreset("inactive", 0.0, kTryCardMs, kEaseOut);
    cartItems[c] = Item();
    PutOn(c, wornItems[c]);
    UpdateTotal();
    Unmark(c);
}

void InterfaceClothes::OnTryCardMoved(EEvent *event) {
    auto *done = dynamic_cast<EEventElement *>(event);
    if (!done) return;
    for (int32_t card = 0; card < kCategoryCount * 2; ++card) {
        if (!tryCards[card] || tryCards[card] != done->GetElement()) continue;
        const int32_t c = card / 2;
        const bool shown = card % 2 == activeTryCard[c] && !cartItems[c].id.empty();
        if (!shown) tryCards[card]->setVisible(false, false);
        return;
    }
}

void InterfaceClothes::RestoreWornClothes(EEvent *) {
    if (!hasSelection) return;
    for (int32_t c = 0; c < kCategoryCount; ++c)
        PutOn(c, wornItems[c]);
}

void InterfaceClothes::OnColorClothes(EEvent *event) {
    auto *chosen = dynamic_cast<EEventInt *>(event);
    if (!chosen) return;
    const int32_t c = chosen->GetInt();
    if (c < -1 || c >= kCategoryCount) return;
    colorCategory = c;
    if (c == -1) return;
    if (cartItems[c].id.empty()) {
        EventHandler::TriggerEvents(
            new EEventPopup("EVENT_POPUP", "STANDARD", "SELECT_CLOTHES_TITLE", "SELECT_CLOTHES_BODY", ""));
        return;
    }
    if (!hasSelection) return;
    EventHandler::TriggerEvents(new EEventString("EVENT_ITEM_CHANGE", cartItems[c].id));
    EventHandler::TriggerEvents(new EEventString("EVENT_MALL_COLORIZE", buildingId));
}

void InterfaceClothes::OnColorChange(EEvent *event) {
    auto *change = dynamic_cast<EEventStringRGB4 *>(event);
    if (!change || change->GetString() != buildingId || colorCategory == -1 || !hasSelection) return;
    const int32_t c = colorCategory;
    const RGB4 colours = change->GetColors();
    Datum *record = database ? database->GetDatum(cartItems[c].id) : nullptr;
    DressAvatarPreview(PreviewOf(CurrentTryCard(c)), BuyerIsMale(), record, colours);
    cartItems[c] = Item(cartItems[c].id, colours);
    TryOnAvatar(cartItems[c]);
}

void InterfaceClothes::OnAcceptColor(EEvent *event) {
    auto *accepted = dynamic_cast<EEventStringItem *>(event);
    if (!accepted || accepted->GetString() != buildingId) return;
    EventHandler::TriggerEvents(new EEvent("EVENT_CLOTHING_COLOR_PICKED"));
}

void InterfaceClothes::OnCheckout(EEvent *) {
    if (!player) return;
    if (player->IsOutOfEnergy()) {
        GuiNotification::Notify("NOTIFY_TIME_TO_SLEEP", false);
        return;
    }
    const float cost = static_cast<float>(total);
    if (cost > player->GetMoney("onhand")) {
        const char *body = player->CanAfford(-cost) ? "COST_TOO_HIGH_BUT_IN_BANK_BODY" : "COST_TOO_HIGH_BODY";
        EventHandler::TriggerEvents(
            new EEventPopup("EVENT_POPUP", "STANDARD", "COST_TOO_HIGH_TITLE", body, ""));
        return;
    }
    GuiAvatar *avatar = PlayerAvatar();
    if (avatar) {
        wornItems[0] = avatar->GetShirtItem();
        wornItems[1] = avatar->GetPantsItem();
        wornItems[2] = avatar->GetShoesItem();
    }
    // Nothing tried on buys nothing: the visit's energy and the coins belong
    // to a purchase.
    bool bought = false;
    for (const Item &item : cartItems)
        bought = bought || !item.id.empty();
    if (bought) {
        Datum *building = database ? database->GetDatum(buildingId) : nullptr;
        player->AdjustTrait("energy", building ? static_cast<float>(building->energy) : 0.0f, true);
    }
    Character *receiver = Buyer();
    for (int32_t c = 0; c < kCategoryCount; ++c) {
        const Item item = cartItems[c];
        if (item.id.empty()) continue;
        player->PayForItem(item.id, false);
        if (receiver && receiver != player) {
            receiver->AddItemCopy(item.id, false, item.colors);
            Datum *record = database ? database->GetDatum(item.id) : nullptr;
            if (record) player->visitScore += record->happiness;
        } else {
            player->AddItemCopy(item.id, false, item.colors);
            player->ApplyDatumHappiness(buildingId);
        }
        EventHandler::TriggerEvents(new EEventInt("EVENT_CLOTHES_DESELECT", c));
    }
    if (receiver) {
        receiver->SetShirt(wornItems[0]);
        receiver->SetPants(wornItems[1]);
        receiver->SetShoes(wornItems[2]);
    }
    colorCategory = -1;
    hasSelection = false;
    UpdateTotal();
    if (bought && coinSound) coinSound->playSample();
    EventHandler::TriggerEvents(new EEvent("EVENT_OUTFIT_CHANGED"));
}
