// KGraphicD3D9: loading in phases (row by row where a picture allows),
// pictures from pixels, the back-buffer grab, the device wait, texture sizes
// and formats, texture creation, the three upload ways and the conversion of
// RGBA pixels into texture formats.
#include <emmintrin.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/KImage.h"
#include "engine/core/KImageHandler.h"
#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KGraphicCommon.h"
#include "engine/platform/rendering/KGraphicD3D9.h"
#include "engine/platform/rendering/KWindowD3D9.h"
#include "engine/platform/d3d9sw/Device.h"
#include "engine/platform/d3d9sw/Format.h"

using namespace d3d9sw;

namespace {

using KGraphicCommon::kMinSplicedTextureSize;
constexpr int32_t kMipmapFloor = 64;

// Row order of KWindowD3D9::textureFormatSupported.
enum FormatRow { kX1R5G5B5, kR5G6B5, kA1R5G5B5, kA4R4G4B4, kR8G8B8, kX8R8G8B8, kA8R8G8B8 };

using KGraphicCommon::maxOf;

// The picture a conversion reads: its pixels, an optional mask whose green
// byte is the alpha, and the colour key in pixel byte order.
struct Source {
    const uint32_t *pixels;
    const uint32_t *mask;
    int32_t w, h;
    bool keyOn;
    uint32_t keyPixel;

    uint32_t alphaAt(int32_t x, int32_t y) const {
        const size_t i = size_t(y) * size_t(w) + size_t(x);
        return mask ? (mask[i] >> 8) & 0xFF : pixels[i] >> 24;
    }
    uint32_t colourAt(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF; }

    // The pixel to write: the mask's alpha, the colour key, and for a
    // transparent pixel (when `search`) the colour of an opaque neighbour so
    // filtering at the edge of the opaque part does not pull in a stray one.
    uint32_t resolve(int32_t x, int32_t y, bool search) const {
        uint32_t p = colourAt(x, y) | (alphaAt(x, y) << 24);
        if (keyOn && (p & 0xFFFFFF) == keyPixel) p &= 0xFFFFFF;
        if (!search || (p >> 24) != 0) return p;
        int32_t nx = -1, ny = -1;
        auto tryAt = [&](int32_t cx, int32_t cy) {
            if (nx >= 0 || cx < 0 || cx >= w) return;
            if (alphaAt(cx, cy) != 0) nx = cx, ny = cy;
        };
        bool foundAbove = false;
        if (y > 0) {
            tryAt(x, y - 1);
            tryAt(x - 1, y - 1);
            tryAt(x + 1, y - 1);
            foundAbove = nx >= 0;
        }
        if (y < h - 1) {
            if (alphaAt(x, y + 1) != 0) {
                nx = x, ny = y + 1;
            } else if (!foundAbove) {
                tryAt(x - 1, y + 1);
                tryAt(x + 1, y + 1);
            }
        }
        if (nx < 0) {
            tryAt(x - 1, y);
            tryAt(x + 1, y);
        }
        return nx >= 0 ? colourAt(nx, ny) : p;
    }
};

uint32_t swapRedBlue(uint32_t p) {
    return (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
}

uint16_t packA1R5G5B5(uint32_t p) {
    const uint32_t r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF, a = p >> 24;
    return uint16_t(((a & 0x80) << 8) | ((r & 0xF8) << 7) | ((g & 0xF8) << 2) | (b >> 3));
}

uint16_t packA4R4G4B4(uint32_t p) {
    const uint32_t r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF, a = p >> 24;
    return uint16_t(((a & 0xF0) << 8) | ((r & 0xF0) << 4) | (g & 0xF0) | (b >> 4));
}

uint16_t packR5G6B5(uint32_t p) {
    const uint32_t r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
    return uint16_t(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
}

uint16_t packX1R5G5B5(uint32_t p) {
    const uint32_t r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
    return uint16_t(((r & 0xF8) << 7) | ((g & 0xF8) << 2) | (b >> 3));
}

// The source pixel at index i of a row as the texture receives it: the
// mask's alpha, the colour key.
inline uint32_t withAlpha(const Source &src, const uint32_t *pixels, const uint32_t *mask, size_t i) {
    uint32_t p = mask ? (pixels[i] & 0xFFFFFFu) | ((mask[i] & 0xFF00u) << 16) : pixels[i];
    if (src.keyOn && (p & 0xFFFFFFu) == src.keyPixel) p &= 0xFFFFFFu;
    return p;
}

// A row of 32-bit texels: red and blue swapped, alpha from the pixel or the
// mask's green byte, cleared where the colour key matches. Four at a time.
void swapRow(const Source &src, const uint32_t *pixels, const uint32_t *mask, uint32_t *out, int32_t count) {
    const __m128i greenAlpha = _mm_set1_epi32(int32_t(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
    const __m128i colour = _mm_set1_epi32(0xFFFFFF), maskGreen = _mm_set1_epi32(0xFF00);
    const __m128i key = _mm_set1_epi32(int32_t(src.keyPixel)), alphaByte = _mm_set1_epi32(int32_t(0xFF000000u));
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels + i));
        if (mask) {
            const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i *>(mask + i));
            p = _mm_or_si128(_mm_and_si128(p, colour), _mm_slli_epi32(_mm_and_si128(m, maskGreen), 16));
        }
        __m128i t = _mm_or_si128(_mm_and_si128(p, greenAlpha),
                                 _mm_or_si128(_mm_slli_epi32(_mm_and_si128(p, low), 16),
                                              _mm_and_si128(_mm_srli_epi32(p, 16), low)));
        if (src.keyOn) {
            const __m128i keyed = _mm_cmpeq_epi32(_mm_and_si128(p, colour), key);
            t = _mm_andnot_si128(_mm_and_si128(keyed, alphaByte), t);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), t);
    }
    for (; i < count; ++i)
        out[i] = swapRedBlue(withAlpha(src, pixels, mask, size_t(i)));
}

// A row of 16- or 24-bit texels of the format that `pack` writes.
template <class Pack>
void packRow(const Source &src, const uint32_t *pixels, const uint32_t *mask, int32_t sx, int32_t sy,
             uint8_t *out, int32_t count, bool search, Pack pack) {
    for (int32_t i = 0; i < count; ++i) {
        uint32_t p = withAlpha(src, pixels, mask, size_t(i));
        if (search && (p >> 24) == 0) p = src.resolve(sx + i, sy, true);
        pack(p, out, i);
    }
}

// The part of source rectangle x1..x2, y1..y2 written to texel (tx, ty) of
// a level: clipped to the picture and to the level.
struct Conversion {
    int32_t sxBegin = 0, sxEnd = 0, syBegin = 0, syEnd = 0;
    // Where texel (sxBegin, syBegin) goes.
    int32_t left = 0, top = 0;
    bool empty() const { return sxBegin >= sxEnd || syBegin >= syEnd; }
};

Conversion clipConversion(const Source &src, const D3DSURFACE_DESC &desc, int32_t x1, int32_t y1, int32_t x2,
                          int32_t y2, int32_t tx, int32_t ty) {
    if (x1 < 0) tx -= x1, x1 = 0;
    if (y1 < 0) ty -= y1, y1 = 0;
    if (x2 > src.w) x2 = src.w;
    if (y2 > src.h) y2 = src.h;
    Conversion part;
    // Source columns and rows whose texels lie inside the level.
    part.sxBegin = maxOf(x1, x1 - tx);
    part.sxEnd = std::min(x2, int32_t(int64_t(x1) + desc.Width - tx));
    part.syBegin = maxOf(y1, y1 - ty);
    part.syEnd = std::min(y2, int32_t(int64_t(y1) + desc.Height - ty));
    part.left = tx + (part.sxBegin - x1);
    part.top = ty + (part.syBegin - y1);
    return part;
}

// Writes the part's texels; `origin` is the texel at (part.left, part.top)
// of a locked level, rows `pitch` bytes apart.
void convert(const Source &src, D3DFORMAT format, const Conversion &part, uint8_t *origin, int32_t pitch) {
    if (part.empty()) return;
    const int32_t sxBegin = part.sxBegin, sxEnd = part.sxEnd, syBegin = part.syBegin, syEnd = part.syEnd;
    const int32_t count = sxEnd - sxBegin;
    const bool search = format == D3DFMT_A8R8G8B8 || format == D3DFMT_A1R5G5B5 || format == D3DFMT_A4R4G4B4;
    for (int32_t sy = syBegin; sy < syEnd; ++sy) {
        const size_t first = size_t(sy) * size_t(src.w) + size_t(sxBegin);
        const uint32_t *pixels = src.pixels + first;
        const uint32_t *mask = src.mask ? src.mask + first : nullptr;
        uint8_t *row = origin + size_t(sy - syBegin) * size_t(pitch);
        switch (format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8: {
            uint32_t *out = reinterpret_cast<uint32_t *>(row);
            swapRow(src, pixels, mask, out, count);
            // Transparent texels take an opaque neighbour's colour.
            if (search) {
                for (int32_t i = 0; i < count; ++i) {
                    if (out[i] < 0x01000000u) out[i] = swapRedBlue(src.resolve(sxBegin + i, sy, true));
                }
            }
            break;
        }
        case D3DFMT_R8G8B8:
            packRow(src, pixels, mask, sxBegin, sy, row, count, false, [](uint32_t p, uint8_t *out, int32_t i) {
                uint8_t *texel = out + size_t(i) * 3;
                texel[0] = uint8_t(p >> 16);
                texel[1] = uint8_t(p >> 8);
                texel[2] = uint8_t(p);
            });
            break;
        default: {
            auto store = [](uint16_t value, uint8_t *out, int32_t i) { std::memcpy(out + size_t(i) * 2, &value, 2); };
            if (format == D3DFMT_A1R5G5B5)
                packRow(src, pixels, mask, sxBegin, sy, row, count, search,
                        [&](uint32_t p, uint8_t *out, int32_t i) { store(packA1R5G5B5(p), out, i); });
            else if (format == D3DFMT_A4R4G4B4)
                packRow(src, pixels, mask, sxBegin, sy, row, count, search,
                        [&](uint32_t p, uint8_t *out, int32_t i) { store(packA4R4G4B4(p), out, i); });
            else if (format == D3DFMT_R5G6B5)
                packRow(src, pixels, mask, sxBegin, sy, row, count, search,
                        [&](uint32_t p, uint8_t *out, int32_t i) { store(packR5G6B5(p), out, i); });
            else if (format == D3DFMT_X1R5G5B5)
                packRow(src, pixels, mask, sxBegin, sy, row, count, search,
                        [&](uint32_t p, uint8_t *out, int32_t i) { store(packX1R5G5B5(p), out, i); });
            break;
        }
        }
    }
}

// The part of a picture that can convert to anything but zero texels: one
// past its last painted row and column, and one more, where the neighbour
// colour of a transparent texel can reach. A pixel is painted unless its
// colour and alpha (the mask's, with a mask) are all zero; beyond the part
// every pixel and every neighbour is unpainted, so its texels are zero.
void paintedPart(const uint32_t *pixels, const uint32_t *mask, int32_t w, int32_t h, int32_t *usedWidth,
                 int32_t *usedHeight) {
    auto painted = [&](size_t i) {
        return mask ? ((pixels[i] & 0xFFFFFFu) | (mask[i] & 0xFF00u)) != 0 : pixels[i] != 0;
    };
    int32_t bottom = h;
    for (; bottom > 0; --bottom) {
        const size_t row = size_t(bottom - 1) * size_t(w);
        int32_t x = 0;
        while (x < w && !painted(row + size_t(x)))
            ++x;
        if (x < w) break;
    }
    int32_t right = 0;
    for (int32_t y = 0; y < bottom && right < w; ++y) {
        const size_t row = size_t(y) * size_t(w);
        for (int32_t x = w - 1; x >= right; --x) {
            if (painted(row + size_t(x))) {
                right = x + 1;
                break;
            }
        }
    }
    *usedWidth = std::max(std::min(right + 1, w), 1);
    *usedHeight = std::max(std::min(bottom + 1, h), 1);
}

bool isConvertible(D3DFORMAT format, bool withMask) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
        return true;
    case D3DFMT_R8G8B8:
    case D3DFMT_R5G6B5:
        return !withMask;
    default:
        return false;
    }
}

// Locks the level, converts and unlocks; `what` names the operation in the log.
void convertIntoLevel(Texture *target, uint32_t level, const Source &src, int32_t x1, int32_t y1, int32_t x2,
                      int32_t y2, int32_t tx, int32_t ty, const char *what) {
    if (!target) return;
    D3DSURFACE_DESC desc;
    HRESULT result = target->GetLevelDesc(level, &desc);
    if (FAILED(result)) {
        KMiscTools::logLine("D3D9: GetLevelDesc returned 0x%X for %s, ERROR", uint32_t(result), what);
        return;
    }
    // Only the texels written are locked: a level that stores only its used
    // part keeps it so.
    const Conversion part = clipConversion(src, desc, x1, y1, x2, y2, tx, ty);
    const RECT area = part.empty() ? RECT{0, 0, 1, 1}
                                   : RECT{part.left, part.top, part.left + (part.sxEnd - part.sxBegin),
                                          part.top + (part.syEnd - part.syBegin)};
    D3DLOCKED_RECT locked;
    result = target->LockRect(level, &locked, &area, D3DLOCK_DISCARD);
    if (FAILED(result)) {
        KMiscTools::logLine("D3D9: LockRect returned 0x%X for %s, ERROR", uint32_t(result), what);
        return;
    }
    if (isConvertible(desc.Format, src.mask != nullptr))
        convert(src, desc.Format, part, static_cast<uint8_t *>(locked.pBits), locked.Pitch);
    else
        KMiscTools::logLine("D3D9: unsupported texture format %d for %s, ERROR", int32_t(desc.Format), what);
    target->UnlockRect(level);
}

// The texels, from the origin, that the records spliced into texture
// `index` cover; 0 x 0 when none is.
void splicedExtent(const KTextureSplice *records, int32_t count, int32_t index, int32_t *width, int32_t *height) {
    *width = *height = 0;
    for (int32_t i = 0; i < count; ++i) {
        const KTextureSplice &r = records[i];
        if (r.texture != index) continue;
        *width = maxOf(*width, int32_t(r.texX + r.srcX1 - r.srcX0));
        *height = maxOf(*height, int32_t(r.texY + r.srcY1 - r.srcY0));
    }
}

} // namespace

// [SECTION] Device wait, sizes, formats, textures

void KGraphicD3D9::waitForDevice() {
    KWindowD3D9 *drawing = KWindowD3D9::drawingWindow;
    if (!drawing) return;
    while (drawing->device && (drawing->deviceBusy || drawing->device->TestCooperativeLevel() != D3D_OK)) {
        KMiscTools::logLine("D3D9: device lost, waiting for reset");
        drawing->flipBackBuffer(true, true);
    }
}

void KGraphicD3D9::computeTextureSize(int32_t w, int32_t h, int32_t *texWidth, int32_t *texHeight) const {
    KWindowD3D9 *drawing = KWindowD3D9::drawingWindow;
    const bool nonSquare = drawing && drawing->supportsNonSquareTextures();
    if (nonSquare && !mipmaps) {
        *texWidth = nextPowerOfTwo(w);
        *texHeight = nextPowerOfTwo(h);
    } else {
        *texWidth = *texHeight = nextPowerOfTwo(maxOf(w, h));
    }
}

void KGraphicD3D9::computeSplicedTextureSize(const KTextureSplice *records, int32_t count, int32_t index,
                                             bool nonSquare, int32_t *texWidth, int32_t *texHeight) {
    int32_t neededWidth = 0, neededHeight = 0;
    splicedExtent(records, count, index, &neededWidth, &neededHeight);
    if (nonSquare) {
        *texWidth = maxOf(nextPowerOfTwo(neededWidth), kMinSplicedTextureSize);
        *texHeight = maxOf(nextPowerOfTwo(neededHeight), kMinSplicedTextureSize);
    } else {
        *texWidth = *texHeight =
            nextPowerOfTwo(maxOf(maxOf(neededWidth, neededHeight), kMinSplicedTextureSize));
    }
}

D3DFORMAT KGraphicD3D9::chooseTextureFormat(const bool *supported, bool wantTrueColor, bool wantAlpha,
                                            bool wantOneBitAlpha) {
    if (wantTrueColor && wantAlpha) {
        if (supported[kA8R8G8B8]) return D3DFMT_A8R8G8B8;
        if (supported[kA1R5G5B5] && wantOneBitAlpha) return D3DFMT_A1R5G5B5;
        return D3DFMT_A4R4G4B4;
    }
    if (wantTrueColor) {
        if (supported[kR8G8B8]) return D3DFMT_R8G8B8;
        if (supported[kX8R8G8B8]) return D3DFMT_X8R8G8B8;
        if (supported[kR5G6B5]) return D3DFMT_R5G6B5;
        return D3DFMT_X1R5G5B5;
    }
    if (wantAlpha) {
        if (supported[kA1R5G5B5] && wantOneBitAlpha) return D3DFMT_A1R5G5B5;
        return D3DFMT_A4R4G4B4;
    }
    if (supported[kR5G6B5]) return D3DFMT_R5G6B5;
    return D3DFMT_X1R5G5B5;
}

bool KGraphicD3D9::createTexture(int32_t index, int32_t w, int32_t h, int32_t levels, bool renderTarget) {
    if (renderTarget) return createTargetTexture(index, w, h);
    KWindowD3D9 *drawing = KWindowD3D9::drawingWindow;
    if (!drawing || !drawing->device) {
        KMiscTools::logLine("D3D9: no device to create a %dx%d texture for, ERROR", w, h);
        return false;
    }
    const D3DFORMAT format = chooseTextureFormat(drawing->textureFormatSupported, trueColor, alpha, oneBitAlpha);
    Texture *&slot = texture[index];
    // A texture of another level count would leave mipmap levels unfilled.
    if (slot && textureFormat[index] == int32_t(format) && slot->width() == uint32_t(w) &&
        slot->height() == uint32_t(h) && slot->GetLevelCount() == uint32_t(levels))
        return true;
    releaseTexture(index);
    HRESULT result = drawing->device->CreateTexture(uint32_t(w), uint32_t(h), uint32_t(levels), 0, format,
                                                    D3DPOOL_MANAGED, &slot);
    if (FAILED(result)) {
        slot = nullptr;
        KMiscTools::logLine("D3D9: CreateTexture returned 0x%X for a %dx%d texture, ERROR", uint32_t(result), w,
                            h);
        return false;
    }
    // A new texture starts zeroed: the device hands out levels on fresh
    // zero pages, so the padding an upload leaves is zero without writing
    // it, and pages no upload reaches are never touched.
    textureFormat[index] = int32_t(format);
    return true;
}

// [SECTION] Conversion

void KGraphicD3D9::preparePixels(Texture *target, uint32_t level, const uint32_t *pixels, int32_t w, int32_t h,
                                 int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t tx, int32_t ty) {
    const Source src{pixels, nullptr, w, h, colorKeyEnabled,
                     ((colorKey >> 16) & 0xFF) | (colorKey & 0xFF00) | ((colorKey & 0xFF) << 16)};
    convertIntoLevel(target, level, src, x1, y1, x2, y2, tx, ty, "preparePixels");
}

void KGraphicD3D9::preparePixelsWithMask(Texture *target, uint32_t level, const uint32_t *pixels,
                                         const uint32_t *mask, int32_t w, int32_t h, int32_t x1, int32_t y1,
                                         int32_t x2, int32_t y2, int32_t tx, int32_t ty) {
    const Source src{pixels, mask, w, h, colorKeyEnabled,
                     ((colorKey >> 16) & 0xFF) | (colorKey & 0xFF00) | ((colorKey & 0xFF) << 16)};
    convertIntoLevel(target, level, src, x1, y1, x2, y2, tx, ty, "preparePixelsWithMask");
}

// [SECTION] Upload

bool KGraphicD3D9::upload(const uint32_t *pixels, int32_t w, int32_t h, bool wantTrueColor, bool wantAlpha,
                          bool splice, const KTextureSplice *list, const uint32_t *maskPixels) {
    if (!pixels || w <= 0 || h <= 0) return false;
    const uint32_t *mask = wantAlpha ? maskPixels : nullptr;

    // A piece of a canvas: the pixels go into the canvas's buffer.
    if (canvasTarget && canvasTarget->canvasPixels) {
        KGraphicD3D9 *canvas = canvasTarget;
        for (int32_t i = 0; i < textureCount; ++i) releaseTexture(i);
        textureCount = 1;
        texture[0] = nullptr;
        textureFormat[0] = 0;
        textureWidth[0] = canvas->textureWidth[0];
        textureHeight[0] = canvas->textureHeight[0];
        canvasParent = canvas;
        canvasOffsetX = float(canvasX);
        canvasOffsetY = float(canvasY);
        if (wantTrueColor) canvas->trueColor = true;
        if (wantAlpha) canvas->alpha = true;
        const int32_t canvasWidth = int32_t(canvas->getWidth()), canvasHeight = int32_t(canvas->getHeight());
        KGraphicCommon::copyIntoCanvas(canvas->canvasPixels, canvasWidth, canvasHeight, pixels, maskPixels, w,
                                       h, canvasX, canvasY);
        return true;
    }

    leaveCanvas();
    trueColor = wantTrueColor;
    alpha = wantAlpha;

    // Spliced: one texture or more, each filled with the pieces the splice
    // records place on it.
    if (splice) {
        KTextureSplice records[kMaxTextures + 1];
        const int32_t count = KGraphicCommon::gatherSplices(list, w, h, records);
        if (count > 0) {
            int32_t highest = 0;
            for (int32_t i = 0; i < count; ++i) highest = maxOf(highest, records[i].texture);
            const int32_t newCount = highest + 1;
            for (int32_t i = newCount; i < textureCount; ++i) releaseTexture(i);
            textureCount = newCount;
            spliceCount = count;
            for (int32_t i = 0; i < count; ++i) splices[i] = records[i];
            KWindowD3D9 *drawing = KWindowD3D9::drawingWindow;
            const bool nonSquare = drawing && drawing->supportsNonSquareTextures();
            bool created = true;
            for (int32_t t = 0; t < newCount; ++t) {
                int32_t texWidth = 0, texHeight = 0;
                computeSplicedTextureSize(records, count, t, nonSquare, &texWidth, &texHeight);
                if (!createTexture(t, texWidth, texHeight, 1)) {
                    created = false;
                    continue;
                }
                textureWidth[t] = float(texWidth);
                textureHeight[t] = float(texHeight);
                int32_t usedWidth = 0, usedHeight = 0;
                splicedExtent(records, count, t, &usedWidth, &usedHeight);
                texture[t]->storeOnly(uint32_t(maxOf(usedWidth, 1)), uint32_t(maxOf(usedHeight, 1)));
                for (int32_t i = 0; i < count; ++i) {
                    const KTextureSplice &r = records[i];
                    if (r.texture != t) continue;
                    if (mask)
                        preparePixelsWithMask(texture[t], 0, pixels, mask, w, h, int32_t(r.srcX0), int32_t(r.srcY0),
                                              int32_t(r.srcX1), int32_t(r.srcY1), int32_t(r.texX),
                                              int32_t(r.texY));
                    else
                        preparePixels(texture[t], 0, pixels, w, h, int32_t(r.srcX0), int32_t(r.srcY0),
                                      int32_t(r.srcX1), int32_t(r.srcY1), int32_t(r.texX), int32_t(r.texY));
                }
            }
            return created;
        }
    }

    // Otherwise one texture for the whole picture.
    int32_t texWidth = 0, texHeight = 0;
    oneTextureFor(w, h, &texWidth, &texHeight);
    if (!mipmaps) {
        if (!createTexture(0, texWidth, texHeight, 1)) return false;
        // A new texture is zero: it stores, and takes, only the part of the
        // picture that converts to something else (glyph pages are mostly
        // clear). A texture used again is written whole.
        int32_t usedWidth = w, usedHeight = h;
        paintedPart(pixels, mask, w, h, &usedWidth, &usedHeight);
        // A picture painted to an edge the padding lies beyond has that
        // edge's texels copied once more just past it (below).
        const int32_t pastX = usedWidth == w && w < texWidth ? 1 : 0;
        const int32_t pastY = usedHeight == h && h < texHeight ? 1 : 0;
        if (!texture[0]->storeOnly(uint32_t(usedWidth + pastX), uint32_t(usedHeight + pastY)))
            usedWidth = w, usedHeight = h;
        const bool edgeX = usedWidth == w && w < texWidth, edgeY = usedHeight == h && h < texHeight;
        textureWidth[0] = float(texWidth);
        textureHeight[0] = float(texHeight);
        auto prepare = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t tx, int32_t ty) {
            if (mask)
                preparePixelsWithMask(texture[0], 0, pixels, mask, w, h, x1, y1, x2, y2, tx, ty);
            else
                preparePixels(texture[0], 0, pixels, w, h, x1, y1, x2, y2, tx, ty);
        };
        prepare(0, 0, usedWidth, usedHeight, 0, 0);
        // Filtering at the picture's edge reads the texel beyond it: there
        // the edge again, as a texture of the picture's own size clamps to
        // its edge, not the padding's zero. Pictures drawn edge to edge at a
        // scale other than one (a panel's sides, corners and middle) would
        // otherwise show a thin dark line along each seam.
        if (edgeX) prepare(w - 1, 0, w, usedHeight, w, 0);
        if (edgeY) prepare(0, h - 1, usedWidth, h, 0, h);
        if (edgeX && edgeY) prepare(w - 1, h - 1, w, h, w, h);
        return true;
    }

    int32_t levels = 1;
    for (int32_t side = texWidth; side > kMipmapFloor; side /= 2) ++levels;
    if (!createTexture(0, texWidth, texHeight, levels)) return false;
    texture[0]->storeOnly(uint32_t(w), uint32_t(h));
    textureWidth[0] = float(texWidth);
    textureHeight[0] = float(texHeight);
    KImage copy, maskCopy;
    if (!KGraphicCommon::copyForMipmaps(copy, maskCopy, pixels, mask, w, h, "D3D9:")) return false;
    for (int32_t level = 0; level < levels; ++level) {
        if (level > 0) {
            const int32_t halfWidth = maxOf(copy.width / 2, 1), halfHeight = maxOf(copy.height / 2, 1);
            copy.resize(halfWidth, halfHeight);
            if (mask) maskCopy.resize(halfWidth, halfHeight);
        }
        if (mask)
            preparePixelsWithMask(texture[0], uint32_t(level), copy.pixels, maskCopy.pixels, copy.width,
                                  copy.height, 0, 0, copy.width, copy.height, 0, 0);
        else
            preparePixels(texture[0], uint32_t(level), copy.pixels, copy.width, copy.height, 0, 0, copy.width,
                          copy.height, 0, 0);
    }
    return true;
}

void KGraphicD3D9::leaveCanvas() {
    // Textures of its own from here: a graphic that was placed on a canvas
    // lets go of the canvas's texture without releasing it.
    if (!canvasParent) return;
    for (int32_t i = 0; i < textureCount; ++i) texture[i] = nullptr, textureFormat[i] = -1;
    textureCount = 0;
    canvasParent = nullptr;
    canvasOffsetX = canvasOffsetY = 0.0f;
}

void KGraphicD3D9::oneTextureFor(int32_t w, int32_t h, int32_t *texWidth, int32_t *texHeight) {
    spliceCount = 0;
    computeTextureSize(w, h, texWidth, texHeight);
    for (int32_t i = 1; i < textureCount; ++i) releaseTexture(i);
    textureCount = 1;
}

// [SECTION] Loading

const char *KGraphicD3D9::logPrefix() const {
    return "D3D9:";
}

void KGraphicD3D9::pictureFilesRead(const char *name, const char *maskName) {
    // Kept for making the textures again after a device reset.
    storeName(fileName, name);
    if (maskName) storeName(maskFileName, maskName);
}

void KGraphicD3D9::pictureFilesMissing() {}

bool KGraphicD3D9::loadPictureFromMemory(const char *name, const unsigned char *data, size_t size,
                                         bool wantTrueColor, bool wantAlpha, bool splice, int32_t phase,
                                         KTextureSplice *list) {
    if (phase > 2) return false;
    if (phase == 0 && !splice) {
        // A large opaque picture (a screen's background) would otherwise be
        // held twice while it is uploaded: decoded whole, and in its texture.
        bool declined = false;
        const bool loaded = loadRows(name, data, size, wantTrueColor, &declined);
        if (!declined) return loaded;
    }
    if (phase < 2) {
        freePicture();
        if (!KGraphicCommon::decodePicture(image, name, data, size)) return false;
        trueColor = wantTrueColor;
        alpha = wantAlpha;
        width = float(image.width);
        height = float(image.height);
        if (phase == 1) return true;
    }
    return uploadDecoded(wantTrueColor, wantAlpha, splice, list);
}

bool KGraphicD3D9::loadPictureWithMaskFromMemory(const char *name, const unsigned char *data, size_t size,
                                                 const char *maskName, const unsigned char *maskData,
                                                 size_t maskSize, bool wantTrueColor, bool splice, int32_t phase,
                                                 KTextureSplice *list) {
    if (phase > 2) return false;
    if (phase < 2) {
        freePicture();
        if (!KGraphicCommon::decodePictureWithMask(image, maskImage, name, data, size, maskName, maskData,
                                                   maskSize, "D3D9:"))
            return false;
        trueColor = wantTrueColor;
        alpha = true;
        width = float(image.width);
        height = float(image.height);
        if (phase == 1) return true;
    }
    return uploadDecoded(wantTrueColor, true, splice, list);
}

bool KGraphicD3D9::loadRows(const char *name, const unsigned char *data, size_t size, bool wantTrueColor,
                            bool *declined) {
    *declined = true;
    // The whole way would upload such a picture as one texture without
    // alpha, whose texels each come from one pixel: no colour key, no
    // mipmaps, no canvas.
    const int32_t formatId = KImage::detectFormat(name);
    KWindowD3D9 *drawing = KWindowD3D9::drawingWindow;
    if (!data || colorKeyEnabled || mipmaps || canvasParent || (canvasTarget && canvasTarget->canvasPixels) ||
        !drawing || !drawing->device || !KImage::decodesRows(formatId))
        return false;

    // What a failed decode leaves as the whole way leaves it.
    const bool oldTrueColor = trueColor, oldAlpha = alpha;
    const float oldWidth = width, oldHeight = height;
    const float oldTextureWidth = textureWidth[0], oldTextureHeight = textureHeight[0];

    // Receives the rows: the texture is made and locked once the size is
    // known, and each row converted into it.
    enum class Stage { kNotStarted, kDeclined, kNoTexture, kFilling };
    class Rows : public KImageRows {
    public:
        Rows(KGraphicD3D9 *into, bool trueColour) : graphic(into), wantTrueColor(trueColour) {}

        bool start(int32_t w, int32_t h, bool, bool withAlpha) override {
            stage = Stage::kDeclined;
            if (withAlpha) return false;
            // The steps of the whole way's decode and upload, in its order.
            graphic->width = float(w);
            graphic->height = float(h);
            graphic->waitForDevice();
            graphic->trueColor = wantTrueColor;
            graphic->alpha = false;
            int32_t texWidth = 0, texHeight = 0;
            graphic->oneTextureFor(w, h, &texWidth, &texHeight);
            if (!graphic->createTexture(0, texWidth, texHeight, 1)) {
                stage = Stage::kNoTexture;
                return false;
            }
            // Every pixel of a picture without alpha is painted; its last
            // column and row go once more just past it, as the whole way's.
            Texture *made = graphic->texture[0];
            pastX = w < texWidth ? 1 : 0;
            pastY = h < texHeight ? 1 : 0;
            made->storeOnly(uint32_t(w + pastX), uint32_t(h + pastY));
            graphic->textureWidth[0] = float(texWidth);
            graphic->textureHeight[0] = float(texHeight);
            // A format whose transparent texels look at their neighbours, or
            // one not converted, and a failed lock: the whole way, with its
            // log lines.
            D3DSURFACE_DESC desc;
            if (FAILED(made->GetLevelDesc(0, &desc)) || !isConvertible(desc.Format, false)) return false;
            format = desc.Format;
            if (format == D3DFMT_A8R8G8B8 || format == D3DFMT_A1R5G5B5 || format == D3DFMT_A4R4G4B4) return false;
            width = w;
            part = clipConversion(Source{nullptr, nullptr, w, h, false, 0}, desc, 0, 0, w, h, 0, 0);
            const RECT area = part.empty()
                                  ? RECT{0, 0, 1, 1}
                                  : RECT{part.left, part.top, part.left + (part.sxEnd - part.sxBegin) + pastX,
                                         part.top + (part.syEnd - part.syBegin) + pastY};
            D3DLOCKED_RECT locked;
            if (FAILED(made->LockRect(0, &locked, &area, D3DLOCK_DISCARD))) return false;
            origin = static_cast<uint8_t *>(locked.pBits);
            pitch = locked.Pitch;
            stage = Stage::kFilling;
            return true;
        }
        void row(int32_t y, const uint32_t *pixels) override {
            if (part.empty() || y < part.syBegin || y >= part.syEnd) return;
            Conversion one = part;
            one.syBegin = 0;
            one.syEnd = 1;
            Conversion edge = one;
            edge.sxBegin = width - 1;
            edge.sxEnd = width;
            const Source source{pixels, nullptr, width, 1, false, 0};
            const int32_t copies = pastY != 0 && y == part.syEnd - 1 ? 2 : 1;
            for (int32_t copy = 0; copy < copies; ++copy) {
                uint8_t *at = origin + size_t(y - part.syBegin + copy) * size_t(pitch);
                convert(source, format, one, at, pitch);
                if (pastX != 0) convert(source, format, edge, at + size_t(width) * bytesPerPixel(format), pitch);
            }
        }
        void unlock() {
            if (origin) graphic->texture[0]->UnlockRect(0);
            origin = nullptr;
        }

        KGraphicD3D9 *graphic;
        bool wantTrueColor;
        Stage stage = Stage::kNotStarted;
        D3DFORMAT format = D3DFMT_UNKNOWN;
        int32_t width = 0;
        int32_t pastX = 0, pastY = 0;
        Conversion part;
        uint8_t *origin = nullptr;
        int32_t pitch = 0;
    };

    freePicture();
    Rows rows(this, wantTrueColor);
    const bool decoded = KImage::decodeRows(formatId, data, size, rows);
    rows.unlock();
    *declined = rows.stage == Stage::kDeclined;
    if (decoded) return true;
    // A decode that failed before its size was known, and a texture that
    // could not be made, end as they end the whole way; otherwise nothing
    // of the picture stays.
    if (rows.stage == Stage::kNotStarted || rows.stage == Stage::kNoTexture) return false;
    freePicture();
    trueColor = oldTrueColor;
    alpha = oldAlpha;
    width = oldWidth;
    height = oldHeight;
    textureWidth[0] = oldTextureWidth;
    textureHeight[0] = oldTextureHeight;
    return false;
}

bool KGraphicD3D9::uploadDecoded(bool wantTrueColor, bool wantAlpha, bool splice, const KTextureSplice *list) {
    if (!image.pixels) return false;
    waitForDevice();
    const bool masked = maskImage.pixels != nullptr;
    if (!masked && !image.hasAlpha && !colorKeyEnabled) wantAlpha = false;
    const bool result = upload(image.pixels, image.width, image.height, wantTrueColor, wantAlpha, splice, list,
                               masked ? maskImage.pixels : nullptr);
    image.freePixels();
    maskImage.freePixels();
    return result;
}

// [SECTION] Pixels and the back buffer

bool KGraphicD3D9::makeFromPixels(const uint32_t *pixels, int32_t w, int32_t h, bool wantTrueColor,
                                  bool wantAlpha, bool splice, KTextureSplice *list) {
    if (!pixels || w <= 0 || h <= 0) return false;
    if (!pixelCopy || w != int32_t(width) || h != int32_t(height)) {
        std::free(pixelCopy);
        pixelCopy = KImage::allocatePixels(w, h);
        if (!pixelCopy) {
            KMiscTools::logLine("D3D9: no memory for a %dx%d picture, ERROR", w, h);
            width = height = 0.0f;
            return false;
        }
    }
    std::memcpy(pixelCopy, pixels, size_t(w) * size_t(h) * sizeof(uint32_t));
    waitForDevice();
    width = float(w);
    height = float(h);
    trueColor = wantTrueColor;
    alpha = wantAlpha;
    if (!upload(pixelCopy, w, h, wantTrueColor, wantAlpha, splice, list, nullptr)) return false;
    sourcePixels = pixels;
    return true;
}

bool KGraphicD3D9::refreshFromPixels() {
    if (!sourcePixels || !pixelCopy) return false;
    const int32_t w = int32_t(width), h = int32_t(height);
    std::memcpy(pixelCopy, sourcePixels, size_t(w) * size_t(h) * sizeof(uint32_t));
    // The current records, copied so the upload can rewrite its own.
    KTextureSplice records[kMaxTextures + 1];
    const int32_t count = spliceCount;
    for (int32_t i = 0; i < count; ++i) records[i] = splices[i];
    return upload(pixelCopy, w, h, trueColor, alpha, count != 0, count ? records : nullptr, nullptr);
}

void KGraphicD3D9::forgetPixels() {
    std::free(pixelCopy);
    pixelCopy = nullptr;
    sourcePixels = nullptr;
}

bool KGraphicD3D9::grabBackBuffer(int32_t, bool splice, KTextureSplice *list) {
    KWindowD3D9 *drawing = KWindowD3D9::drawingWindow;
    if (!drawing) return false;
    KImage grabbed;
    if (!drawing->getBackBufferAsImage(drawing->gameWidth, drawing->gameHeight, &grabbed) || !grabbed.pixels)
        return false;
    width = float(grabbed.width);
    height = float(grabbed.height);
    trueColor = true;
    alpha = false;
    std::free(pixelCopy);
    pixelCopy = grabbed.pixels;
    grabbed.pixels = nullptr;
    upload(pixelCopy, grabbed.width, grabbed.height, true, false, splice, list, nullptr);
    return true;
}
