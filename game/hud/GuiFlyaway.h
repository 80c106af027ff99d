// GuiFlyaway: the rising stat-change text with its icon that appears at the
// mouse pointer when a stat of the player changes (kind 6 uses the template
// "FLYAWAY_POSITIVE_LOVE", kind 7 "FLYAWAY_NEGATIVE_LOVE").
// For now Create shows nothing: the HUD work builds the effect, its images
// and its queue. Callers can already make the call where it belongs.
#pragma once

#include <cstdint>

class GuiFlyaway {
public:
    static void Create(int32_t kind, int32_t amount);
};
