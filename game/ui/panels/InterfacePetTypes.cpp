#include "game/ui/panels/InterfacePetTypes.h"

#include <climits>
#include <vector>

#include "game/sim/characters/Player.h"
#include "game/sim/city/SaleManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/panels/GuiItemButton.h"

namespace {

struct PetKind {
    const char *card;
    const char *category;
    const char *event;
    int32_t typeCode;
};

constexpr PetKind kKinds[] = {
    {"BTN_DOGS", "CATEGORY_DOGS", "EVENT_PET_DOGS", DATUM_TYPE_DOG},
    {"BTN_CATS", "CATEGORY_CATS", "EVENT_PET_CATS", DATUM_TYPE_CAT},
    {"BTN_FISH", "CATEGORY_FISH", "EVENT_PET_FISH", DATUM_TYPE_FISH},
};

} // namespace

InterfacePetTypes::InterfacePetTypes(KUIElement *parentElement) : Interface(parentElement, "bldg_pets", "petTypes") {
    init();
}

InterfacePetTypes::~InterfacePetTypes() = default;

void InterfacePetTypes::init() {
    EventHandler::appendMemberCallback("EVENT_PET_FISH", this, &InterfacePetTypes::OnCategory);
    EventHandler::appendMemberCallback("EVENT_PET_CATS", this, &InterfacePetTypes::OnCategory);
    EventHandler::appendMemberCallback("EVENT_PET_DOGS", this, &InterfacePetTypes::OnCategory);
    for (const PetKind &kind : kKinds) {
        if (auto *card = dynamic_cast<GuiItemButton *>(element(kind.card))) card->SetItem(kind.category);
    }
    SetCostRange("BTN_CATS", DATUM_TYPE_CAT);
    SetCostRange("BTN_DOGS", DATUM_TYPE_DOG);
    SetCostRange("BTN_FISH", DATUM_TYPE_FISH);
}

void InterfacePetTypes::SetCostRange(const std::string &cardName, int32_t typeCode) {
    int32_t lowest = INT32_MAX;
    int32_t highest = 0;
    if (database) {
        auto found = database->recordsByType.find(typeCode);
        if (found != database->recordsByType.end()) {
            for (Datum *record : found->second) {
                if (!record) continue;
                // Negated in 64 bits: the lowest int price has no positive.
                const int64_t price = -int64_t(SaleManager::getSalePrice(record));
                const int32_t shown = price > INT32_MAX ? INT32_MAX : int32_t(price);
                if (shown < lowest) lowest = shown;
                if (shown > highest) highest = shown;
            }
        }
    }
    auto *card = dynamic_cast<GuiButton *>(element(cardName));
    auto *range = card ? dynamic_cast<GuiText *>(card->GetElement("btn_costRange")) : nullptr;
    // Pets of one price show that price, not a range from it to itself.
    if (range && lowest == highest)
        range->SetStringID("PET_COST_ONE", std::vector<std::string>{std::to_string(lowest)});
    else if (range)
        range->SetStringValues(std::to_string(lowest), std::to_string(highest), "");
}

void InterfacePetTypes::OnCategory(EEvent *event) {
    const std::string eventName = event->GetName();
    int32_t typeCode = DATUM_TYPE_DOG;
    for (const PetKind &kind : kKinds)
        if (eventName == kind.event) typeCode = kind.typeCode;
    if (VisitBuyer() && VisitBuyer() == static_cast<Character *>(g_player) && g_player->GetHome() == "bldg_apartment" &&
        typeCode != DATUM_TYPE_FISH) {
        EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", "STANDARD", "POPUP_ONLY_FISH_IN_APARTMENT_TITLE",
                                                    "POPUP_ONLY_FISH_IN_APARTMENT_BODY", ""));
        return;
    }
    EventHandler::TriggerEvents(new EEventDatumTypes("EVENT_MALL_STORE_TYPE", std::vector<int32_t>{typeCode}));
}
