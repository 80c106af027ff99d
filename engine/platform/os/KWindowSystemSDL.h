// The SDL2 backend of the window-system interface. Message boxes go through
// SDL's message boxes; on SDL's dummy and offscreen video drivers (and when no
// video driver starts at all) they are logged and answered at once.
#pragma once

#include "engine/platform/os/KWindowSystem.h"

class KWindowSystemSDL : public KWindowSystem {
public:
    ~KWindowSystemSDL() override;

    int messageBox(const char *caption, const char *text) override;
    int reportDialog(const char *message, const char *firstButton, const char *caption,
                     const char *secondButton) override;
    int showCursor() override;
    int hideCursor() override;
    void bringToFront() override;

private:
    // Starts SDL's video part once; false when boxes cannot be shown.
    bool canShowBoxes();

    bool videoTried = false;
    bool videoStarted = false;
    bool interactive = false;
    int cursorCount = 0;
};
