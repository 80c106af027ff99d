// KUIFrameTime: the frame time the toolkit's animations step by.
#pragma once

#include "engine/platform/rendering/KWindow.h"

// The window's frame time in milliseconds; a 60 Hz frame without a window.
inline double uiFrameTimeMs(KWindow *window) {
    return window ? window->getFrameTime() : 16.666666666666668;
}
