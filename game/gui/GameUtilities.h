// Free helpers that many screens share; none keeps state of its own.
#pragma once

#include <cstdint>

class KUIElement;

// Sizes the element to reach from its own origin to the far edges of its
// children (scale applied, rotation and skew not), at least 1 x 1.
void FitSizeToChildren(KUIElement *element);

// The clock time a character's remaining energy stands for: the result is
// hours past six o'clock; hour is 1..12; afternoon is only ever set, so the
// caller starts it false. energyMax and limit must be non-zero.
float DayProgressToClockTime(float energyMax, int32_t limit, float energy, int32_t &hour, int32_t &minutes,
                             bool &afternoon);
