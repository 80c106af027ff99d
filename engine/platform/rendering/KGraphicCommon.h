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

class KGraphicBase : public KGraphic {
public:
    static constexpr int32_t kMaxTextures = 32;

    void setOneBitAlpha(bool on) override { oneBitAlpha = on; }
    float getWidth() override { return width; }
    float getHeight() override { return height; }
    float getTextureWidth() override { return textureWidth[0]; }
    float getTextureHeight() override { return textureHeight[0]; }
    void getBlendColor(float *out) override {
        for (int32_t i = 0; i < 4; ++i) out[i] = blendColor[i];
    }
    bool isSpliced() override { return spliceCount != 0; }
    KImage *getImage() override { return &image; }
    KImage *getMaskImage() override { return &maskImage; }
    void requestTargetClear() override { clearOnBegin = true; }

    // The smallest power of two at least n (1 for n below 2), at most 2^30.
    static int32_t nextPowerOfTwo(int32_t n) {
        int32_t p = 1;
        while (p < n && p < (1 << 30)) p <<= 1;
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
};
