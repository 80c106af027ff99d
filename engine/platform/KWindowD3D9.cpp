#include "engine/platform/KWindowD3D9.h"

void KWindowD3D9::leaveFullScreen() {
    if (!fullScreen) return;
    fullScreen = false;
    leftFullScreen = true;
}

// No messages reach the window yet: the window work fills this in.
void KWindowD3D9::pumpMessages() {}
