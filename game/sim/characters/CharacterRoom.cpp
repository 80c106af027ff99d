// Character room contents: placing owned items in the home's one decorated
// room (one wall and one floor covering at a time), taking them out, reading
// the placed items, the owned items that can be placed, and the carpet of a
// new player.
#include <algorithm>
#include <set>

#include "game/sim/characters/Character.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/SharedConstants.h"
#include "game/framework/TessalyExtensions.h"

namespace {
constexpr int kCarpetPicks = 8;
constexpr const char *kCarpet = "FLOOR_CARPET";

bool IsPlaceable(int32_t type) {
    return (type >= DATUM_TYPE_COUCH && type <= DATUM_TYPE_LAPTOP && type != DATUM_TYPE_WALLUNIT_UNDERLAY) ||
           type == DATUM_TYPE_DOG || type == DATUM_TYPE_CAT || type == DATUM_TYPE_FISH;
}
} // namespace

void Character::AddItemToRoom(int32_t key) {
    const Item item = GetItemWithKey(key);
    Datum *record = database ? database->GetDatum(item.id) : nullptr;
    if (!record) return;

    const int32_t type = record->type;
    if (type == DATUM_TYPE_WALL || type == DATUM_TYPE_FLOOR) {
        // Each pass removes one owned covering of the type, so the walk ends.
        while (GetItemCountOfType(type) > 0) {
            const int32_t lowest = itemsByType[type].begin()->first;
            if (lowest == key) break;
            RemoveItemFromRoom(lowest);
            RemoveItem(lowest);
        }
    }
    DebugPrint(kChannelCharacter, "Character::AddItemToRoom(%s)  Adding item '%s' (key %i) to room\n",
               name.c_str(), item.id.c_str(), key);
    decorate.push_back(key);
}

void Character::RemoveItemFromRoom(int32_t key) {
    auto found = std::find(decorate.begin(), decorate.end(), key);
    if (found == decorate.end()) return;
    DebugPrint(kChannelCharacter, "Character::RemoveItemFromRoom(%i) Removing item '%s' from room\n", key,
               GetItemWithKey(key).id.c_str());
    decorate.erase(found);
}

void Character::GetRoomItems(std::vector<Item> &items) {
    for (int32_t key : decorate) {
        Item item = GetItemWithKey(key);
        if (item.id.empty()) {
            DebugPrint(kChannelWarning, "Ignoring bad item in room\n");
            continue;
        }
        items.push_back(std::move(item));
    }
}

std::unique_ptr<std::map<int32_t, Item>> Character::CollectOwnedItems() {
    auto owned = std::make_unique<std::map<int32_t, Item>>();
    for (const auto &[key, type] : itemTypeByKey) {
        const Item item = GetItemWithKey(key);
        Datum *record = database ? database->GetDatum(item.id) : nullptr;
        if (!record || !IsPlaceable(record->type)) continue;
        (*owned)[key] = item;
    }
    return owned;
}

void Character::AddDefaultFloor() {
    Datum *record = database ? database->GetDatum(kCarpet) : nullptr;
    if (!record) return;
    const int pick = TessalyExtensions::Rand() % kCarpetPicks;
    const int32_t key = AddItemCopy(record->id, false, database->GetPaletteColor(kCarpet, pick));
    AddItemToRoom(key);
}
