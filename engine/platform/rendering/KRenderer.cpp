// The renderer factories and the window-close hooks (see KRenderer.h).
#include "engine/platform/rendering/KRenderer.h"

#include <new>

#include "engine/platform/rendering/KBatchD3D9.h"
#include "engine/platform/rendering/KBatchGL.h"
#include "engine/platform/rendering/KGraphicD3D9.h"
#include "engine/platform/rendering/KGraphicGL.h"

KRendererKind KRenderer::rendererType = KRendererKind::None;

namespace {

// Zero-initialised, so modules may register from their static initialisers
// in any order.
constexpr int kMaxWindowCloseHooks = 8;
KRenderer::WindowCloseHook windowCloseHooks[kMaxWindowCloseHooks];
int windowCloseHookCount;

} // namespace

KGraphic *KRenderer::newGraphicForRenderer() {
    switch (rendererType) {
    case KRendererKind::OpenGL: return new (std::nothrow) KGraphicGL();
    case KRendererKind::Direct3D9: return new (std::nothrow) KGraphicD3D9();
    case KRendererKind::None: break;
    }
    return nullptr;
}

KBatch *KRenderer::newBatchForRenderer() {
    switch (rendererType) {
    case KRendererKind::OpenGL: return new (std::nothrow) KBatchGL();
    case KRendererKind::Direct3D9: return new (std::nothrow) KBatchD3D9();
    case KRendererKind::None: break;
    }
    return nullptr;
}

KRendererKind KRenderer::kindOfBatch(const KBatch *batch) {
    if (dynamic_cast<const KBatchD3D9 *>(batch)) return KRendererKind::Direct3D9;
    if (dynamic_cast<const KBatchGL *>(batch)) return KRendererKind::OpenGL;
    return KRendererKind::None;
}

bool KRenderer::addWindowCloseHook(WindowCloseHook hook) {
    for (int i = 0; i < windowCloseHookCount; ++i)
        if (windowCloseHooks[i] == hook) return true;
    if (!hook || windowCloseHookCount == kMaxWindowCloseHooks) return false;
    windowCloseHooks[windowCloseHookCount++] = hook;
    return true;
}

void KRenderer::windowClosing(KRendererKind closing) {
    for (int i = 0; i < windowCloseHookCount; ++i) windowCloseHooks[i](closing);
}
