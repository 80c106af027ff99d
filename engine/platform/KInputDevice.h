// KInputDevice: the pointer and keys, bound to the game window. For now the
// mouse cursor's visibility and what the window sets at open and clean-up:
//  - showCursor / hideCursor: the system keeps a display count; the calls
//    repeat until the count is at least 0 (shown) or below 0 (hidden);
//  - initialize binds the input to a window (the input window), cleared by
//    the window's clean-up with the cursor graphic;
//  - setWindowScale: game units per client pixel and the shown area's
//    top-left, reporting whether they changed.
// The input work adds the pointer, keys and mouse filter here.
#pragma once

#include <cstdint>

class KGraphic;
class KWindowD3D9;

class KInputDevice {
public:
    static void showCursor();
    static void hideCursor();

    static void initialize(KWindowD3D9 *window);
    static bool setWindowScale(float scale, int32_t offsetX, int32_t offsetY);

    static KWindowD3D9 *inputWindow;
    static KGraphic *cursorGraphic;
    static float windowScale;
    static int32_t windowOffsetX;
    static int32_t windowOffsetY;
};
