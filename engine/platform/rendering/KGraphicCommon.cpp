#include "engine/platform/rendering/KGraphicCommon.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/KImage.h"
#include "engine/core/KMiscTools.h"
#include "engine/core/KResource.h"
#include "engine/platform/rendering/KTextureSplicer.h"

namespace KGraphicCommon {

bool decodePicture(KImage &image, const char *name, const unsigned char *data, size_t size) {
    if (!data || !image.decodeImage(KImage::detectFormat(name), data, size)) {
        image.freePixels();
        return false;
    }
    return true;
}

bool decodePictureWithMask(KImage &image, KImage &mask, const char *name, const unsigned char *data,
                           size_t size, const char *maskName, const unsigned char *maskData, size_t maskSize,
                           const char *logPrefix) {
    if (!decodePicture(image, name, data, size)) return false;
    if (!maskData || !mask.decodeImage(KImage::detectFormat(maskName), maskData, maskSize)) {
        image.freePixels();
        mask.freePixels();
        return false;
    }
    // The mask gives each pixel its alpha, so it must cover the picture.
    if (mask.width != image.width || mask.height != image.height) {
        KMiscTools::logLine("%s mask '%s' is %dx%d, picture '%s' is %dx%d, ERROR", logPrefix,
                            maskName ? maskName : "", mask.width, mask.height, name ? name : "", image.width,
                            image.height);
        image.freePixels();
        mask.freePixels();
        return false;
    }
    return true;
}

bool loadPictureFile(const char *name, unsigned char **data, size_t *size, const char *logPrefix) {
    // Picture names come from data: one that would leave it opens nothing.
    const char *path = KMiscTools::resolveDataName(name);
    if (!path[0]) {
        KMiscTools::logLine("%s refused picture name '%s', ERROR", logPrefix, name ? name : "");
        return false;
    }
    return KResource::loadResource(path, data, size);
}

bool loadPictureFiles(const char *name, const char *maskName, unsigned char **data, size_t *size,
                      unsigned char **maskData, size_t *maskSize, const char *logPrefix) {
    // The resolver hands back one buffer, so each path is copied out of it.
    std::string path = KMiscTools::resolveDataName(name);
    std::string maskPath = KMiscTools::resolveDataName(maskName);
    if (path.empty() || maskPath.empty()) {
        KMiscTools::logLine("%s refused picture name '%s' or '%s', ERROR", logPrefix, name ? name : "",
                            maskName ? maskName : "");
        return false;
    }
    if (!KResource::loadResource(path.c_str(), data, size)) return false;
    if (!KResource::loadResource(maskPath.c_str(), maskData, maskSize)) {
        std::free(*data);
        *data = nullptr;
        return false;
    }
    return true;
}

uint32_t *copyPixels(const uint32_t *pixels, int32_t w, int32_t h) {
    uint32_t *copy = KImage::allocatePixels(w, h);
    if (copy) std::memcpy(copy, pixels, size_t(w) * size_t(h) * sizeof(uint32_t));
    return copy;
}

bool copyForMipmaps(KImage &copy, KImage &maskCopy, const uint32_t *pixels, const uint32_t *mask, int32_t w,
                    int32_t h, const char *logPrefix) {
    copy.setPixels(copyPixels(pixels, w, h), w, h, false, true);
    if (mask) maskCopy.setPixels(copyPixels(mask, w, h), w, h, false, false);
    if (!copy.pixels || (mask && !maskCopy.pixels)) {
        KMiscTools::logLine("%s no memory for the mipmaps of a %dx%d picture, ERROR", logPrefix, w, h);
        return false;
    }
    return true;
}

void copyIntoCanvas(uint32_t *canvasPixels, int32_t canvasWidth, int32_t canvasHeight, const uint32_t *pixels,
                    const uint32_t *maskPixels, int32_t w, int32_t h, int32_t canvasX, int32_t canvasY) {
    for (int32_t sy = 0; sy < h; ++sy) {
        const int32_t dy = canvasY + sy;
        if (dy < 0 || dy >= canvasHeight) continue;
        for (int32_t sx = 0; sx < w; ++sx) {
            const int32_t dx = canvasX + sx;
            if (dx < 0 || dx >= canvasWidth) continue;
            const size_t from = size_t(sy) * size_t(w) + size_t(sx);
            uint32_t p = pixels[from];
            if (maskPixels) p = (p & 0xFFFFFF) | (((maskPixels[from] >> 8) & 0xFF) << 24);
            canvasPixels[size_t(dy) * size_t(canvasWidth) + size_t(dx)] = p;
        }
    }
}

int32_t gatherSplices(const KTextureSplice *list, int32_t w, int32_t h, KTextureSplice *records) {
    constexpr int32_t kMaxTextures = KTextureSplicer::kMaxTextures;
    if (!list) return KTextureSplicer::spliceImage(records, uint32_t(w), uint32_t(h));
    int32_t count = 0;
    // Records naming a texture outside the 32 are left out.
    for (int32_t i = 0; i < kMaxTextures && !list[i].isEmpty(); ++i)
        if (list[i].texture >= 0 && list[i].texture < kMaxTextures) records[count++] = list[i];
    return count;
}

} // namespace KGraphicCommon

// [SECTION] KGraphicBase: shapes and blits

void KGraphicBase::plotPixel(float x, float y, float r, float g, float b, float a) {
    const float xy[2] = {x, y};
    drawShape(Shape::Point, xy, 1, r, g, b, a);
}

void KGraphicBase::drawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    const float xy[4] = {x1, y1, x2, y2};
    drawShape(Shape::Line, xy, 2, r, g, b, a);
}

void KGraphicBase::drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    const float xy[8] = {x1, y1, x2, y1, x1, y2, x2, y2};
    drawShape(Shape::Strip, xy, 4, r, g, b, a);
}

void KGraphicBase::drawQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                            float r, float g, float b, float a) {
    // The strip takes the corners 1, 2, 4, 3.
    const float xy[8] = {x1, y1, x2, y2, x4, y4, x3, y3};
    drawShape(Shape::Strip, xy, 4, r, g, b, a);
}

bool KGraphicBase::loadPicture(const char *name, bool wantTrueColor, bool wantAlpha, bool splice,
                               int32_t phase, KTextureSplice *list) {
    if (phase > 2) return false;
    if (phase == 2) return loadPictureFromMemory(name, nullptr, 0, wantTrueColor, wantAlpha, splice, 2, list);
    unsigned char *data = nullptr;
    size_t size = 0;
    if (!KGraphicCommon::loadPictureFile(name, &data, &size, logPrefix())) {
        pictureFilesMissing();
        return false;
    }
    pictureFilesRead(name, nullptr);
    const bool result =
        loadPictureFromMemory(name, data, size, wantTrueColor, wantAlpha, splice, phase, list);
    std::free(data);
    return result;
}

bool KGraphicBase::loadPictureWithMask(const char *name, const char *maskName, bool wantTrueColor,
                                       bool splice, int32_t phase, KTextureSplice *list) {
    if (phase > 2) return false;
    if (phase == 2)
        return loadPictureWithMaskFromMemory(name, nullptr, 0, maskName, nullptr, 0, wantTrueColor, splice, 2,
                                             list);
    unsigned char *data = nullptr, *maskData = nullptr;
    size_t size = 0, maskSize = 0;
    if (!KGraphicCommon::loadPictureFiles(name, maskName, &data, &size, &maskData, &maskSize, logPrefix())) {
        pictureFilesMissing();
        return false;
    }
    pictureFilesRead(name, maskName);
    const bool result = loadPictureWithMaskFromMemory(name, data, size, maskName, maskData, maskSize,
                                                      wantTrueColor, splice, phase, list);
    std::free(data);
    std::free(maskData);
    return result;
}

void KGraphicBase::blitPolygon(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4,
                               float sy4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                               float dx4, float dy4) {
    const float s[8] = {sx1, sy1, sx2, sy2, sx3, sy3, sx4, sy4};
    const float d[8] = {dx1, dy1, dx2, dy2, dx3, dy3, dx4, dy4};
    drawPolygon(s, d);
}

void KGraphicBase::blit(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool flipX,
                        bool flipY) {
    blitF(sx1, sy1, sx2, sy2, float(dx), float(dy), flipX, flipY);
}

void KGraphicBase::blitF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                         bool flipY) {
    if (spliceCount) {
        blitSplicedF(sx1, sy1, sx2, sy2, dx, dy, 0.0f, 1.0f, flipX, flipY, 0.0f, 0.0f);
        return;
    }
    drawPlain(sx1, sy1, sx2, sy2, dx, dy, flipX, flipY, false);
}

void KGraphicBase::blitAlpha(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy, bool flipX,
                             bool flipY) {
    blitAlphaF(sx1, sy1, sx2, sy2, float(dx), float(dy), flipX, flipY);
}

void KGraphicBase::blitAlphaF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                              bool flipY) {
    if (spliceCount) {
        blitSplicedAlphaF(sx1, sy1, sx2, sy2, dx, dy, 0.0f, 1.0f, 1.0f, flipX, flipY, 0.0f, 0.0f);
        return;
    }
    drawPlain(sx1, sy1, sx2, sy2, dx, dy, flipX, flipY, true);
}

void KGraphicBase::blitRotateScale(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy,
                                   float angle, float scale, bool flipX, bool flipY, float cx, float cy) {
    blitRotateScaleF(sx1, sy1, sx2, sy2, float(dx), float(dy), angle, scale, flipX, flipY, cx, cy);
}

void KGraphicBase::blitRotateScaleF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                    float angle, float scale, bool flipX, bool flipY, float cx, float cy) {
    if (spliceCount) {
        blitSplicedF(sx1, sy1, sx2, sy2, dx, dy, angle, scale, flipX, flipY, cx, cy);
        return;
    }
    drawTransformed(sx1, sy1, sx2, sy2, dx, dy, angle, scale, 1.0f, false, flipX, flipY, cx, cy);
}

void KGraphicBase::blitAlphaRotateScale(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy,
                                        float angle, float scale, float alphaScale, bool flipX, bool flipY,
                                        float cx, float cy) {
    blitAlphaRotateScaleF(sx1, sy1, sx2, sy2, float(dx), float(dy), angle, scale, alphaScale, flipX, flipY,
                          cx, cy);
}

void KGraphicBase::blitAlphaRotateScaleF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                         float angle, float scale, float alphaScale, bool flipX, bool flipY,
                                         float cx, float cy) {
    if (!(alphaScale > 0.0f)) return;
    if (spliceCount) {
        blitSplicedAlphaF(sx1, sy1, sx2, sy2, dx, dy, angle, scale, alphaScale, flipX, flipY, cx, cy);
        return;
    }
    drawTransformed(sx1, sy1, sx2, sy2, dx, dy, angle, scale, alphaScale, true, flipX, flipY, cx, cy);
}

void KGraphicBase::blitSpliced(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy,
                               float angle, float scale, bool flipX, bool flipY, float cx, float cy) {
    blitSplicedF(sx1, sy1, sx2, sy2, float(dx), float(dy), angle, scale, flipX, flipY, cx, cy);
}

void KGraphicBase::blitSplicedAlpha(float sx1, float sy1, float sx2, float sy2, int16_t dx, int16_t dy,
                                    float angle, float scale, float alphaScale, bool flipX, bool flipY,
                                    float cx, float cy) {
    blitSplicedAlphaF(sx1, sy1, sx2, sy2, float(dx), float(dy), angle, scale, alphaScale, flipX, flipY, cx,
                      cy);
}

void KGraphicBase::blitSplicedF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                                float scale, bool flipX, bool flipY, float cx, float cy) {
    drawSpliced(sx1, sy1, sx2, sy2, dx, dy, angle, scale, 1.0f, false, flipX, flipY, cx, cy);
}

void KGraphicBase::blitSplicedAlphaF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                     float angle, float scale, float alphaScale, bool flipX, bool flipY,
                                     float cx, float cy) {
    drawSpliced(sx1, sy1, sx2, sy2, dx, dy, angle, scale, alphaScale, true, flipX, flipY, cx, cy);
}
