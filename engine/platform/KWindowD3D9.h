// KWindowD3D9: the game window. For now it carries only what message boxes and
// report dialogs call on it (leaving full screen); the window work builds the
// rest of it here.
#pragma once

#include "engine/core/KObjectBase.h"

class KWindowD3D9 : public KObjectBase {
public:
    // Switches a full-screen window to windowed mode and notes that it left
    // full screen; nothing happens for a windowed one.
    virtual void leaveFullScreen();

    bool fullScreen = false;
    bool leftFullScreen = false;
};
