// SceneRoom: a home's living room ("bldg_apartment", "bldg_condo",
// "bldg_house", "bldg_mansion"), built from the "item" places of its scene
// data, each accepting one item type. It never shows people.
//  - ShowItem puts an item into the first free place of its type; when all
//    are full the places are replaced in turn and the displaced key is
//    reported. Walls (300) only record the key, floors (301) appear without
//    the pop, a wall unit (361) also fills the wall unit underlay (362).
//  - Trial pieces (key -1: the room files the item with the player first)
//    are remembered with the piece they displaced, so that taking one away
//    brings that piece back and ClearTemporaryItems gives them all up.
//    Filling from a character's own list records nothing there: clearing
//    the trial pieces never takes a piece the player owns.
//  - A piece sold at the pawn shop pops out ("EVENT_PAWN_SOLD_ITEM").
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/framework/Item.h"
#include "game/framework/RGB.h"
#include "game/ui/screens/city/Scene.h"

class Character;
class EEvent;
class GuiRoomItem;
class KSound;

class SceneRoom : public Scene {
public:
    // The places of one item type, in data order; `next` is the place the
    // next piece replaces when all are full.
    struct Entry {
        std::vector<GuiRoomItem *> places;
        uint32_t next = 0;
    };

    SceneRoom(KUIElement *parentElement, const std::string &homeId);
    ~SceneRoom() override;
    SceneRoom(const SceneRoom &) = delete;
    SceneRoom &operator=(const SceneRoom &) = delete;

    // Builds the places and the decoration of the home's scene data; an id
    // without data gives an empty room.
    void LoadRoom(const std::string &homeId);
    // Colours the walls and the ceiling and places every piece of the
    // character's room list; pieces that found no place leave the list (the
    // item stays owned).
    void ShowRoomOf(Character *character);
    // Places the item (key -1: filed with the player first, as a trial
    // piece). The place used, or null for an unknown record or a type
    // without places. displaced (when given) receives the key that had to
    // make room, -1 for none; it is left alone when nothing is placed.
    GuiRoomItem *ShowItem(int32_t key, bool noRecord, bool sound, const Item &item,
                          int32_t *displaced = nullptr);
    void PresentItem(GuiRoomItem *place, const std::string &itemId, bool animate, bool sound, RGB4 colours);
    // Pops the place out (only when shown) with the pop-out sound; its item
    // leaves placedItems, the place keeps the key.
    void HideRoomItem(GuiRoomItem *place, bool animate);
    // Pops out the first place of the item's type that holds the key.
    void RemoveItem(int32_t key, const Item &item);
    // Takes a trial piece away and puts back the piece it displaced, unless
    // a later trial piece stands there now.
    void RestoreItemReplacedByRemovedItem(int32_t key);
    // Makes a trial piece permanent: its entry goes; the key it displaced,
    // or -1.
    int32_t TakeTemporaryItem(int32_t key);
    // Every trial piece leaves the player's owned items; the places stay.
    void ClearTemporaryItems();
    // Pops out every place without a sound; keys and placedItems stay.
    void HideAllItems();
    // The key of every shown place that has one, by type, then data order.
    void GetShownItemKeys(std::vector<int32_t> &keys) const;
    void SetWallColors(RGB4 colours);
    void SetTypeColors(int32_t type, RGB4 colours);
    RGB4 GetWallColors() const { return wallColors; }
    Item GetStoredItem() const { return storedItem; }

    // "EVENT_PAWN_SOLD_ITEM".
    void OnPawnSoldItem(EEvent *event);

    template <class T> void AddListener(const std::string &eventName, T *object, void (T::*method)(EEvent *));

    std::map<int32_t, Entry> itemsByType;
    std::map<int32_t, Item> placedItems;
    KSound *popInSound = nullptr;
    KSound *popOutSound = nullptr;
    RGB4 wallColors;
    Item storedItem;
    GuiRoomItem *underlay = nullptr;
    std::map<int32_t, int32_t> _temporaryItems;

private:
    // The first place of the type, or null.
    GuiRoomItem *FirstPlace(int32_t type) const;
};
