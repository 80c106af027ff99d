#include "engine/platform/KGraphicD3D9.h"

#include <algorithm>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/platform/KWindowD3D9.h"
#include "engine/platform/d3d9sw/Device.h"

using namespace d3d9sw;

KWindowD3D9 *KGraphicD3D9::window = nullptr;
Device *KGraphicD3D9::device = nullptr;

namespace {

std::vector<KGraphicD3D9 *> &graphics() {
    static std::vector<KGraphicD3D9 *> live;
    return live;
}

// Index of a colour format in the window's support rows.
int formatIndex(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_R5G6B5:
        return 1;
    case D3DFMT_A4R4G4B4:
        return 3;
    case D3DFMT_X8R8G8B8:
        return 5;
    case D3DFMT_A8R8G8B8:
        return 6;
    default:
        return -1;
    }
}

} // namespace

KGraphicD3D9::KGraphicD3D9() {
    graphics().push_back(this);
}

KGraphicD3D9::~KGraphicD3D9() {
    if (texture) texture->Release();
    auto &live = graphics();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

bool KGraphicD3D9::makeRenderTarget(int32_t width, int32_t height, bool trueColor, bool alpha, bool) {
    KWindowD3D9 *drawing = KWindowD3D9::drawingWindow;
    if (!drawing || !drawing->device || width <= 0 || height <= 0) return false;
    const D3DFORMAT candidates[2][2] = {{D3DFMT_R5G6B5, D3DFMT_A4R4G4B4}, {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8}};
    D3DFORMAT format = candidates[trueColor ? 1 : 0][alpha ? 1 : 0];
    if (!drawing->renderTargetFormatSupported[formatIndex(format)]) return false;
    if (texture) {
        texture->Release();
        texture = nullptr;
    }
    isRenderTarget = true;
    targetWidth = width;
    targetHeight = height;
    targetFormat = format;
    return createTargetTexture();
}

bool KGraphicD3D9::createTargetTexture() {
    KWindowD3D9 *drawing = KWindowD3D9::drawingWindow;
    if (!drawing || !drawing->device) return false;
    HRESULT result =
        drawing->device->CreateTexture(uint32_t(targetWidth), uint32_t(targetHeight), 1,
                                       D3DUSAGE_RENDERTARGET, targetFormat, D3DPOOL_DEFAULT, &texture);
    if (FAILED(result)) {
        texture = nullptr;
        KMiscTools::logLine("D3D9: CreateTexture returned 0x%X for render target, ERROR", uint32_t(result));
        return false;
    }
    return true;
}

void KGraphicD3D9::attachWindow(KWindowD3D9 *to) {
    window = to;
    device = to ? to->device : nullptr;
}

void KGraphicD3D9::releaseDeviceResources(bool all) {
    for (KGraphicD3D9 *graphic : graphics()) {
        if (!all && !graphic->isRenderTarget) continue;
        if (graphic->texture) {
            graphic->texture->Release();
            graphic->texture = nullptr;
        }
    }
}

void KGraphicD3D9::restoreRenderTargets() {
    for (KGraphicD3D9 *graphic : graphics()) {
        if (graphic->isRenderTarget && !graphic->texture) graphic->createTargetTexture();
    }
}
