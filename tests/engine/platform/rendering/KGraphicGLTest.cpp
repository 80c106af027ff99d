#include "engine/platform/rendering/KGraphicGL.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/platform/rendering/GLTestSupport.h"
#include "tests/support/TestSupport.h"
#include "engine/platform/rendering/KRenderer.h"

namespace {

using namespace gltest;

// [SECTION] Without a context

TEST(GraphicGLSettings, BlendMapsAddressModesAndBlendColour) {
    KGraphicGL graphic;
    EXPECT_EQ(graphic.getSourceBlend(), 4);
    EXPECT_EQ(graphic.getDestBlend(), 5);
    struct Case {
        int mode;
        int source, destination;
    };
    for (const Case &c :
         {Case{0, 4, 1}, Case{1, 4, 5}, Case{2, 1, 5}, Case{3, 0, 5}, Case{4, 4, 1}, Case{5, 0, 9}}) {
        graphic.setAlphaMode(c.mode);
        EXPECT_EQ(std::make_pair(graphic.getSourceBlend(), graphic.getDestBlend()),
                  std::make_pair(c.source, c.destination))
            << "alpha mode " << c.mode;
    }
    graphic.setAlphaMode(6);
    EXPECT_EQ(std::make_pair(graphic.getSourceBlend(), graphic.getDestBlend()), std::make_pair(0, 9));

    for (int factor = 0; factor <= 10; ++factor) {
        graphic.setBlend(factor, 10 - factor);
        EXPECT_EQ(graphic.getSourceBlend(), factor);
        EXPECT_EQ(graphic.getDestBlend(), 10 - factor);
    }
    graphic.setBlend(11, -1);
    EXPECT_EQ(graphic.sourceBlend, uint32_t(GL_SRC_ALPHA));
    EXPECT_EQ(graphic.destBlend, uint32_t(GL_ONE));
    // A factor outside the engine's list reads as source alpha.
    graphic.destBlend = GL_CONSTANT_COLOR;
    EXPECT_EQ(graphic.getDestBlend(), 4);

    EXPECT_EQ(graphic.getAddressMode(), 0);
    graphic.setAddressMode(2);
    EXPECT_EQ(graphic.addressMode, uint32_t(GL_MIRRORED_REPEAT));
    graphic.setAddressMode(1);
    graphic.wrapDirty[0] = false;
    graphic.setAddressMode(3);
    EXPECT_EQ(graphic.getAddressMode(), 1);
    EXPECT_FALSE(graphic.wrapDirty[0]);

    EXPECT_FALSE(graphic.blendColorSet);
    graphic.setBlendColor(2.0f, -1.0f, 0.5f, 1.0f);
    float colour[4];
    graphic.getBlendColor(colour);
    EXPECT_EQ(std::vector<float>(colour, colour + 4), (std::vector<float>{1.0f, 0.0f, 0.5f, 1.0f}));
    EXPECT_TRUE(graphic.blendColorSet);
    graphic.setBlendColor(1.0f, 1.0f, 1.0f, 3.0f);
    EXPECT_FALSE(graphic.blendColorSet);
}

TEST(GraphicGLSettings, FiltersFollowMipmapsAndSmoothing) {
    KGraphicGL graphic;
    EXPECT_FALSE(graphic.isSmoothFiltered());
    graphic.setSmoothFilter(true);
    EXPECT_EQ(graphic.filter, uint32_t(GL_LINEAR));
    graphic.filterDirty[3] = false;
    graphic.setMipmaps(true);
    EXPECT_EQ(graphic.filter, uint32_t(GL_LINEAR_MIPMAP_LINEAR));
    EXPECT_TRUE(graphic.filterDirty[3]);
    EXPECT_TRUE(graphic.isSmoothFiltered());
    graphic.setSmoothFilter(false);
    EXPECT_EQ(graphic.filter, uint32_t(GL_NEAREST_MIPMAP_NEAREST));
    EXPECT_FALSE(graphic.isSmoothFiltered());
    graphic.setMipmaps(false);
    EXPECT_EQ(graphic.filter, uint32_t(GL_NEAREST));
}

TEST(GraphicGLSettings, TheFactoryMakesAnOpenGLGraphicForTypeZero) {
    const int32_t before = KGraphicGL::graphicList.count;
    KRenderer::rendererType = KRendererKind::OpenGL;
    KGraphic *made = KRenderer::newGraphicForRenderer();
    KRenderer::rendererType = KRendererKind::None;
    ASSERT_NE(dynamic_cast<KGraphicGL *>(made), nullptr);
    EXPECT_EQ(KGraphicGL::graphicList.tail, made);
    delete made;
    EXPECT_EQ(KGraphicGL::graphicList.count, before);
}

TEST(GraphicGLSettings, WithoutAContextNothingUploadsAndNoTargetIsMade) {
    KGraphicGL graphic;
    const uint32_t pixels[4] = {};
    EXPECT_FALSE(graphic.makeFromPixels(pixels, 2, 2, true, true));
    EXPECT_FALSE(graphic.makeRenderTarget(16, 16, true, true, false));
    EXPECT_FALSE(graphic.loadPicture("picture.png", true, true, false, 3));
    graphic.beginRenderToTarget();
    graphic.endRenderToTarget();
    EXPECT_FALSE(graphic.isRenderTargetLost());
}

TEST(GraphicGLSettings, SavingInAnUnknownFormatFailsWithItsLine) {
    imagetest::LogCapture log;
    KGraphicGL graphic;
    testsupport::TempDir dir;
    EXPECT_FALSE(graphic.savePicture(dir.file("out.xyz").c_str(), 17));
    EXPECT_TRUE(log.contains("OpenGL: failed to encode image in format 17 for savePicture"));
    EXPECT_FALSE(testsupport::fileExists(dir.file("out.xyz")));
}

// The colour each pixel of a row-major w x h picture gets in the texture.
std::vector<uint32_t> prepare(KGraphicGL &graphic, const std::vector<uint32_t> &pixels, int w, int h,
                              const std::vector<uint32_t> *mask = nullptr) {
    std::vector<uint32_t> out(size_t(w) * size_t(h), 0xDEADBEEF);
    graphic.preparePixels(reinterpret_cast<uint8_t *>(out.data()), w, h, pixels.data(),
                          mask ? mask->data() : nullptr, w, h, true, 0, 0, w, h, 0, 0);
    return out;
}

TEST(GraphicGLSettings, ATransparentPixelTakesTheColourOfTheFirstOpaqueNeighbourInOrder) {
    KGraphicGL graphic;
    const uint32_t hole = rgba(9, 9, 9, 0);
    // Neighbours of the centre of a 3 x 3 picture, by position, each with
    // its own colour; the centre takes the colour of the one that wins.
    const int positions[8][2] = {{1, 0}, {0, 0}, {2, 0}, {1, 2}, {0, 2}, {2, 2}, {0, 1}, {2, 1}};
    auto colourAt = [](int i) { return rgba(uint8_t(10 + i), uint8_t(20 + i), uint8_t(30 + i), 255); };
    struct Case {
        std::vector<int> opaque; // indices into positions
        int winner;              // -1: the pixel stays as it is
    };
    const Case cases[] = {
        {{0, 1, 2, 3, 4, 5, 6, 7}, 3}, // the pixel below replaces the one above
        {{0, 1, 2, 4, 5, 6, 7}, 0},    // above first
        {{1, 2, 4}, 1},                // then above-left
        {{2, 6}, 2},                   // then above-right
        {{4, 5, 6, 7}, 4},             // below-left when nothing above or below
        {{5, 6}, 5},
        {{6, 7}, 6},
        {{7}, 7},
        {{}, -1},
    };
    for (const Case &c : cases) {
        std::vector<uint32_t> pixels(9, rgba(1, 2, 3, 0));
        pixels[4] = hole;
        for (int i : c.opaque)
            pixels[size_t(positions[i][1] * 3 + positions[i][0])] = colourAt(i);
        const uint32_t centre = prepare(graphic, pixels, 3, 3)[4];
        const uint32_t expected = c.winner < 0 ? hole : (colourAt(c.winner) & 0xFFFFFF);
        EXPECT_EQ(centre, expected) << "winner " << c.winner;
    }
    // Neighbours outside the picture are skipped: a corner finds its
    // neighbour on the right.
    std::vector<uint32_t> corner = {hole, colourAt(7), rgba(0, 0, 0, 0), rgba(0, 0, 0, 0)};
    EXPECT_EQ(prepare(graphic, corner, 2, 2)[0], colourAt(7) & 0xFFFFFF);
}

TEST(GraphicGLSettings, TheColourKeyAndTheMaskDecideTheAlpha) {
    KGraphicGL graphic;
    graphic.setColorKey(true, 255, 0, 255);
    const std::vector<uint32_t> pixels = {rgba(255, 0, 255, 255), rgba(40, 50, 60, 255)};
    const std::vector<uint32_t> keyed = prepare(graphic, pixels, 2, 1);
    EXPECT_EQ(keyed[0], rgba(40, 50, 60, 0)); // keyed, coloured from its neighbour
    EXPECT_EQ(keyed[1], pixels[1]);

    graphic.setColorKey(false, 0, 0, 0);
    const std::vector<uint32_t> mask = {rgba(0, 128, 0, 0), rgba(0, 0, 0, 255)};
    const std::vector<uint32_t> masked =
        prepare(graphic, {rgba(1, 2, 3, 0), rgba(7, 8, 9, 255)}, 2, 1, &mask);
    EXPECT_EQ(masked[0], rgba(1, 2, 3, 128));
    EXPECT_EQ(masked[1], rgba(1, 2, 3, 0)); // transparent by its mask, opaque neighbour by its own
}

// [SECTION] Uploads

class GraphicGLTest : public GLTest {};

TEST_F(GraphicGLTest, TextureSizesAndTargetsFollowTheRectangleSupport) {
    struct Case {
        int w, h;
        bool rectangles;
        int texWidth, texHeight;
        uint32_t target;
    };
    const Case cases[] = {
        {100, 30, false, 128, 128, GL_TEXTURE_2D}, {100, 30, true, 128, 32, GL_TEXTURE_RECTANGLE_ARB},
        {64, 64, false, 64, 64, GL_TEXTURE_2D},    {64, 64, true, 64, 64, GL_TEXTURE_2D},
        {10, 10, true, 16, 16, GL_TEXTURE_2D},
    };
    const bool supported = window->hasRectangleTextures;
    for (const Case &c : cases) {
        if (c.rectangles && !supported) continue;
        window->hasRectangleTextures = c.rectangles;
        std::vector<uint32_t> pixels(size_t(c.w) * size_t(c.h), rgba(200, 100, 50, 255));
        KGraphicGL graphic;
        ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), c.w, c.h, true, true));
        EXPECT_EQ(graphic.textureTarget[0], c.target) << c.w << "x" << c.h;
        EXPECT_EQ(storedSize(graphic), std::make_pair(c.texWidth, c.texHeight)) << c.w << "x" << c.h;
        EXPECT_EQ(graphic.getTextureWidth(), float(c.texWidth));
        EXPECT_EQ(graphic.getTextureCoordWidth(), c.target == GL_TEXTURE_2D ? float(c.texWidth) : 1.0f);
        EXPECT_EQ(graphic.textureFormat[0], GL_RGBA8);
        EXPECT_TRUE(near(texel(graphic, c.w - 1, c.h - 1), {200, 100, 50, 255}));
    }
    window->hasRectangleTextures = supported;

    // Square textures and mipmaps ask for one square texture.
    std::vector<uint32_t> pixels(100 * 30, rgba(1, 2, 3, 255));
    KGraphicGL square;
    square.setSquareTextures(true);
    ASSERT_TRUE(square.makeFromPixels(pixels.data(), 100, 30, false, false));
    EXPECT_EQ(storedSize(square), std::make_pair(128, 128));
    EXPECT_EQ(square.textureFormat[0], GL_RGB);
}

TEST_F(GraphicGLTest, SplicedTexturesAreNeverUnderSixtyFour) {
    for (bool rectangles : {false, true}) {
        if (rectangles && !window->hasRectangleTextures) continue;
        const bool supported = window->hasRectangleTextures;
        window->hasRectangleTextures = rectangles;
        std::vector<uint32_t> pixels(10 * 10, rgba(5, 6, 7, 255));
        KGraphicGL graphic;
        ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 10, 10, true, true, true));
        EXPECT_TRUE(graphic.isSpliced());
        EXPECT_EQ(storedSize(graphic), std::make_pair(64, 64));

        // A caller's list: two textures, the second wide and flat.
        const KTextureSplice list[] = {{0, 0, 5, 10, 0, 0, 0}, {5, 0, 10, 10, 1, 90, 0}, {}};
        ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 10, 10, true, true, true,
                                           const_cast<KTextureSplice *>(list)));
        EXPECT_EQ(graphic.textureCount, 2);
        EXPECT_EQ(storedSize(graphic, 1), rectangles ? std::make_pair(128, 64) : std::make_pair(128, 128));
        EXPECT_EQ(graphic.textureTarget[1], uint32_t(rectangles ? GL_TEXTURE_RECTANGLE_ARB : GL_TEXTURE_2D));
        EXPECT_TRUE(near(texel(graphic, 94, 9, 1), {5, 6, 7, 255}));

        // A list whose first record is empty leaves no texture.
        const KTextureSplice empty[] = {{}};
        EXPECT_FALSE(graphic.makeFromPixels(pixels.data(), 10, 10, true, true, true,
                                            const_cast<KTextureSplice *>(empty)));
        EXPECT_EQ(graphic.textureCount, 0);
        window->hasRectangleTextures = supported;
    }
}

TEST_F(GraphicGLTest, ASecondUploadOfTheSameSizeKeepsTheTextureAndShowsTheNewPixels) {
    std::vector<uint32_t> pixels(20 * 20, rgba(255, 0, 0, 255));
    KGraphicGL graphic;
    ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 20, 20, true, true));
    const int32_t name = graphic.textureName[0];
    std::fill(pixels.begin(), pixels.end(), rgba(0, 0, 255, 255));
    ASSERT_TRUE(graphic.refreshFromPixels());
    EXPECT_EQ(graphic.textureName[0], name);
    EXPECT_TRUE(near(texel(graphic, 3, 3), {0, 0, 255, 255}));

    // Another format makes the texture anew.
    ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 20, 20, false, false));
    EXPECT_EQ(graphic.textureFormat[0], GL_RGB);

    // A spliced refresh keeps its layout.
    std::vector<uint32_t> big(600 * 520, rgba(0, 255, 0, 255));
    ASSERT_TRUE(graphic.makeFromPixels(big.data(), 600, 520, true, true, true));
    const int32_t count = graphic.spliceCount;
    ASSERT_GT(graphic.textureCount, 1);
    const int32_t second = graphic.textureName[1];
    std::fill(big.begin(), big.end(), rgba(9, 9, 9, 255));
    ASSERT_TRUE(graphic.refreshFromPixels());
    EXPECT_EQ(graphic.spliceCount, count);
    EXPECT_EQ(graphic.textureName[1], second);
    EXPECT_TRUE(near(texel(graphic, 0, 0, 1), {9, 9, 9, 255}));
}

TEST_F(GraphicGLTest, MipmapsGoDownToOneTexel) {
    std::vector<uint32_t> pixels(16 * 8, rgba(80, 160, 240, 255));
    KGraphicGL graphic;
    graphic.setMipmaps(true);
    ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 16, 8, true, true));
    kgl.BindTexture(GL_TEXTURE_2D, GLuint(graphic.textureName[0]));
    for (int level = 0; level <= 4; ++level) {
        GLint side = 0;
        kgl.GetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &side);
        EXPECT_EQ(side, 16 >> level);
    }
    unsigned char last[4] = {};
    kgl.GetTexImage(GL_TEXTURE_2D, 4, GL_RGBA, GL_UNSIGNED_BYTE, last);
    EXPECT_TRUE(near({last[0], last[1], last[2], last[3]}, {80, 160, 240, 255}));
    KGraphicGL::boundName = -1;
}

TEST_F(GraphicGLTest, LoadingDecodesInModesAndRefusesAMaskOfAnotherSize) {
    std::vector<uint32_t> pixels(4 * 2, rgba(10, 20, 30, 255));
    KImage source;
    source.setPixels(KImage::allocatePixels(4, 2), 4, 2, false, false);
    std::memcpy(source.pixels, pixels.data(), pixels.size() * 4);
    unsigned char *png = nullptr;
    size_t size = 0;
    ASSERT_TRUE(source.encodeImage(3, &png, &size));
    KGraphicGL graphic;
    EXPECT_FALSE(graphic.loadPictureFromMemory("a.png", png, size, true, true, false, 3));
    ASSERT_TRUE(graphic.loadPictureFromMemory("a.png", png, size, true, true, false, 1));
    EXPECT_EQ(graphic.textureCount, 0);
    EXPECT_EQ(graphic.getWidth(), 4.0f);
    ASSERT_TRUE(graphic.loadPictureFromMemory("a.png", png, size, true, true, false, 2));
    EXPECT_FALSE(graphic.alpha); // neither alpha in the picture nor a colour key
    EXPECT_EQ(graphic.textureFormat[0], GL_RGB8);
    EXPECT_EQ(graphic.getImage()->pixels, nullptr);
    EXPECT_FALSE(graphic.loadPictureFromMemory("a.png", png, size - 10, true, true));
    EXPECT_EQ(graphic.textureCount, 0);

    KImage small;
    small.setPixels(KImage::allocatePixels(2, 2), 2, 2, false, false);
    std::memset(small.pixels, 0xFF, 16);
    unsigned char *maskPng = nullptr;
    size_t maskSize = 0;
    ASSERT_TRUE(small.encodeImage(3, &maskPng, &maskSize));
    EXPECT_FALSE(graphic.loadPictureWithMaskFromMemory("a.png", png, size, "m.png", maskPng, maskSize, true));
    EXPECT_TRUE(graphic.loadPictureWithMaskFromMemory("a.png", png, size, "m.png", png, size, true));
    EXPECT_EQ(graphic.textureFormat[0], GL_RGBA8);
    std::free(png);
    std::free(maskPng);
}

TEST_F(GraphicGLTest, CanvasPiecesShareTheCommittedTexture) {
    KGraphicGL canvas;
    canvas.makeCanvas(64, 32);
    ASSERT_TRUE(canvas.isCanvas);
    KGraphicGL left, right;
    left.setCanvasPlacement(&canvas, 0, 0);
    right.setCanvasPlacement(&canvas, 60, -2);
    std::vector<uint32_t> red(8 * 8, rgba(255, 0, 0, 255)), green(8 * 8, rgba(0, 255, 0, 255));
    ASSERT_TRUE(left.makeFromPixels(red.data(), 8, 8, true, true));
    ASSERT_TRUE(right.makeFromPixels(green.data(), 8, 8, true, true));
    EXPECT_EQ(right.canvasOffsetX, 60.0f);
    EXPECT_EQ(left.textureName[0], -1);
    ASSERT_TRUE(canvas.commitCanvas());
    EXPECT_FALSE(canvas.commitCanvas());
    EXPECT_NE(canvas.textureName[0], -1);
    EXPECT_EQ(left.textureName[0], canvas.textureName[0]);
    EXPECT_EQ(right.textureName[0], canvas.textureName[0]);
    EXPECT_TRUE(near(texel(canvas, 7, 7), {255, 0, 0, 255}));
    EXPECT_TRUE(near(texel(canvas, 63, 5), {0, 255, 0, 255}));
    // The rows above the canvas were clipped; the row below the piece is
    // transparent, coloured like its neighbour.
    EXPECT_TRUE(near(texel(canvas, 63, 6), {0, 255, 0, 0}));
    EXPECT_TRUE(near(texel(canvas, 59, 2), {0, 255, 0, 0}));
    // Freeing a piece leaves the canvas's texture alone.
    left.freePicture();
    EXPECT_EQ(kgl.IsEnabled(GL_TEXTURE_2D), GL_FALSE);
    EXPECT_TRUE(near(texel(canvas, 7, 7), {255, 0, 0, 255}));
}

// [SECTION] Render targets, the back buffer, saving

TEST_F(GraphicGLTest, ATargetDrawsIntoItsTextureAndANestedOneResumesTheEnclosingTarget) {
    if (!window->hasPixelBuffers) GTEST_SKIP() << "no framebuffer objects";
    const bool supported = window->hasRectangleTextures;
    window->hasRectangleTextures = false;
    KGraphicGL a, b;
    ASSERT_TRUE(a.makeRenderTarget(100, 100, true, true, false));
    ASSERT_TRUE(b.makeRenderTarget(20, 10, true, true, true));
    window->hasRectangleTextures = supported;
    EXPECT_EQ(a.getWidth(), 100.0f);
    EXPECT_EQ(storedSize(a), std::make_pair(128, 128));
    EXPECT_EQ(storedSize(b), std::make_pair(64, 64));

    a.beginRenderToTarget();
    EXPECT_TRUE(window->drawingIntoTarget);
    EXPECT_EQ(KGraphicGL::drawHeight, 0.0f);
    fillRect(0, 0, 10, 10, 1, 0, 0);
    b.beginRenderToTarget();
    fillRect(0, 0, 10, 5, 0, 1, 0);
    b.endRenderToTarget();
    // Back in A, whose drawing is kept.
    EXPECT_TRUE(window->drawingIntoTarget);
    EXPECT_EQ(KGraphicGL::targetDepth, 1);
    fillRect(20, 30, 30, 40, 0, 0, 1);
    a.endRenderToTarget();
    EXPECT_FALSE(window->drawingIntoTarget);
    EXPECT_EQ(KGraphicGL::drawHeight, float(kHeight));
    EXPECT_EQ(KGraphicGL::targetDepth, 0);

    // Row 0 of a target's texture is the top of what was drawn.
    EXPECT_TRUE(near(texel(a, 5, 5), {255, 0, 0, 255})) << texel(a, 5, 5);
    EXPECT_TRUE(near(texel(a, 25, 35), {0, 0, 255, 255})) << texel(a, 25, 35);
    // The first begin cleared the target to the window's clear colour.
    EXPECT_TRUE(near(texel(a, 25, 15), {0, 0, 0, 255})) << texel(a, 25, 15);
    EXPECT_TRUE(near(texel(b, 5, 2), {0, 255, 0, 255})) << texel(b, 5, 2);
    EXPECT_TRUE(near(texel(b, 5, 7), {0, 0, 0, 255})) << texel(b, 5, 7);
    // The screen saw none of it.
    EXPECT_TRUE(near(probe(5, 5), {0, 0, 0, 255})) << probe(5, 5);
}

TEST_F(GraphicGLTest, TheTargetStackHoldsFour) {
    if (!window->hasPixelBuffers) GTEST_SKIP() << "no framebuffer objects";
    KGraphicGL targets[5];
    for (KGraphicGL &target : targets)
        ASSERT_TRUE(target.makeRenderTarget(8, 8, true, true, false));
    for (KGraphicGL &target : targets)
        target.beginRenderToTarget();
    EXPECT_EQ(KGraphicGL::targetDepth, 4);
    EXPECT_EQ(KGraphicGL::targetStack[0], &targets[1]);
    // Freeing a target takes it off the stack.
    targets[4].freePicture();
    EXPECT_EQ(KGraphicGL::targetDepth, 3);
    targets[3].endRenderToTarget(); // resumes 2
    EXPECT_EQ(KGraphicGL::targetStack[KGraphicGL::targetDepth - 1], &targets[2]);
    targets[2].endRenderToTarget();
    targets[1].endRenderToTarget();
    EXPECT_EQ(KGraphicGL::targetDepth, 0);
    EXPECT_FALSE(window->drawingIntoTarget);
}

TEST_F(GraphicGLTest, ClosingTheWindowForgetsTheNamesOfItsContext) {
    const std::vector<uint32_t> pixels(4, rgba(1, 2, 3, 255));
    KGraphicGL graphic, target;
    ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 2, 2, true, true));
    ASSERT_TRUE(!window->hasPixelBuffers || target.makeRenderTarget(8, 8, true, true, false));
    window->closeGameWindow();
    EXPECT_EQ(graphic.textureName[0], -1);
    EXPECT_EQ(target.framebuffer, 0u);
    graphic.blit(0, 0, 2, 2, 0, 0);
    EXPECT_TRUE(reopen(kWidth, kHeight));
}

void greenToYellow(int32_t, int32_t, uint8_t &red, uint8_t &green, uint8_t &) {
    if (green > 200) red = 255;
}

TEST_F(GraphicGLTest, GrabbingTheBackBufferKeepsTheTopAtTheTop) {
    window->setClearColor(0, 0, 0, 1);
    window->setWorldView(0, 0, 0, 1, true);
    fillRect(0, 0, kWidth, 3, 0, 1, 0);
    KGraphicGL graphic;
    ASSERT_TRUE(graphic.grabBackBuffer(greenToYellow, false, nullptr));
    EXPECT_EQ(graphic.getWidth(), float(kWidth));
    EXPECT_EQ(graphic.getHeight(), float(kHeight));
    EXPECT_FALSE(graphic.alpha);
    EXPECT_TRUE(near(texel(graphic, 10, 1), {255, 255, 0, 255})) << texel(graphic, 10, 1);
    EXPECT_TRUE(near(texel(graphic, 10, kHeight - 1), {0, 0, 0, 255})) << texel(graphic, 10, kHeight - 1);

    // A scaled viewport is grabbed and brought to the logical size.
    window->setViewport(0, 0, kWidth / 2, kHeight / 2, true);
    ASSERT_TRUE(graphic.grabBackBuffer(0));
    EXPECT_EQ(graphic.getWidth(), float(kWidth));
    EXPECT_EQ(graphic.getHeight(), float(kHeight));
}

TEST_F(GraphicGLTest, SavingReadsTheTexturesBackAndReportsAFileThatCannotBeWritten) {
    std::vector<uint32_t> pixels(600 * 4);
    for (int x = 0; x < 600; ++x)
        for (int y = 0; y < 4; ++y)
            pixels[size_t(y * 600 + x)] = rgba(uint8_t(x), uint8_t(y * 50), 7, 255);
    KGraphicGL graphic;
    ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 600, 4, true, true, true));
    ASSERT_GT(graphic.spliceCount, 1);
    testsupport::TempDir dir;
    ASSERT_TRUE(graphic.savePicture(dir.file("saved.png").c_str(), 3));
    const std::vector<unsigned char> bytes = testsupport::readBytes(dir.file("saved.png"));
    KImage saved;
    ASSERT_TRUE(saved.decodeImage(3, bytes.data(), bytes.size()));
    ASSERT_EQ(std::make_pair(saved.width, saved.height), std::make_pair(600, 4));
    EXPECT_EQ(std::memcmp(saved.pixels, pixels.data(), pixels.size() * 4), 0);

    EXPECT_FALSE(graphic.savePicture(dir.file("missing/saved.png").c_str(), 3));
    EXPECT_TRUE(
        log.contains("OpenGL: cannot open '" + dir.file("missing/saved.png") + "' for savePicture, ERROR"));
}

} // namespace
