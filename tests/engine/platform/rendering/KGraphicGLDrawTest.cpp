#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/rendering/KGraphicGL.h"
#include "tests/engine/platform/rendering/GLTestSupport.h"

namespace {

using namespace gltest;

const Rgba kGLDrawBlack{0, 0, 0, 255};

class GraphicGLDrawTest : public GLDrawTest {
protected:
    // Whether every pixel of the surface is the clear colour.
    bool untouched() {
        std::vector<unsigned char> all(size_t(window->drawWidth) * size_t(window->drawHeight) * 4);
        kgl.ReadPixels(0, 0, window->drawWidth, window->drawHeight, GL_RGBA, GL_UNSIGNED_BYTE, all.data());
        for (size_t i = 0; i < all.size(); i += 4)
            if (all[i] || all[i + 1] || all[i + 2]) return false;
        return true;
    }
};

TEST_F(GraphicGLDrawTest, PrimitivesDrawWhereTheyAreAndNothingAtAlphaZero) {
    KGraphicGL graphic;
    graphic.plotPixel(10.5f, 10.5f, 1, 1, 1, 0);
    graphic.drawLine(0, 5, 100, 5, 1, 1, 1, 0);
    graphic.drawRect(0, 0, 50, 50, 1, 1, 1, -1);
    graphic.drawGradientQuad(0, 0, 50, 0, 50, 50, 0, 50, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0);
    EXPECT_TRUE(untouched());

    graphic.setBlend(1, 0);
    graphic.plotPixel(10.5f, 10.5f, 1, 0, 0, 1);
    EXPECT_TRUE(near(probe(10, 10), {255, 0, 0, 255})) << probe(10, 10);
    graphic.drawRect(20, 30, 40, 35, 0, 1, 0, 1);
    EXPECT_TRUE(near(probe(20, 30), {0, 255, 0, 255})) << probe(20, 30);
    EXPECT_TRUE(near(probe(39, 34), {0, 255, 0, 255}));
    EXPECT_TRUE(near(probe(40, 34), kGLDrawBlack));
    EXPECT_TRUE(near(probe(39, 35), kGLDrawBlack));
    graphic.drawQuad(60, 0, 70, 0, 70, 10, 60, 10, 0, 0, 1, 1);
    EXPECT_TRUE(near(probe(65, 5), {0, 0, 255, 255}));

    // One corner above alpha 0 draws the whole quadrilateral, in its colours.
    graphic.drawGradientQuad(100, 50, 140, 50, 140, 90, 100, 90, 1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0,
                             0);
    EXPECT_TRUE(near(probe(101, 51), {252, 0, 0, 245}, 12)) << probe(101, 51);
    EXPECT_TRUE(near(probe(138, 88), {255, 0, 0, 0}, 12)) << probe(138, 88);
    graphic.setBlend(4, 5);
    graphic.drawRect(0, 100, 10, 110, 1, 1, 1, 0.5f);
    EXPECT_TRUE(near(probe(5, 105), {128, 128, 128, 191}, 3)) << probe(5, 105);
}

TEST_F(GraphicGLDrawTest, BlitsPlaceFlipAndBlendThePicture) {
    const std::vector<uint32_t> pixels =
        picture(4, 2, [](int x, int y) { return rgba(uint8_t(50 * (x + 1)), uint8_t(100 * y), 7, 255); });
    KGraphicGL graphic;
    ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 4, 2, true, true));
    graphic.blit(0, 0, 4, 2, 10, 20);
    graphic.blit(0, 0, 4, 2, 30, 20, true, false);
    graphic.blit(0, 0, 4, 2, 50, 20, false, true);
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 2; ++y) {
            const Rgba expected{50 * (x + 1), 100 * y, 7, 255};
            EXPECT_TRUE(near(probe(10 + x, 20 + y), expected))
                << x << "," << y << " " << probe(10 + x, 20 + y);
            EXPECT_TRUE(near(probe(30 + 3 - x, 20 + y), expected)) << "flipX " << x << "," << y;
            EXPECT_TRUE(near(probe(50 + x, 20 + 1 - y), expected)) << "flipY " << x << "," << y;
        }
    }
    EXPECT_TRUE(near(probe(14, 20), kGLDrawBlack));
    EXPECT_TRUE(near(probe(29, 20), kGLDrawBlack));

    // A blended blit at half alpha through the blend colour.
    graphic.setBlendColor(1, 1, 1, 0.5f);
    graphic.blitAlpha(0, 0, 1, 1, 70, 20);
    EXPECT_TRUE(near(probe(70, 20), {25, 0, 4, 191}, 3)) << probe(70, 20);

    // Rotating by 90 degrees about the centre of a 4 x 2 picture.
    graphic.setBlendColor(1, 1, 1, 1);
    graphic.blitRotateScale(0, 0, 4, 2, 100, 60, 90, 1);
    // Counter-clockwise on screen: the top-right pixel goes to the top-left.
    EXPECT_TRUE(near(probe(101, 59), {200, 0, 7, 255})) << probe(101, 59);
    EXPECT_TRUE(near(probe(102, 62), {50, 100, 7, 255})) << probe(102, 62);
    // Doubled: 8 x 4 about the same centre.
    graphic.blitRotateScale(0, 0, 4, 2, 100, 90, 0, 2);
    EXPECT_TRUE(near(probe(98, 89), {50, 0, 7, 255})) << probe(98, 89);
    EXPECT_TRUE(near(probe(105, 92), {200, 100, 7, 255})) << probe(105, 92);
}

TEST_F(GraphicGLDrawTest, NothingIsDrawnAtZoomZeroAlphaZeroOrWithoutATexture) {
    const std::vector<uint32_t> pixels(16, rgba(255, 255, 255, 255));
    KGraphicGL graphic, empty;
    ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 4, 4, true, true));
    graphic.blitRotateScale(0, 0, 4, 4, 10, 10, 0, 0);
    graphic.blitAlphaRotateScale(0, 0, 4, 4, 10, 10, 0, 1, 0);
    graphic.blitStretch(0, 0, 4, 4, 10, 10, 40, 40, 0);
    empty.blit(0, 0, 4, 4, 10, 10);
    empty.blitAlpha(0, 0, 4, 4, 10, 10);
    empty.blitStretch(0, 0, 4, 4, 10, 10, 40, 40);
    empty.blitPolygon(0, 0, 4, 0, 4, 4, 0, 4, 10, 10, 14, 10, 14, 14, 10, 14);
    EXPECT_TRUE(untouched());
}

TEST_F(GraphicGLDrawTest, SplicedBlitsStartAtTheUnclampedPlaceAndStretchDrawsTextureZero) {
    // Two textures: the left half red in texture 0, the right half blue in 1.
    const std::vector<uint32_t> pixels =
        picture(600, 20, [](int x, int) { return x < 300 ? rgba(255, 0, 0, 255) : rgba(0, 0, 255, 255); });
    const KTextureSplice list[] = {{0, 0, 300, 20, 0, 0, 0}, {300, 0, 600, 20, 1, 0, 0}, {}};
    KGraphicGL graphic;
    ASSERT_TRUE(
        graphic.makeFromPixels(pixels.data(), 600, 20, true, true, true, const_cast<KTextureSplice *>(list)));

    graphic.blit(290, 0, 310, 20, 10, 10);
    EXPECT_TRUE(near(probe(19, 15), {255, 0, 0, 255})) << probe(19, 15);
    EXPECT_TRUE(near(probe(20, 15), {0, 0, 255, 255})) << probe(20, 15);
    EXPECT_TRUE(near(probe(30, 15), kGLDrawBlack));

    // From x = -10: the picture's column 0 lands 10 pixels in.
    graphic.blitAlpha(-10, 0, 20, 20, 40, 40);
    EXPECT_TRUE(near(probe(49, 45), kGLDrawBlack)) << probe(49, 45);
    EXPECT_TRUE(near(probe(50, 45), {255, 0, 0, 255})) << probe(50, 45);
    EXPECT_TRUE(near(probe(69, 45), {255, 0, 0, 255}));
    EXPECT_TRUE(near(probe(70, 45), kGLDrawBlack));

    // Stretched, the source is texture 0's texels: past 300 nothing of the
    // blue half.
    graphic.blitStretch(250, 0, 350, 20, 0, 80, 100, 100);
    EXPECT_TRUE(near(probe(25, 90), {255, 0, 0, 255})) << probe(25, 90);
    EXPECT_TRUE(near(probe(75, 90), kGLDrawBlack)) << probe(75, 90);
}

TEST_F(GraphicGLDrawTest, APolygonOntoItsOwnPlaceReproducesThePicture) {
    ASSERT_TRUE(reopen(520, 24));
    clear();
    const int w = 513, h = 20;
    const std::vector<uint32_t> pixels = picture(
        w, h, [](int x, int y) { return rgba(uint8_t(x), uint8_t(x >> 8 | y << 3), uint8_t(y * 11), 255); });
    for (bool splice : {false, true}) {
        clear();
        KGraphicGL graphic;
        ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), w, h, true, true, splice));
        ASSERT_EQ(graphic.isSpliced(), splice);
        graphic.blitPolygon(0, 0, w, 0, w, h, 0, h, 0, 0, w, 0, w, h, 0, h);
        std::vector<unsigned char> all(size_t(520) * 24 * 4);
        kgl.ReadPixels(0, 0, 520, 24, GL_RGBA, GL_UNSIGNED_BYTE, all.data());
        int wrong = 0;
        // The spliced path leaves out the one-pixel piece of the last column.
        const int columns = splice ? w - 1 : w;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < columns; ++x) {
                const unsigned char *p = &all[(size_t(24 - 1 - y) * 520 + size_t(x)) * 4];
                const unsigned char *q =
                    reinterpret_cast<const unsigned char *>(&pixels[size_t(y) * w + size_t(x)]);
                if (!near({p[0], p[1], p[2], 255}, {q[0], q[1], q[2], 255})) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << (splice ? "spliced" : "one texture");
    }
}

TEST_F(GraphicGLDrawTest, TheMaskMultipliesTheAlpha) {
    if (!window->hasTextureCombine) GTEST_SKIP() << "no texture combine";
    const std::vector<uint32_t> pixels(16, rgba(255, 40, 0, 200));
    const std::vector<uint32_t> maskPixels(16, rgba(0, 0, 0, 128));
    KGraphicGL graphic, mask;
    ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 4, 4, true, true));
    ASSERT_TRUE(mask.makeFromPixels(maskPixels.data(), 4, 4, true, true));
    graphic.setBlend(1, 0); // the source as it is, alpha included
    graphic.blitWithMask(0, 0, 4, 4, &mask, 0, 0, 4, 4, 10, 10, 14, 14);
    EXPECT_TRUE(near(probe(11, 11), {255, 40, 0, 200 * 128 / 255})) << probe(11, 11);
    EXPECT_TRUE(near(probe(14, 11), kGLDrawBlack));
    // Unit 0 is active again and the colour white.
    GLint active = 0;
    kgl.GetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    // A later plain blit is not masked.
    graphic.blit(0, 0, 4, 4, 20, 10);
    EXPECT_TRUE(near(probe(21, 11), {255, 40, 0, 200})) << probe(21, 11);
}

TEST_F(GraphicGLDrawTest, DrawingIntoATargetLooksLikeDrawingOnTheScreen) {
    if (!window->hasPixelBuffers) GTEST_SKIP() << "no framebuffer objects";
    const std::vector<uint32_t> pixels =
        picture(6, 4, [](int x, int y) { return rgba(uint8_t(40 * x), uint8_t(80 * y), 90, 255); });
    KGraphicGL graphic, target;
    ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 6, 4, true, true));
    ASSERT_TRUE(target.makeRenderTarget(40, 40, true, true, false));
    auto draw = [&](float x, float y) {
        // Edges on pixel borders: a mirrored projection breaks ties at pixel
        // centres the other way.
        graphic.blitRotateScale(0, 0, 6, 4, int16_t(x), int16_t(y), 90, 2);
        graphic.blit(0, 0, 6, 4, int16_t(x + 20), int16_t(y + 25), true, false);
    };
    target.beginRenderToTarget();
    draw(5, 5);
    target.endRenderToTarget();
    target.blit(0, 0, 40, 40, 0, 0);
    draw(65, 5);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_TRUE(near(probe(x, y), probe(60 + x, y)))
                << x << "," << y << " " << probe(x, y) << probe(60 + x, y);
}

} // namespace
