#include "engine/platform/KInputDevice.h"

#include "engine/platform/os/KWindowSystem.h"

KWindowD3D9 *KInputDevice::inputWindow = nullptr;
KGraphic *KInputDevice::cursorGraphic = nullptr;
float KInputDevice::windowScale = 1.0f;
int32_t KInputDevice::windowOffsetX = 0;
int32_t KInputDevice::windowOffsetY = 0;

void KInputDevice::showCursor() {
    while (KWindowSystem::get()->showCursor() < 0) {
    }
}

void KInputDevice::hideCursor() {
    while (KWindowSystem::get()->hideCursor() >= 0) {
    }
}

void KInputDevice::initialize(KWindowD3D9 *window) {
    inputWindow = window;
}

bool KInputDevice::setWindowScale(float scale, int32_t offsetX, int32_t offsetY) {
    if (scale == windowScale && offsetX == windowOffsetX && offsetY == windowOffsetY) return false;
    windowScale = scale;
    windowOffsetX = offsetX;
    windowOffsetY = offsetY;
    return true;
}
