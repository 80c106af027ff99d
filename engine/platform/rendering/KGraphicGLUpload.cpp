// KGraphicGL: loading in modes 0-2, masks, pictures from pixels, texture
// sizes, the upload ways (canvas piece, one texture with mipmaps, spliced)
// and the pixel preparation.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KGLEntryPoints.h"
#include "engine/platform/rendering/KGraphicCommon.h"
#include "engine/platform/rendering/KGraphicGL.h"
#include "engine/platform/rendering/KWindowGL.h"

namespace {

using KGraphicCommon::kMinSplicedTextureSize;

using KGraphicCommon::maxOf;

} // namespace

// [SECTION] Sizes

void KGraphicGL::computeTextureSize(int32_t w, int32_t h, int32_t *texWidth, int32_t *texHeight,
                                    uint32_t *target) const {
    const bool rectangles = window && window->hasRectangleTextures;
    if (!rectangles || mipmaps || squareTextures) {
        *texWidth = *texHeight = nextPowerOfTwo(maxOf(w, h));
        *target = GL_TEXTURE_2D;
        return;
    }
    *texWidth = nextPowerOfTwo(w);
    *texHeight = nextPowerOfTwo(h);
    *target = *texWidth == *texHeight ? GL_TEXTURE_2D : GL_TEXTURE_RECTANGLE_ARB;
}

void KGraphicGL::computeSplicedTextureSize(const KTextureSplice *records, int32_t count, int32_t index,
                                           int32_t *texWidth, int32_t *texHeight, uint32_t *target) {
    int32_t extentWidth = 0, extentHeight = 0;
    for (int32_t i = 0; i < count; ++i) {
        const KTextureSplice &r = records[i];
        if (r.texture != index) continue;
        extentWidth = maxOf(extentWidth, int32_t(r.srcX1 - r.srcX0 + r.texX));
        extentHeight = maxOf(extentHeight, int32_t(r.srcY1 - r.srcY0 + r.texY));
    }
    if (window && window->hasRectangleTextures) {
        *texWidth = maxOf(nextPowerOfTwo(extentWidth), kMinSplicedTextureSize);
        *texHeight = maxOf(nextPowerOfTwo(extentHeight), kMinSplicedTextureSize);
        *target = *texWidth == *texHeight ? GL_TEXTURE_2D : GL_TEXTURE_RECTANGLE_ARB;
    } else {
        *texWidth = *texHeight =
            maxOf(nextPowerOfTwo(maxOf(extentWidth, extentHeight)), kMinSplicedTextureSize);
        *target = GL_TEXTURE_2D;
    }
}

// [SECTION] Pixel preparation

void KGraphicGL::preparePixels(uint8_t *buffer, int32_t bufferWidth, int32_t bufferHeight,
                               const uint32_t *pixels, const uint32_t *mask, int32_t w, int32_t h,
                               bool withAlpha, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t tx,
                               int32_t ty) const {
    if (x1 < 0) tx -= x1, x1 = 0;
    if (y1 < 0) ty -= y1, y1 = 0;
    if (x2 > w) x2 = w;
    if (y2 > h) y2 = h;
    auto at = [&](int32_t x, int32_t y) { return size_t(y) * size_t(w) + size_t(x); };
    // Opacity comes from the mask's green byte when there is a mask.
    auto opaque = [&](int32_t x, int32_t y) {
        return mask ? ((mask[at(x, y)] >> 8) & 0xFF) != 0 : (pixels[at(x, y)] >> 24) != 0;
    };
    const uint32_t keyPixel = ((colorKey >> 16) & 0xFF) | (colorKey & 0xFF00) | ((colorKey & 0xFF) << 16);
    for (int32_t sy = y1; sy < y2; ++sy) {
        const int32_t dy = ty + (sy - y1);
        if (dy < 0 || dy >= bufferHeight) continue;
        uint8_t *row = buffer + size_t(dy) * size_t(bufferWidth) * 4;
        for (int32_t sx = x1; sx < x2; ++sx) {
            const int32_t dx = tx + (sx - x1);
            if (dx < 0 || dx >= bufferWidth) continue;
            uint32_t p = pixels[at(sx, sy)];
            if (withAlpha) {
                if (mask) p = (p & 0xFFFFFF) | (((mask[at(sx, sy)] >> 8) & 0xFF) << 24);
                if (colorKeyEnabled && (p & 0xFFFFFF) == keyPixel) p &= 0xFFFFFF;
                if ((p >> 24) == 0) {
                    // A transparent pixel takes an opaque neighbour's colour, so
                    // filtering at the edge of the opaque part pulls in no
                    // stray colour.
                    int32_t nx = -1, ny = -1;
                    auto tryAt = [&](int32_t cx, int32_t cy) {
                        if (nx >= 0 || cx < 0 || cx >= w || cy < 0 || cy >= h) return;
                        if (opaque(cx, cy)) nx = cx, ny = cy;
                    };
                    tryAt(sx, sy - 1);
                    tryAt(sx - 1, sy - 1);
                    tryAt(sx + 1, sy - 1);
                    if (sy + 1 < h && opaque(sx, sy + 1)) nx = sx, ny = sy + 1;
                    tryAt(sx - 1, sy + 1);
                    tryAt(sx + 1, sy + 1);
                    tryAt(sx - 1, sy);
                    tryAt(sx + 1, sy);
                    if (nx >= 0) p = pixels[at(nx, ny)] & 0xFFFFFF;
                }
            }
            std::memcpy(row + size_t(dx) * 4, &p, 4);
        }
    }
}

// [SECTION] Upload

bool KGraphicGL::sendTexture(int32_t index, const uint8_t *buffer, int32_t texWidth, int32_t texHeight,
                             int32_t internalFormat, uint32_t target, const uint32_t *mipSource,
                             const uint32_t *mipMask, int32_t w, int32_t h, bool withAlpha) {
    const bool replace = !isCanvas && textureName[index] != -1 && int32_t(textureWidth[index]) == texWidth &&
                         int32_t(textureHeight[index]) == texHeight &&
                         textureFormat[index] == internalFormat && textureTarget[index] == target;
    // The levels below the first, halved from the picture down to 1 x 1.
    auto sendMipmaps = [&]() {
        if (!mipSource) return true;
        KImage copy, maskCopy;
        if (!KGraphicCommon::copyForMipmaps(copy, maskCopy, mipSource, mipMask, w, h, "OpenGL:"))
            return false;
        std::vector<uint8_t> level;
        int32_t side = texWidth;
        for (int32_t n = 1; side > 1; ++n) {
            side /= 2;
            copy.resize(maxOf(copy.width / 2, 1), maxOf(copy.height / 2, 1));
            if (mipMask) maskCopy.resize(copy.width, copy.height);
            if (!copy.pixels || (mipMask && !maskCopy.pixels)) return false;
            level.assign(size_t(side) * size_t(side) * 4, 0);
            preparePixels(level.data(), side, side, copy.pixels, mipMask ? maskCopy.pixels : nullptr,
                          copy.width, copy.height, withAlpha, 0, 0, copy.width, copy.height, 0, 0);
            if (replace)
                kgl.TexSubImage2D(target, n, 0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
            else
                kgl.TexImage2D(target, n, internalFormat, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                               level.data());
        }
        return true;
    };

    filterDirty[index] = true;
    wrapDirty[index] = true;
    kgl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (replace) {
        kgl.BindTexture(target, GLuint(textureName[index]));
        kgl.TexSubImage2D(target, 0, 0, 0, texWidth, texHeight, GL_RGBA, GL_UNSIGNED_BYTE, buffer);
        return sendMipmaps();
    }
    // A texture made anew at another size or format gives its old name back.
    if (textureName[index] != -1 && !canvasParent) {
        const GLuint old = GLuint(textureName[index]);
        kgl.DeleteTextures(1, &old);
    }
    textureTarget[index] = target;
    textureFormat[index] = internalFormat;
    textureWidth[index] = float(texWidth);
    textureHeight[index] = float(texHeight);
    kgl.PushMatrix();
    kgl.LoadIdentity();
    GLuint name = 0;
    kgl.GenTextures(1, &name);
    textureName[index] = int32_t(name);
    kgl.BindTexture(target, name);
    kgl.TexImage2D(target, 0, internalFormat, texWidth, texHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, buffer);
    const bool levels = sendMipmaps();
    kgl.PopMatrix();
    return levels;
}

bool KGraphicGL::upload(const uint32_t *pixels, int32_t w, int32_t h, const uint32_t *maskPixels,
                        bool wantTrueColor, bool wantAlpha, bool splice, const KTextureSplice *list) {
    if (!pixels || w <= 0 || h <= 0) return false;

    // A. A piece of a canvas: the pixels go into the canvas's buffer.
    if (canvasTarget && canvasTarget->canvasPixels) {
        KGraphicGL *canvas = canvasTarget;
        for (int32_t i = 0; i < textureCount; ++i)
            deleteTexture(i);
        leaveCanvas();
        canvasParent = canvas;
        canvasOffsetX = float(canvasX);
        canvasOffsetY = float(canvasY);
        textureCount = 0;
        spliceCount = 0;
        textureName[0] = canvas->textureName[0];
        textureFormat[0] = canvas->textureFormat[0];
        textureTarget[0] = canvas->textureTarget[0];
        textureWidth[0] = canvas->textureWidth[0];
        textureHeight[0] = canvas->textureHeight[0];
        if (wantTrueColor) canvas->trueColor = true;
        if (wantAlpha) canvas->alpha = true;
        const int32_t canvasWidth = int32_t(canvas->width), canvasHeight = int32_t(canvas->height);
        KGraphicCommon::copyIntoCanvas(canvas->canvasPixels, canvasWidth, canvasHeight, pixels, maskPixels, w,
                                       h, canvasX, canvasY);
        return true;
    }

    if (!hasContext()) {
        KMiscTools::logLine("OpenGL: no context to upload a %dx%d picture to, ERROR", w, h);
        return false;
    }
    // From here the textures are this graphic's own.
    leaveCanvas();
    const uint32_t *mask = wantAlpha ? maskPixels : nullptr;
    const int32_t internalFormat =
        wantAlpha ? (wantTrueColor ? GL_RGBA8 : GL_RGBA) : (wantTrueColor ? GL_RGB8 : GL_RGB);
    bool result = true;

    if (splice) {
        // C. Spliced.
        KTextureSplice records[kMaxTextures + 1];
        const int32_t count = KGraphicCommon::gatherSplices(list, w, h, records);
        int32_t highest = -1;
        for (int32_t i = 0; i < count; ++i)
            highest = maxOf(highest, records[i].texture);
        const int32_t newCount = highest + 1;
        for (int32_t i = newCount; i < textureCount; ++i)
            deleteTexture(i);
        textureCount = newCount;
        spliceCount = count;
        for (int32_t i = 0; i < count; ++i)
            splices[i] = records[i];
        // An empty list leaves the picture without a texture.
        if (count == 0) result = false;
        kgl.PushMatrix();
        std::vector<uint8_t> buffer;
        for (int32_t t = 0; t < newCount; ++t) {
            int32_t texWidth = 0, texHeight = 0;
            uint32_t target = GL_TEXTURE_2D;
            computeSplicedTextureSize(records, count, t, &texWidth, &texHeight, &target);
            disableTargets();
            kgl.Enable(target);
            selectFragmentProgram(target);
            buffer.assign(size_t(texWidth) * size_t(texHeight) * 4, 0);
            for (int32_t i = 0; i < count; ++i) {
                const KTextureSplice &r = records[i];
                if (r.texture != t) continue;
                preparePixels(buffer.data(), texWidth, texHeight, pixels, mask, w, h, wantAlpha,
                              int32_t(r.srcX0), int32_t(r.srcY0), int32_t(r.srcX1), int32_t(r.srcY1),
                              int32_t(r.texX), int32_t(r.texY));
            }
            if (!sendTexture(t, buffer.data(), texWidth, texHeight, internalFormat, target, nullptr, nullptr,
                             w, h, wantAlpha))
                result = false;
        }
        kgl.PopMatrix();
    } else {
        // B. One texture.
        spliceCount = 0;
        int32_t texWidth = 0, texHeight = 0;
        uint32_t target = GL_TEXTURE_2D;
        computeTextureSize(w, h, &texWidth, &texHeight, &target);
        for (int32_t i = 1; i < textureCount; ++i)
            deleteTexture(i);
        textureCount = 1;
        std::vector<uint8_t> buffer;
        buffer.assign(size_t(texWidth) * size_t(texHeight) * 4, 0);
        preparePixels(buffer.data(), texWidth, texHeight, pixels, mask, w, h, wantAlpha, 0, 0, w, h, 0, 0);
        disableTargets();
        kgl.Enable(target);
        selectFragmentProgram(target);
        result = sendTexture(0, buffer.data(), texWidth, texHeight, internalFormat, target,
                             mipmaps ? pixels : nullptr, mipmaps ? mask : nullptr, w, h, wantAlpha);
    }

    // D.
    boundName = -1;
    boundTarget = 0;
    disableTargets();
    kgl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
    divisorWidth = divisorHeight = 1.0f;
    return result;
}

// [SECTION] Loading

const char *KGraphicGL::logPrefix() const {
    return "OpenGL:";
}

void KGraphicGL::pictureFilesRead(const char *, const char *) {}

void KGraphicGL::pictureFilesMissing() {
    freePicture();
}

bool KGraphicGL::loadPictureFromMemory(const char *name, const unsigned char *data, size_t size,
                                       bool wantTrueColor, bool wantAlpha, bool splice, int32_t mode,
                                       KTextureSplice *list) {
    if (mode > 2) return false;
    if (mode < 2) {
        freePicture();
        if (!KGraphicCommon::decodePicture(image, name, data, size)) return false;
        width = float(image.width);
        height = float(image.height);
        alpha = wantAlpha;
        if (mode == 1) {
            trueColor = wantTrueColor;
            return true;
        }
    }
    trueColor = wantTrueColor;
    return uploadDecoded(wantTrueColor, wantAlpha, splice, list);
}

bool KGraphicGL::loadPictureWithMaskFromMemory(const char *name, const unsigned char *data, size_t size,
                                               const char *maskName, const unsigned char *maskData,
                                               size_t maskSize, bool wantTrueColor, bool splice, int32_t mode,
                                               KTextureSplice *list) {
    if (mode > 2) return false;
    if (mode < 2) {
        freePicture();
        if (!KGraphicCommon::decodePictureWithMask(image, maskImage, name, data, size, maskName, maskData,
                                                   maskSize, "OpenGL:"))
            return false;
        width = float(image.width);
        height = float(image.height);
        alpha = true;
        if (mode == 1) {
            trueColor = wantTrueColor;
            return true;
        }
    }
    trueColor = wantTrueColor;
    alpha = true;
    return uploadDecoded(wantTrueColor, true, splice, list);
}

bool KGraphicGL::uploadDecoded(bool wantTrueColor, bool wantAlpha, bool splice, const KTextureSplice *list) {
    if (!image.pixels) return false;
    const bool masked = maskImage.pixels != nullptr;
    if (!masked && !image.hasAlpha && !colorKeyEnabled) wantAlpha = false;
    alpha = wantAlpha;
    const bool result = upload(image.pixels, image.width, image.height, masked ? maskImage.pixels : nullptr,
                               wantTrueColor, wantAlpha, splice, list);
    image.freePixels();
    maskImage.freePixels();
    return result;
}

// [SECTION] Pixels

bool KGraphicGL::makeFromPixels(const uint32_t *pixels, int32_t w, int32_t h, bool wantTrueColor,
                                bool wantAlpha, bool splice, KTextureSplice *list) {
    if (!pixels || w <= 0 || h <= 0) return false;
    width = float(w);
    height = float(h);
    trueColor = wantTrueColor;
    alpha = wantAlpha;
    if (!upload(pixels, w, h, nullptr, wantTrueColor, wantAlpha, splice, list)) return false;
    sourcePixels = pixels;
    return true;
}

bool KGraphicGL::refreshFromPixels() {
    if (!sourcePixels) return false;
    // The current records, so the layout stays and only the pixels go again.
    KTextureSplice records[kMaxTextures + 1];
    for (int32_t i = 0; i < spliceCount; ++i)
        records[i] = splices[i];
    records[spliceCount] = KTextureSplice();
    return upload(sourcePixels, int32_t(width), int32_t(height), nullptr, trueColor, alpha, spliceCount != 0,
                  records);
}
