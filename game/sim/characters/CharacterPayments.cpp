// Character payments and acquisitions: paying a record's sale price or an
// item's own cost, applying a record's happiness or energy alone, filing a
// new item under the next key, and the rules that follow an acquisition
// (the player's trophies and job check, the investments' reaction, the
// announcement).
#include <cstdlib>

#include "game/sim/characters/Character.h"
#include "game/sim/characters/CityServices.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/SharedConstants.h"

namespace {
constexpr float kAlmostFreeDiscount = 75.0f;
} // namespace

void Character::PayForDatum(bool useAdjustedCost, const Item &item) {
    if (useAdjustedCost) {
        AdjustMoney("onhand", static_cast<float>(item.adjustedCost), true);
        return;
    }
    Datum *record = database ? database->GetDatum(item.id) : nullptr;
    AdjustMoney("onhand", static_cast<float>(CityServices::Get().SalePrice(record)), true);
}

void Character::PayForItem(const std::string &recordID, bool useAdjustedCost) {
    PayForDatum(useAdjustedCost, Item(recordID, RGB4()));
}

void Character::ApplyDatumHappiness(const std::string &recordID) {
    Datum *record = database ? database->GetDatum(recordID) : nullptr;
    if (record) AdjustTrait("happiness", static_cast<float>(record->happiness), true);
}

void Character::ApplyDatumEnergy(const std::string &recordID) {
    Datum *record = database ? database->GetDatum(recordID) : nullptr;
    if (record) AdjustTrait("energy", static_cast<float>(record->energy), true);
}

int32_t Character::AddItem(bool skipAcquire, const Item &item) {
    Datum *record = database ? database->GetDatum(item.id) : nullptr;
    if (!record) {
        DebugPrint(kChannelError, "Character:AddItem(%s): no record for the item\n", item.id.c_str());
        return kNoKey;
    }
    if (record->type == 0)
        DebugPrint(kChannelError, "Character:AddItem(%s): attempting to add item that has no type!\n",
                   item.id.c_str());
    if (record->id.empty())
        DebugPrint(kChannelError, "Character:AddItem(%s): attempting to add item that has no ID!\n",
                   item.id.c_str());

    const int32_t key = keycount;
    const int32_t type = record->type;
    DebugPrint(kChannelCharacter, "AddItem()  Character %s adding item %s (type=%i) with key %i\n",
               name.c_str(), record->id.c_str(), type, key);
    // A copy given without colours is never-coloured, as a saved one reads.
    Item stored = item;
    stored.colors = Item::StoredColours(item.id, item.colors);
    itemsByType[type][key] = stored;
    itemTypeByKey[key] = type;
    ++keycount;
    itemsByID[record->id].push_back(stored);

    if (!skipAcquire) OnItemAcquired(record->id, record);
    return key;
}

int32_t Character::AddItemCopy(const std::string &recordID, bool skipAcquire, RGB4 colors) {
    return AddItem(skipAcquire, Item(recordID, colors));
}

void Character::OnItemAcquired(const std::string &recordID, Datum *record) {
    if (!record && database) record = database->GetDatum(recordID);
    if (!record) return;

    if (isPlayer) {
        CheckAlmostFreeTrophy(record);
        if (record->type == DATUM_TYPE_CAT)
            EventHandler::TriggerEvents(new EEventTrophy("EVENT_TROPHY_SET", "TROPHY_FELINE_FRIEND",
                                                         GetItemCountOfType(DATUM_TYPE_CAT)));
        int32_t clothes = 0;
        for (int32_t type = DATUM_TYPE_FSHIRT; type <= DATUM_TYPE_MSHOES; ++type)
            clothes += GetItemCountOfType(type);
        EventHandler::TriggerEvents(new EEventTrophy("EVENT_TROPHY_SET", "TROPHY_CLOTHESHORSE", clothes));
        CheckNewJobs();
    }
    if (GetCurrentBuildingID() != "bldg_pawnshop")
        EventHandler::TriggerEvents(new EEventDatum("EVENT_INVEST_ADJUST_BY_DATUM", record));
    EventHandler::TriggerEvents(new EEventCharacterDetails("EVENT_ACQUIRED_ITEM", this, recordID, 1));
}

void Character::OnItemAcquiredWithKey(int32_t key) {
    const Item item = GetItemWithKey(key);
    OnItemAcquired(item.id, nullptr);
}

void Character::CheckAlmostFreeTrophy(Datum *record) {
    const std::optional<float> discount = CityServices::Get().SaleDiscount();
    if (!record || !discount) return;
    // Amounts compared in 64 bits: the cost may be the int range's end.
    const int64_t price = std::llabs(static_cast<int64_t>(CityServices::Get().SalePrice(record)));
    const int64_t cost = std::llabs(static_cast<int64_t>(record->money));
    if (price < cost && *discount == kAlmostFreeDiscount)
        EventHandler::TriggerEvents(new EEventTrophy("EVENT_TROPHY_ADD", "TROPHY_ALMOST_FREE", 1));
}
