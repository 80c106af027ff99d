#include "game/framework/ScreenGeometry.h"

#include <cmath>

#include "engine/platform/rendering/KInputDevice.h"

bool g_widescreen = true;

bool ScreenGeometry::fullscreenFlag = false;
ScreenPlacement ScreenGeometry::placement;

namespace {

int32_t ToGame(int32_t value, float offset, float scale) {
    if (!ScreenGeometry::fullscreenFlag || scale == 0.0f) return value;
    float shifted = std::trunc(static_cast<float>(value) - offset);
    return static_cast<int32_t>(std::trunc(shifted / scale));
}

} // namespace

int32_t ScreenGeometry::GetMouseX() {
    return ScreenToGameX(static_cast<int16_t>(KInputDevice::getMouseX()));
}

int32_t ScreenGeometry::GetMouseY() {
    return ScreenToGameY(static_cast<int16_t>(KInputDevice::getMouseY()));
}

int32_t ScreenGeometry::ScreenToGameX(int32_t x) {
    return ToGame(x, placement.offsetX, placement.scale);
}

int32_t ScreenGeometry::ScreenToGameY(int32_t y) {
    return ToGame(y, placement.offsetY, placement.scale);
}
