// ScreenGeometry: the logical screen that everything is laid out on (LW x
// 900, LW 1600 in the wide layout and 1200 in the narrow one), where it lies
// inside a full-screen display, and the conversion of window coordinates
// into logical ones. The application object derives from it, so its names
// read the same through Orvanta2; the application fills the placement and
// the full-screen flag at start-up.
#pragma once

#include <cstdint>

// The map layout of this run: true for the wide layout (1600 logical pixels
// across), false for the narrow one (1200). Fixed at start-up; tests set it.
extern bool g_widescreen;

// Where the logical screen lies inside a full-screen display.
struct ScreenPlacement {
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float scale = 1.0f;
};

struct ScreenGeometry {
    static constexpr int32_t kLogicalHeight = 900;

    // LW: 1600 with the widescreen flag, else 1200.
    static int32_t LogicalWidth() { return g_widescreen ? 1600 : 1200; }

    // The mouse and window coordinates in logical ones: outside full screen
    // unchanged, else moved by the placement's offset and divided by its
    // scale.
    static int32_t GetMouseX();
    static int32_t GetMouseY();
    static int32_t ScreenToGameX(int32_t x);
    static int32_t ScreenToGameY(int32_t y);

    static bool fullscreenFlag;
    static ScreenPlacement placement;
};
