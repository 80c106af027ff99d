// KGraphicD3D9: render targets and the device.
//  - [SECTION] Creating targets: sizes, formats, the depth buffer, and the
//    flushing of file-backed pictures when video memory runs out.
//  - [SECTION] Drawing into targets: the target stack of four, begin and end.
//  - [SECTION] Window hooks: attach, release, restore and the frame check.
//  - [SECTION] Restoring a graphic after a reset or a flush.
//  - [SECTION] Read-back and saving.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/KImage.h"
#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KGraphicCommon.h"
#include "engine/platform/rendering/KGraphicD3D9.h"
#include "engine/platform/rendering/KWindowD3D9.h"
#include "engine/platform/d3d9sw/Device.h"

using namespace d3d9sw;

KGraphicD3D9 *KGraphicD3D9::targetStack[kTargetStackSize] = {};
Surface *KGraphicD3D9::backBufferSurface = nullptr;
Surface *KGraphicD3D9::backBufferDepth = nullptr;
bool KGraphicD3D9::aspectCorrected = false;
float KGraphicD3D9::aspectScale = 1.0f;
float KGraphicD3D9::offsetX = 0.0f;
float KGraphicD3D9::offsetY = 0.0f;

namespace {

constexpr int32_t kMinTargetSize = 64;

// Depth buffers of targets, tried in this order.
constexpr D3DFORMAT kTargetDepthFormats[] = {D3DFMT_D16, D3DFMT_D15S1, D3DFMT_D24X8,
                                             D3DFMT_D32, D3DFMT_D24S8, D3DFMT_D24X4S4};

using KGraphicCommon::maxOf;

void releaseSurface(Surface *&surface) {
    if (surface) surface->Release();
    surface = nullptr;
}

// The letterbox mapping of the window, or none without a window.
void copyLetterbox(const KWindowD3D9 *from) {
    KGraphicD3D9::aspectCorrected = from && from->aspectCorrected;
    KGraphicD3D9::aspectScale = from ? from->aspectScale : 1.0f;
    KGraphicD3D9::offsetX = from ? float(from->offsetX) : 0.0f;
    KGraphicD3D9::offsetY = from ? float(from->offsetY) : 0.0f;
}

// A picture that the flush may free: it can be loaded again from its file.
bool isFlushable(const KGraphicD3D9 *graphic, const KGraphicD3D9 *making) {
    return graphic != making && !graphic->isRenderTarget && graphic->fileName[0] != '\0';
}

} // namespace

// [SECTION] Creating targets

bool KGraphicD3D9::makeRenderTarget(int32_t w, int32_t h, bool wantTrueColor, bool wantAlpha, bool depth) {
    waitForDevice();
    return createRenderTarget(w, h, wantTrueColor, wantAlpha, depth);
}

bool KGraphicD3D9::createRenderTarget(int32_t w, int32_t h, bool wantTrueColor, bool wantAlpha, bool depth) {
    freePicture();
    trueColor = wantTrueColor;
    alpha = wantAlpha;
    wantsDepth = depth;

    KWindowD3D9 *drawing = KWindowD3D9::drawingWindow;
    int32_t texWidth = 0, texHeight = 0;
    if (drawing && drawing->supportsNonSquareTextures()) {
        texWidth = maxOf(nextPowerOfTwo(w), kMinTargetSize);
        texHeight = maxOf(nextPowerOfTwo(h), kMinTargetSize);
    } else {
        texWidth = texHeight = nextPowerOfTwo(maxOf(maxOf(w, h), kMinTargetSize));
    }
    if (!createTexture(0, texWidth, texHeight, 1, true)) return false;

    textureCount = 1;
    if (SUCCEEDED(texture[0]->GetSurfaceLevel(0, &renderSurface))) {
        if (wantsDepth && drawing->wantDepthBuffer) {
            HRESULT result = D3D_OK;
            for (D3DFORMAT format : kTargetDepthFormats) {
                result = drawing->device->CreateDepthStencilSurface(uint32_t(texWidth), uint32_t(texHeight),
                                                                    format, D3DMULTISAMPLE_NONE, 0, 1,
                                                                    &depthSurface);
                if (SUCCEEDED(result)) break;
                depthSurface = nullptr;
            }
            if (!depthSurface) {
                KMiscTools::logLine("D3D9: CreateDepthStencilSurface returned 0x%X while creating render "
                                    "target depth buffer, ERROR",
                                    uint32_t(result));
                freePicture();
                return false;
            }
        }
    } else {
        renderSurface = nullptr;
    }

    spliceCount = 0;
    isRenderTarget = true;
    clearOnBegin = true;
    width = float(w);
    height = float(h);
    textureWidth[0] = float(texWidth);
    textureHeight[0] = float(texHeight);
    return true;
}

HRESULT KGraphicD3D9::tryTargetTexture(int32_t index, int32_t w, int32_t h, D3DFORMAT format) {
    HRESULT result = KWindowD3D9::drawingWindow->device->CreateTexture(
        uint32_t(w), uint32_t(h), 1, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT, &texture[index]);
    if (FAILED(result)) {
        texture[index] = nullptr;
        return result;
    }
    textureFormat[index] = int32_t(format);
    return result;
}

bool KGraphicD3D9::createTargetTexture(int32_t index, int32_t w, int32_t h) {
    KWindowD3D9 *drawing = KWindowD3D9::drawingWindow;
    if (!drawing || !drawing->device) {
        KMiscTools::logLine("D3D9: no device to create a %dx%d render target for, ERROR", w, h);
        return false;
    }
    const D3DFORMAT format =
        chooseTextureFormat(drawing->renderTargetFormatSupported, trueColor, alpha, oneBitAlpha);
    releaseTexture(index);
    HRESULT result = tryTargetTexture(index, w, h, format);
    if (SUCCEEDED(result)) return true;
    if (result != D3DERR_OUTOFVIDEOMEMORY) {
        KMiscTools::logLine(
            "D3D9: CreateSurface returned 0x%08X for a render target, size %dx%d, pixel format %d, ERROR",
            uint32_t(result), w, h, int32_t(format));
        return false;
    }

    // Out of video memory: file-backed pictures give theirs up one by one
    // until the target fits, and are loaded again afterwards.
    KMiscTools::logLine("D3D9: out of VRAM for render target, size %dx%d, pixel format %d, flushing", w, h,
                        int32_t(format));
    int32_t flushed = 0, visited = 0;
    for (KGraphicD3D9 *graphic = graphicList.head; graphic && FAILED(result);
         graphic = KList<KGraphicD3D9>::nextOf(graphic)) {
        ++visited;
        if (!isFlushable(graphic, this)) continue;
        graphic->freePicture();
        ++flushed;
        result = tryTargetTexture(index, w, h, format);
    }
    KGraphicD3D9 *graphic = graphicList.head;
    for (int32_t i = 0; i < visited && graphic; ++i) {
        // The next one is taken first: a reload leaves the list as it is, but
        // this keeps the walk independent of what restoring does.
        KGraphicD3D9 *following = KList<KGraphicD3D9>::nextOf(graphic);
        if (isFlushable(graphic, this)) restoreGraphic(graphic);
        graphic = following;
    }
    if (FAILED(result)) {
        KMiscTools::logLine(
            "D3D9: CreateSurface (render target) returned 0x%X after flushing managed textures, size "
            "%dx%d, pixel format %d, ERROR",
            uint32_t(result), w, h, int32_t(format));
        return false;
    }
    KMiscTools::logLine("D3D9: render target created after flushing %d texture%s", flushed,
                        flushed > 1 ? "s" : "");
    return true;
}

bool KGraphicD3D9::isRenderTargetLost() {
    if (!isRenderTarget) return false;
    const bool lost = contentLost;
    contentLost = false;
    return lost;
}

// [SECTION] Drawing into targets

void KGraphicD3D9::switchTarget(Surface *colour, Surface *depth, const D3DVIEWPORT9 &viewport) {
    const bool sceneOpen = window->sceneOpen;
    if (sceneOpen) device->EndScene();
    if (colour) device->SetRenderTarget(0, colour);
    if (depth) device->SetDepthStencilSurface(depth);
    device->SetViewport(&viewport);
    if (sceneOpen) device->BeginScene();
}

void KGraphicD3D9::resetDeviceState() {
    resetRenderState();
    if (!device) return;
    device->SetTexture(0, nullptr);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    const D3DMATRIX identity;
    device->SetTransform(D3DTS_WORLD, &identity);
}

void KGraphicD3D9::beginRenderToTarget() {
    if (!isRenderTarget) return;
    for (int32_t i = kTargetStackSize - 1; i > 0; --i)
        targetStack[i] = targetStack[i - 1];
    targetStack[0] = this;
    if (!window || !device) return;

    switchTarget(renderSurface, depthSurface,
                 D3DVIEWPORT9{0, 0, uint32_t(int32_t(width)), uint32_t(int32_t(height)), 0.0f, 1.0f});
    aspectScale = 1.0f;
    aspectCorrected = false;
    offsetX = offsetY = 0.0f;

    window->viewWidth = int32_t(width);
    window->viewHeight = int32_t(height);
    window->targetTextureWidth = int32_t(textureWidth[0]);
    window->targetTextureHeight = int32_t(textureHeight[0]);
    window->renderingToTarget = true;
    // A new or lost target starts transparent black, whatever the screen's
    // clear colour.
    const uint32_t screenClear = window->clearColor;
    window->clearColor = 0;
    window->setWorldView(0.0f, 0.0f, 0.0f, 1.0f, clearOnBegin);
    window->clearColor = screenClear;
    clearOnBegin = false;
    resetDeviceState();
}

void KGraphicD3D9::endRenderToTarget() {
    if (!isRenderTarget) return;
    // Without a device only the stack moves, so the frame check still ends.
    if (window && device) {
        switchTarget(backBufferSurface, backBufferDepth,
                     D3DVIEWPORT9{uint32_t(window->offsetX), uint32_t(window->offsetY),
                                  uint32_t(window->actualWidth), uint32_t(window->actualHeight), 0.0f, 1.0f});
        resetDeviceState();
        copyLetterbox(window);
        window->viewWidth = window->targetTextureWidth = window->gameWidth;
        window->viewHeight = window->targetTextureHeight = window->gameHeight;
        window->renderingToTarget = false;
        window->setWorldView(0.0f, 0.0f, 0.0f, 1.0f, false);
    }

    for (int32_t i = 0; i < kTargetStackSize - 1; ++i)
        targetStack[i] = targetStack[i + 1];
    targetStack[kTargetStackSize - 1] = nullptr;
    KGraphicD3D9 *enclosing = targetStack[0];
    if (enclosing) {
        // Begin pushes it again, so it comes off first.
        for (int32_t i = 0; i < kTargetStackSize - 1; ++i)
            targetStack[i] = targetStack[i + 1];
        targetStack[kTargetStackSize - 1] = nullptr;
        enclosing->beginRenderToTarget();
    }
}

void KGraphicD3D9::leaveTargetStack(KGraphicD3D9 *graphic) {
    int32_t kept = 0;
    for (int32_t i = 0; i < kTargetStackSize; ++i) {
        if (targetStack[i] != graphic) targetStack[kept++] = targetStack[i];
    }
    while (kept < kTargetStackSize)
        targetStack[kept++] = nullptr;
}

// [SECTION] Window hooks

void KGraphicD3D9::attachWindow(KWindowD3D9 *to) {
    window = to;
    device = to ? to->device : nullptr;
    copyLetterbox(to);
    for (KGraphicD3D9 *&entry : targetStack)
        entry = nullptr;
    resetDeviceState();
    releaseSurface(backBufferSurface);
    releaseSurface(backBufferDepth);
    if (!device) return;
    HRESULT result = device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBufferSurface);
    if (FAILED(result)) {
        backBufferSurface = nullptr;
        KMiscTools::logLine("D3D9: GetBackBuffer returned 0x%X, ERROR", uint32_t(result));
    }
    if (to->wantDepthBuffer) {
        result = device->GetDepthStencilSurface(&backBufferDepth);
        if (FAILED(result)) {
            backBufferDepth = nullptr;
            KMiscTools::logLine("D3D9: GetStencilDepthBuffer returned 0x%X, ERROR", uint32_t(result));
        }
    }
}

void KGraphicD3D9::releaseDeviceResources(bool all) {
    releaseSurface(backBufferSurface);
    releaseSurface(backBufferDepth);
    for (KGraphicD3D9 *graphic = graphicList.head; graphic; graphic = KList<KGraphicD3D9>::nextOf(graphic)) {
        if (all || graphic->isRenderTarget) graphic->freePicture();
    }
}

void KGraphicD3D9::restoreRenderTargets() {
    for (KGraphicD3D9 *graphic = graphicList.head; graphic; graphic = KList<KGraphicD3D9>::nextOf(graphic)) {
        if (graphic->isRenderTarget) restoreGraphic(graphic);
    }
}

void KGraphicD3D9::checkRenderTargets() {
    while (targetStack[0]) {
        KMiscTools::logLine("D3D9: missing endRenderToTarget");
        targetStack[0]->endRenderToTarget();
    }
    resetDeviceState();
    for (KGraphicD3D9 *&entry : targetStack)
        entry = nullptr;
}

// [SECTION] Restoring a graphic

void KGraphicD3D9::restoreGraphic(KGraphicD3D9 *graphic) {
    if (!graphic) return;
    // The layout to upload into again, ended by an empty record.
    KTextureSplice list[kMaxTextures + 1];
    const int32_t records = graphic->spliceCount < kMaxTextures ? graphic->spliceCount : kMaxTextures;
    auto keepLayout = [&]() {
        for (int32_t i = 0; i < records; ++i)
            list[i] = graphic->splices[i];
        list[records] = KTextureSplice();
    };

    if (graphic->isRenderTarget) {
        graphic->createRenderTarget(int32_t(graphic->width), int32_t(graphic->height), graphic->trueColor,
                                    graphic->alpha, graphic->wantsDepth);
    } else if (graphic->pixelCopy) {
        keepLayout();
        graphic->freePicture();
        graphic->upload(graphic->pixelCopy, int32_t(graphic->width), int32_t(graphic->height),
                        graphic->trueColor, graphic->alpha, records != 0, records ? list : nullptr, nullptr);
    } else if (graphic->fileName[0]) {
        // The load stores the names again, so it reads them from copies.
        char name[kMaxPathLength], maskName[kMaxPathLength];
        std::memcpy(name, graphic->fileName, kMaxPathLength);
        std::memcpy(maskName, graphic->maskFileName, kMaxPathLength);
        keepLayout();
        graphic->freePicture();
        KTextureSplice *layout = records ? list : nullptr;
        if (maskName[0])
            graphic->loadPictureWithMask(name, maskName, graphic->trueColor, records != 0, 0, layout);
        else
            graphic->loadPicture(name, graphic->trueColor, graphic->alpha, records != 0, 0, layout);
    }
    if (device) device->SetTexture(0, nullptr);
    boundTexture = nullptr;
}

// [SECTION] Read-back and saving

bool KGraphicD3D9::getPixels(int32_t x1, int32_t x2, Texture *source, uint32_t *destination, int32_t y1,
                             int32_t y2, int32_t destX, int32_t destY, int32_t destStride) {
    if (!source || !destination || !device) return false;
    D3DSURFACE_DESC desc;
    HRESULT result = source->GetLevelDesc(0, &desc);
    if (FAILED(result)) {
        KMiscTools::logLine("D3D9: GetLevelDesc returned 0x%X for getPixels, ERROR", uint32_t(result));
        return false;
    }

    // A target cannot be locked: its level is copied to system memory first.
    Ref<Texture> copy;
    Texture *readable = source;
    if (desc.Pool == D3DPOOL_DEFAULT) {
        result =
            device->CreateTexture(desc.Width, desc.Height, 1, 0, desc.Format, D3DPOOL_SYSTEMMEM, copy.out());
        if (FAILED(result)) {
            KMiscTools::logLine("D3D9: CreateTexture returned 0x%X for getPixels, ERROR", uint32_t(result));
            return false;
        }
        Ref<Surface> from, to;
        source->GetSurfaceLevel(0, from.out());
        copy->GetSurfaceLevel(0, to.out());
        result = device->GetRenderTargetData(from.get(), to.get());
        if (FAILED(result)) {
            KMiscTools::logLine("D3D9: GetRenderTargetData returned 0x%X for getPixels, ERROR",
                                uint32_t(result));
            return false;
        }
        readable = copy.get();
    }

    D3DLOCKED_RECT locked;
    result = readable->LockRect(0, &locked, nullptr, D3DLOCK_READONLY);
    if (FAILED(result)) {
        KMiscTools::logLine("D3D9: LockRect returned 0x%X for getPixels, ERROR", uint32_t(result));
        return false;
    }
    const D3DFORMAT format = desc.Format;
    const bool known = format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 || format == D3DFMT_R8G8B8 ||
                       format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5 || format == D3DFMT_A1R5G5B5;
    if (!known) {
        readable->UnlockRect(0);
        KMiscTools::logLine("D3D9: unsupported texture format 0x%X in getPixels, ERROR", uint32_t(format));
        return false;
    }
    if (x1 < 0) destX -= x1, x1 = 0;
    if (y1 < 0) destY -= y1, y1 = 0;
    if (x2 > int32_t(desc.Width)) x2 = int32_t(desc.Width);
    if (y2 > int32_t(desc.Height)) y2 = int32_t(desc.Height);
    for (int32_t y = y1; y < y2; ++y) {
        const uint8_t *row = static_cast<const uint8_t *>(locked.pBits) + size_t(y) * size_t(locked.Pitch);
        uint32_t *out = destination + size_t(destY + (y - y1)) * size_t(destStride) + size_t(destX);
        for (int32_t x = x1; x < x2; ++x) {
            uint8_t r = 0, g = 0, b = 0, a = 255;
            switch (format) {
            case D3DFMT_A8R8G8B8:
            case D3DFMT_X8R8G8B8: {
                uint32_t t;
                std::memcpy(&t, row + size_t(x) * 4, 4);
                r = uint8_t(t >> 16), g = uint8_t(t >> 8), b = uint8_t(t);
                if (format == D3DFMT_A8R8G8B8) a = uint8_t(t >> 24);
                break;
            }
            case D3DFMT_R8G8B8: {
                const uint8_t *texel = row + size_t(x) * 3;
                b = texel[0], g = texel[1], r = texel[2];
                break;
            }
            default: {
                uint16_t t;
                std::memcpy(&t, row + size_t(x) * 2, 2);
                if (format == D3DFMT_R5G6B5) {
                    r = uint8_t((t >> 8) & 0xF8), g = uint8_t((t >> 3) & 0xFC), b = uint8_t((t << 3) & 0xF8);
                } else {
                    r = uint8_t((t >> 7) & 0xF8), g = uint8_t((t >> 2) & 0xF8), b = uint8_t((t << 3) & 0xF8);
                }
                break;
            }
            }
            out[x - x1] = KImage::packPixel(r, g, b, a);
        }
    }
    readable->UnlockRect(0);
    return true;
}

bool KGraphicD3D9::savePicture(const char *name, int32_t formatId) {
    const int32_t w = int32_t(width), h = int32_t(height);
    KImage picture;
    picture.setPixels(KImage::allocatePixels(w, h), w, h, false, true);
    if (!picture.pixels) {
        KMiscTools::logLine("D3D9: no memory for a %dx%d picture for savePicture, ERROR", w, h);
        return false;
    }
    std::memset(picture.pixels, 0, size_t(w > 0 ? w : 1) * size_t(h > 0 ? h : 1) * sizeof(uint32_t));

    if (spliceCount) {
        for (int32_t i = 0; i < spliceCount; ++i) {
            const KTextureSplice &r = splices[i];
            if (r.texture < 0 || r.texture >= kMaxTextures || !texture[r.texture]) continue;
            const int32_t srcX0 = int32_t(r.srcX0), srcY0 = int32_t(r.srcY0);
            // A record outside the picture would write past the buffer.
            if (srcX0 < 0 || srcY0 < 0 || srcX0 >= w || srcY0 >= h) continue;
            const int32_t texX = int32_t(r.texX), texY = int32_t(r.texY);
            const int32_t right = int32_t(r.srcX1) < w ? int32_t(r.srcX1) : w;
            const int32_t bottom = int32_t(r.srcY1) < h ? int32_t(r.srcY1) : h;
            getPixels(texX, texX + right - srcX0, texture[r.texture], picture.pixels, texY,
                      texY + bottom - srcY0, srcX0, srcY0, w);
        }
    } else if (texture[0] && texture[0]->width() >= 1 && texture[0]->height() >= 1) {
        const int32_t right = int32_t(texture[0]->width()) < w ? int32_t(texture[0]->width()) : w;
        const int32_t bottom = int32_t(texture[0]->height()) < h ? int32_t(texture[0]->height()) : h;
        getPixels(0, right, texture[0], picture.pixels, 0, bottom, 0, 0, w);
    }

    unsigned char *data = nullptr;
    size_t size = 0;
    if (!picture.encodeImage(formatId, &data, &size) || !data || size == 0) {
        std::free(data);
        KMiscTools::logLine("D3D9: failed to encode image in format %d for savePicture", formatId);
        return false;
    }
    // A picture that did not reach the disk is a failure the caller hears of.
    std::FILE *file = name ? std::fopen(name, "wb") : nullptr;
    bool written = file && std::fwrite(data, 1, size, file) == size;
    if (file && std::fclose(file) != 0) written = false;
    std::free(data);
    if (!written) {
        KMiscTools::logLine("D3D9: failed to write %s for savePicture, ERROR", name ? name : "(null)");
        if (file) std::remove(name);
        return false;
    }
    return true;
}
