// KGraphicGL: the OpenGL graphic, the engine's alternative renderer for an
// OpenGL game window (KWindowGL); KRenderer::newGraphicForRenderer makes
// one for KRendererKind::OpenGL. Same operations in the same order as every
// KGraphic.
//  - Object and state (KGraphicGL.cpp): the program-wide list, settings and
//    queries, the blend maps, freeing, canvases, render targets (framebuffer
//    objects with the stack of four), the back-buffer grab, saving, and the
//    renderer state that graphics and batches share (bound texture and its
//    divisors, blend cache, colour-array owner, the drawing height H, the
//    fragment-program selection).
//  - Loading and upload (KGraphicGLUpload.cpp): loads in modes 0-2, masks,
//    pictures from pixels, texture sizes, the four upload ways (canvas
//    piece, one texture with its mipmaps, spliced) and the pixel
//    preparation that gives transparent pixels an opaque neighbour's colour.
//  - Drawing (KGraphicGLDraw.cpp): the three render states with their
//    caches, the untextured primitives, the blits (plain, blended, rotated
//    and scaled, stretched, spliced, polygon, masked through a second
//    texture unit).
// OpenGL names and enums are kept in plain integers here, so this header
// needs no OpenGL header; a texture name of -1 is none. Every operation that
// touches OpenGL needs the current window's context (without one, uploads
// and targets fail and nothing is drawn).
#pragma once

#include <cstdint>

#include "engine/core/KImage.h"
#include "engine/core/KList.h"
#include "engine/platform/rendering/KGraphicCommon.h"
#include "engine/platform/rendering/KTextureSplicer.h"

class KWindowGL;

// Offered each grabbed pixel's colour, which it may change.
using KGrabCallback = void (*)(int32_t x, int32_t y, uint8_t &red, uint8_t &green, uint8_t &blue);

class KGraphicGL : public KGraphicBase {
public:
    static constexpr int32_t kTargetStackSize = 4;

    KGraphicGL();
    ~KGraphicGL() override;
    KGraphicGL(const KGraphicGL &) = delete;
    KGraphicGL &operator=(const KGraphicGL &) = delete;

    // [SECTION] The renderer's operations: settings and queries, render
    // targets (framebuffer objects drawing into texture 0; the depth is the
    // fifth argument, the third is not used) and saving (KGraphicGL.cpp),
    // drawing (KGraphicGLDraw.cpp), loading (KGraphicGLUpload.cpp). The
    // back-buffer grab of the interface grabs without a callback.
    KGRAPHIC_RENDERER_OPERATIONS

    // [SECTION] Render states (KGraphicGLDraw.cpp)
    // A batch's colour array gives way to the shared arrays of single draws.
    static void dropColourArray();
    // GL_BLEND on, with this graphic's factors through the cache.
    void applyBlend();
    void applyUntexturedState(float r, float g, float b, float a);
    // The textured states of texture i; false when it has no texture.
    bool applyOpaqueState(int32_t index);
    bool applyBlendedState(int32_t index, float alpha);

    // [SECTION] The back buffer
    // The viewport's pixels, rows from the top, each offered to `callback`
    // first when given, rescaled to the logical size with a scaled viewport.
    bool grabBackBuffer(KGrabCallback callback, bool splice, KTextureSplice *list);

    // [SECTION] Upload steps (KGraphicGLUpload.cpp)
    // The smallest power of two not below n; 1 for n <= 1.
    // The texture of a w x h picture that is not spliced, and its target.
    void computeTextureSize(int32_t w, int32_t h, int32_t *texWidth, int32_t *texHeight,
                            uint32_t *target) const;
    // The texture of records[0..count) that name texture `index` (at least
    // 64 a side), and its target.
    static void computeSplicedTextureSize(const KTextureSplice *records, int32_t count, int32_t index,
                                          int32_t *texWidth, int32_t *texHeight, uint32_t *target);
    bool upload(const uint32_t *pixels, int32_t w, int32_t h, const uint32_t *maskPixels, bool trueColor,
                bool alpha, bool splice, const KTextureSplice *list);
    // Source rectangle x1..x2, y1..y2 of a w x h picture into a bufferWidth x
    // bufferHeight RGBA buffer at (tx, ty), clipped to both.
    void preparePixels(uint8_t *buffer, int32_t bufferWidth, int32_t bufferHeight, const uint32_t *pixels,
                       const uint32_t *mask, int32_t w, int32_t h, bool withAlpha, int32_t x1, int32_t y1,
                       int32_t x2, int32_t y2, int32_t tx, int32_t ty) const;

    // [SECTION] Renderer state, shared by every OpenGL graphic and batch
    // The window opened or closed: H, the caches and the client state start
    // afresh; at the close every graphic forgets its OpenGL names.
    static void attachWindow(KWindowGL *window);
    // Forgets the bound texture, the blend cache and the colour; H stays.
    static void resetCaches();
    // Both targets and the texture-coordinate and colour arrays off, the
    // vertex array on, pointing at the shared arrays; colour white.
    static void resetClientState();
    // Forgets the bound texture: both targets and the texture-coordinate
    // array off, divisors 1.
    static void unbindTexture();
    // Disables GL_TEXTURE_2D and GL_TEXTURE_RECTANGLE_ARB.
    static void disableTargets();
    // Remembers the target and binds the current fragment program's program
    // for it when that is another one.
    static void selectFragmentProgram(uint32_t target);
    // Binds texture i for drawing: a target switch and program selection
    // only on a change, then the dirty filter and wrap; the divisors become
    // its size (1 for a rectangle texture). False when it has no name.
    bool bindTexture(int32_t index);
    // True when a window with a context is there to draw through.
    static bool hasContext();

    static KList<KGraphicGL> graphicList;
    static KWindowGL *window;
    static int32_t boundName;
    static uint32_t boundTarget;
    static float divisorWidth, divisorHeight;
    static int32_t cachedSourceBlend, cachedDestBlend;
    static bool colourSet;
    // The batch whose colour and texture-coordinate arrays are bound.
    static const void *colourArrayOwner;
    // Screen y becomes OpenGL y as H - y.
    static float drawHeight;
    static float sharedVertices[8];
    static float sharedTexCoords[8];
    static float sharedColours[16];
    static KGraphicGL *targetStack[kTargetStackSize];
    static int32_t targetDepth;
    static uint32_t programTarget;
    static uint32_t programBound;

    // [SECTION] Fields
    bool squareTextures = false;
    uint32_t filter;
    uint32_t sourceBlend, destBlend;
    uint32_t addressMode;
    bool blendColorSet = false;
    int32_t textureName[kMaxTextures];
    uint32_t textureTarget[kMaxTextures];
    bool filterDirty[kMaxTextures];
    bool wrapDirty[kMaxTextures];
    uint32_t framebuffer = 0; // 0: not a render target
    uint32_t depthBuffer = 0;
    uint32_t *canvasPixels = nullptr; // owned, rows of the canvas's width
    KGraphicGL *canvasTarget = nullptr;
    KGraphicGL *canvasParent = nullptr;

private:
    // Deletes texture i's name (unless it is a canvas's) and resets its entry.
    void deleteTexture(int32_t index);
    // Lets go of a canvas's texture this graphic drew from.
    void leaveCanvas();
    // Sends a texture buffer to texture i: its pixels replaced when its size,
    // format and target match (and this is no canvas), else created anew.
    // Mipmap levels follow from the halved picture when `mipSource` is given.
    bool sendTexture(int32_t index, const uint8_t *buffer, int32_t texWidth, int32_t texHeight,
                     int32_t internalFormat, uint32_t target, const uint32_t *mipSource,
                     const uint32_t *mipMask, int32_t w, int32_t h, bool withAlpha);
    // The shared tail of the loads: modes 0 and 2 upload what was decoded.
    bool uploadDecoded(bool trueColor, bool alpha, bool splice, const KTextureSplice *list);
    void removeFromTargetStack();
    // Draws texel rectangle (sx1, sy1)-(sx2, sy2) of the bound texture as
    // the strip (x1, y1), (x2, y1), (x1, y2), (x2, y2) in OpenGL space.
    void drawTexturedQuad(float sx1, float sy1, float sx2, float sy2, float x1, float y1, float x2, float y2,
                          bool flipX, bool flipY);
    void drawPolygonSpliced(const float *s, const float *d);
    static void drawUntextured(uint32_t mode, const float *xy, int32_t count);

protected:
    // [SECTION] The steps of KGraphicBase (KGraphicGLDraw.cpp)
    KGRAPHIC_RENDERER_STEPS
};
