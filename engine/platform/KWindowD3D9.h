// KWindowD3D9: the game window. For now it carries only what message boxes,
// report dialogs and the game's frame tick call on it (leaving full screen,
// handling pending messages); the window work builds the rest of it here.
#pragma once

#include "engine/core/KObjectBase.h"

class KWindowD3D9 : public KObjectBase {
public:
    // Switches a full-screen window to windowed mode and notes that it left
    // full screen; nothing happens for a windowed one.
    virtual void leaveFullScreen();
    // Handles every pending message of the window without waiting.
    virtual void pumpMessages();

    bool fullScreen = false;
    bool leftFullScreen = false;
};
