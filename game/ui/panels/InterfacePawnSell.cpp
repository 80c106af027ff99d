#include "game/ui/panels/InterfacePawnSell.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "game/sim/characters/Outfit.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/PawnManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/Item.h"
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

int32_t InterfacePawnSell::s_cardCount = 0;

namespace {

constexpr int32_t kSoldCardDescriptor = 1101;
constexpr float kWornAlpha = 0.25f;
constexpr int32_t kOutfitCount = 3;

bool Contains(const std::vector<Item> &items, const Item &item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

} // namespace

InterfacePawnSell::InterfacePawnSell(KUIElement *parentElement)
    : Interface(parentElement, "bldg_pawnshop", "pawn_sell") {
    init();
}

InterfacePawnSell::~InterfacePawnSell() {
    listContainer = nullptr;
    cartContainer = nullptr;
    totalText = nullptr;
    ClearItemButtonMoves();
}

int32_t InterfacePawnSell::Offer(const std::string &recordID) {
    if (!g_pawnManager) return 0;
    const int64_t offer = -static_cast<int64_t>(g_pawnManager->getItemPrice(recordID));
    return static_cast<int32_t>(std::min<int64_t>(offer, std::numeric_limits<int32_t>::max()));
}

void InterfacePawnSell::init() {
    cartContainer = dynamic_cast<GuiScrollbox *>(element("main", "PAWN_SELL_CART"));
    cartGrid = dynamic_cast<GuiGridArea *>(element("main", "cart_gridarea"));
    auto *sellButton = dynamic_cast<GuiButton *>(element("main", "BTN_SELL"));
    totalText = sellButton ? dynamic_cast<GuiText *>(sellButton->GetElement("VALUE_TOTAL")) : nullptr;
    if (sellButton) sellButton->SetClickEvent(new EEvent("EVENT_PAWNSELL_CHECKOUT"));
    EventHandler::appendMemberCallback("EVENT_PAWNSELL_CHECKOUT", this, &InterfacePawnSell::OnCheckout);
    EventHandler::appendMemberCallback("EVENT_CART_ITEM_ADDED_TO_PLAYER", this,
                                       &InterfacePawnSell::OnItemAddedToPlayer);
    EventHandler::appendMemberCallback("EVENT_PAWN_BOUGHT_ITEM", this, &InterfacePawnSell::OnPawnBoughtItem);
    EventHandler::appendMemberCallback("EVENT_POPUP_ACCEPT", this, &InterfacePawnSell::OnPopupAccept);
    EventHandler::appendMemberCallback("EVENT_POPUP_CANCEL", this, &InterfacePawnSell::OnPopupCancel);
    EventHandler::appendMemberCallback("EVENT_OUTFIT_CHANGED", this, &InterfacePawnSell::OnOutfitChanged);
    BuildList();
    BindGrid(cartContainer, cartGrid);
    cartTotal = 0;
    if (totalText) totalText->SetStringID("ITEM_COST", 0, 0, 0);
    SetWornPieceTypes();
}

void InterfacePawnSell::SetWornPieceTypes() {
    const bool male = player && player->male;
    shirtType = male ? DATUM_TYPE_MSHIRT : DATUM_TYPE_FSHIRT;
    pantsType = male ? DATUM_TYPE_MPANTS : DATUM_TYPE_FPANTS;
    shoesType = male ? DATUM_TYPE_MSHOES : DATUM_TYPE_FSHOES;
}

void InterfacePawnSell::BuildList() {
    listContainer = dynamic_cast<GuiScrollbox *>(element("main", "PAWN_SELL_LIST"));
    listGrid = dynamic_cast<GuiGridArea *>(element("main", "boxPaS_gridarea"));
    BindGrid(listContainer, listGrid);
    if (listGrid && player && database) {
        std::vector<int32_t> keys;
        player->GetAllItemKeys(keys);
        for (int32_t key : keys) {
            const Item item = player->GetItemWithKey(key);
            // An item whose record is gone cannot be priced or shown.
            Datum *datum = database->GetDatum(item.id);
            if (!datum || !datum->pawnable) continue;
            GuiItemButton *card = MakeItemButton(item);
            card->key = key;
            listGrid->AddItem(card);
            listGrid->UpdateLayout();
        }
    }
    RefreshWornItems();
    SortGridByCost(listGrid);
    EventHandler::appendMemberCallback("EVENT_GRIDAREA_BUTTON_CLICKED", this,
                                       &InterfacePawnSell::OnItemClicked);
}

XMLData *InterfacePawnSell::GetButtonTemplate(int32_t type) const {
    auto found = templates.find(IsClothingType(type) ? "TEMPLATE_BTN_CLOTHING" : "TEMPLATE_BTN_ITEM");
    return found != templates.end() ? found->second : nullptr;
}

int32_t InterfacePawnSell::CardType(GuiItemButton *card) const {
    Datum *datum = database && card ? database->GetDatum(card->GetItemRecord().id) : nullptr;
    return datum ? datum->type : 0;
}

void InterfacePawnSell::DressCard(GuiItemButton *card, const Item &item) const {
    Datum *datum = database ? database->GetDatum(item.id) : nullptr;
    if (!card || !datum) return;
    if (!IsClothingType(datum->type)) {
        card->SetColors(item.colors);
        return;
    }
    auto *avatar = dynamic_cast<GuiAvatar *>(card->GetElement("AVATAR_PLAYERPARTS"));
    if (!avatar) return;
    DressAvatarPreview(avatar, player && player->male, datum, item);
}

GuiItemButton *InterfacePawnSell::MakeItemButton(const Item &item) {
    Datum *datum = database ? database->GetDatum(item.id) : nullptr;
    const int32_t offer = Offer(item.id);
    KUIElement *cardParent = listContainer ? static_cast<KUIElement *>(listContainer) : listGrid;
    auto *card = new GuiItemButton(cardParent, GetButtonTemplate(datum ? datum->type : 0));
    DressCard(card, item);
    // The id is data: it is joined in, never used as a format.
    const std::string cardName = "BTN_" + item.id + "_" + std::to_string(s_cardCount);
    card->setName(cardName.c_str());
    card->SetItemTexts(item);
    card->SetStringID("TXT_COST", "ITEM_COST", FormatWithThousandsSeparator(offer), "", "");
    card->SetClickEvent(new EEventElementString("EVENT_GRIDAREA_BUTTON_CLICKED", card, item.id));
    ++s_cardCount;
    if (auto *tip = dynamic_cast<GuiTip *>(element("main", "TIP_ITEM"))) {
        NotificationText text("TIP_PAWNSHOP", item.id);
        const int64_t price = datum ? -static_cast<int64_t>(datum->money) : 0;
        text.values = {datum ? datum->GetName() : std::string(), FormatWithThousandsSeparator(offer),
                       std::to_string(price)};
        tip->AddTooltip(card, text);
    }
    return card;
}

bool InterfacePawnSell::IsWornPiece(const Item &item) const {
    if (!player) return false;
    return item == player->GetShirt() || item == player->GetPants() || item == player->GetShoes();
}

void InterfacePawnSell::RefreshWornItems() {
    std::vector<Item> counted;
    std::vector<GuiItemButton *> wornInCart;
    auto mark = [&](GuiGridArea *grid, bool noteWorn) {
        if (!grid) return;
        for (KUIElement *entry : grid->GetItems()) {
            auto *card = dynamic_cast<GuiItemButton *>(entry);
            if (!card) continue;
            const Item item = card->GetItemRecord();
            const bool worn = IsWornPiece(item) && !Contains(counted, item);
            if (worn) counted.push_back(item);
            card->setAlpha(worn ? kWornAlpha : 1.0f);
            card->SetActive(!worn);
            if (worn && noteWorn) wornInCart.push_back(card);
        }
    };
    mark(listGrid, false);
    mark(cartGrid, true);
    for (GuiItemButton *card : wornInCart)
        MoveItemCard(card, cartGrid, listGrid, listContainer);
}

void InterfacePawnSell::OnItemClicked(EEvent *event) {
    auto *clicked = dynamic_cast<EEventElementString *>(event);
    auto *card = clicked ? dynamic_cast<GuiItemButton *>(clicked->GetElement()) : nullptr;
    if (!card || !listGrid || !cartGrid) return;
    if (listGrid->Contains(card)) {
        // Without the key of the player's item the sale could take nothing
        // from the player: such a card stays.
        if (card->key == Character::kNoKey) return;
        if (card->alpha < 1.0f && player) {
            const Item item = card->GetItemRecord();
            const int32_t type = CardType(card);
            const char *body = nullptr;
            if (type == shirtType && item == player->GetShirt())
                body = "PAWN_SELL_FAILURE_WORN_SHIRT";
            else if (type == pantsType && item == player->GetPants())
                body = "PAWN_SELL_FAILURE_WORN_PANTS";
            else if (type == shoesType && item == player->GetShoes())
                body = "PAWN_SELL_FAILURE_WORN_SHOES";
            if (body) {
                EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", "STANDARD",
                                                            "PAWN_SELL_FAILURE_WORN_ITEM_TITLE", body, ""));
                return;
            }
        }
        MoveItemCard(card, listGrid, cartGrid, cartContainer);
    } else if (cartGrid->Contains(card)) {
        MoveItemCard(card, cartGrid, listGrid, listContainer);
    }
}

void InterfacePawnSell::MoveItemCard(GuiItemButton *card, GuiGridArea *from, GuiGridArea *to,
                                     GuiScrollbox *toBox) {
    ItemButtonMove *move = MoveItemButtonBetweenGrids(to, new ItemButtonMove(), this,
                                                      GetButtonTemplate(CardType(card)), card, from, toBox);
    g_itemButtonMoves.push_back(move);
    if (GuiItemButton *copy = move->copy) {
        const Item copied = copy->GetItemRecord();
        copy->SetStringID("TXT_COST", "ITEM_COST", FormatWithThousandsSeparator(Offer(copied.id)), "", "");
        copy->key = card->key;
        DressCard(copy, copied);
    }
    UpdateTotal();
}

void InterfacePawnSell::UpdateTotal() {
    int64_t total = 0;
    if (cartGrid) {
        for (KUIElement *entry : cartGrid->GetItems()) {
            auto *card = dynamic_cast<GuiItemButton *>(entry);
            if (card && card->key != Character::kNoKey) total += Offer(card->GetItemRecord().id);
        }
    }
    cartTotal = static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
    if (totalText) totalText->SetStringID("ITEM_COST", cartTotal, 0, 0);
}

void InterfacePawnSell::OnCheckout(EEvent *) {
    if (!player || !cartGrid) return;
    if (player->IsOutOfEnergy()) {
        GuiNotification::Notify("NOTIFY_TIME_TO_SLEEP", false);
        return;
    }
    if (cartGrid->GetItems().empty() || !g_itemButtonMoves.empty()) return;
    for (KUIElement *entry : cartGrid->GetItems()) {
        auto *card = dynamic_cast<GuiItemButton *>(entry);
        if (!card) continue;
        const Item item = card->GetItemRecord();
        for (int32_t index = 0; index < kOutfitCount; ++index) {
            const Outfit outfit = player->GetOutfit(index);
            if (item == outfit.shirt || item == outfit.pants || item == outfit.shoes) {
                confirmPending = true;
                EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", "CHOICE_YESNO",
                                                            "CHOICE_PAWNSELL_OUTFIT_ITEM_TITLE",
                                                            "CHOICE_PAWNSELL_OUTFIT_ITEM_BODY", ""));
                return;
            }
        }
    }
    SellCart();
}

void InterfacePawnSell::OnPopupAccept(EEvent *) {
    // Every popup's yes arrives here; only the answer to this panel's
    // question sells.
    if (!confirmPending) return;
    confirmPending = false;
    ReplaceSoldOutfitPieces();
    SellCart();
}

void InterfacePawnSell::OnPopupCancel(EEvent *) {
    confirmPending = false;
}

void InterfacePawnSell::ReplaceSoldOutfitPieces() {
    if (!player || !cartGrid) return;
    for (int32_t index = 0; index < kOutfitCount; ++index) {
        Outfit outfit = player->GetOutfit(index);
        for (KUIElement *entry : cartGrid->GetItems()) {
            auto *card = dynamic_cast<GuiItemButton *>(entry);
            if (!card) continue;
            const Item item = card->GetItemRecord();
            if (item == outfit.shirt) outfit.shirt = player->GetShirt();
            if (item == outfit.shoes) outfit.shoes = player->GetShoes();
            if (item == outfit.pants) outfit.pants = player->GetPants();
        }
        player->SetOutfit(index, outfit.shirt, outfit.pants, outfit.shoes);
    }
}

void InterfacePawnSell::SellCart() {
    if (!player || !cartGrid) return;
    if (!g_itemButtonMoves.empty() || cartGrid->GetItems().empty()) return;
    player->AdjustMoney("onhand", static_cast<float>(cartTotal), true);
    while (!cartGrid->GetItems().empty()) {
        KUIElement *entry = cartGrid->GetItems().front();
        if (auto *card = dynamic_cast<GuiItemButton *>(entry); card && card->key != Character::kNoKey) {
            const Item item = card->GetItemRecord();
            const int32_t key = card->key;
            player->RemoveItemFromRoom(key);
            player->RemoveItem(key);
            PawnItemRecord record = g_pawnManager ? g_pawnManager->addItem(item) : PawnItemRecord();
            if (!record.id.empty()) {
                record.itemKey = key;
                EventHandler::TriggerEvents(new EEventPawnItem("EVENT_PAWN_SOLD_ITEM", record));
            }
        }
        cartGrid->RemoveItem(entry);
        PendingGarbage::Add(kSoldCardDescriptor, entry);
    }
    cartGrid->UpdateLayout();
    GuiNotification::Notify("NOTIFY_PAWN_SELL", cartTotal, 0, 0, true);
    SetWornPieceTypes();
    UpdateTotal();
    EventHandler::TriggerEvents(new EEventTrophy("EVENT_TROPHY_ADD", "TROPHY_ONCE_A_PAWN_A_TIME", 1));
}

void InterfacePawnSell::OnItemAddedToPlayer(EEvent *event) {
    if (auto *added = dynamic_cast<EEventInt *>(event)) announcedKeys.push_back(added->GetInt());
}

void InterfacePawnSell::OnPawnBoughtItem(EEvent *event) {
    auto *bought = dynamic_cast<EEventPawnItem *>(event);
    if (!bought || !listGrid) return;
    const PawnItemRecord record = bought->GetPawnItem();
    const Item item(static_cast<const Item &>(record));
    GuiItemButton *card = MakeItemButton(item);
    // The purchase filed the item under a key it announced just before; the
    // first announced key that holds this very item is the card's.
    if (player) {
        auto found = std::find_if(announcedKeys.begin(), announcedKeys.end(),
                                  [&](int32_t key) { return player->GetItemWithKey(key) == item; });
        if (found != announcedKeys.end()) {
            card->key = *found;
            announcedKeys.erase(found);
        }
    }
    listGrid->AddItem(card);
    listGrid->UpdateLayout();
    SetWornPieceTypes();
}

void InterfacePawnSell::OnOutfitChanged(EEvent *) {
    RefreshWornItems();
}

void InterfacePawnSell::update() {
    UpdateItemButtonMoves();
}
