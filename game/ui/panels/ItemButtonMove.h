// ItemButtonMove: an item card that changes grids takes its new cell at
// once, hidden, while a copy of it flies from the old place to the new one;
// the card shows when the copy arrives or after at most a second. The
// running moves are one process-wide list, appended to by the panel that
// starts a move, stepped once per frame by the panels' per-frame hooks and
// ended at once by ClearItemButtonMoves.
// A move holds pointers to its card and grid: a panel ends every move
// before it deletes or detaches a card of its grids. Each copy goes to
// PendingGarbage when its move ends. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class GuiGridArea;
class GuiItemButton;
class GuiScrollbox;
class KUIElement;
class XMLData;

struct ItemButtonMove {
    static constexpr int32_t kFlightMs = 250;
    static constexpr int32_t kTimeoutMs = 1000;
    static constexpr int32_t kLowestY = 700;

    GuiGridArea *destination = nullptr;
    GuiItemButton *card = nullptr;
    GuiItemButton *copy = nullptr;
    // Where the copy is heading, in logical screen coordinates.
    float targetX = 0.0f;
    float targetY = 0.0f;
    uint32_t startTime = 0;
    bool done = false;
};

// The running moves, oldest first; the list owns them.
extern std::vector<ItemButtonMove *> g_itemButtonMoves;

// Moves the card from the source grid into the destination, hides it and
// starts its copy (made from the template under copyParent) flying to the
// new cell; fills and returns the record, which the caller appends to
// g_itemButtonMoves. The box, when given, scrolls to the card's row.
// With `leftBehind`, that element takes the card's cell in the source, so
// the cards after it stay where they are; with `cell` (an element listed in
// the destination), the card takes that element's cell there in place of
// the end, and the element is handed back as a direct child of the
// destination grid for the caller to dispose of.
ItemButtonMove *MoveItemButtonBetweenGrids(GuiGridArea *destination, ItemButtonMove *move,
                                           KUIElement *copyParent, XMLData *cardTemplate, GuiItemButton *card,
                                           GuiGridArea *source, GuiScrollbox *destinationBox,
                                           KUIElement *leftBehind = nullptr, KUIElement *cell = nullptr);
// One step of the move; true when it has ended.
bool StepItemButtonMove(ItemButtonMove *move);
// Steps every running move and removes the ended ones, showing their cards.
void UpdateItemButtonMoves();
// Ends every running move at once, showing its card in its cell.
void ClearItemButtonMoves();
// The element's origin on the logical screen (letterbox and scale undone).
void LogicalScreenPosition(KUIElement *element, int32_t &x, int32_t &y);
