// KWindowEvent: the record the game window hands to the application's event
// callback, made from one window message (KWindowD3D9::handleWindowMessage),
// by the mouse filter (KInputDevice) or by the flip. Every field is zero
// unless the event's type gives it a value.
#pragma once

#include <cstdint>

struct KWindowEvent {
    // Values of `type`.
    static constexpr int32_t kNone = 0;
    static constexpr int32_t kMouseMove = 1;
    static constexpr int32_t kButtonUp = 2;
    static constexpr int32_t kButtonDown = 3;
    static constexpr int32_t kCharacterByte = 5;
    static constexpr int32_t kKeyDown = 6;
    static constexpr int32_t kKeyUp = 7;
    static constexpr int32_t kDoubleClick = 8;
    static constexpr int32_t kWheel = 11;
    static constexpr int32_t kContextMenu = 12;
    static constexpr int32_t kActivated = 13;
    static constexpr int32_t kDeactivated = 14;
    static constexpr int32_t kCharacter = 50;
    static constexpr int32_t kFiltered = 100;
    static constexpr int32_t kFilteredDoublePress = 106;
    static constexpr int32_t kBarsDrawn = 107;

    // Values of `phase` in a filtered event.
    static constexpr int32_t kPress = 0;
    static constexpr int32_t kDrag = 1;
    static constexpr int32_t kRelease = 2;

    int32_t type = 0;
    // Pointer in game coordinates.
    int32_t x = 0;
    int32_t y = 0;
    // 1 left, 2 right, 3 middle.
    int32_t button = 0;
    int16_t wheelDelta = 0;
    // Key down: the scan code; key up: the low byte of the virtual key;
    // type 5: the character.
    uint8_t keyByte = 0;
    int32_t virtualKey = 0;
    uint32_t message = 0;
    // The engine key code (102: none).
    int32_t keyCode = 0;
    int32_t lParam = 0;
    // Type 50: the UTF-16 unit.
    int32_t character = 0;
    int32_t phase = 0;
    int32_t filterWordA = 0;
    int32_t filterWordB = 0;
    int32_t filterWordC = 0;
    // Position of a filtered event.
    int32_t filterX = 0;
    int32_t filterY = 0;
    // The previous filtered position (-1, -1 for a press).
    int32_t previousX = 0;
    int32_t previousY = 0;
};
