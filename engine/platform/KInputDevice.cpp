#include "engine/platform/KInputDevice.h"

#include "engine/platform/os/KWindowSystem.h"

void KInputDevice::showCursor() {
    while (KWindowSystem::get()->showCursor() < 0) {
    }
}

void KInputDevice::hideCursor() {
    while (KWindowSystem::get()->hideCursor() >= 0) {
    }
}
