// Free helpers that many screens share; none keeps state of its own.
#pragma once

#include <cstdint>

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

// [SECTION] Elements and template nodes
// Shows or hides the element alone (its children keep their own flags); a
// null element is ignored.
void SetShown(KUIElement *element, bool shown);
// The same for the button's child of that name, when it has one.
void ShowChild(GuiButton *button, const char *childName, bool on);
// The scale the layout data gives the element when it is a sprite (the base
// of a picture made at the size it pops to), else 1.
float LayoutScale(const KUIElement *element);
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
