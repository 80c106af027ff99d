#include "engine/platform/KWindowD3D9.h"

void KWindowD3D9::leaveFullScreen() {
    if (!fullScreen) return;
    fullScreen = false;
    leftFullScreen = true;
}
