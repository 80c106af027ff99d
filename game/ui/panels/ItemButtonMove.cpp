#include "game/ui/panels/ItemButtonMove.h"

#include <cmath>

#include "engine/core/KMiscTools.h"
#include "game/ui/widgets/LoadingIndicator.h"
#include "game/framework/ScreenGeometry.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiScrollbox.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/panels/GuiItemButton.h"

std::vector<ItemButtonMove *> g_itemButtonMoves;

namespace {

constexpr int32_t kGarbageDescriptor = 214;

void FlyCopy(ItemButtonMove *move) {
    GuiItemButton *copy = move->copy;
    copy->setVisible(true, false);
    copy->animatePosition(copy->getX(), copy->getY(), move->targetX, move->targetY, 0.0,
                          ItemButtonMove::kFlightMs, KUIElement::kEaseOut);
}

// Re-lays the destination out now, so the card stands in its cell this frame.
void SettleDestination(GuiGridArea *grid) {
    if (!grid) return;
    grid->layoutDirty = true;
    grid->update();
}

// Shows the card, hides the copy and frees the move.
void FinishMove(ItemButtonMove *move) {
    if (move->card) move->card->setVisible(true, false);
    if (move->copy) {
        move->copy->setVisible(false, false);
        PendingGarbage::Add(kGarbageDescriptor, move->copy);
    }
    delete move;
}

} // namespace

void LogicalScreenPosition(KUIElement *element, int32_t &x, int32_t &y) {
    float windowX = 0.0f;
    float windowY = 0.0f;
    element->localToWindow(0.0f, 0.0f, &windowX, &windowY);
    x = ScreenGeometry::ScreenToGameX(static_cast<int32_t>(std::trunc(windowX)));
    y = ScreenGeometry::ScreenToGameY(static_cast<int32_t>(std::trunc(windowY)));
}

ItemButtonMove *MoveItemButtonBetweenGrids(GuiGridArea *destination, ItemButtonMove *move,
                                           KUIElement *copyParent, XMLData *cardTemplate, GuiItemButton *card,
                                           GuiGridArea *source, GuiScrollbox *destinationBox,
                                           KUIElement *leftBehind, KUIElement *cell) {
    if (!move || !card || !destination) return move;
    auto *copy = new GuiItemButton(copyParent, cardTemplate);
    LoadingIndicator::StartTimer();
    copy->SetItemTexts(card->GetItemRecord());
    copy->bringToFront();
    copy->setVisible(false, false);
    move->copy = copy;

    int32_t x = 0;
    int32_t y = 0;
    LogicalScreenPosition(card, x, y);
    copy->setPosition(static_cast<float>(x), static_cast<float>(y));

    if (source && leftBehind && source->Contains(card))
        source->ReplaceItem(card, leftBehind);
    else if (source)
        source->RemoveItem(card);
    if (cell && destination->Contains(cell))
        destination->ReplaceItem(cell, card);
    else
        destination->AddItem(card);
    destination->UpdateLayout();
    SettleDestination(destination);

    move->destination = destination;
    move->card = card;
    move->done = false;
    LogicalScreenPosition(card, x, y);
    move->targetX = static_cast<float>(x);
    move->targetY = static_cast<float>(y);
    FlyCopy(move);
    if (destinationBox) destinationBox->SetScrollPosition(destination->IndexOfItem(card));
    card->setVisible(false, false);
    move->startTime = static_cast<uint32_t>(KMiscTools::readClockMs());
    return move;
}

bool StepItemButtonMove(ItemButtonMove *move) {
    // Unsigned differences stay right across the clock's wrap.
    const uint32_t elapsed = static_cast<uint32_t>(KMiscTools::readClockMs()) - move->startTime;
    const bool timedOut = elapsed > static_cast<uint32_t>(ItemButtonMove::kTimeoutMs);
    int32_t x = 0;
    int32_t y = 0;
    move->card->setVisible(true, false);
    LogicalScreenPosition(move->card, x, y);
    move->card->setVisible(false, false);
    if (timedOut || (move->copy->getX() == static_cast<float>(x) && move->copy->getY() == static_cast<float>(y))) {
        SettleDestination(move->destination);
        return true;
    }
    if (y > ItemButtonMove::kLowestY) y = ItemButtonMove::kLowestY;
    if (static_cast<float>(x) == move->targetX && static_cast<float>(y) == move->targetY) return false;
    move->targetX = static_cast<float>(x);
    move->targetY = static_cast<float>(y);
    FlyCopy(move);
    return false;
}

void UpdateItemButtonMoves() {
    for (size_t i = g_itemButtonMoves.size(); i-- > 0;)
        if (StepItemButtonMove(g_itemButtonMoves[i])) g_itemButtonMoves[i]->done = true;
    for (size_t i = g_itemButtonMoves.size(); i-- > 0;) {
        ItemButtonMove *move = g_itemButtonMoves[i];
        if (!move->done) continue;
        g_itemButtonMoves.erase(g_itemButtonMoves.begin() + static_cast<std::ptrdiff_t>(i));
        FinishMove(move);
    }
}

void ClearItemButtonMoves() {
    while (!g_itemButtonMoves.empty()) {
        ItemButtonMove *move = g_itemButtonMoves.back();
        g_itemButtonMoves.pop_back();
        FinishMove(move);
    }
}
