// Free helpers that many screens share; none keeps state of its own.
#pragma once

#include <cstdint>
#include <utility>

#include "game/framework/RGB.h"

struct Item;

class Datum;
class GuiAvatar;
class GuiButton;
class GuiGridArea;
class GuiScrollbox;
class KUIElement;
class XMLData;

// Sizes the element to reach from its own origin to the far edges of its
// children (scale applied, rotation and skew not), at least 1 x 1.
void FitSizeToChildren(KUIElement *element);

// The clock time a character's remaining energy stands for: the result is
// hours past six o'clock; hour is 1..12; afternoon is only ever set, so the
// caller starts it false. energyMax and limit must be non-zero.
float DayProgressToClockTime(float energyMax, int32_t limit, float energy, int32_t &hour, int32_t &minutes,
                             bool &afternoon);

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

// [SECTION] Elements and template nodes
// Shows or hides the element alone (its children keep their own flags); a
// null element is ignored.
void SetShown(KUIElement *element, bool shown);
// The same for the button's child of that name, when it has one.
void ShowChild(GuiButton *button, const char *childName, bool on);
// Puts the grid in the scroll box and scrolls it to the top; no box, nothing.
void BindGrid(GuiScrollbox *box, GuiGridArea *grid);
// A template node's property read as a number, or the fallback when the node
// has no such property.
int32_t IntProperty(XMLData *node, const char *key, int32_t fallback = 0);
float FloatProperty(XMLData *node, const char *key, float fallback = 0.0f);

// [SECTION] Settings
// True when the player's settings turn the visual effects on; false with no
// settings loaded.
bool EffectsOn();
// True unless settings are loaded and turn the effects off: the screens that
// animate by default when they run without settings (in tests).
bool EffectsOnUnlessTurnedOff();

// [SECTION] Records
// True for the six clothing record types (shirts, trousers, shoes of either
// body).
bool IsClothingType(int32_t type);
