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

// A colour channel as a byte: times 255, truncated, low 8 bits kept.
uint32_t channelByte(float channel) {
    float value = channel * 255.0f;
    if (!(value > -2147483648.0f && value < 2147483647.0f)) return 0;
    return uint32_t(int32_t(value)) & 0xFF;
}

struct PlainVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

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

void KGraphicD3D9::fillRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    if (!(a > 0.0f) || !device || (window && window->deviceBusy)) return;
    uint32_t colour = channelByte(a) << 24 | channelByte(r) << 16 | channelByte(g) << 8 | channelByte(b);
    // The device space is y-up; the window's camera maps -y back down.
    const PlainVertex strip[4] = {
        {x1, -y1, 0.0f, colour, 0.0f, 0.0f},
        {x2, -y1, 0.0f, colour, 0.0f, 0.0f},
        {x1, -y2, 0.0f, colour, 0.0f, 0.0f},
        {x2, -y2, 0.0f, colour, 0.0f, 0.0f},
    };
    const D3DMATRIX identity;
    device->SetTexture(0, nullptr);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(PlainVertex));
}
