#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/KImage.h"
#include "engine/platform/rendering/KGraphicD3D9.h"
#include "engine/platform/rendering/KMatrix4x4.h"
#include "engine/platform/rendering/KRenderer.h"
#include "engine/platform/rendering/KWindowD3D9.h"
#include "engine/platform/d3d9sw/Device.h"
#include "engine/platform/d3d9sw/SoftDeviceConfig.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "tests/support/D3D9TestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace d3d9sw;

constexpr uint32_t kD3D9DrawBackground = 0xFF102030;

// The device's X8R8G8B8 value of an RGBA picture pixel.
uint32_t onScreen(uint32_t rgbaPixel) {
    uint8_t bytes[4];
    std::memcpy(bytes, &rgbaPixel, 4);
    return 0xFF000000u | uint32_t(bytes[0]) << 16 | uint32_t(bytes[1]) << 8 | bytes[2];
}

class DrawTest : public testsupport::D3D9WindowTest {
protected:
    void open(int32_t w = 64, int32_t h = 48) {
        ASSERT_TRUE(openWindow(w, h, "draw"));
        clear();
    }

    void clear() { clearTo(kD3D9DrawBackground); }

    // The back buffer as opaque 32-bit pixels, rows packed.
    std::vector<uint32_t> readBack(int32_t *w = nullptr) {
        std::vector<uint32_t> pixels = testsupport::backBufferPixels(*window->device, w);
        for (uint32_t &p : pixels)
            p |= 0xFF000000u;
        return pixels;
    }
};

TEST(DrawBlendTest, AlphaModesAndFactorsReadBackInTheEnginesNumbering) {
    KGraphicD3D9 graphic;
    EXPECT_EQ(graphic.getSourceBlend(), 4);
    EXPECT_EQ(graphic.getDestBlend(), 5);
    graphic.setAlphaMode(4);
    EXPECT_EQ(std::make_pair(graphic.getSourceBlend(), graphic.getDestBlend()), std::make_pair(4, 1));
    graphic.setAlphaMode(3);
    graphic.setAlphaMode(6);
    EXPECT_EQ(std::make_pair(graphic.getSourceBlend(), graphic.getDestBlend()), std::make_pair(0, 5));
    graphic.setAlphaMode(5);
    EXPECT_EQ(std::make_pair(graphic.getSourceBlend(), graphic.getDestBlend()), std::make_pair(0, 9));
    for (int32_t f = 0; f <= 10; ++f) {
        graphic.setBlend(f, 10 - f);
        EXPECT_EQ(std::make_pair(graphic.getSourceBlend(), graphic.getDestBlend()),
                  std::make_pair(f, 10 - f));
    }
    graphic.setBlend(99, 99);
    EXPECT_EQ(std::make_pair(graphic.getSourceBlend(), graphic.getDestBlend()), std::make_pair(4, 1));
    graphic.sourceBlend = 0;
    EXPECT_EQ(graphic.getSourceBlend(), 4);

    EXPECT_EQ(KGraphicD3D9::packColour(0.999f, 1.0f, 0.0f, 1.0f), 0xFFFEFF00u);
    EXPECT_EQ(KGraphicD3D9::packColour(2.0f, 0.0f, 0.0f, 0.5f), 0x7FFE0000u);
}

TEST_F(DrawTest, ABlitCoversItsRectangleExactlyWithBothFiltersAndRepeatsWithoutStateCalls) {
    open();
    std::vector<uint32_t> pixels = testsupport::patternPixels(16, 16);
    KGraphicD3D9 graphic;
    ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 16, 16, true, true));
    for (bool smooth : {false, true}) {
        SCOPED_TRACE(smooth);
        clear();
        graphic.setSmoothFilter(smooth);
        graphic.blit(2, 3, 12, 13, 5, 7);
        int32_t w = 0;
        std::vector<uint32_t> screen = readBack(&w);
        for (int32_t y = 0; y < 48; ++y) {
            for (int32_t x = 0; x < 64; ++x) {
                const bool inside = x >= 5 && x <= 14 && y >= 7 && y <= 16;
                const uint32_t expected =
                    inside ? onScreen(pixels[size_t(y - 7 + 3) * 16 + size_t(x - 5 + 2)]) : kD3D9DrawBackground;
                ASSERT_EQ(screen[size_t(y) * size_t(w) + size_t(x)], expected) << x << "," << y;
            }
        }
    }
    const DeviceStats &stats = window->device->stats();
    uint64_t calls = stats.stateCalls, draws = stats.drawCalls;
    graphic.blit(0, 0, 4, 4, 20, 20);
    graphic.blit(0, 0, 4, 4, 30, 20, true, false);
    // Only the vertex format is declared again per draw.
    EXPECT_EQ(stats.stateCalls - calls, 2u);
    EXPECT_EQ(stats.drawCalls - draws, 2u);
}

// An element's world (the window's view) scaled by 4 or 3 x 2: each texel
// covers exactly its scaled pixels, with the half-pixel move taken after the
// scale (before it, the picture slid 2 pixels up and left at 4 x).
TEST_F(DrawTest, APictureDrawnThroughAScaledViewCoversItsScaledRectangleExactly) {
    open();
    std::vector<uint32_t> pixels = testsupport::patternPixels(4, 4);
    KGraphicD3D9 graphic;
    ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 4, 4, true, true));
    graphic.setSmoothFilter(false);
    struct Case {
        float sx, sy;
    };
    for (const Case &c : {Case{4.0f, 4.0f}, Case{3.0f, 2.0f}}) {
        SCOPED_TRACE(c.sx);
        clear();
        KMatrix4x4 scale;
        KMatrix4x4::makeScale(&scale, c.sx, c.sy, 1.0f);
        window->setWorldMatrix(scale.m);
        graphic.blit(0, 0, 4, 4, 2, 3);
        for (bool transformed : {false, true}) {
            if (transformed) {
                clear();
                graphic.blitRotateScaleF(0, 0, 4, 4, 2, 3, 0.0f, 1.0f);
            }
            int32_t w = 0;
            std::vector<uint32_t> screen = readBack(&w);
            const int32_t x0 = int32_t(2 * c.sx), y0 = int32_t(3 * c.sy);
            for (int32_t y = 0; y < 30; ++y)
                for (int32_t x = 0; x < 40; ++x) {
                    const bool inside = x >= x0 && x < x0 + int32_t(4 * c.sx) && y >= y0 && y < y0 + int32_t(4 * c.sy);
                    const uint32_t expected =
                        inside ? onScreen(pixels[size_t((y - y0) / int32_t(c.sy)) * 4 + size_t((x - x0) / int32_t(c.sx))])
                               : kD3D9DrawBackground;
                    ASSERT_EQ(screen[size_t(y) * size_t(w) + size_t(x)], expected) << x << "," << y;
                }
        }
    }
    KMatrix4x4 identity;
    window->setWorldMatrix(identity.m);
}

// A panel's pieces drawn edge to edge through a view scaled by 4/3 (a 4:3
// screen showing the narrow layout), filtered: every pixel they cover is the
// pictures' own colour, with no darker line where the edges meet and none
// along the outer edges, whether the pictures carry alpha or not.
TEST_F(DrawTest, PicturesDrawnEdgeToEdgeThroughAFourThirdsViewLeaveNoLineAtTheSeam) {
    open();
    const uint32_t colour = KImage::packPixel(230, 220, 200, 255);
    const std::vector<uint32_t> side(3 * 5, colour), middle(5 * 5, colour);
    for (bool alpha : {true, false}) {
        SCOPED_TRACE(alpha);
        clear();
        KGraphicD3D9 left, right;
        ASSERT_TRUE(left.makeFromPixels(side.data(), 3, 5, true, alpha));
        ASSERT_TRUE(right.makeFromPixels(middle.data(), 5, 5, true, alpha));
        left.setSmoothFilter(true);
        right.setSmoothFilter(true);
        KMatrix4x4 scale;
        KMatrix4x4::makeScale(&scale, 4.0f / 3.0f, 4.0f / 3.0f, 1.0f);
        window->setWorldMatrix(scale.m);
        left.blitAlphaF(0, 0, 3, 5, 1, 1);
        right.blitAlphaF(0, 0, 5, 5, 4, 1);
        KMatrix4x4 identity;
        window->setWorldMatrix(identity.m);
        int32_t w = 0;
        std::vector<uint32_t> screen = readBack(&w);
        // Logical 1..9 x 1..6: pixel centres 2..11 x 2..7.
        for (int32_t y = 2; y <= 7; ++y)
            for (int32_t x = 2; x <= 11; ++x)
                ASSERT_EQ(screen[size_t(y) * size_t(w) + size_t(x)], onScreen(colour)) << x << "," << y;
    }
}

TEST_F(DrawTest, FillRectIgnoresTheGraphicsFactorsAndNothingIsDrawnWhileTheDeviceIsBusy) {
    open();
    KGraphicD3D9 graphic;
    graphic.setAlphaMode(0);
    graphic.drawRect(0, 0, 4, 4, 1, 1, 1, 1); // sets additive factors in the cache
    KGraphicD3D9::fillRect(10, 10, 20, 20, 1.0f, 0.0f, 0.0f, 0.5f);
    int32_t w = 0;
    std::vector<uint32_t> screen = readBack(&w);
    // Half red over 0x102030: 0x10 + (0xFF - 0x10) / 2 and the rest halved.
    const uint32_t pixel = screen[size_t(15) * size_t(w) + 15];
    EXPECT_NEAR(int((pixel >> 16) & 0xFF), 0x87, 1);
    EXPECT_NEAR(int((pixel >> 8) & 0xFF), 0x10, 1);
    EXPECT_NEAR(int(pixel & 0xFF), 0x18, 1);

    window->deviceBusy = true;
    uint64_t draws = window->device->stats().drawCalls;
    graphic.drawRect(0, 0, 4, 4, 1, 1, 1, 1);
    KGraphicD3D9::fillRect(0, 0, 4, 4, 1, 1, 1, 1);
    EXPECT_EQ(window->device->stats().drawCalls, draws);
    window->deviceBusy = false;
}

TEST_F(DrawTest, RotationTurnsCounterClockwiseAndScaleOrAlphaZeroDrawNothing) {
    open();
    std::vector<uint32_t> pixels(size_t(8) * 8, KImage::packPixel(0, 0, 255, 255));
    pixels[0] = KImage::packPixel(255, 0, 0, 255); // the top-left corner is marked
    KGraphicD3D9 graphic;
    ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 8, 8, true, true));
    graphic.blitRotateScale(0, 0, 8, 8, 20, 20, 90.0f, 1.0f);
    int32_t w = 0;
    std::vector<uint32_t> screen = readBack(&w);
    // Turned counter-clockwise about its centre, the top-left goes bottom-left.
    EXPECT_EQ(screen[size_t(27) * size_t(w) + 20], 0xFFFF0000u);
    EXPECT_EQ(screen[size_t(20) * size_t(w) + 20], 0xFF0000FFu);

    uint64_t draws = window->device->stats().drawCalls;
    graphic.blitRotateScale(0, 0, 8, 8, 20, 20, 0.0f, 0.0f);
    graphic.blitAlphaRotateScale(0, 0, 8, 8, 20, 20, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(window->device->stats().drawCalls, draws);
    graphic.blitStretch(0, 0, 8, 8, 0, 0, 16, 16, 0.0f);
    EXPECT_EQ(window->device->stats().drawCalls, draws + 1);
}

TEST_F(DrawTest, ASplicedPictureAtHalfAlphaEqualsTheUnsplicedOneByteForByte) {
    open(800, 600);
    std::vector<uint32_t> pixels = testsupport::patternPixels(800, 600);
    KGraphicD3D9 spliced, whole;
    ASSERT_TRUE(spliced.makeFromPixels(pixels.data(), 800, 600, true, true, true));
    ASSERT_TRUE(spliced.isSpliced());
    ASSERT_TRUE(whole.makeFromPixels(pixels.data(), 800, 600, true, true, false));
    ASSERT_FALSE(whole.isSpliced());

    whole.blitAlphaRotateScaleF(0, 0, 800, 600, 0, 0, 0.0f, 1.0f, 0.5f);
    std::vector<uint32_t> expected = readBack();
    clear();
    spliced.blitAlphaRotateScaleF(0, 0, 800, 600, 0, 0, 0.0f, 1.0f, 0.5f);
    EXPECT_TRUE(readBack() == expected);

    clear();
    whole.blitAlphaF(0, 0, 800, 600, 0, 0);
    expected = readBack();
    clear();
    spliced.blitPolygon(0, 0, 800, 0, 800, 600, 0, 600, 0, 0, 800, 0, 800, 600, 0, 600);
    EXPECT_TRUE(readBack() == expected);

    // From x = -10 the picture starts 10 pixels further right with column 0.
    clear();
    spliced.blitF(-10, 0, 790, 600, 0, 0);
    int32_t w = 0;
    std::vector<uint32_t> screen = readBack(&w);
    EXPECT_EQ(screen[size_t(5) * size_t(w) + 9], kD3D9DrawBackground);
    EXPECT_EQ(screen[size_t(5) * size_t(w) + 10], onScreen(pixels[size_t(5) * 800]));
    EXPECT_EQ(screen[size_t(5) * size_t(w) + 799], onScreen(pixels[size_t(5) * 800 + 789]));
}

TEST_F(DrawTest, AMaskBlitTakesTheAlphaOfTheMaskAndTheColourOfThePicture) {
    open();
    std::vector<uint32_t> picture(size_t(8) * 8, KImage::packPixel(200, 100, 50, 255));
    std::vector<uint32_t> maskPixels(size_t(8) * 8, KImage::packPixel(0, 0, 0, 128));
    KGraphicD3D9 graphic, mask;
    ASSERT_TRUE(graphic.makeFromPixels(picture.data(), 8, 8, true, true));
    ASSERT_TRUE(mask.makeFromPixels(maskPixels.data(), 8, 8, true, true));
    graphic.setBlend(1, 0); // the source as it comes out of the stages
    graphic.blitWithMask(0, 0, 8, 8, &mask, 0, 0, 8, 8, 4, 4, 12, 12);
    int32_t w = 0;
    std::vector<uint32_t> screen = readBack(&w);
    EXPECT_EQ(screen[size_t(6) * size_t(w) + 6] & 0xFFFFFF, 0xC86432u);
    EXPECT_EQ(window->device->state().stageStates[1][D3DTSS_COLOROP], uint32_t(D3DTOP_DISABLE));
    EXPECT_EQ(window->device->state().stageStates[1][D3DTSS_ALPHAOP], uint32_t(D3DTOP_DISABLE));

    // The blended result shows the alpha: half of the colour over black.
    window->device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    graphic.setAlphaMode(1);
    graphic.blitWithMask(0, 0, 8, 8, &mask, 0, 0, 8, 8, 4, 4, 12, 12);
    screen = readBack(&w);
    EXPECT_NEAR(int((screen[size_t(6) * size_t(w) + 6] >> 16) & 0xFF), 200 * 128 / 255, 1);
}

TEST_F(DrawTest, TheAlphaModesBlendAPictureOverTheTargetByTheirFactors) {
    open();
    std::vector<uint32_t> pixels(size_t(4) * 4, KImage::packPixel(200, 100, 50, 128));
    KGraphicD3D9 graphic;
    ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 4, 4, true, true));
    const float a = 128.0f / 255.0f;
    const float src[3] = {200, 100, 50}, dst[3] = {0x10, 0x20, 0x30};
    struct Case {
        int32_t mode;
        float expected[3];
    };
    const Case cases[] = {
        {0, {src[0] * a + dst[0], src[1] * a + dst[1], src[2] * a + dst[2]}},
        {2, {src[0] + dst[0] * (1 - a), src[1] + dst[1] * (1 - a), src[2] + dst[2] * (1 - a)}},
        {3, {dst[0] * (1 - a), dst[1] * (1 - a), dst[2] * (1 - a)}},
        {5, {dst[0] * src[0] / 255, dst[1] * src[1] / 255, dst[2] * src[2] / 255}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        clear();
        graphic.setAlphaMode(c.mode);
        graphic.blitAlpha(0, 0, 4, 4, 3, 3);
        int32_t w = 0;
        std::vector<uint32_t> screen = readBack(&w);
        const uint32_t pixel = screen[size_t(4) * size_t(w) + 4];
        for (int32_t k = 0; k < 3; ++k) {
            const int got = int((pixel >> (16 - 8 * k)) & 0xFF);
            EXPECT_NEAR(got, c.expected[k] > 255 ? 255.0f : c.expected[k], 1.01f) << k;
        }
        EXPECT_EQ(screen[size_t(2) * size_t(w) + 2], kD3D9DrawBackground);
    }
}

} // namespace
