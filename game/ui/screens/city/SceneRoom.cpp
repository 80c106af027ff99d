#include "game/ui/screens/city/SceneRoom.h"

#include "engine/platform/sound/KSound.h"
#include "game/sim/characters/Character.h"
#include "game/sim/characters/Player.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/GameData.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/framework/SharedConstants.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiGenericFactory.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/panels/GuiRoomItem.h"

namespace {

constexpr int32_t kSoundVolume = 100;
constexpr int32_t kSoundVoices = 1;

bool IsItemTag(const std::string &tag) {
    if (tag.size() != 4) return false;
    for (size_t i = 0; i < tag.size(); ++i)
        if ((tag[i] | 0x20) != "item"[i]) return false;
    return true;
}

Datum *RecordOf(const std::string &id) {
    return g_database ? g_database->GetDatum(id) : nullptr;
}

} // namespace

template <class T>
void SceneRoom::AddListener(const std::string &eventName, T *object, void (T::*method)(EEvent *)) {
    EventHandler::appendCallback(eventName, new TCallback<T>(object, method));
}

SceneRoom::SceneRoom(KUIElement *parentElement, const std::string &homeId)
    : Scene(parentElement, std::string(), true) {
    addClassTag("SceneRoom");
    LoadRoom(homeId);
}

SceneRoom::~SceneRoom() {
    ClearTemporaryItems();
    SoundSystem::ReleaseSample(popOutSound);
    SoundSystem::ReleaseSample(popInSound);
    popOutSound = nullptr;
    popInSound = nullptr;
    // The places go with `content` in the base destructor.
    underlay = nullptr;
    itemsByType.clear();
}

// [SECTION] Loading

void SceneRoom::LoadRoom(const std::string &homeId) {
    underlay = nullptr;
    XMLData *scenes = g_gameData ? g_gameData->GetChild("scenes") : nullptr;
    XMLData *node = scenes ? scenes->GetChildWithProperty("scene", "name", homeId.c_str()) : nullptr;
    GuiOrderTable order;
    for (int i = 0; node && i < node->GetChildCount(); ++i) {
        XMLData *child = node->ChildAt(i);
        if (!child) break;
        if (!IsItemTag(child->GetName())) {
            GuiFactory::Create(child, content, &order);
            continue;
        }
        auto *place = new GuiRoomItem(content, child);
        const std::string keyword = child->HasProperty("type") ? child->GetProperty("type") : std::string();
        const int32_t type = Database::TypeFromKeyword(keyword);
        // The walls show once someone's colours are given (a home seen
        // before anyone lives in it keeps the picture's own walls).
        if (type == DATUM_TYPE_WALL) place->setVisible(false, false);
        itemsByType[type].places.push_back(place);
        const int32_t stacking =
            child->HasProperty("order") ? TessalyExtensions::ParseInt(child->GetProperty("order")) : 0;
        order[stacking].push_back(place);
    }
    GuiGenericFactory::ApplyOrder(&order);

    AddListener("EVENT_PAWN_SOLD_ITEM", this, &SceneRoom::OnPawnSoldItem);
    // Loading twice keeps one reference of each sample.
    SoundSystem::ReleaseSample(popInSound);
    SoundSystem::ReleaseSample(popOutSound);
    popInSound = SoundSystem::LoadSample("sounds/sfx/sfxPopIn.ogg", kSoundVolume, false, kSoundVoices);
    popOutSound = SoundSystem::LoadSample("sounds/sfx/sfxPopOut.ogg", kSoundVolume, false, kSoundVoices);
}

GuiRoomItem *SceneRoom::FirstPlace(int32_t type) const {
    auto found = itemsByType.find(type);
    if (found == itemsByType.end() || found->second.places.empty()) return nullptr;
    return found->second.places.front();
}

// [SECTION] Filling

void SceneRoom::ShowRoomOf(Character *character) {
    if (!character) return;
    SetWallColors(character->GetWallColors());
    SetTypeColors(DATUM_TYPE_CEILING, character->GetCeilingColors());
    std::vector<int32_t> leaving;
    const std::vector<int32_t> placed = character->decorate;
    for (int32_t key : placed) {
        // A saved key may name an item that is gone.
        const Item *owned = character->GetItemPtrWithKey(key);
        if (!owned) continue;
        int32_t displaced = Character::kNoKey;
        ShowItem(key, false, false, *owned, &displaced);
        if (displaced != Character::kNoKey) leaving.push_back(displaced);
    }
    for (int32_t key : leaving)
        character->RemoveItemFromRoom(key);
}

GuiRoomItem *SceneRoom::ShowItem(int32_t key, bool noRecord, bool sound, const Item &item,
                                 int32_t *displaced) {
    Datum *record = RecordOf(item.id);
    if (!record) return nullptr;
    const int32_t type = record->type;
    auto found = itemsByType.find(type);
    if (found == itemsByType.end() || found->second.places.empty()) {
        // A trial piece with nowhere to stand is not filed with the player:
        // no key would come back to take it away again.
        if (key != Character::kNoKey) placedItems[key] = item;
        DebugPrint(kChannelError, "SceneRoom::ShowItem(%s)  No placement definition found for this type\n",
                   item.id.c_str());
        return nullptr;
    }
    bool newlyAdded = false;
    if (key == Character::kNoKey) {
        if (!g_player) return nullptr;
        key = g_player->AddItem(true, item);
        if (key == Character::kNoKey) return nullptr;
        newlyAdded = true;
    }
    placedItems[key] = item;
    Entry &entry = found->second;

    GuiRoomItem *place = nullptr;
    for (GuiRoomItem *candidate : entry.places) {
        if (candidate->shown) continue;
        place = candidate;
        break;
    }
    if (place) {
        if (displaced) *displaced = Character::kNoKey;
        if (newlyAdded) _temporaryItems[key] = Character::kNoKey;
    } else {
        place = entry.places[entry.next % entry.places.size()];
        entry.next = static_cast<uint32_t>((entry.next + 1) % entry.places.size());
        const int32_t replaced = place->key;
        if (!noRecord) {
            // Only a trial piece is remembered: a piece from the owner's own
            // list must never be given up with the trial pieces.
            if (newlyAdded) _temporaryItems[key] = replaced;
            if (displaced) *displaced = replaced;
        }
        if (replaced != Character::kNoKey) placedItems.erase(replaced);
    }
    place->key = key;

    if (type == DATUM_TYPE_WALL) return place;
    PresentItem(place, item.id, type != DATUM_TYPE_FLOOR, sound, item.colors);
    if (type == DATUM_TYPE_WALLUNIT) {
        if (GuiRoomItem *lower = FirstPlace(DATUM_TYPE_WALLUNIT_UNDERLAY)) {
            PresentItem(lower, item.id, true, sound, item.colors);
            underlay = lower;
        } else {
            DebugPrint(kChannelError, "SceneRoom::ShowItem(%s)  No wall unit underlay place in this room\n",
                       item.id.c_str());
        }
    }
    return place;
}

void SceneRoom::PresentItem(GuiRoomItem *place, const std::string &itemId, bool animate, bool sound,
                            RGB4 colours) {
    if (!place) return;
    place->SetItemSprite(itemId);
    place->SetColors(colours);
    place->Show(animate);
    if (popInSound && sound && !popInSound->isPlaying()) popInSound->playSample();
}

// [SECTION] Taking pieces away

void SceneRoom::HideRoomItem(GuiRoomItem *place, bool animate) {
    if (!place || !place->shown) return;
    place->Hide(animate);
    if (popOutSound && !popOutSound->isPlaying()) popOutSound->playSample();
    if (place->key != Character::kNoKey) placedItems.erase(place->key);
}

void SceneRoom::RemoveItem(int32_t key, const Item &item) {
    Datum *record = RecordOf(item.id);
    if (!record) return;
    const int32_t type = record->type;
    const bool animate = type != DATUM_TYPE_FLOOR;
    auto found = itemsByType.find(type);
    if (found != itemsByType.end()) {
        for (GuiRoomItem *place : found->second.places) {
            if (place->key != key) continue;
            HideRoomItem(place, animate);
            break;
        }
    }
    if (type == DATUM_TYPE_WALLUNIT) {
        GuiRoomItem *lower = FirstPlace(DATUM_TYPE_WALLUNIT_UNDERLAY);
        if (lower && lower->Matches(item.id, item.colors)) HideRoomItem(lower, animate);
    }
}

void SceneRoom::RestoreItemReplacedByRemovedItem(int32_t key) {
    auto found = _temporaryItems.find(key);
    if (found == _temporaryItems.end()) {
        DebugPrint(kChannelError, "RestoreItemReplacedByRemovedItem: could not find %i in _temporaryItems\n",
                   key);
        return;
    }
    const int32_t replaced = found->second;
    // A later trial piece that displaced this one now stands in for what
    // this one displaced.
    bool chained = false;
    for (auto &entry : _temporaryItems) {
        if (entry.second != key) continue;
        entry.second = replaced;
        chained = true;
    }
    const Item removed = g_player ? g_player->GetItemWithKey(key) : Item();
    RemoveItem(key, removed);
    if (chained) {
        DebugPrint(kChannelDebug,
                   "RestoreItemReplacedByRemovedItem: replacement found, so _temporaryItems[%i] = %i\n", key,
                   Character::kNoKey);
        _temporaryItems[key] = Character::kNoKey;
        return;
    }
    if (replaced != Character::kNoKey && g_player)
        ShowItem(replaced, true, true, g_player->GetItemWithKey(replaced), nullptr);
}

int32_t SceneRoom::TakeTemporaryItem(int32_t key) {
    auto found = _temporaryItems.find(key);
    if (found == _temporaryItems.end()) return Character::kNoKey;
    const int32_t replaced = found->second;
    _temporaryItems.erase(found);
    return replaced;
}

void SceneRoom::ClearTemporaryItems() {
    while (!_temporaryItems.empty()) {
        auto first = _temporaryItems.begin();
        if (g_player) g_player->RemoveItem(first->first);
        _temporaryItems.erase(first);
    }
}

void SceneRoom::HideAllItems() {
    for (auto &entry : itemsByType)
        for (GuiRoomItem *place : entry.second.places)
            place->Hide(true);
}

// [SECTION] Queries and colours

void SceneRoom::GetShownItemKeys(std::vector<int32_t> &keys) const {
    for (const auto &entry : itemsByType)
        for (GuiRoomItem *place : entry.second.places)
            if (place->shown && place->key != Character::kNoKey) keys.push_back(place->key);
}

void SceneRoom::SetWallColors(RGB4 colours) {
    wallColors = colours;
    SetTypeColors(DATUM_TYPE_WALL, colours);
    auto found = itemsByType.find(DATUM_TYPE_WALL);
    if (found == itemsByType.end()) return;
    for (GuiRoomItem *place : found->second.places)
        place->setVisible(true, false);
}

void SceneRoom::SetTypeColors(int32_t type, RGB4 colours) {
    auto found = itemsByType.find(type);
    if (found == itemsByType.end()) return;
    for (GuiRoomItem *place : found->second.places)
        place->SetColors(colours);
}

// [SECTION] Events

void SceneRoom::OnPawnSoldItem(EEvent *event) {
    auto *sold = dynamic_cast<EEventPawnItem *>(event);
    if (!sold) return;
    const PawnItemRecord record = sold->GetPawnItem();
    RemoveItem(record.itemKey, record);
}
