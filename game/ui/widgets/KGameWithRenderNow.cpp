#include "game/ui/widgets/KGameWithRenderNow.h"

#include "engine/platform/rendering/KWindowD3D9.h"
#include "engine/ui/KUIElement.h"

KGameWithRenderNow *KGameWithRenderNow::instance = nullptr;
int32_t KGameWithRenderNow::presentEvery = 1;

KGameWithRenderNow::KGameWithRenderNow() {
    instance = this;
}

KGameWithRenderNow::~KGameWithRenderNow() {
    if (instance == this) instance = nullptr;
}

void KGameWithRenderNow::RenderNow(int32_t layer, int32_t extraLayer) {
    if (!instance || !instance->window || presentEvery > 1) return;
    KWindowD3D9 *target = instance->window;
    bool drawCursor = target->hasSoftwareCursor();
    target->setSoftwareCursor(false);
    KUIElement::drawLayer(layer);
    if (extraLayer != -1) KUIElement::drawLayer(extraLayer);
    target->flipBackBuffer(false, false);
    target->setSoftwareCursor(drawCursor);
}
