// KInputDevice: the mouse cursor's visibility. The system keeps a display
// count; show and hide repeat their call until the count is at least 0 (shown)
// or below 0 (hidden). The window work adds the input state here.
#pragma once

class KInputDevice {
public:
    static void showCursor();
    static void hideCursor();
};
