// KGraphicCommon: what the Direct3D 9 and the OpenGL graphic share:
//  - KGraphicBase, the base of both: the picture's bookkeeping (its images,
//    sizes, textures' sizes, splices, blend colour, canvas placement) and the
//    operations that only read or set it;
//  - the steps of loading a picture that do not depend on the renderer, and
//    the small helpers of sizes and colours. Each step takes the renderer's
//    log prefix ("D3D9:", "OpenGL:") for the lines it writes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/KImage.h"
#include "engine/platform/rendering/KGraphic.h"
#include "engine/platform/rendering/KTextureSplicer.h"

// Pi as a float, for angles in degrees turned into radians.
inline constexpr float kPiFloat = 3.1415927410125732f;

namespace KGraphicCommon {

// The smallest side of a texture that splices pictures together.
constexpr int32_t kMinSplicedTextureSize = 64;

inline int32_t maxOf(int32_t a, int32_t b) {
    return a > b ? a : b;
}

// A colour or alpha channel clamped to 0..1.
inline float clampUnit(float value) {
    if (value < 0.0f) return 0.0f;
    if (value > 1.0f) return 1.0f;
    return value;
}

// Decodes a picture (its format from its name). False, the image's pixels
// freed, when there is no data or it does not decode.
bool decodePicture(KImage &image, const char *name, const unsigned char *data, size_t size);

// Decodes a picture and the mask that gives each pixel its alpha; the two
// must be the same size. False, both images' pixels freed, otherwise.
bool decodePictureWithMask(KImage &image, KImage &mask, const char *name, const unsigned char *data,
                           size_t size, const char *maskName, const unsigned char *maskData, size_t maskSize,
                           const char *logPrefix);

// Reads a picture file from the data; the caller frees the block with
// std::free. A name that would leave the data opens nothing.
bool loadPictureFile(const char *name, unsigned char **data, size_t *size, const char *logPrefix);

// Reads a picture file and its mask file from the data. On success the
// caller frees both blocks with std::free; on failure nothing is left.
bool loadPictureFiles(const char *name, const char *maskName, unsigned char **data, size_t *size,
                      unsigned char **maskData, size_t *maskSize, const char *logPrefix);

// A copy of w x h pixels in a new KImage block, or null.
uint32_t *copyPixels(const uint32_t *pixels, int32_t w, int32_t h);

// Copies a w x h picture and its optional mask into two images that the
// mipmap levels are halved from. False, logged, when memory runs out.
bool copyForMipmaps(KImage &copy, KImage &maskCopy, const uint32_t *pixels, const uint32_t *mask, int32_t w,
                    int32_t h, const char *logPrefix);

// Writes a w x h picture into a canvas's pixels (rows of canvasWidth) with
// its top left at (canvasX, canvasY); what falls outside the canvas is left
// out. A mask's green byte becomes each pixel's alpha.
void copyIntoCanvas(uint32_t *canvasPixels, int32_t canvasWidth, int32_t canvasHeight, const uint32_t *pixels,
                    const uint32_t *maskPixels, int32_t w, int32_t h, int32_t canvasX, int32_t canvasY);

// The splice records of a w x h picture in `records` (room for 33): the
// caller's list up to its first empty record, or a layout of its own when
// there is no list. Returns their number.
int32_t gatherSplices(const KTextureSplice *list, int32_t w, int32_t h, KTextureSplice *records);

} // namespace KGraphicCommon

// The operations that each renderer's graphic implements itself, declared
// once for both: its class body names them with this one line.
//  - Settings and queries, blend settings.
//  - Drawing: the gradient quad, the stretched and masked blits.
//  - Loading and pixels: loads in phases (0 whole, 1 decode only, 2 upload
//    what phase 1 decoded), masks, pictures from pixels, the back-buffer
//    grab, freeing.
//  - Canvases.
//  - Render targets: drawing goes into a target from beginRenderToTarget
//    until the matching end, which ends the current target whichever target
//    it is called on and resumes the enclosing one or the back buffer;
//    targets nest, the last four being kept. isRenderTargetLost is true once
//    after a target's contents were lost.
//  - savePicture: the picture in an image format (KImage's format ids);
//    false, logged, when it cannot be encoded or written.
#define KGRAPHIC_RENDERER_OPERATIONS                                                                         \
    void setColorKey(bool enabled, uint8_t r, uint8_t g, uint8_t b) override;                                \
    void setSquareTextures(bool on) override;                                                                \
    void setMipmaps(bool on) override;                                                                       \
    void setCanvasPlacement(KGraphic *canvas, int32_t x, int32_t y) override;                                \
    float getTextureCoordWidth() override;                                                                   \
    float getTextureCoordHeight() override;                                                                  \
    bool isSmoothFiltered() override;                                                                        \
    void setSmoothFilter(bool on) override;                                                                  \
    int32_t getAddressMode() override;                                                                       \
    void setAddressMode(int32_t mode) override;                                                              \
    void setBlendColor(float r, float g, float b, float a) override;                                         \
    void setAlphaMode(int32_t mode) override;                                                                \
    int32_t getSourceBlend() override;                                                                       \
    int32_t getDestBlend() override;                                                                         \
    void setBlend(int32_t source, int32_t destination) override;                                             \
    void drawGradientQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,    \
                          float r1, float g1, float b1, float a1, float r2, float g2, float b2, float a2,    \
                          float r3, float g3, float b3, float a3, float r4, float g4, float b4, float a4)    \
        override;                                                                                            \
    void blitStretch(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2, float dy2, \
                     float alpha = 1.0f, float angle = 0.0f, bool flipX = false, bool flipY = false,         \
                     float cx = 0.0f, float cy = 0.0f) override;                                             \
    void blitWithMask(float sx1, float sy1, float sx2, float sy2, KGraphic *mask, float mx1, float my1,      \
                      float mx2, float my2, float dx1, float dy1, float dx2, float dy2, bool flipX = false,  \
                      bool flipY = false) override;                                                          \
    bool loadPictureFromMemory(const char *fileName, const unsigned char *data, size_t size, bool trueColor, \
                               bool alpha, bool splice = false, int32_t phase = 0,                           \
                               KTextureSplice *list = nullptr) override;                                     \
    bool loadPictureWithMaskFromMemory(const char *fileName, const unsigned char *data, size_t size,         \
                                       const char *maskFileName, const unsigned char *maskData,              \
                                       size_t maskSize, bool trueColor, bool splice = false,                 \
                                       int32_t phase = 0, KTextureSplice *list = nullptr) override;          \
    bool makeFromPixels(const uint32_t *pixels, int32_t width, int32_t height, bool trueColor, bool alpha,   \
                        bool splice = false, KTextureSplice *list = nullptr) override;                       \
    bool refreshFromPixels() override;                                                                       \
    bool grabBackBuffer(int32_t unused, bool splice = false, KTextureSplice *list = nullptr) override;       \
    void freePicture() override;                                                                             \
    void makeCanvas(int32_t width, int32_t height) override;                                                 \
    bool commitCanvas() override;                                                                            \
    bool makeRenderTarget(int32_t width, int32_t height, bool trueColor, bool alpha, bool depth) override;   \
    void beginRenderToTarget() override;                                                                     \
    void endRenderToTarget() override;                                                                       \
    bool isRenderTargetLost() override;                                                                      \
    bool savePicture(const char *fileName, int32_t formatId) override;

// The steps of KGraphicBase, for the protected part of the renderer's
// class body.
#define KGRAPHIC_RENDERER_STEPS                                                                              \
    const char *logPrefix() const override;                                                                  \
    void pictureFilesRead(const char *name, const char *maskName) override;                                  \
    void pictureFilesMissing() override;                                                                     \
    void drawShape(Shape shape, const float *xy, int32_t count, float r, float g, float b, float a)          \
        override;                                                                                            \
    void drawPlain(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY,   \
                   bool blended) override;                                                                   \
    void drawTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,        \
                         float scale, float alphaScale, bool blended, bool flipX, bool flipY, float cx,      \
                         float cy) override;                                                                 \
    void drawSpliced(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,            \
                     float scale, float alphaScale, bool blended, bool flipX, bool flipY, float cx,          \
                     float cy) override;                                                                     \
    void drawPolygon(const float *s, const float *d) override;

class KGraphicBase : public KGraphic {
public:
    static constexpr int32_t kMaxTextures = 32;

    void setOneBitAlpha(bool on) override { oneBitAlpha = on; }
    float getWidth() override { return width; }
    float getHeight() override { return height; }
    float getTextureWidth() override { return textureWidth[0]; }
    float getTextureHeight() override { return textureHeight[0]; }
    void getBlendColor(float *out) override {
        for (int32_t i = 0; i < 4; ++i)
            out[i] = blendColor[i];
    }
    bool isSpliced() override { return spliceCount != 0; }
    KImage *getImage() override { return &image; }
    KImage *getMaskImage() override { return &maskImage; }
    void requestTargetClear() override { clearOnBegin = true; }

    // [SECTION] Shapes and blits, the same steps on every renderer
    // (KGraphicCommon.cpp). Every untextured shape goes to drawShape; the
    // integer blits take their float forms; a spliced picture takes the
    // spliced blits, and these draw through drawSpliced; the others draw
    // through drawPlain, or drawTransformed when turned or scaled.
    void plotPixel(float x, float y, float r, float g, float b, float a) override;
    void drawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    // Corners go round the quadrilateral.
    void drawQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float r,
                  float g, float b, float a) override;
    // [SECTION] Loading from files, the same steps on every renderer
    // (KGraphicCommon.cpp): the file, and the mask's, read whole, then
    // loaded from memory; phase 2 uploads what phase 1 decoded, reading
    // nothing.
    bool loadPicture(const char *fileName, bool trueColor, bool alpha, bool splice = false, int32_t phase = 0,
                     KTextureSplice *list = nullptr) override;
    bool loadPictureWithMask(const char *fileName, const char *maskFileName, bool trueColor,
                             bool splice = false, int32_t phase = 0, KTextureSplice *list = nullptr) override;

    // Source points s1-s4 onto destination points d1-d4: drawPolygon.
    void blitPolygon(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4,
                     float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4,
                     float dy4) override;
    void blit(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool flipX = false,
              bool flipY = false) override;
    void blitRotateScale(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, float angle,
                         float scale, bool flipX = false, bool flipY = false, float cx = 0.0f,
                         float cy = 0.0f) override;
    void blitAlpha(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool flipX = false,
                   bool flipY = false) override;
    void blitAlphaRotateScale(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, float angle,
                              float scale, float alpha, bool flipX = false, bool flipY = false,
                              float cx = 0.0f, float cy = 0.0f) override;
    void blitF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX = false,
               bool flipY = false) override;
    void blitRotateScaleF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                          float scale, bool flipX = false, bool flipY = false, float cx = 0.0f,
                          float cy = 0.0f) override;
    void blitAlphaF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX = false,
                    bool flipY = false) override;
    void blitAlphaRotateScaleF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                               float scale, float alpha, bool flipX = false, bool flipY = false,
                               float cx = 0.0f, float cy = 0.0f) override;
    void blitSpliced(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, float angle,
                     float scale, bool flipX = false, bool flipY = false, float cx = 0.0f,
                     float cy = 0.0f) override;
    void blitSplicedAlpha(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, float angle,
                          float scale, float alpha, bool flipX = false, bool flipY = false, float cx = 0.0f,
                          float cy = 0.0f) override;
    void blitSplicedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                      float scale, bool flipX = false, bool flipY = false, float cx = 0.0f,
                      float cy = 0.0f) override;
    void blitSplicedAlphaF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                           float scale, float alpha, bool flipX = false, bool flipY = false, float cx = 0.0f,
                           float cy = 0.0f) override;

    // The smallest power of two at least n (1 for n below 2), at most 2^30.
    static int32_t nextPowerOfTwo(int32_t n) {
        int32_t p = 1;
        while (p < n && p < (1 << 30))
            p <<= 1;
        return p;
    }

    bool colorKeyEnabled = false;
    uint32_t colorKey = 0; // 0x00RRGGBB
    bool oneBitAlpha = false;
    bool mipmaps = false;
    KImage image;
    KImage maskImage;
    const uint32_t *sourcePixels = nullptr; // the caller's, not owned
    float width = 0.0f, height = 0.0f;
    bool trueColor = false, alpha = false;
    float blendColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int32_t textureCount = 0;
    int32_t textureFormat[kMaxTextures];
    float textureWidth[kMaxTextures] = {};
    float textureHeight[kMaxTextures] = {};
    int32_t spliceCount = 0;
    KTextureSplice splices[kMaxTextures];
    bool clearOnBegin = false;
    // A canvas holds other graphics' pixels; a graphic placed on one is
    // drawn at (canvasX, canvasY) in it.
    bool isCanvas = false;
    int32_t canvasX = 0, canvasY = 0;
    float canvasOffsetX = 0.0f, canvasOffsetY = 0.0f;

protected:
    // [SECTION] Settings both renderers keep alike
    // The blend colour, each channel clamped to 0..1.
    void storeBlendColor(float r, float g, float b, float a) {
        const float channels[4] = {r, g, b, a};
        for (int32_t i = 0; i < 4; ++i)
            blendColor[i] = KGraphicCommon::clampUnit(channels[i]);
    }
    // Places this graphic at (x, y) on `canvas`. Only a graphic of the same
    // renderer (Graphic) can hold its pixels: any other places it on none.
    template <class Graphic> void placeOnCanvas(Graphic *&target, KGraphic *canvas, int32_t x, int32_t y) {
        target = dynamic_cast<Graphic *>(canvas);
        canvasX = x;
        canvasY = y;
    }

    // [SECTION] The renderer's steps
    // The renderer's word at the head of its log lines ("D3D9:").
    virtual const char *logPrefix() const = 0;
    // A load read its files (the mask's null for a picture without one).
    virtual void pictureFilesRead(const char *name, const char *maskName) = 0;
    // A load found no file to read.
    virtual void pictureFilesMissing() = 0;
    enum class Shape { Point, Line, Strip };
    // One untextured shape in one colour: a point (one vertex), a line (two)
    // or a strip of two triangles (four).
    virtual void drawShape(Shape shape, const float *xy, int32_t count, float r, float g, float b,
                           float a) = 0;
    // Source rectangle (sx1, sy1)-(sx2, sy2) of texture 0 with its top left
    // at (dx, dy), opaque or blended with the picture's alpha.
    virtual void drawPlain(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                           bool flipY, bool blended) = 0;
    // As drawPlain, turned by `angle` degrees and scaled by `scale` about the
    // rectangle's centre moved by (cx, cy), its alpha times alphaScale when
    // blended.
    virtual void drawTransformed(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                 float scale, float alphaScale, bool blended, bool flipX, bool flipY,
                                 float cx, float cy) = 0;
    // drawTransformed for a picture spread over the textures of its splices.
    virtual void drawSpliced(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                             float scale, float alphaScale, bool blended, bool flipX, bool flipY, float cx,
                             float cy) = 0;
    // Source points s[0..8) onto destination points d[0..8), as (x, y)
    // pairs, blended; spliced pictures piece by piece.
    virtual void drawPolygon(const float *s, const float *d) = 0;
};
