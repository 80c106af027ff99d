#include "game/ui/panels/InterfaceStore.h"

#include <algorithm>
#include <cstdint>

#include "game/sim/characters/Player.h"
#include "game/sim/city/SaleManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/UtilsFormat.h"
#include "game/ui/widgets/GameUtilities.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/widgets/GuiItem.h"
#include "game/ui/panels/GuiItemButton.h"
#include "game/ui/panels/ShopCards.h"

namespace {

constexpr const char *kFloorIconSuffix = "_FLOORICON";
constexpr int32_t kLeftPetDescriptor = 212;

bool IsRoomStore(const std::string &storeId) {
    return storeId == "bldg_furniture" || storeId == "bldg_electronics";
}

// The price of a sale-adjusted money change, grouped by thousands.
std::string PriceText(int32_t moneyChange) {
    const int64_t price = std::min<int64_t>(-static_cast<int64_t>(moneyChange), INT32_MAX);
    return FormatWithThousandsSeparator(static_cast<int32_t>(price));
}

} // namespace

InterfaceStore::InterfaceStore(KUIElement *parentElement, const std::string &interfaceName,
                               const std::string &theBuildingId)
    : Interface(parentElement, theBuildingId, interfaceName.c_str()) {
    selectedId.clear();
    petPicture = nullptr;
    list = dynamic_cast<GuiScrollbox *>(element("main", "MALL_STORE_LIST"));
    grid = dynamic_cast<GuiGridArea *>(element("main", "boxstore_gridarea"));
    if (list) {
        list->content = grid;
        if (grid) list->ScrollToTop();
    }
    EventHandler::appendMemberCallback("EVENT_STORE_ITEM_SELECT", this, &InterfaceStore::OnStoreItemSelect);
    EventHandler::appendMemberCallback("EVENT_COLOR_CHANGE", this, &InterfaceStore::OnColorChange);
    EventHandler::appendMemberCallback("EVENT_CANCEL_COLOR_FOR_ITEM", this,
                                       &InterfaceStore::OnCancelColorForItem);
    EventHandler::appendMemberCallback("EVENT_ACCEPT_COLOR_FOR_ITEM", this,
                                       &InterfaceStore::OnAcceptColorForItem);
    EventHandler::appendMemberCallback("EVENT_CHANGED_TAB", this, &InterfaceStore::OnChangedTab);
}

// The pictures are children of the panel and go with it.
InterfaceStore::~InterfaceStore() {
    leavingPictures.clear();
    petPicture = nullptr;
    list = nullptr;
    grid = nullptr;
    selectedId.clear();
}

bool InterfaceStore::isPetStore() const {
    return !IsRoomStore(buildingId);
}

void InterfaceStore::ShowStoreItems(const std::string &storeId, const std::vector<int32_t> &typeCodes) {
    if (grid) grid->Clear(true);
    buildingId = storeId;
    const char *tipId = storeId == "bldg_pets" ? "TIP_ITEM_WITH_SLEEP" : "TIP_ITEM_WITH_RELAX";
    auto *tip = dynamic_cast<GuiTip *>(element("main", "TIP_ITEM"));
    auto found = templates.find(kItemCardTemplate);
    XMLData *cardTemplate = found != templates.end() ? found->second : nullptr;

    if (grid && database) {
        for (int32_t type : typeCodes) {
            auto records = database->recordsByType.find(type);
            if (records == database->recordsByType.end()) continue;
            // A copy: building cards must not be hurt by a table change.
            const std::vector<Datum *> ofType = records->second;
            for (Datum *record : ofType) {
                if (!record || record->id.find(kFloorIconSuffix) != std::string::npos) continue;
                const bool floor = record->type == DATUM_TYPE_FLOOR;
                auto *card = new GuiItemButton(list ? static_cast<KUIElement *>(list) : grid, cardTemplate);
                card->SetItem(floor ? record->id + kFloorIconSuffix : record->id);
                card->SetClickEvent(new EEventElementString("EVENT_STORE_ITEM_SELECT", card, record->id));
                if (card->HasElement("TXT_SLEEP_BONUS")) {
                    card->SetStringValues("TXT_SLEEP_BONUS", record->happiness, 0, 0);
                    if (record->happiness == 0) {
                        card->GetElement("TXT_SLEEP_BONUS")->setVisible(false, false);
                        if (KUIElement *happy = card->GetElement("happy")) happy->setVisible(false, false);
                    }
                }
                grid->AddItem(card);
                grid->UpdateLayout();
                if (!floor && tip) {
                    NotificationText text(tipId, record->id);
                    text.values = {record->GetName(), PriceText(SaleManager::getSalePrice(record)),
                                   std::to_string(record->happiness)};
                    tip->AddTooltip(card, text);
                }
            }
        }
        SortGridByCost(grid);
    }
    showSaleBanner();
}

// [SECTION] Listeners

void InterfaceStore::OnStoreItemSelect(EEvent *event) {
    auto *selected = dynamic_cast<EEventElementString *>(event);
    if (!selected || !player) return;
    if (player->IsOutOfEnergy()) {
        GuiNotification::Notify("NOTIFY_TIME_TO_SLEEP", false);
        return;
    }
    const bool forPlayer = !VisitBuyer() || VisitBuyer() == player;
    if (buildingId == "bldg_pets" && forPlayer && player->HasMaxPets()) {
        Datum *pawnshop = database ? database->GetDatum("bldg_pawnshop") : nullptr;
        EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", "STANDARD", "POPUP_TOO_MANY_PETS_TITLE",
                                                    "POPUP_TOO_MANY_PETS_BODY",
                                                    {pawnshop ? pawnshop->GetName() : std::string()}, ""));
        return;
    }
    selectedId = selected->GetString();
    if (!grid || !grid->Contains(selected->GetElement())) return;
    const RGB4 defaultColours = database ? database->GetPaletteColor(selectedId, 0) : RGB4();
    PreviewItem(Item(selectedId, defaultColours));
    if (IsRoomStore(buildingId))
        EventHandler::TriggerEvents(new EEventIntItem("EVENT_MALL_UPDATE_ROOM_ADD_ITEM", -1, previewItem));
    EventHandler::TriggerEvents(new EEventString("EVENT_ITEM_CHANGE", selectedId));
    EventHandler::TriggerEvents(new EEventString("EVENT_MALL_COLORIZE", buildingId));
}

void InterfaceStore::PreviewItem(const Item &item) {
    if (petPicture) {
        pendingItem = item;
        SlidePetOut();
        return;
    }
    previewItem = item;
    colours = item.colors;
    if (!isPetStore()) return;
    petPicture = new GuiItem(this, nullptr);
    petPicture->SetItemSprite(previewItem.id);
    petPicture->bringToFront();
    petPicture->SetColors(colours);
    const float petWidth = petPicture->getWidth();
    const float petHeight = petPicture->getHeight();
    const int32_t targetX = static_cast<int32_t>(static_cast<float>(kPetCentreX) - petWidth * 0.5f);
    int32_t targetY = static_cast<int32_t>(static_cast<float>(kPetBaseY) - petHeight);
    if (petHeight < static_cast<float>(kSmallPetHeight)) targetY -= kSmallPetDrop;
    petPicture->setPosition(static_cast<float>(ScreenGeometry::LogicalWidth()), static_cast<float>(targetY));
    petPicture->animatePositionTo(static_cast<float>(targetX), static_cast<float>(targetY), 0.0, kPetMoveMs,
                                  kPetEasing);
}

void InterfaceStore::SlidePetOut() {
    if (!petPicture) return;
    if (!listensToAnimations) {
        EventHandler::appendMemberCallback("EVENT_ANIMATION_DONE", this, &InterfaceStore::OnAnimationDone);
        listensToAnimations = true;
    }
    petPicture->animatePositionTo(static_cast<float>(kPetLeaveX), petPicture->getY(), 0.0, kPetMoveMs,
                                  kPetEasing);
    if (std::find(leavingPictures.begin(), leavingPictures.end(), petPicture) == leavingPictures.end())
        leavingPictures.push_back(petPicture);
}

void InterfaceStore::OnAnimationDone(EEvent *event) {
    auto *done = dynamic_cast<EEventElement *>(event);
    KUIElement *finished = done ? done->GetElement() : nullptr;
    // Only a picture that has left is ours to delete: a pet that has just
    // walked in stays, and cards and pictures of other panels raise this
    // event too.
    auto leaving = std::find(leavingPictures.begin(), leavingPictures.end(), finished);
    if (finished && leaving != leavingPictures.end()) {
        leavingPictures.erase(leaving);
        if (finished == petPicture) petPicture = nullptr;
        PendingGarbage::Add(kLeftPetDescriptor, finished);
    }
    if (isPetStore() && !pendingItem.id.empty()) {
        // Emptied first: while a pet is still on show, PreviewItem files the
        // item as pending again rather than losing it.
        const Item waiting = pendingItem;
        pendingItem = Item();
        PreviewItem(waiting);
    }
}

void InterfaceStore::OnColorChange(EEvent *event) {
    auto *change = dynamic_cast<EEventStringRGB4 *>(event);
    if (!change || change->GetString() != buildingId) return;
    const RGB4 newColours = change->GetColors();
    if (newColours == colours) return;
    colours = newColours;
    if (!petPicture) return;
    previewItem.colors = newColours;
    petPicture->SetColors(newColours);
}

void InterfaceStore::OnCancelColorForItem(EEvent *event) {
    auto *cancel = dynamic_cast<EEventString *>(event);
    if (!cancel || cancel->GetString() != buildingId) return;
    pendingItem = Item();
    SlidePetOut();
}

void InterfaceStore::OnChangedTab(EEvent *) {
    SlidePetOut();
}

void InterfaceStore::OnAcceptColorForItem(EEvent *event) {
    auto *accept = dynamic_cast<EEventString *>(event);
    if (!accept || accept->GetString() != buildingId) return;
    if (IsRoomStore(buildingId)) {
        EventHandler::TriggerEvents(new EEvent("EVENT_MALL_COLOR_PICKED"));
        return;
    }
    buyPreviewedPet();
}

void InterfaceStore::buyPreviewedPet() {
    Datum *record = database ? database->GetDatum(previewItem.id) : nullptr;
    if (!record || !player) {
        DebugPrint(kChannelError, "InterfaceStore::buyPreviewedPet() no pet on show\n");
        return;
    }
    const int32_t price = SaleManager::getSalePrice(record);
    const float cost = -static_cast<float>(price);
    if (cost > player->GetMoney("onhand")) {
        const char *body = player->CanAfford(static_cast<float>(price)) ? "COST_TOO_HIGH_BUT_IN_BANK_BODY"
                                                                        : "COST_TOO_HIGH_BODY";
        EventHandler::TriggerEvents(
            new EEventPopup("EVENT_POPUP", "STANDARD", "COST_TOO_HIGH_TITLE", body, ""));
        return;
    }
    if (VisitBuyer() && VisitBuyer() != player) {
        VisitBuyer()->AddItem(false, previewItem);
        player->visitScore += record->happiness;
    } else {
        const int32_t key = player->AddItem(false, previewItem);
        player->ApplyDatumHappiness("bldg_pets");
        EventHandler::TriggerEvents(new EEventInt("EVENT_CART_ITEM_ADDED_TO_PLAYER", key));
    }
    player->ApplyDatumEnergy("bldg_pets");
    player->PayForDatum(false, previewItem);
    pendingItem = Item();
    EventHandler::TriggerEvents(new EEvent("EVENT_INTERFACE_BACK"));
    SlidePetOut();
}
