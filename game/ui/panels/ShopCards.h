// Helpers the shop panels share for their item cards: dressing a card's
// small avatar in a piece of clothing, and ordering a grid of cards by
// price. None keeps state of its own.
#pragma once

#include <cstdint>
#include <utility>

#include "game/framework/RGB.h"

struct Item;

class Datum;
class GuiAvatar;
class GuiGridArea;
class KUIElement;

// Puts one piece of clothing on a shop card's small avatar, on the male or
// female preview body. An avatar still at (0, 0) is also placed so that the
// piece shows in the card; one placed anywhere else is only dressed.
void DressAvatarPreview(GuiAvatar *avatar, bool male, Datum *clothing, RGB4 colours);
// The same for an owned piece: the preview body, then the piece itself with
// its own colours in the slot of its record's type.
void DressAvatarPreview(GuiAvatar *avatar, bool male, Datum *clothing, const Item &piece);

// A grid item and the stored cost of its record.
using CardCost = std::pair<KUIElement *, int32_t>;
// True when the first cost is greater.
bool CompareCostDescending(const CardCost &first, const CardCost &second);
// Re-orders the grid's item cards by the stored cost of their records,
// greatest first (costs are negative money changes, so cheapest first);
// equal costs keep their order. A card whose id names no record counts as
// cost 0; an item that is not a card counts as cost 0 too and stays.
void SortGridByCost(GuiGridArea *grid);
