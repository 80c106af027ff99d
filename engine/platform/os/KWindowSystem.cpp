#include "engine/platform/os/KWindowSystem.h"

#include "engine/platform/os/KWindowSystemSDL.h"

namespace {
KWindowSystem *installed = nullptr;
}

KWindowSystem *KWindowSystem::get() {
    if (installed) return installed;
    static KWindowSystemSDL sdl;
    return &sdl;
}

void KWindowSystem::set(KWindowSystem *backend) { installed = backend; }
