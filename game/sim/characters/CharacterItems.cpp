// Character owned items: looking items up by key, removing them, counting by
// id and type, listing the keys, and the pet limit of the home. The items
// live in three maps that every change keeps consistent: by type and key,
// key to type, and copies by record id in order of acquisition.
#include <algorithm>

#include "game/sim/characters/Character.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/SharedConstants.h"

namespace {
constexpr const char *kLivingRoomUpgrade = "UPGRADE_LIVINGROOM";
} // namespace

Item Character::GetItemWithKey(int32_t key) {
    Item *stored = GetItemPtrWithKey(key);
    return stored ? *stored : Item();
}

Item *Character::GetItemPtrWithKey(int32_t key) {
    Item *stored = nullptr;
    auto typeFound = itemTypeByKey.find(key);
    if (typeFound != itemTypeByKey.end()) {
        auto group = itemsByType.find(typeFound->second);
        if (group != itemsByType.end()) {
            auto item = group->second.find(key);
            if (item != group->second.end()) stored = &item->second;
        }
    }
    if (!stored || stored->id.empty())
        DebugPrint(kChannelError, "Character: GetItemWithKey(): character %s can't find item with keyID=%i\n",
                   name.c_str(), key);
    return stored;
}

void Character::RemoveItem(int32_t key) {
    auto typeFound = itemTypeByKey.find(key);
    if (typeFound == itemTypeByKey.end()) return;
    const Item copy = GetItemWithKey(key);
    auto group = itemsByType.find(typeFound->second);
    if (group != itemsByType.end()) group->second.erase(key);
    itemTypeByKey.erase(typeFound);

    auto list = itemsByID.find(copy.id);
    if (list == itemsByID.end()) return;
    auto equal = std::find(list->second.begin(), list->second.end(), copy);
    if (equal != list->second.end()) list->second.erase(equal);
}

bool Character::HasItem(const std::string &recordID) {
    return GetItemCount(recordID) > 0;
}

int32_t Character::GetItemCount(const std::string &recordID) {
    if (recordID.empty()) return 0;
    auto found = itemsByID.find(recordID);
    return found == itemsByID.end() ? 0 : static_cast<int32_t>(found->second.size());
}

int32_t Character::GetItemCountOfType(int32_t type) {
    auto found = itemsByType.find(type);
    return found == itemsByType.end() ? 0 : static_cast<int32_t>(found->second.size());
}

void Character::GetAllItemKeys(std::vector<int32_t> &keys) {
    for (const auto &[type, group] : itemsByType)
        for (const auto &[key, item] : group)
            keys.push_back(key);
}

bool Character::HasMaxPets() {
    const int32_t pets = GetItemCountOfType(DATUM_TYPE_FISH) + GetItemCountOfType(DATUM_TYPE_CAT) +
                         GetItemCountOfType(DATUM_TYPE_DOG);
    int32_t limit = 0;
    if (home == "bldg_apartment") {
        limit = 1;
    } else if (home == "bldg_condo") {
        limit = 2;
    } else if (home == "bldg_house") {
        auto upgrade = upgrades.find(kLivingRoomUpgrade);
        limit = upgrade != upgrades.end() && upgrade->second.IsComplete() ? 4 : 3;
    }
    return pets >= limit;
}
