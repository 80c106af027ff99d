#include "game/app/KGameWithRenderNow.h"

#include "engine/platform/KWindowD3D9.h"

KGameWithRenderNow *KGameWithRenderNow::instance = nullptr;

KGameWithRenderNow::KGameWithRenderNow() {
    instance = this;
}

KGameWithRenderNow::~KGameWithRenderNow() {
    if (instance == this) instance = nullptr;
}

void KGameWithRenderNow::RenderNow(int32_t layer, int32_t extraLayer) {
    if (!instance || !instance->window) return;
    KWindowD3D9 *target = instance->window;
    bool drawCursor = target->hasSoftwareCursor();
    target->setSoftwareCursor(false);
    // The UI tree's layers are drawn here once the element tree can draw
    // by layer; until then the frame shows what the back buffer holds.
    (void)layer;
    (void)extraLayer;
    target->flipBackBuffer(false, false);
    target->setSoftwareCursor(drawCursor);
}
