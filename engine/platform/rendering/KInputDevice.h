// KInputDevice: the pointer, the left button, the system cursor's visibility,
// the keys and the engine's own cursor image, bound to the game window (the
// input window).
//  - Positions are game coordinates: client pixels less the shown area's
//    offset, times the scale (game units per client pixel) that the window
//    sets for its 4:3 correction. Every query answers 0 until initialize.
//  - The key map turns Windows virtual keys into engine key codes (102: no
//    key); it is built from the key table in code order, so where two codes
//    share a key the later one wins.
//  - hideCursor / showCursor set and clear KDisplay::cursorHidden, the one
//    switch the window procedure and the message boxes read, and move the
//    system's display count until it lies on their side of zero.
//  - The mouse filter (filterMouseEvent, emitFilteredMouseEvents,
//    tickMouseFilter) turns the left button into press, drag and release
//    events (type 100) with a delayed button-up, for a touch-like use of the
//    mouse. Times come from KMiscTools::readClockMs.
// Needs: the window system for the pointer and buttons, the window's handle
// and resetWorldView, a graphic of the renderer for the cursor image.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/platform/rendering/KWindow.h"

class KGraphic;
class KWindowD3D9;
struct KWindowEvent;

class KInputDevice {
public:
    static constexpr int32_t kNoKey = 102;
    static constexpr int32_t kKeyCount = 103;

    static void initialize(KWindowD3D9 *window);

    // The pointer in game pixels; kPointerAway on both axes while the
    // pointer is outside the window.
    static int getMouseX();
    static int getMouseY();
    static int getRawMouseX();
    static int getRawMouseY();
    static bool isLeftButtonDown();
    static void showCursor();
    static void hideCursor();
    static void setMousePosition(int gameX, int gameY);
    static int32_t getKeyCode(uint64_t virtualKey);
    static bool setWindowScale(float scale, int32_t offsetX, int32_t offsetY);
    // Draws the cursor image with its tip at the pointer.
    static void drawCursor();

    // Virtual key of each engine key code, -1 for none.
    static const int32_t keyTable[kKeyCount];
    // The cursor image: a 16 x 23 PNG with alpha.
    static const unsigned char cursorImage[];
    static const size_t cursorImageSize;

    static KWindowD3D9 *inputWindow;
    static KGraphic *cursorGraphic;
    // Answers before the first window opens too.
    static std::array<int32_t, 256> keyMap;
    static float windowScale;
    static int32_t windowOffsetX;
    static int32_t windowOffsetY;
    // Mirrors the window's mouse filter switch.
    static bool filterOn;
    // The pointer and left button as the filter last reported them.
    static int32_t filteredX;
    static int32_t filteredY;
    static bool filteredLeftDown;
    // Set by the window's "pointer left" message, cleared by the next
    // pointer message over the window: a pointer that left is over nothing,
    // so no element stays hovered and the drawn cursor is not left behind.
    static bool pointerAway;
    // Where a pointer that left is reported: far off every screen, and
    // still a 16-bit position as events carry it.
    static constexpr int32_t kPointerAway = -32768;

    // The filter's own state; assigning {} starts it afresh.
    struct MouseFilterState {
        bool pressActive = false;
        int32_t releaseCountdown = -1; // ms, -1: none
        int32_t lastX = -1, lastY = -1;
        int32_t releaseX = 0, releaseY = 0;
        int32_t lastPressTime = -1; // ms, -1: forgotten
        int32_t pendingDoubleClicks = 0;
        // The left button went down in the window and has not come up there.
        bool leftDownInWindow = false;
    };
    static MouseFilterState mouseFilter;
};

// Rewrites an event of the window procedure before delivery (type 0: drop
// it); flushes a pending release and reports a quick second press through
// the callback.
void filterMouseEvent(KWindowEventCallback callback, KWindowEvent &event);
// After a delivered event: the plain button and move events that follow a
// filtered press or drag, the release countdown, pending double clicks.
void emitFilteredMouseEvents(KWindowEventCallback callback, const KWindowEvent &event);
// Once per frame with the ms since the last: runs the release countdown down
// and, at its end, sends the button-up and a move off every element.
void tickMouseFilter(int32_t elapsedMs, KWindowEventCallback callback);
