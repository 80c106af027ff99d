// GuiFlyaway: the rising stat-change text with its icon that appears at the
// mouse pointer when a stat of the player changes (kind 6 uses the template
// "FLYAWAY_POSITIVE_LOVE", kind 7 "FLYAWAY_NEGATIVE_LOVE").
// For now Create shows nothing and the image and frame steps do nothing: the
// HUD work builds the effect, its images and its queue. Callers can already
// make the calls where they belong.
#pragma once

#include <cstdint>

class GuiFlyaway {
public:
    static void Create(int32_t kind, int32_t amount);
    // Loads and frees the fly-away pictures (start-up and shut-down).
    static void PreloadImages();
    static void ReleaseImages();
    // Steps and draws every fly-away; once a frame after layer 0 is drawn.
    static void UpdateAll();
};
