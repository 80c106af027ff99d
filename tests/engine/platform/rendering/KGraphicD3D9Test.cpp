#include "engine/platform/rendering/KGraphicD3D9.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/KImage.h"
#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KRenderer.h"
#include "engine/platform/rendering/KWindowD3D9.h"
#include "engine/platform/d3d9sw/Device.h"
#include "engine/platform/d3d9sw/SoftDeviceConfig.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "tests/engine/core/KImageTestSupport.h"
#include "tests/support/D3D9TestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace d3d9sw;

uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return KImage::packPixel(r, g, b, a);
}

// D3D's 32-bit value of an RGBA pixel.
uint32_t argb(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

// Texel (x, y) of a level, read through LockRect.
uint32_t texel(Texture *texture, uint32_t level, int32_t x, int32_t y) {
    D3DSURFACE_DESC desc;
    EXPECT_EQ(texture->GetLevelDesc(level, &desc), D3D_OK);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const uint8_t *at = static_cast<const uint8_t *>(locked.pBits) + size_t(y) * size_t(locked.Pitch);
    uint32_t value = 0;
    switch (desc.Format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        std::memcpy(&value, at + x * 4, 4);
        break;
    case D3DFMT_R8G8B8:
        value = at[x * 3] | at[x * 3 + 1] << 8 | at[x * 3 + 2] << 16;
        break;
    default: {
        uint16_t half;
        std::memcpy(&half, at + x * 2, 2);
        value = half;
    }
    }
    texture->UnlockRect(level);
    return value;
}

// The image encoded in format `formatId`, as bytes.
std::vector<unsigned char> encodedBytes(KImage &image, int32_t formatId) {
    unsigned char *data = nullptr;
    size_t size = 0;
    EXPECT_TRUE(image.encodeImage(formatId, &data, &size));
    std::vector<unsigned char> bytes(data, data + size);
    std::free(data);
    return bytes;
}

std::vector<unsigned char> encodePngD3D9(const std::vector<uint32_t> &pixels, int32_t w, int32_t h,
                                     bool alpha = true) {
    KImage image;
    uint32_t *copy = KImage::allocatePixels(w, h);
    std::memcpy(copy, pixels.data(), pixels.size() * 4);
    image.setPixels(copy, w, h, false, alpha);
    return encodedBytes(image, 3);
}

class GraphicTest : public testsupport::D3D9WindowTest {
protected:
    // The device's objects all go with the window.
    void TearDown() override {
        window.reset();
        EXPECT_TRUE(liveObjects().empty());
        D3D9WindowTest::TearDown();
    }

    void open(const SoftDeviceConfig &config = SoftDeviceConfig()) {
        ASSERT_TRUE(openWindow(320, 240, "graphic", config));
    }

    imagetest::LogCapture log;
};

// [SECTION] Sizes and formats

TEST_F(GraphicTest, TextureSizesFollowTheWindowsSupportAndTheMipmapSetting) {
    open();
    KGraphicD3D9 graphic;
    int32_t w = 0, h = 0;
    graphic.computeTextureSize(1, 1, &w, &h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(1, 1));
    graphic.computeTextureSize(100, 30, &w, &h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(128, 32));
    graphic.setMipmaps(true);
    graphic.computeTextureSize(100, 30, &w, &h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(128, 128));

    // Spliced textures never go under 64, with or without non-square support.
    const KTextureSplice small[] = {{0, 0, 1, 1, 0, 0, 0}, {0, 0, 1, 1, 0, 0, 1}};
    KGraphicD3D9::computeSplicedTextureSize(small, 2, 0, true, &w, &h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(64, 64));
    const KTextureSplice wide[] = {{0, 0, 100, 10, 0, 0, 0}};
    KGraphicD3D9::computeSplicedTextureSize(wide, 1, 0, true, &w, &h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(128, 64));
    KGraphicD3D9::computeSplicedTextureSize(wide, 1, 0, false, &w, &h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(128, 128));
}

TEST_F(GraphicTest, ASquareOnlyAdapterGivesSquareTextures) {
    SoftDeviceConfig config;
    config.squareTexturesOnly = true;
    open(config);
    KGraphicD3D9 graphic;
    int32_t w = 0, h = 0;
    graphic.computeTextureSize(100, 30, &w, &h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(128, 128));
    graphic.computeTextureSize(1, 1, &w, &h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(1, 1));
}

TEST(GraphicFormatTest, TheFormatComesFromTheWishesAndTheSupportRows) {
    // Rows: X1R5G5B5, R5G6B5, A1R5G5B5, A4R4G4B4, R8G8B8, X8R8G8B8, A8R8G8B8.
    const bool all[7] = {true, true, true, true, true, true, true};
    const bool noR8G8B8[7] = {true, true, true, true, false, true, true};
    const bool only16[7] = {true, true, true, true, false, false, false};
    const bool bare[7] = {false, false, false, false, false, false, false};
    struct Case {
        const bool *rows;
        bool trueColor, alpha, oneBit;
        D3DFORMAT expected;
    };
    const Case cases[] = {
        {all, true, true, false, D3DFMT_A8R8G8B8},     {only16, true, true, false, D3DFMT_A4R4G4B4},
        {only16, true, true, true, D3DFMT_A1R5G5B5},   {bare, true, true, true, D3DFMT_A4R4G4B4},
        {all, true, false, false, D3DFMT_R8G8B8},      {noR8G8B8, true, false, false, D3DFMT_X8R8G8B8},
        {only16, true, false, false, D3DFMT_R5G6B5},   {bare, true, false, false, D3DFMT_X1R5G5B5},
        {all, false, true, false, D3DFMT_A4R4G4B4},    {all, false, true, true, D3DFMT_A1R5G5B5},
        {bare, false, true, true, D3DFMT_A4R4G4B4},    {all, false, false, false, D3DFMT_R5G6B5},
        {bare, false, false, false, D3DFMT_X1R5G5B5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.trueColor << c.alpha << c.oneBit << " -> " << c.expected);
        EXPECT_EQ(KGraphicD3D9::chooseTextureFormat(c.rows, c.trueColor, c.alpha, c.oneBit), c.expected);
    }
}

// [SECTION] Conversion

TEST_F(GraphicTest, PixelsAreConvertedIntoTheTextureFormat) {
    open();
    KGraphicD3D9 graphic;
    const uint32_t one = rgba(0x12, 0x34, 0x56, 0x78);
    ASSERT_TRUE(graphic.makeFromPixels(&one, 1, 1, false, true));
    EXPECT_EQ(graphic.textureFormat[0], int32_t(D3DFMT_A4R4G4B4));
    EXPECT_EQ(texel(graphic.texture[0], 0, 0, 0), 0x7135u);

    graphic.setOneBitAlpha(true);
    ASSERT_TRUE(graphic.makeFromPixels(&one, 1, 1, false, true));
    EXPECT_EQ(graphic.textureFormat[0], int32_t(D3DFMT_A1R5G5B5));
    EXPECT_EQ(texel(graphic.texture[0], 0, 0, 0), uint32_t((0x12 & 0xF8) << 7 | (0x34 & 0xF8) << 2 | 0x56 >> 3));

    ASSERT_TRUE(graphic.makeFromPixels(&one, 1, 1, false, false));
    EXPECT_EQ(graphic.textureFormat[0], int32_t(D3DFMT_R5G6B5));
    EXPECT_EQ(texel(graphic.texture[0], 0, 0, 0), uint32_t((0x12 & 0xF8) << 8 | (0x34 & 0xFC) << 3 | 0x56 >> 3));

    ASSERT_TRUE(graphic.makeFromPixels(&one, 1, 1, true, false));
    EXPECT_EQ(graphic.textureFormat[0], int32_t(D3DFMT_X8R8G8B8));
    EXPECT_EQ(texel(graphic.texture[0], 0, 0, 0), argb(0x12, 0x34, 0x56, 0x78));
}

// The texture is larger than the picture; what the upload leaves is zero in
// every format, also when a texture of another size was there before.
// The column and the row just past the picture repeat its edge, so that
// filtering at the edge reads the edge; the rest of the padding is zero.
TEST_F(GraphicTest, TheTexelsPastAPicturesEdgeRepeatItAndTheRestOfThePaddingIsZeroInEveryFormat) {
    open();
    std::vector<uint32_t> picture;
    for (int32_t i = 0; i < 15; ++i)
        picture.push_back(rgba(uint8_t(40 + i * 10), uint8_t(200 - i * 10), uint8_t(16 * i), 255));
    const std::vector<uint32_t> larger(25, rgba(200, 100, 50, 255));
    const struct {
        bool trueColor, alpha;
        D3DFORMAT format;
    } cases[] = {{true, true, D3DFMT_A8R8G8B8},
                 {true, false, D3DFMT_X8R8G8B8},
                 {false, true, D3DFMT_A4R4G4B4},
                 {false, false, D3DFMT_R5G6B5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int32_t(c.format));
        KGraphicD3D9 graphic;
        ASSERT_TRUE(graphic.makeFromPixels(larger.data(), 5, 5, c.trueColor, c.alpha));
        ASSERT_TRUE(graphic.makeFromPixels(picture.data(), 5, 3, c.trueColor, c.alpha));
        ASSERT_EQ(graphic.textureFormat[0], int32_t(c.format));
        ASSERT_EQ(graphic.textureWidth[0], 8.0f);
        ASSERT_EQ(graphic.textureHeight[0], 4.0f);
        Texture *made = graphic.texture[0];
        for (int32_t y = 0; y < 4; ++y) {
            for (int32_t x = 0; x < 8; ++x) {
                const uint32_t expected = x <= 5 && y <= 3 ? texel(made, 0, std::min(x, 4), std::min(y, 2)) : 0u;
                EXPECT_EQ(texel(made, 0, x, y), expected) << "texel " << x << "," << y;
            }
        }
        EXPECT_NE(texel(made, 0, 4, 2), 0u);
    }
}

TEST_F(GraphicTest, ATransparentPixelTakesTheColourOfAnOpaqueNeighbourBelowFirst) {
    open();
    KGraphicD3D9 graphic;
    const uint32_t column[3] = {rgba(255, 0, 0, 255), rgba(9, 9, 9, 0), rgba(0, 0, 255, 255)};
    ASSERT_TRUE(graphic.makeFromPixels(column, 1, 3, true, true));
    EXPECT_EQ(texel(graphic.texture[0], 0, 0, 0), argb(255, 0, 0, 255));
    EXPECT_EQ(texel(graphic.texture[0], 0, 0, 1), argb(0, 0, 255, 0));

    // Only a row above: its colour; only a left neighbour: its colour.
    const uint32_t row[3] = {rgba(0, 200, 0, 255), rgba(9, 9, 9, 0), rgba(7, 7, 7, 0)};
    ASSERT_TRUE(graphic.makeFromPixels(row, 3, 1, true, true));
    EXPECT_EQ(texel(graphic.texture[0], 0, 1, 0), argb(0, 200, 0, 0));
    EXPECT_EQ(texel(graphic.texture[0], 0, 2, 0), argb(7, 7, 7, 0));

    // Nothing opaque anywhere: every pixel keeps its own colour.
    const uint32_t clear[4] = {rgba(1, 2, 3, 0), rgba(4, 5, 6, 0), rgba(7, 8, 9, 0), rgba(10, 11, 12, 0)};
    ASSERT_TRUE(graphic.makeFromPixels(clear, 2, 2, true, true));
    EXPECT_EQ(texel(graphic.texture[0], 0, 0, 0), argb(1, 2, 3, 0));
    EXPECT_EQ(texel(graphic.texture[0], 0, 1, 1), argb(10, 11, 12, 0));
}

TEST_F(GraphicTest, TheColourKeyClearsTheAlphaOfMatchingPixelsOnly) {
    open();
    KGraphicD3D9 graphic;
    graphic.setColorKey(true, 255, 0, 128);
    EXPECT_EQ(graphic.colorKey, 0xFF0080u);
    const uint32_t pixels[2] = {rgba(255, 0, 128, 255), rgba(128, 0, 255, 255)};
    ASSERT_TRUE(graphic.makeFromPixels(pixels, 2, 1, true, true));
    // The keyed pixel takes its opaque neighbour's colour, as any transparent one.
    EXPECT_EQ(texel(graphic.texture[0], 0, 0, 0), argb(128, 0, 255, 0));
    EXPECT_EQ(texel(graphic.texture[0], 0, 1, 0), argb(128, 0, 255, 255));
    graphic.setColorKey(false, 255, 0, 128);
    EXPECT_EQ(graphic.colorKey, 0u);
}

TEST_F(GraphicTest, AMaskGivesTheAlphaFromItsGreenByte) {
    open();
    const std::vector<uint32_t> picture = {rgba(10, 20, 30, 255), rgba(40, 50, 60, 255)};
    const std::vector<uint32_t> mask = {rgba(0, 0x80, 0, 255), rgba(0xFF, 0x40, 0xFF, 255)};
    const auto pictureBytes = encodePngD3D9(picture, 2, 1), maskBytes = encodePngD3D9(mask, 2, 1);
    KGraphicD3D9 graphic;
    ASSERT_TRUE(graphic.loadPictureWithMaskFromMemory("p.png", pictureBytes.data(), pictureBytes.size(), "m.png",
                                                      maskBytes.data(), maskBytes.size(), true));
    EXPECT_EQ(texel(graphic.texture[0], 0, 0, 0), argb(10, 20, 30, 0x80));
    EXPECT_EQ(texel(graphic.texture[0], 0, 1, 0), argb(40, 50, 60, 0x40));
    EXPECT_EQ(graphic.getImage()->pixels, nullptr);
    EXPECT_EQ(graphic.getMaskImage()->pixels, nullptr);

    // A mask of another size is refused.
    const auto tall = encodePngD3D9({rgba(0, 1, 0, 1), rgba(0, 1, 0, 1)}, 1, 2);
    EXPECT_FALSE(graphic.loadPictureWithMaskFromMemory("p.png", pictureBytes.data(), pictureBytes.size(), "m.png",
                                                       tall.data(), tall.size(), true));
    EXPECT_EQ(graphic.textureCount, 0);
}

// Every format, with and without mask and colour key, a whole picture and a
// piece placed where the level cuts it: each texel against the conversion
// worked out pixel by pixel. The picture mixes opaque, translucent,
// transparent and keyed pixels, with runs long and short around the four
// pixels the conversion takes at a time.
TEST_F(GraphicTest, ConversionMatchesTheRuleTexelForTexel) {
    open();
    const int32_t w = 23, h = 9;
    const uint32_t key = rgba(0x20, 0x40, 0x60, 0);
    std::vector<uint32_t> pixels(size_t(w * h)), mask(size_t(w * h));
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t kind = next() % 8;
        const uint32_t colour = next() & 0xFFFFFF;
        pixels[i] = kind == 0 ? (key & 0xFFFFFF) | 0xFF000000u
                    : kind < 3 ? colour
                    : kind == 3 ? colour | (next() & 0xFF) << 24
                                : colour | 0xFF000000u;
        mask[i] = (next() % 3 == 0 ? 0u : next() & 0xFF00u) | (next() & 0xFF00FF);
    }

    // The rule: alpha from the pixel or the mask's green byte; a keyed
    // colour loses its alpha; a transparent pixel of a format with alpha
    // takes the colour of a neighbour with alpha (above, above-left,
    // above-right; below wins over them; then below-left, below-right only
    // when nothing above; then left, right), keeping alpha 0.
    auto expected = [&](D3DFORMAT format, bool withMask, bool keyOn, int32_t x, int32_t y) {
        auto alphaAt = [&](int32_t cx, int32_t cy) {
            const size_t i = size_t(cy * w + cx);
            return withMask ? (mask[i] >> 8) & 0xFF : pixels[i] >> 24;
        };
        auto colourAt = [&](int32_t cx, int32_t cy) { return pixels[size_t(cy * w + cx)] & 0xFFFFFF; };
        uint32_t p = colourAt(x, y) | alphaAt(x, y) << 24;
        if (keyOn && (p & 0xFFFFFF) == (key & 0xFFFFFF)) p &= 0xFFFFFF;
        const bool hasAlpha = format == D3DFMT_A8R8G8B8 || format == D3DFMT_A1R5G5B5 || format == D3DFMT_A4R4G4B4;
        if (hasAlpha && p >> 24 == 0) {
            auto opaqueAt = [&](int32_t cx, int32_t cy) {
                return cx >= 0 && cx < w && cy >= 0 && cy < h && alphaAt(cx, cy) != 0;
            };
            int32_t found[2] = {-1, -1};
            auto take = [&](int32_t cx, int32_t cy) {
                if (found[0] < 0 && opaqueAt(cx, cy)) found[0] = cx, found[1] = cy;
            };
            take(x, y - 1), take(x - 1, y - 1), take(x + 1, y - 1);
            const bool above = found[0] >= 0;
            if (opaqueAt(x, y + 1)) found[0] = x, found[1] = y + 1;
            else if (!above) take(x - 1, y + 1), take(x + 1, y + 1);
            take(x - 1, y), take(x + 1, y);
            if (found[0] >= 0) p = colourAt(found[0], found[1]);
        }
        const uint32_t r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF, a = p >> 24;
        switch (format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
            return a << 24 | r << 16 | g << 8 | b;
        case D3DFMT_A1R5G5B5:
            return (a & 0x80) << 8 | (r & 0xF8) << 7 | (g & 0xF8) << 2 | b >> 3;
        case D3DFMT_A4R4G4B4:
            return (a & 0xF0) << 8 | (r & 0xF0) << 4 | (g & 0xF0) | b >> 4;
        case D3DFMT_R5G6B5:
            return (r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3;
        default:
            return (r & 0xF8) << 7 | (g & 0xF8) << 2 | b >> 3;
        }
    };

    // Source rectangle and where it goes in a 32 x 16 level: all of it at
    // the corner, and a piece whose right columns and bottom rows fall off.
    struct Placement {
        int32_t x1, y1, x2, y2, tx, ty;
    } placements[] = {{0, 0, w, h, 0, 0}, {3, 2, 22, 9, 17, 11}};
    for (D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_R5G6B5,
                             D3DFMT_X1R5G5B5}) {
        for (bool withMask : {false, true}) {
            if (withMask && format == D3DFMT_R5G6B5) continue;
            for (bool keyOn : {false, true}) {
                for (const Placement &at : placements) {
                    SCOPED_TRACE(testing::Message() << "format " << format << " mask " << withMask << " key "
                                                    << keyOn << " at " << at.tx << "," << at.ty);
                    Ref<Texture> level;
                    ASSERT_EQ(window->device->CreateTexture(32, 16, 1, 0, format, D3DPOOL_MANAGED, level.out()),
                              D3D_OK);
                    KGraphicD3D9 graphic;
                    graphic.setColorKey(keyOn, 0x20, 0x40, 0x60);
                    if (withMask)
                        graphic.preparePixelsWithMask(level.get(), 0, pixels.data(), mask.data(), w, h, at.x1,
                                                      at.y1, at.x2, at.y2, at.tx, at.ty);
                    else
                        graphic.preparePixels(level.get(), 0, pixels.data(), w, h, at.x1, at.y1, at.x2, at.y2,
                                              at.tx, at.ty);
                    for (int32_t y = 0; y < 16; ++y) {
                        for (int32_t x = 0; x < 32; ++x) {
                            const int32_t sx = at.x1 + x - at.tx, sy = at.y1 + y - at.ty;
                            const bool written = sx >= at.x1 && sx < at.x2 && sy >= at.y1 && sy < at.y2;
                            ASSERT_EQ(texel(level.get(), 0, x, y),
                                      written ? expected(format, withMask, keyOn, sx, sy) : 0u)
                                << "texel " << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

// A new texture stores only the part of its picture that converts to
// something other than zero: the painted pixels' box and the one texel
// beyond, where a transparent texel takes a painted neighbour's colour.
// Every texel must be the one of the picture converted into a texture
// stored whole; a texture used again is written whole.
TEST_F(GraphicTest, OnlyThePaintedPartOfAPictureIsStoredAndEveryTexelIsKept) {
    open();
    const int32_t w = 23, h = 9; // in a 32 x 16 texture
    struct Case {
        const char *name;
        std::vector<std::pair<int32_t, int32_t>> painted; // the rest is 0
        bool masked;   // alpha from a mask, colour 0 where painted
        bool reused;   // the texture held a wholly painted picture before
        uint32_t storedWidth, storedHeight;
    };
    const Case cases[] = {
        {"a blob at the corner", {{0, 0}, {4, 0}, {2, 1}, {1, 2}}, false, false, 7, 5},
        {"the last column and row", {{22, 3}, {5, 8}}, false, false, 25, 11},
        {"nothing painted", {}, false, false, 2, 2},
        {"painted by the mask alone", {{10, 4}}, true, false, 13, 7},
        {"a texture used again", {{3, 2}}, false, true, 25, 11},
    };
    for (const Case &c : cases) {
        for (bool wantAlpha : {true, false}) {
            if (c.masked && !wantAlpha) continue;
            SCOPED_TRACE(testing::Message() << c.name << (wantAlpha ? ", with alpha" : ", opaque"));
            std::vector<uint32_t> pixels(size_t(w * h), 0u), mask(size_t(w * h), 0u);
            uint32_t shade = 40;
            for (const auto &[x, y] : c.painted) {
                const size_t i = size_t(y * w + x);
                if (c.masked)
                    mask[i] = rgba(0, 255, 0, 255);
                else
                    pixels[i] = rgba(uint8_t(shade), uint8_t(shade * 3), 200, uint8_t(shade + 50));
                shade += 50;
            }
            KGraphicD3D9 graphic;
            if (c.reused) {
                const std::vector<uint32_t> full(size_t(w * h), rgba(9, 8, 7, 255));
                ASSERT_TRUE(graphic.makeFromPixels(full.data(), w, h, true, wantAlpha));
            }
            if (c.masked) {
                const std::vector<unsigned char> picture = encodePngD3D9(pixels, w, h);
                const std::vector<unsigned char> alpha = encodePngD3D9(mask, w, h);
                ASSERT_TRUE(graphic.loadPictureWithMaskFromMemory("p.png", picture.data(), picture.size(), "m.png",
                                                                  alpha.data(), alpha.size(), true, false, 0,
                                                                  nullptr));
            } else {
                ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), w, h, true, wantAlpha));
            }
            Texture *made = graphic.texture[0];
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->width(), 32u);
            EXPECT_EQ(made->level(0)->storedWidth(), c.storedWidth);
            EXPECT_EQ(made->level(0)->storedHeight(), c.storedHeight);

            Ref<Texture> whole;
            ASSERT_EQ(window->device->CreateTexture(32, 16, 1, 0, made->format(), D3DPOOL_MANAGED, whole.out()),
                      D3D_OK);
            // The picture, then its last column and row once more past it.
            KGraphicD3D9 reference;
            const struct {
                int32_t x1, y1, x2, y2, tx, ty;
            } parts[] = {{0, 0, w, h, 0, 0}, {w - 1, 0, w, h, w, 0}, {0, h - 1, w, h, 0, h}, {w - 1, h - 1, w, h, w, h}};
            for (const auto &p : parts) {
                if (c.masked)
                    reference.preparePixelsWithMask(whole.get(), 0, pixels.data(), mask.data(), w, h, p.x1, p.y1,
                                                    p.x2, p.y2, p.tx, p.ty);
                else
                    reference.preparePixels(whole.get(), 0, pixels.data(), w, h, p.x1, p.y1, p.x2, p.y2, p.tx, p.ty);
            }
            for (int32_t y = 0; y < 16; ++y)
                for (int32_t x = 0; x < 32; ++x)
                    ASSERT_EQ(texel(made, 0, x, y), texel(whole.get(), 0, x, y)) << "texel " << x << "," << y;
        }
    }
}

TEST_F(GraphicTest, MipmapsHalveFromAboveSixtyFourWithEachLevelResampled) {
    open();
    std::vector<uint32_t> pixels(100 * 60);
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 100; ++x) pixels[size_t(y) * 100 + size_t(x)] = rgba(uint8_t(x * 2), uint8_t(y * 4), 77, 255);
    KGraphicD3D9 graphic;
    graphic.setMipmaps(true);
    ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 100, 60, true, true));
    Texture *texture = graphic.texture[0];
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 128u);
    EXPECT_EQ(texture->height(), 128u);
    EXPECT_EQ(texture->GetLevelCount(), 2u);

    KImage half;
    half.setPixels(KImage::allocatePixels(100, 60), 100, 60, false, true);
    std::memcpy(half.pixels, pixels.data(), pixels.size() * 4);
    half.resize(50, 30);
    for (int32_t y : {0, 13, 29})
        for (int32_t x : {0, 21, 49}) {
            const uint32_t p = half.pixels[size_t(y) * 50 + size_t(x)];
            EXPECT_EQ(texel(texture, 1, x, y), argb(uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)));
        }
}

// [SECTION] Loading

TEST_F(GraphicTest, LoadPhasesDecodeAndUploadSeparatelyAndPhaseThreeTouchesNothing) {
    open();
    const auto bytes = encodePngD3D9({rgba(1, 2, 3, 255), rgba(4, 5, 6, 255)}, 2, 1);
    KGraphicD3D9 graphic;
    const uint32_t one = rgba(9, 9, 9, 255);
    ASSERT_TRUE(graphic.makeFromPixels(&one, 1, 1, true, false));
    Texture *before = graphic.texture[0];

    EXPECT_FALSE(graphic.loadPictureFromMemory("p.png", bytes.data(), bytes.size(), true, false, false, 3));
    EXPECT_FALSE(graphic.loadPicture("p.png", true, false, false, 3));
    EXPECT_EQ(graphic.texture[0], before);
    EXPECT_EQ(graphic.getWidth(), 1.0f);

    ASSERT_TRUE(graphic.loadPictureFromMemory("p.png", bytes.data(), bytes.size(), true, false, false, 1));
    EXPECT_EQ(graphic.textureCount, 0);
    EXPECT_NE(graphic.getImage()->pixels, nullptr);
    EXPECT_EQ(graphic.getWidth(), 2.0f);

    ASSERT_TRUE(graphic.loadPictureFromMemory("p.png", nullptr, 0, true, false, false, 2));
    ASSERT_EQ(graphic.textureCount, 1);
    EXPECT_EQ(graphic.getImage()->pixels, nullptr);
    EXPECT_EQ(texel(graphic.texture[0], 0, 1, 0) & 0xFFFFFF, argb(4, 5, 6, 0));
    // Nothing decoded: a second phase 2 has nothing to upload.
    EXPECT_FALSE(graphic.loadPictureFromMemory("p.png", nullptr, 0, true, false, false, 2));
}

std::vector<unsigned char> encodeJpgD3D9(int32_t w, int32_t h, bool grey) {
    KImage image;
    image.setPixels(KImage::allocatePixels(w, h), w, h, grey, false);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const auto level = uint8_t(x * 255 / w);
            image.pixels[y * w + x] = grey ? rgba(level, level, level, 255) : rgba(level, uint8_t(y * 255 / h), 90, 255);
        }
    return encodedBytes(image, 1);
}

// What a load leaves in a graphic: its fields, and its level 0's stored
// bytes and the texels sampling reads.
struct RowLoadState {
    float width = 0, height = 0;
    bool trueColor = false, alpha = false, imageKept = false;
    int32_t textureCount = 0, format = 0;
    float textureWidth = 0, textureHeight = 0;
    uint32_t storedWidth = 0, storedHeight = 0, pitch = 0;
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> texels;
    std::vector<std::string> log;
    bool operator==(const RowLoadState &) const = default;
};

RowLoadState loadedState(KGraphicD3D9 &graphic, imagetest::LogCapture &log) {
    RowLoadState state;
    state.width = graphic.width, state.height = graphic.height;
    state.trueColor = graphic.trueColor, state.alpha = graphic.alpha;
    state.imageKept = graphic.image.pixels != nullptr;
    state.textureCount = graphic.textureCount, state.format = graphic.textureFormat[0];
    state.textureWidth = graphic.textureWidth[0], state.textureHeight = graphic.textureHeight[0];
    state.log = log.messages();
    Surface *level = graphic.textureCount > 0 && graphic.texture[0] ? graphic.texture[0]->level(0) : nullptr;
    if (!level) return state;
    state.storedWidth = level->storedWidth();
    state.storedHeight = level->storedHeight();
    state.pitch = level->pitch();
    const uint8_t *bits = level->bits();
    state.bytes.assign(bits, bits + size_t(state.pitch) * state.storedHeight);
    const uint32_t *texels = level->argb();
    state.texels.assign(texels, texels + size_t(state.storedWidth) * state.storedHeight);
    return state;
}

TEST_F(GraphicTest, AnOpaquePictureLoadedRowByRowEndsAsTheWholeDecodeAndUploadLeaveIt) {
    // Texture formats: X1R5G5B5, R5G6B5, A1R5G5B5, A4R4G4B4, R8G8B8, X8R8G8B8, A8R8G8B8.
    const SoftDeviceConfig plain;
    SoftDeviceConfig packed = plain, only16 = plain, only15 = plain, square = plain;
    packed.textureFormats[4] = true;
    for (int i : {4, 5, 6}) only16.textureFormats[i] = false;
    for (int i : {1, 4, 5, 6}) only15.textureFormats[i] = false;
    square.squareTexturesOnly = true;
    const struct {
        const char *what;
        const SoftDeviceConfig &config;
        int32_t w, h;
        bool grey, trueColor, colourKey, noMemory;
    } cases[] = {
        {"X8R8G8B8", plain, 37, 23, false, true, false, false},
        {"grey", plain, 5, 9, true, true, false, false},
        {"R8G8B8", packed, 37, 23, false, true, false, false},
        {"R5G6B5", only16, 37, 23, false, true, false, false},
        {"X1R5G5B5", only15, 37, 23, false, true, false, false},
        {"not true colour", plain, 37, 23, false, false, false, false},
        {"square", square, 37, 23, false, true, false, false},
        {"no texture", plain, 37, 23, false, true, false, true},
        {"colour key", plain, 37, 23, false, true, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        open(c.config);
        const auto jpeg = encodeJpgD3D9(c.w, c.h, c.grey);
        if (c.noMemory) window->device->setVideoMemory(0);
        const bool textured = !c.noMemory;
        log.messages();
        {
            KGraphicD3D9 rows, whole;
            rows.colorKeyEnabled = whole.colorKeyEnabled = c.colourKey;
            rows.colorKey = whole.colorKey = 0x000000;
            EXPECT_EQ(rows.loadPictureFromMemory("p.jpg", jpeg.data(), jpeg.size(), c.trueColor, true), textured);
            const RowLoadState byRows = loadedState(rows, log);
            ASSERT_TRUE(
                whole.loadPictureFromMemory("p.jpg", jpeg.data(), jpeg.size(), c.trueColor, true, false, 1));
            EXPECT_EQ(whole.loadPictureFromMemory("p.jpg", nullptr, 0, c.trueColor, true, false, 2), textured);
            EXPECT_EQ(byRows, loadedState(whole, log));
            EXPECT_EQ(byRows.texels.empty(), !textured);
        }
        window.reset();
    }
}

TEST_F(GraphicTest, LoadPictureReadsDataNamesAndRefusesNamesOutsideTheData) {
    testsupport::TempDir dir;
    const std::string savedPath = KMiscTools::getDataPath();
    KMiscTools::setDataPath(dir.path().c_str());
    const auto bytes = encodePngD3D9({rgba(1, 2, 3, 255)}, 1, 1, false);
    ASSERT_TRUE(testsupport::writeFile(dir.file("pic.png"), std::string(bytes.begin(), bytes.end())));
    open();
    KGraphicD3D9 graphic;
    EXPECT_TRUE(graphic.loadPicture("pic.png", true, true));
    EXPECT_STREQ(graphic.fileName, "pic.png");
    EXPECT_EQ(graphic.getWidth(), 1.0f);
    // A picture without alpha is uploaded without it.
    EXPECT_EQ(graphic.textureFormat[0], int32_t(D3DFMT_X8R8G8B8));

    log.messages();
    EXPECT_FALSE(graphic.loadPicture("../pic.png", true, true));
    EXPECT_FALSE(graphic.loadPicture("/etc/passwd", true, true));
    EXPECT_TRUE(log.contains("D3D9: refused picture name '/etc/passwd', ERROR"));
    EXPECT_STREQ(graphic.fileName, "pic.png");
    KMiscTools::setDataPath(savedPath.c_str());
}

TEST_F(GraphicTest, ATextureThatCannotBeCreatedFailsTheLoadWithALogLine) {
    open();
    window->device->setVideoMemory(0);
    KGraphicD3D9 graphic;
    const uint32_t one = rgba(1, 2, 3, 255);
    log.messages();
    EXPECT_FALSE(graphic.makeFromPixels(&one, 1, 1, true, true));
    EXPECT_EQ(graphic.texture[0], nullptr);
    const auto lines = log.messages();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("D3D9: CreateTexture returned 0x", 0), 0u);
}

// Plays the frame presentation while the device is busy: each flip is
// counted and the third one frees the device.
class FlippingWindow : public KWindowD3D9 {
public:
    void flipBackBuffer(bool waitWhileInBackground, bool pump) override {
        EXPECT_TRUE(waitWhileInBackground);
        EXPECT_TRUE(pump);
        if (++flips == 3) deviceBusy = false;
    }
    int32_t flips = 0;
};

TEST_F(GraphicTest, AnUploadWaitsForABusyDeviceByFlipping) {
    SoftDeviceConfig::setCurrent(SoftDeviceConfig());
    auto flipping = std::make_unique<FlippingWindow>();
    FlippingWindow *shown = flipping.get();
    window = std::move(flipping);
    ASSERT_TRUE(window->openGameWindow(320, 240, 32, true, "graphic"));
    window->deviceBusy = true;
    log.messages();
    KGraphicD3D9 graphic;
    const uint32_t one = rgba(1, 2, 3, 255);
    EXPECT_TRUE(graphic.makeFromPixels(&one, 1, 1, true, true));
    EXPECT_EQ(shown->flips, 3);
    EXPECT_EQ(log.messages(), std::vector<std::string>(3, "D3D9: device lost, waiting for reset"));
}

// [SECTION] Pixels, splicing, canvases

TEST_F(GraphicTest, MakeFromPixelsAtOneSizeKeepsItsTextureAndRefreshRereadsTheCallersPixels) {
    open();
    KGraphicD3D9 graphic;
    uint32_t pixels[4] = {rgba(1, 1, 1, 255), rgba(2, 2, 2, 255), rgba(3, 3, 3, 255), rgba(4, 4, 4, 255)};
    ASSERT_TRUE(graphic.makeFromPixels(pixels, 2, 2, true, true));
    Texture *first = graphic.texture[0];
    ASSERT_TRUE(graphic.makeFromPixels(pixels, 2, 2, true, true));
    EXPECT_EQ(graphic.texture[0], first);

    pixels[3] = rgba(40, 50, 60, 255);
    ASSERT_TRUE(graphic.refreshFromPixels());
    EXPECT_EQ(graphic.texture[0], first);
    EXPECT_EQ(texel(first, 0, 1, 1), argb(40, 50, 60, 255));

    KGraphicD3D9 empty;
    EXPECT_FALSE(empty.refreshFromPixels());
}

TEST_F(GraphicTest, ASplicedPictureIsSpreadOverItsTexturesAndKeepsItsLayoutOnRefresh) {
    open();
    std::vector<uint32_t> pixels(600 * 400);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = rgba(uint8_t(i % 600 / 3), uint8_t(i / 600 / 2), 5, 255);
    KGraphicD3D9 graphic;
    ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 600, 400, true, true, true));
    EXPECT_TRUE(graphic.isSpliced());
    EXPECT_EQ(graphic.spliceCount, 5);
    ASSERT_EQ(graphic.textureCount, 2);
    EXPECT_EQ(graphic.texture[1]->width(), 512u);
    EXPECT_EQ(graphic.texture[1]->height(), 512u);
    // Texture 0 holds (511, 0)-(600, 400) at (0, 0) and its right strip at (89, 0).
    EXPECT_EQ(texel(graphic.texture[0], 0, 0, 7), argb(511 / 3, 7 / 2, 5, 255));
    EXPECT_EQ(texel(graphic.texture[0], 0, 89, 7), argb(599 / 3, 7 / 2, 5, 255));
    // The bottom strip repeats the last row.
    EXPECT_EQ(texel(graphic.texture[1], 0, 3, 400), argb(1, 399 / 2, 5, 255));

    Texture *kept[2] = {graphic.texture[0], graphic.texture[1]};
    ASSERT_TRUE(graphic.refreshFromPixels());
    EXPECT_EQ(graphic.spliceCount, 5);
    EXPECT_EQ(graphic.texture[0], kept[0]);
    EXPECT_EQ(graphic.texture[1], kept[1]);

    // A caller's list: records up to the first empty one.
    KTextureSplice list[3] = {{0, 0, 10, 10, 0, 0, 0}, {10, 0, 20, 10, 2, 0, 0}, {}};
    ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 20, 10, true, true, true, list));
    EXPECT_EQ(graphic.spliceCount, 2);
    EXPECT_EQ(graphic.textureCount, 3);
    EXPECT_EQ(graphic.texture[0]->width(), 64u);
}

TEST_F(GraphicTest, PiecesPlacedOnACanvasShareItsTextureUntilTheCanvasIsFreed) {
    open();
    KGraphicD3D9 canvas, left, right;
    canvas.makeCanvas(40, 20);
    EXPECT_TRUE(canvas.isCanvas);
    EXPECT_EQ(canvas.getTextureWidth(), 64.0f);
    EXPECT_EQ(canvas.getTextureHeight(), 32.0f);
    const uint32_t red[4] = {rgba(255, 0, 0, 255), rgba(255, 0, 0, 255), rgba(255, 0, 0, 255),
                             rgba(255, 0, 0, 255)};
    const uint32_t blue[4] = {rgba(0, 0, 255, 255), rgba(0, 0, 255, 255), rgba(0, 0, 255, 255),
                              rgba(0, 0, 255, 255)};
    left.setCanvasPlacement(&canvas, 0, 0);
    right.setCanvasPlacement(&canvas, 39, -1); // clipped to one pixel
    ASSERT_TRUE(left.makeFromPixels(red, 2, 2, true, false));
    ASSERT_TRUE(right.makeFromPixels(blue, 2, 2, true, true));
    EXPECT_EQ(left.texture[0], nullptr);
    EXPECT_EQ(left.canvasParent, &canvas);
    EXPECT_EQ(right.canvasOffsetX, 39.0f);

    ASSERT_TRUE(canvas.commitCanvas());
    ASSERT_NE(canvas.texture[0], nullptr);
    EXPECT_EQ(left.texture[0], canvas.texture[0]);
    EXPECT_EQ(right.texture[0], canvas.texture[0]);
    EXPECT_EQ(canvas.textureFormat[0], int32_t(D3DFMT_A8R8G8B8)); // the pieces asked for true colour and alpha
    EXPECT_EQ(texel(canvas.texture[0], 0, 1, 1), argb(255, 0, 0, 255));
    EXPECT_EQ(texel(canvas.texture[0], 0, 39, 0), argb(0, 0, 255, 255));
    EXPECT_EQ(texel(canvas.texture[0], 0, 39, 1), argb(0, 0, 255, 0)); // the neighbour search fills the rest
    EXPECT_FALSE(canvas.commitCanvas());

    canvas.freePicture();
    EXPECT_EQ(left.texture[0], nullptr);
    EXPECT_EQ(right.texture[0], nullptr);
}

TEST_F(GraphicTest, FreeingKeepsTheSettingsAndARenderTargetStaysOne) {
    open();
    KGraphicD3D9 graphic;
    graphic.setSmoothFilter(true);
    graphic.setAddressMode(1);
    graphic.setAddressMode(7);
    EXPECT_EQ(graphic.getAddressMode(), 1);
    graphic.setAddressMode(2);
    EXPECT_EQ(graphic.getAddressMode(), 2);
    graphic.setBlendColor(2.0f, -1.0f, 0.5f, 1.0f);
    float colour[4];
    graphic.getBlendColor(colour);
    EXPECT_EQ(std::vector<float>(colour, colour + 4), (std::vector<float>{1.0f, 0.0f, 0.5f, 1.0f}));
    const uint32_t one = rgba(1, 2, 3, 255);
    ASSERT_TRUE(graphic.makeFromPixels(&one, 1, 1, true, true));
    graphic.freePicture();
    EXPECT_EQ(graphic.textureCount, 0);
    EXPECT_EQ(graphic.texture[0], nullptr);
    EXPECT_EQ(graphic.textureFormat[0], -1);
    EXPECT_TRUE(graphic.isSmoothFiltered());
    EXPECT_EQ(graphic.getAddressMode(), 2);

    KGraphicD3D9 target;
    ASSERT_TRUE(target.makeRenderTarget(64, 64, true, true, false));
    target.freePicture();
    EXPECT_TRUE(target.isRenderTarget);
}

TEST_F(GraphicTest, EveryGraphicIsListedFromConstructionToDestruction) {
    const int32_t before = KGraphicD3D9::graphicList.count;
    {
        KGraphicD3D9 a, b;
        EXPECT_EQ(KGraphicD3D9::graphicList.count, before + 2);
        EXPECT_EQ(KGraphicD3D9::graphicList.tail, &b);
    }
    EXPECT_EQ(KGraphicD3D9::graphicList.count, before);
    KRenderer::rendererType = KRendererKind::Direct3D9;
    KGraphic *made = KRenderer::newGraphicForRenderer();
    EXPECT_NE(dynamic_cast<KGraphicD3D9 *>(made), nullptr);
    delete made;
    KRenderer::rendererType = static_cast<KRendererKind>(1);
    EXPECT_EQ(KRenderer::newGraphicForRenderer(), nullptr);
}

} // namespace
