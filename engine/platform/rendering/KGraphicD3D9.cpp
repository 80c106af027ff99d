// KGraphicD3D9: the object, its list, the settings and queries, freeing and
// canvases. Loading and upload: KGraphicD3D9Upload.cpp; render targets and
// the window hooks: KGraphicD3D9Target.cpp.
#include "engine/platform/rendering/KGraphicD3D9.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KGraphicCommon.h"
#include "engine/platform/rendering/KWindowD3D9.h"
#include "engine/platform/d3d9sw/Device.h"

using namespace d3d9sw;

KList<KGraphicD3D9> KGraphicD3D9::graphicList;
KWindowD3D9 *KGraphicD3D9::window = nullptr;
Device *KGraphicD3D9::device = nullptr;

// [SECTION] Object

KGraphicD3D9::KGraphicD3D9() {
    for (int32_t &format : textureFormat) format = -1;
    graphicList.append(this);
}

KGraphicD3D9::~KGraphicD3D9() {
    // Drawing must not go on into a target that is gone, nor may the frame's
    // target check reach it later.
    while (targetStack[0] == this) endRenderToTarget();
    leaveTargetStack(this);
    freePicture();
    std::free(pixelCopy);
    pixelCopy = nullptr;
    width = height = 0.0f;
    sourcePixels = nullptr;
    // A graphic placed on this one as its canvas must not reach it later.
    for (KGraphicD3D9 *other = graphicList.head; other; other = KList<KGraphicD3D9>::nextOf(other)) {
        if (other->canvasTarget == this) other->canvasTarget = nullptr;
        if (other->canvasParent == this) other->canvasParent = nullptr;
    }
    graphicList.remove(this);
}

void KGraphicD3D9::releaseTexture(int32_t index) {
    if (texture[index] && !canvasParent) texture[index]->Release();
    texture[index] = nullptr;
    textureFormat[index] = -1;
}

void KGraphicD3D9::freePicture() {
    if (isCanvas) {
        for (KGraphicD3D9 *piece = graphicList.head; piece; piece = KList<KGraphicD3D9>::nextOf(piece)) {
            if (piece->canvasParent != this) continue;
            piece->texture[0] = nullptr;
            piece->textureFormat[0] = 0;
        }
    }
    if (renderSurface) {
        if (depthSurface) depthSurface->Release();
        depthSurface = nullptr;
        renderSurface->Release();
        renderSurface = nullptr;
        contentLost = true;
    }
    for (int32_t i = 0; i < textureCount; ++i) releaseTexture(i);
    textureCount = 0;
    spliceCount = 0;
    std::free(canvasPixels);
    canvasPixels = nullptr;
    isCanvas = false;
    image.freePixels();
    maskImage.freePixels();
}

void KGraphicD3D9::storeName(char *buffer, const char *name) {
    if (!name) name = "";
    std::strncpy(buffer, name, kMaxPathLength - 1);
    buffer[kMaxPathLength - 1] = '\0';
}

// [SECTION] Settings and queries

void KGraphicD3D9::setColorKey(bool enabled, uint8_t r, uint8_t g, uint8_t b) {
    colorKeyEnabled = enabled;
    colorKey = enabled ? (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b) : 0;
}

void KGraphicD3D9::setSquareTextures(bool) {}

void KGraphicD3D9::setMipmaps(bool on) {
    mipmaps = on;
}

void KGraphicD3D9::setCanvasPlacement(KGraphic *canvas, int32_t x, int32_t y) {
    placeOnCanvas(canvasTarget, canvas, x, y);
}

float KGraphicD3D9::getTextureCoordWidth() {
    return textureWidth[0];
}

float KGraphicD3D9::getTextureCoordHeight() {
    return textureHeight[0];
}

bool KGraphicD3D9::isSmoothFiltered() {
    return filter != kFilterPoint;
}

void KGraphicD3D9::setSmoothFilter(bool on) {
    filter = on ? kFilterLinear : kFilterPoint;
    cachedFilter = -1;
}

int32_t KGraphicD3D9::getAddressMode() {
    if (addressMode == kAddressWrap) return 1;
    if (addressMode == kAddressMirror) return 2;
    return 0;
}

void KGraphicD3D9::setAddressMode(int32_t mode) {
    switch (mode) {
    case 0:
        addressMode = kAddressClamp;
        break;
    case 1:
        addressMode = kAddressWrap;
        break;
    case 2:
        addressMode = kAddressMirror;
        break;
    default:
        break;
    }
}

bool KGraphicD3D9::blitsOpaque() {
    if (isRenderTarget || canvasPixels || !(blendColor[3] >= 1.0f)) return false;
    if (sourceBlend != D3DBLEND_SRCALPHA && sourceBlend != D3DBLEND_ONE) return false;
    if (destBlend != D3DBLEND_INVSRCALPHA && destBlend != D3DBLEND_ZERO) return false;
    bool any = false;
    for (d3d9sw::Texture *each : texture) {
        if (!each) continue;
        for (uint32_t level = 0; level < each->GetLevelCount(); ++level) {
            d3d9sw::Surface *surface = each->level(level);
            if (!surface || !surface->opaque()) return false;
        }
        any = true;
    }
    return any;
}

void KGraphicD3D9::setBlendColor(float r, float g, float b, float a) {
    storeBlendColor(r, g, b, a);
    cachedAddressMode = -1;
}

// [SECTION] Canvases

void KGraphicD3D9::makeCanvas(int32_t w, int32_t h) {
    freePicture();
    trueColor = false;
    alpha = false;
    width = float(w);
    height = float(h);
    int32_t texWidth = 0, texHeight = 0;
    computeTextureSize(w, h, &texWidth, &texHeight);
    textureCount = 1;
    canvasPixels = static_cast<uint32_t *>(std::calloc(size_t(texWidth) * size_t(texHeight), sizeof(uint32_t)));
    if (!canvasPixels) {
        KMiscTools::logLine("D3D9: no memory for a %dx%d canvas, ERROR", w, h);
        textureCount = 0;
        return;
    }
    isCanvas = true;
    textureWidth[0] = float(texWidth);
    textureHeight[0] = float(texHeight);
}

bool KGraphicD3D9::commitCanvas() {
    if (!isCanvas || !canvasPixels) return false;
    // The pieces were copied in rows of the canvas's width.
    const bool uploaded = upload(canvasPixels, int32_t(width), int32_t(height), trueColor, alpha, false, nullptr,
                                 nullptr);
    std::free(canvasPixels);
    canvasPixels = nullptr;
    if (!uploaded) return false;
    for (KGraphicD3D9 *piece = graphicList.head; piece; piece = KList<KGraphicD3D9>::nextOf(piece)) {
        if (piece->canvasParent != this) continue;
        piece->texture[0] = texture[0];
        piece->textureFormat[0] = textureFormat[0];
    }
    return true;
}
