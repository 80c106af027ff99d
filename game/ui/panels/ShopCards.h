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

// A rectangle of a card, from (x0, y0) to (x1, y1), in the card's space.
struct PictureBox {
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
    bool Empty() const { return !(Width() > 0.0f && Height() > 0.0f); }
};

// Space left between a card's edge and its picture.
constexpr float kCardPictureMargin = 8.0f;
// The largest scale a garment's pictures are drawn at on a card (the
// figure's own scale of a piece included): a larger one blurs them. Just
// under the 1.25 that the picture-scale check allows, so that a shirt, whose
// sleeves sit on its sides, still fills most of its card.
constexpr float kMaxPreviewScale = 1.24f;

// Where a card shows its picture: its "background" plate less a margin,
// below its corner badge ("happy", "TXT_HAPPY") while that shows. Empty for
// an element that is no button or has no background.
PictureBox CardPictureBox(KUIElement *card);
// The drawn extent of the garment of that record type on the avatar (its
// shirt with the sleeves, its pants, or both shoes), in the avatar's own
// space; empty when no piece of it shows.
PictureBox GarmentBounds(GuiAvatar *avatar, int32_t type);
// Scales and places the avatar so that its garment of that type lies whole
// and centred in the box, as large as fits with no piece's picture drawn
// above kMaxPreviewScale. An empty box or garment leaves the avatar where
// it is.
void FitGarmentInBox(GuiAvatar *avatar, int32_t type, const PictureBox &box);

// Puts one piece of clothing on a shop card's small avatar, on the male or
// female preview body, and fits the piece into the picture box of the card
// that holds the avatar (CardPictureBox of its parent).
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
