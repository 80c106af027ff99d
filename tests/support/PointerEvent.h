// A left-button pointer event at a window point, as the window system
// delivers it to the UI.
#pragma once

#include <cstdint>

#include "engine/platform/rendering/KWindowEvent.h"

namespace testsupport {

inline KWindowEvent PointerEvent(int32_t type, int32_t x, int32_t y) {
    KWindowEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    event.button = 1;
    return event;
}

} // namespace testsupport
