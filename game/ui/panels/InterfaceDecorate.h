// InterfaceDecorate: the home's decoration panel (layout "decorate"). Two
// card grids: the furniture, electronics and pets the player owns but has
// not placed (the list) and those placed in the room. Clicking a card flies
// it to the other grid and raises "EVENT_DECORATE_ADD_ITEM" or
// "EVENT_DECORATE_REMOVE_ITEM"; the home screen changes the room. Nothing
// is bought or paid here.
//  - The cards are built once, from the player's owned items in key order;
//    an item whose record is gone gets no card. Without any card the note
//    "TXT_NOITEMS" shows over the empty list.
//  - Each frame the panel steps the running card moves; every move ends
//    before the panel and its cards go.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "game/ui/panels/Interface.h"

class EEvent;
class GuiGridArea;
class GuiItemButton;
class GuiScrollbox;

class InterfaceDecorate : public Interface {
public:
    InterfaceDecorate(KUIElement *parentElement, const std::string &theBuildingId);
    ~InterfaceDecorate() override;
    InterfaceDecorate(const InterfaceDecorate &) = delete;
    InterfaceDecorate &operator=(const InterfaceDecorate &) = delete;

    void init();
    // Flies the card from one grid into the other; also used by the home
    // screen when a placement pushes another piece out of the room.
    void MoveItemCard(GuiItemButton *card, GuiGridArea *from, GuiGridArea *to, GuiScrollbox *toBox);
    // "EVENT_DECORATE_ITEM_SELECTED": a placed card leaves the room, any
    // other enters it.
    void OnItemSelected(EEvent *event);
    // "EVENT_ITEMS_DELETED_FROM_ROOM": the key's card, when there is one,
    // goes back to the list.
    void OnItemsDeletedFromRoom(EEvent *event);
    void update() override;

    GuiScrollbox *listBox = nullptr;
    GuiScrollbox *roomBox = nullptr;
    GuiGridArea *listGrid = nullptr;
    GuiGridArea *roomGrid = nullptr;
    // The card of each owned decoration item by key; the grids own them.
    std::map<int32_t, GuiItemButton *> cards;

private:
    bool IsPlaced(int32_t key) const;
    void Raise(const char *eventName, int32_t key, GuiItemButton *card);
};
