// KGraphicD3D9: the Direct3D 9 graphic, the only graphic this game makes.
//  - Object and settings (KGraphicD3D9.cpp): the program-wide graphic list
//    every graphic joins at construction, the settings and queries, freeing,
//    canvases, and the hooks the window calls around device creation,
//    resets and clean-up.
//  - Loading and upload (KGraphicD3D9Upload.cpp): loads in phases, masks,
//    pictures from pixels, the back-buffer grab, the device wait, texture
//    sizes and formats, texture creation, the three upload ways (canvas
//    piece, spliced, plain with or without mipmaps) and the conversion of
//    32-bit RGBA pixels into each texture format.
//  - Drawing (KGraphicD3D9Draw.cpp): the blend settings, the render-state
//    cache every Direct3D 9 drawing shares, the untextured primitives, the
//    blits (plain, transformed, stretched, spliced, polygon, masked) and
//    fillRect, which the window uses while presenting a frame.
//  - Render targets and the device (KGraphicD3D9Target.cpp): creating
//    targets (with the flushing of file-backed pictures when video memory
//    runs out), the target stack and drawing into targets, the hooks the
//    window calls around device creation, resets, frames and clean-up,
//    restoring a graphic, reading texels back and saving a picture.
#pragma once

#include <cstdint>

#include "engine/core/KImage.h"
#include "engine/core/KList.h"
#include "engine/platform/rendering/KGraphicCommon.h"
#include "engine/platform/rendering/KTextureSplicer.h"
#include "engine/platform/d3d9sw/D3D9Types.h"

class KWindowD3D9;

namespace d3d9sw {
class Device;
class Surface;
class Texture;
} // namespace d3d9sw

class KGraphicD3D9 : public KGraphicBase {
public:
    static constexpr int32_t kMaxPathLength = 260;
    // Direct3D texture filters and address modes.
    static constexpr int32_t kFilterPoint = 1;
    static constexpr int32_t kFilterLinear = 2;
    static constexpr int32_t kAddressWrap = 1;
    static constexpr int32_t kAddressMirror = 2;
    static constexpr int32_t kAddressClamp = 3;

    KGraphicD3D9();
    ~KGraphicD3D9() override;
    KGraphicD3D9(const KGraphicD3D9 &) = delete;
    KGraphicD3D9 &operator=(const KGraphicD3D9 &) = delete;

    // [SECTION] The renderer's operations: settings and queries
    // (KGraphicD3D9.cpp), blend settings and drawing (KGraphicD3D9Draw.cpp),
    // loading (KGraphicD3D9Upload.cpp), render targets and saving
    // (KGraphicD3D9Target.cpp). makeRenderTarget waits for the device, then
    // createRenderTarget.
    KGRAPHIC_RENDERER_OPERATIONS
    bool blitsOpaque() override;

    // [SECTION] Loading and pixels
    // Lets go of the pixels kept for refreshFromPixels and for restoring
    // (and of the caller's buffer): for a graphic drawn from its textures
    // alone, which is never refreshed and never restored from pixels.
    void forgetPixels();

    // [SECTION] Render targets (KGraphicD3D9Target.cpp)
    // An empty target texture of at least 64 x 64 (square when the window
    // needs square textures), with a depth buffer when asked and the window
    // has one; a failed depth buffer frees the whole target.
    bool createRenderTarget(int32_t width, int32_t height, bool trueColor, bool alpha, bool depth);

    // [SECTION] Upload steps
    // Waits while the drawing window's device is busy or lost, flipping
    // (which pumps messages and resets the device when it can).
    static void waitForDevice();
    // The next power of two not below n; 1 for n <= 1.
    // The texture of a w x h picture that is not spliced.
    void computeTextureSize(int32_t w, int32_t h, int32_t *texWidth, int32_t *texHeight) const;
    // The texture of records[0..count) that name texture `index`.
    static void computeSplicedTextureSize(const KTextureSplice *records, int32_t count, int32_t index,
                                          bool nonSquare, int32_t *texWidth, int32_t *texHeight);
    // The format for the wishes, from a window's support row (the order of
    // KWindowD3D9::textureFormatSupported).
    static d3d9sw::D3DFORMAT chooseTextureFormat(const bool *supported, bool trueColor, bool alpha,
                                                 bool oneBitAlpha);
    // Texture i of w x h with `levels` levels in the chosen format, reused
    // when its format and size match; a new one has level 0 zeroed. The
    // render-target kind (KGraphicD3D9Target.cpp) is always made anew, one
    // level in the default pool, flushing file-backed pictures when video
    // memory runs out.
    bool createTexture(int32_t index, int32_t w, int32_t h, int32_t levels, bool renderTarget = false);
    bool upload(const uint32_t *pixels, int32_t w, int32_t h, bool trueColor, bool alpha, bool splice,
                const KTextureSplice *list, const uint32_t *maskPixels);
    // Converts source rectangle x1..x2, y1..y2 of a w x h picture into the
    // level at texel (tx, ty).
    void preparePixels(d3d9sw::Texture *target, uint32_t level, const uint32_t *pixels, int32_t w, int32_t h,
                       int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t tx, int32_t ty);
    void preparePixelsWithMask(d3d9sw::Texture *target, uint32_t level, const uint32_t *pixels,
                               const uint32_t *mask, int32_t w, int32_t h, int32_t x1, int32_t y1, int32_t x2,
                               int32_t y2, int32_t tx, int32_t ty);

    // [SECTION] Window hooks (KGraphicD3D9Target.cpp)
    // After the device is created or reset: the window and its device, the
    // letterbox mapping, the back buffer's surfaces; the render state
    // forgotten and the target stack emptied.
    static void attachWindow(KWindowD3D9 *window);
    // Before a reset (`all` false: render targets only) and at clean-up
    // (`all` true: every graphic): the back-buffer references go and the
    // graphics are freed.
    static void releaseDeviceResources(bool all);
    // After a reset: every render target is made again, empty.
    static void restoreRenderTargets();
    // At every frame's end: targets left open are ended (logged), the render
    // state is forgotten and the target stack emptied.
    static void checkRenderTargets();
    // Makes a graphic's textures again: a render target anew, else from its
    // pixel copy or its file, with its splice layout.
    static void restoreGraphic(KGraphicD3D9 *graphic);
    // Copies texels x1 <= x < x2, y1 <= y < y2 of level 0 (clipped to it) into
    // RGBA pixels at (destX, destY) of a buffer with rows destStride pixels
    // apart. False, logged, when the texture cannot be read or its format is
    // not one the graphics use for colour.
    static bool getPixels(int32_t x1, int32_t x2, d3d9sw::Texture *texture, uint32_t *destination, int32_t y1,
                          int32_t y2, int32_t destX, int32_t destY, int32_t destStride);
    // A rectangle of the drawing window blended with source alpha over the
    // target, whatever the graphics' own blend settings; nothing when a <= 0
    // or while the device is being reset. Colours are 0..1.
    static void fillRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a);

    // [SECTION] Fields
    uint32_t *pixelCopy = nullptr; // owned, width x height
    int32_t filter = kFilterPoint;
    int32_t sourceBlend = 5; // SRCALPHA
    int32_t destBlend = 6;   // INVSRCALPHA
    int32_t addressMode = kAddressClamp;
    d3d9sw::Texture *texture[kMaxTextures] = {};
    bool isRenderTarget = false;
    d3d9sw::Surface *renderSurface = nullptr;
    d3d9sw::Surface *depthSurface = nullptr;
    bool wantsDepth = false;
    bool contentLost = false;
    char fileName[kMaxPathLength] = {};
    char maskFileName[kMaxPathLength] = {};
    uint32_t *canvasPixels = nullptr; // owned, the canvas's texture size
    KGraphicD3D9 *canvasTarget = nullptr;
    KGraphicD3D9 *canvasParent = nullptr;

    // Every live graphic, oldest first.
    static KList<KGraphicD3D9> graphicList;
    static KWindowD3D9 *window;
    static d3d9sw::Device *device;
    // [SECTION] Targets and the back-buffer view
    // The target drawn into (entry 0) and up to three enclosing ones.
    static constexpr int32_t kTargetStackSize = 4;
    static KGraphicD3D9 *targetStack[kTargetStackSize];
    // References to the back buffer and its depth-stencil surface (the latter
    // when the window wants a depth buffer), to return to after a target.
    static d3d9sw::Surface *backBufferSurface;
    static d3d9sw::Surface *backBufferDepth;
    // The letterbox mapping of screen-space vertices: the window's while
    // drawing to the back buffer, off inside a target.
    static bool aspectCorrected;
    static float aspectScale;
    static float offsetX, offsetY;
    // [SECTION] Render-state cache, one for all Direct3D 9 drawing (graphics
    // and batches): the values last given to the device, -1 when not known.
    static d3d9sw::Texture *boundTexture;
    static float boundWidth, boundHeight; // 1 when nothing is bound
    static int32_t cachedFilter;
    static int32_t cachedSourceBlend;
    static int32_t cachedDestBlend;
    static int32_t cachedAddressMode;
    static bool blendingOn;
    static bool worldChanged; // the device's world transform is not the identity
    // Half a target pixel left and up, in the units of the device's current
    // view: blits move by it, so texel centres fall on pixel centres whatever
    // scale or rotation the view (an element's world) applies.
    static float halfPixelX, halfPixelY;
    // Called with each view given to the device: works out halfPixelX/Y.
    static void viewChanged(const float *view);

    // Forgets the cache: nothing bound, blending off, world identity (the
    // device's state after creation or reset, and around target drawing).
    static void resetRenderState();
    // The state for untextured primitives: no texture, blending with the
    // given factors.
    static void applyUntexturedState(int32_t source, int32_t destination);
    // The state of an opaque (blended false) or alpha blit from texture i.
    void applyBlitState(int32_t index, bool blended);
    // Sets the world transform to the identity when it is not.
    static void resetWorld();
    // resetRenderState with the device brought to match: no texture on stage
    // 0, blending off, world identity.
    static void resetDeviceState();
    // Packs a colour of floats 0..1 as A << 24 | R << 16 | G << 8 | B.
    static uint32_t packColour(float r, float g, float b, float a);

private:
    // The render-target kind of createTexture.
    bool createTargetTexture(int32_t index, int32_t w, int32_t h);
    // One creation try of a w x h target texture at `index`.
    d3d9sw::HRESULT tryTargetTexture(int32_t index, int32_t w, int32_t h, d3d9sw::D3DFORMAT format);
    // Points the device at a colour surface, a depth-stencil surface (none:
    // the one set stays) and a viewport, closing and reopening the window's
    // scene around it when it is open.
    static void switchTarget(d3d9sw::Surface *colour, d3d9sw::Surface *depth,
                             const d3d9sw::D3DVIEWPORT9 &viewport);
    // Drops the graphic's entries from the target stack, keeping the order.
    static void leaveTargetStack(KGraphicD3D9 *graphic);
    // Releases texture i (unless this is a canvas piece) and clears its entry.
    void releaseTexture(int32_t index);
    // The shared tail of the loads: phases 0 and 2 upload what was decoded.
    bool uploadDecoded(bool trueColor, bool alpha, bool splice, const KTextureSplice *list);
    // Phase 0 of a picture without alpha whose format decodes row by row:
    // each row converted into the texture as it is decoded, the picture
    // never held whole, to the same texels and state as the whole way.
    // *declined when the load is not one for it: the caller takes the whole
    // way, and finds the graphic as that way's first step, freePicture,
    // leaves it.
    bool loadRows(const char *fileName, const unsigned char *data, size_t size, bool trueColor,
                  bool *declined);
    // The first step of every upload into a texture of the graphic's own: a
    // graphic that was placed on a canvas lets go of the canvas's texture.
    void leaveCanvas();
    // One texture, not spliced, for a w x h picture: its size, the others
    // released.
    void oneTextureFor(int32_t w, int32_t h, int32_t *texWidth, int32_t *texHeight);
    // Copies a name into one of the 260-character buffers.
    static void storeName(char *buffer, const char *name);
    // The shared drawing steps of KGraphicD3D9Draw.cpp.
    static bool canDraw();
    void drawPictureQuad(float sx1, float sy1, float sx2, float sy2, float X, float Y, bool flipX, bool flipY,
                         float alphaScale);
    void drawPictureEdges(float sx1, float sy1, float sx2, float sy2, float left, float top, float right,
                          float bottom, bool flipX, bool flipY, float alphaScale);
    void drawPolygonSpliced(const float *s, const float *d);
    static void drawUntextured(int32_t type, uint32_t primitives, const float *xy, int32_t count,
                               const uint32_t *colours, int32_t source, int32_t destination);

protected:
    // [SECTION] The steps of KGraphicBase (KGraphicD3D9Draw.cpp)
    KGRAPHIC_RENDERER_STEPS
};
