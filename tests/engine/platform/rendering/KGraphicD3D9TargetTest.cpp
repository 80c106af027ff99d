#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KImage.h"
#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KGraphicD3D9.h"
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

std::string encodePngD3D9Target(const std::vector<uint32_t> &pixels, int32_t w, int32_t h) {
    KImage image;
    uint32_t *copy = KImage::allocatePixels(w, h);
    std::memcpy(copy, pixels.data(), pixels.size() * 4);
    image.setPixels(copy, w, h, false, true);
    unsigned char *data = nullptr;
    size_t size = 0;
    EXPECT_TRUE(image.encodeImage(3, &data, &size));
    std::string bytes(reinterpret_cast<char *>(data), size);
    std::free(data);
    return bytes;
}

// Level 0 of a graphic's first texture as RGBA pixels, width x height.
std::vector<uint32_t> contents(KGraphicD3D9 &graphic) {
    const int32_t w = int32_t(graphic.getWidth()), h = int32_t(graphic.getHeight());
    std::vector<uint32_t> pixels(size_t(w) * size_t(h), 0xDEADBEEFu);
    EXPECT_TRUE(KGraphicD3D9::getPixels(0, w, graphic.texture[0], pixels.data(), 0, h, 0, 0, w));
    return pixels;
}

std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

class TargetTest : public testsupport::D3D9WindowTest {
protected:
    void open(const SoftDeviceConfig &config = SoftDeviceConfig(), bool wantDepth = true) {
        ASSERT_TRUE(openWindow(320, 240, "targets", config, wantDepth));
    }

    Device *device() { return window->device; }
    Surface *currentTarget() { return device()->state().renderTarget; }

    // The back buffer cleared, then `draw`, then the shown picture.
    template <class Draw> std::vector<uint32_t> drawOnScreen(Draw draw) {
        clearTo(0xFF204060u);
        draw();
        KImage shot;
        EXPECT_TRUE(window->getBackBufferAsImage(320, 240, &shot));
        return std::vector<uint32_t>(shot.pixels, shot.pixels + size_t(shot.width) * size_t(shot.height));
    }

    imagetest::LogCapture log;
};

// [SECTION] Creation

TEST_F(TargetTest, TargetTexturesArePowersOfTwoOfAtLeastSixtyFour) {
    struct Case {
        const char *name;
        bool squareOnly;
        int32_t w, h, texWidth, texHeight;
    };
    const Case cases[] = {
        {"non-square", false, 100, 30, 128, 64},
        {"square only", true, 100, 30, 128, 128},
        {"small", false, 10, 10, 64, 64},
        {"tall", false, 30, 300, 64, 512},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SoftDeviceConfig config;
        config.squareTexturesOnly = c.squareOnly;
        open(config);
        KGraphicD3D9 target;
        ASSERT_TRUE(target.makeRenderTarget(c.w, c.h, true, true, false));
        EXPECT_TRUE(target.isRenderTarget);
        EXPECT_TRUE(target.clearOnBegin);
        EXPECT_EQ(target.getWidth(), float(c.w));
        EXPECT_EQ(target.getHeight(), float(c.h));
        EXPECT_EQ(target.getTextureWidth(), float(c.texWidth));
        EXPECT_EQ(target.getTextureHeight(), float(c.texHeight));
        ASSERT_NE(target.texture[0], nullptr);
        EXPECT_EQ(target.texture[0]->width(), uint32_t(c.texWidth));
        EXPECT_EQ(target.texture[0]->height(), uint32_t(c.texHeight));
        EXPECT_EQ(target.texture[0]->pool(), D3DPOOL_DEFAULT);
        EXPECT_EQ(target.textureFormat[0], int32_t(D3DFMT_A8R8G8B8));
        ASSERT_NE(target.renderSurface, nullptr);
        EXPECT_EQ(target.renderSurface->container(), target.texture[0]);
        EXPECT_EQ(target.depthSurface, nullptr);
        window.reset();
    }
}

TEST_F(TargetTest, TheFormatComesFromTheRenderTargetRowAndAFailureIsLogged) {
    SoftDeviceConfig config;
    std::fill(std::begin(config.renderTargetFormats), std::end(config.renderTargetFormats), false);
    config.renderTargetFormats[1] = true; // R5G6B5 only
    open(config);
    KGraphicD3D9 opaque;
    ASSERT_TRUE(opaque.makeRenderTarget(64, 64, false, false, false));
    EXPECT_EQ(opaque.textureFormat[0], int32_t(D3DFMT_R5G6B5));

    // True colour with alpha falls back to A4R4G4B4, which this adapter
    // cannot draw into.
    KGraphicD3D9 refused;
    log.messages();
    EXPECT_FALSE(refused.makeRenderTarget(64, 64, true, true, false));
    EXPECT_EQ(log.messages(),
              std::vector<std::string>{"D3D9: CreateSurface returned 0x8876086C for a render target, "
                                       "size 64x64, pixel format 26, ERROR"});
    EXPECT_FALSE(refused.isRenderTarget);
    EXPECT_EQ(refused.texture[0], nullptr);
}

TEST_F(TargetTest, ADepthBufferTakesTheFirstFormatThatWorksAndItsFailureFreesTheTarget) {
    SoftDeviceConfig config;
    config.depthFormats = {D3DFMT_D24S8};
    open(config);
    KGraphicD3D9 target;
    ASSERT_TRUE(target.makeRenderTarget(100, 30, true, true, true));
    ASSERT_NE(target.depthSurface, nullptr);
    EXPECT_EQ(target.depthSurface->format(), D3DFMT_D24S8);
    EXPECT_EQ(target.depthSurface->width(), 128u);
    EXPECT_EQ(target.depthSurface->height(), 64u);

    // Room for the texture but not for its depth buffer.
    const std::vector<std::string> before = sorted(liveObjects());
    const uint64_t used = config.videoMemory - device()->GetAvailableTextureMem();
    device()->setVideoMemory(used + 64 * 64 * 4);
    KGraphicD3D9 starved;
    log.messages();
    EXPECT_FALSE(starved.makeRenderTarget(64, 64, true, true, true));
    // The result logged is the last format's, which this adapter lacks.
    EXPECT_EQ(log.messages(), std::vector<std::string>{
                                  "D3D9: CreateDepthStencilSurface returned 0x8876086C while creating render "
                                  "target depth buffer, ERROR"});
    EXPECT_EQ(starved.texture[0], nullptr);
    EXPECT_EQ(starved.renderSurface, nullptr);
    EXPECT_EQ(sorted(liveObjects()), before);
}

TEST_F(TargetTest, NoDepthBufferWhenTheWindowHasNone) {
    open(SoftDeviceConfig(), false);
    KGraphicD3D9 target;
    ASSERT_TRUE(target.makeRenderTarget(64, 64, true, true, true));
    EXPECT_TRUE(target.wantsDepth);
    EXPECT_EQ(target.depthSurface, nullptr);
}

// [SECTION] Flushing pictures for video memory

class FlushTest : public TargetTest {
protected:
    void SetUp() override {
        TargetTest::SetUp();
        savedDataPath = KMiscTools::getDataPath();
        KMiscTools::setDataPath(dir.path().c_str());
        ASSERT_TRUE(testsupport::writeFile(dir.file("a.png"),
                                           encodePngD3D9Target(testsupport::patternPixels(64, 64), 64, 64)));
        ASSERT_TRUE(testsupport::writeFile(dir.file("b.png"),
                                           encodePngD3D9Target(testsupport::patternPixels(64, 64), 64, 64)));
        ASSERT_TRUE(testsupport::writeFile(dir.file("wide.png"),
                                           encodePngD3D9Target(testsupport::patternPixels(600, 8), 600, 8)));
    }
    void TearDown() override {
        KMiscTools::setDataPath(savedDataPath.c_str());
        TargetTest::TearDown();
    }

    testsupport::TempDir dir;
    std::string savedDataPath;
};

TEST_F(FlushTest, PicturesFromFilesMakeRoomForATargetAndComeBackTheSame) {
    struct Case {
        const char *name;
        int32_t w, h;
        uint64_t spare; // video memory beyond the two pictures
        bool made;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one",
         64,
         64,
         8 * 1024,
         true,
         {"D3D9: out of VRAM for render target, size 64x64, pixel format 21, flushing",
          "D3D9: render target created after flushing 1 texture"}},
        {"two",
         128,
         64,
         8 * 1024,
         true,
         {"D3D9: out of VRAM for render target, size 128x64, pixel format 21, flushing",
          "D3D9: render target created after flushing 2 textures"}},
        {"not enough",
         256,
         64,
         8 * 1024,
         false,
         {"D3D9: out of VRAM for render target, size 256x64, pixel format 21, flushing",
          "D3D9: CreateSurface (render target) returned 0x8876017C after flushing managed textures, size "
          "256x64, pixel format 21, ERROR"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SoftDeviceConfig config;
        config.managedTexturesPaged = true;
        open(config);
        const std::vector<uint32_t> small = testsupport::patternPixels(8, 8);
        KGraphicD3D9 a, made, b;
        ASSERT_TRUE(made.makeFromPixels(small.data(), 8, 8, true, true));
        ASSERT_TRUE(a.loadPicture("a.png", true, true));
        ASSERT_TRUE(b.loadPicture("b.png", true, true));
        auto drawBoth = [&] {
            a.blit(0, 0, 64, 64, 10, 20);
            b.blit(0, 0, 64, 64, 100, 20);
            made.blit(0, 0, 8, 8, 200, 20);
        };
        const std::vector<uint32_t> shown = drawOnScreen(drawBoth);
        const uint64_t used = config.videoMemory - device()->GetAvailableTextureMem();
        device()->setVideoMemory(used + c.spare);

        KGraphicD3D9 target;
        log.messages();
        EXPECT_EQ(target.makeRenderTarget(c.w, c.h, true, true, false), c.made);
        EXPECT_EQ(log.messages(), c.lines);
        // Pictures made from pixels have nothing to be loaded from: they stay.
        ASSERT_NE(a.texture[0], nullptr);
        ASSERT_NE(b.texture[0], nullptr);
        EXPECT_STREQ(a.fileName, "a.png");
        EXPECT_EQ(drawOnScreen(drawBoth), shown);
        window.reset();
    }
}

TEST_F(FlushTest, RestoringReloadsAFileWithItsMaskAndItsLayout) {
    open();
    KGraphicD3D9 masked, wide;
    ASSERT_TRUE(masked.loadPictureWithMask("a.png", "b.png", true));
    ASSERT_TRUE(wide.loadPicture("wide.png", true, true, true));
    ASSERT_GT(wide.spliceCount, 1);
    const int32_t records = wide.spliceCount;
    const KTextureSplice last = wide.splices[records - 1];
    const std::vector<uint32_t> before = contents(masked);

    KGraphicD3D9::restoreGraphic(&masked);
    KGraphicD3D9::restoreGraphic(&wide);
    EXPECT_STREQ(masked.fileName, "a.png");
    EXPECT_STREQ(masked.maskFileName, "b.png");
    EXPECT_EQ(contents(masked), before);
    EXPECT_EQ(wide.spliceCount, records);
    EXPECT_EQ(wide.splices[records - 1].texX, last.texX);
    EXPECT_EQ(wide.splices[records - 1].srcX0, last.srcX0);
    EXPECT_EQ(device()->state().textures[0], nullptr);
    EXPECT_EQ(KGraphicD3D9::boundTexture, nullptr);
}

// [SECTION] Drawing into targets

TEST_F(TargetTest, DrawingGoesIntoTheTargetWhichIsClearedOnlyWhenAsked) {
    open();
    window->setClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    const std::vector<uint32_t> pixels = testsupport::patternPixels(16, 16);
    KGraphicD3D9 picture, target;
    ASSERT_TRUE(picture.makeFromPixels(pixels.data(), 16, 16, true, true));
    ASSERT_TRUE(target.makeRenderTarget(40, 30, true, true, false));

    target.beginRenderToTarget();
    EXPECT_EQ(currentTarget(), target.renderSurface);
    D3DVIEWPORT9 viewport;
    device()->GetViewport(&viewport);
    EXPECT_EQ(std::vector<uint32_t>({viewport.X, viewport.Y, viewport.Width, viewport.Height}),
              (std::vector<uint32_t>{0, 0, 40, 30}));
    EXPECT_EQ(window->viewWidth, 40);
    EXPECT_EQ(window->viewHeight, 30);
    EXPECT_EQ(window->targetTextureWidth, 64);
    EXPECT_EQ(window->targetTextureHeight, 64);
    EXPECT_TRUE(window->renderingToTarget);
    EXPECT_EQ(window->clearColor, 0xFFFF0000u) << "the screen's clear colour comes back";
    EXPECT_FALSE(target.clearOnBegin);
    picture.blit(0, 0, 16, 16, 2, 3);
    target.endRenderToTarget();

    std::vector<uint32_t> expected(40 * 30, 0);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
            expected[size_t(y + 3) * 40 + size_t(x + 2)] = pixels[size_t(y) * 16 + size_t(x)];
    EXPECT_EQ(contents(target), expected);

    // Drawn on screen like any picture.
    const std::vector<uint32_t> shown = drawOnScreen([&] { target.blitAlpha(0, 0, 40, 30, 50, 60); });
    EXPECT_EQ(shown[size_t(63) * 320 + 52], pixels[0] | 0xFF000000u);
    EXPECT_EQ(shown[size_t(60) * 320 + 50], KImage::packPixel(0x20, 0x40, 0x60, 255));

    // Begun again the contents stay; after requestTargetClear they go.
    target.beginRenderToTarget();
    target.endRenderToTarget();
    EXPECT_EQ(contents(target), expected);
    target.requestTargetClear();
    target.beginRenderToTarget();
    target.endRenderToTarget();
    EXPECT_EQ(contents(target), std::vector<uint32_t>(40 * 30, 0));
}

TEST_F(TargetTest, FiveNestedTargetsKeepFourAndUnwindInOrder) {
    open();
    KGraphicD3D9 targets[5];
    for (int32_t i = 0; i < 5; ++i)
        ASSERT_TRUE(targets[i].makeRenderTarget(64 + 10 * i, 64, true, true, false));
    for (KGraphicD3D9 &target : targets)
        target.beginRenderToTarget();
    EXPECT_EQ(std::vector<KGraphicD3D9 *>(KGraphicD3D9::targetStack, KGraphicD3D9::targetStack + 4),
              (std::vector<KGraphicD3D9 *>{&targets[4], &targets[3], &targets[2], &targets[1]}));

    // An end called on any target ends the current one.
    for (int32_t resumed = 3; resumed >= 1; --resumed) {
        targets[0].endRenderToTarget();
        EXPECT_EQ(KGraphicD3D9::targetStack[0], &targets[resumed]);
        EXPECT_EQ(currentTarget(), targets[resumed].renderSurface);
        EXPECT_EQ(window->viewWidth, 64 + 10 * resumed);
        EXPECT_TRUE(window->renderingToTarget);
    }
    targets[0].endRenderToTarget();
    EXPECT_EQ(KGraphicD3D9::targetStack[0], nullptr);
    EXPECT_EQ(currentTarget(), KGraphicD3D9::backBufferSurface);
    EXPECT_FALSE(window->renderingToTarget);
    EXPECT_EQ(window->viewWidth, 320);
    EXPECT_EQ(window->targetTextureWidth, 320);
    EXPECT_TRUE(window->sceneOpen);
    EXPECT_TRUE(device()->inScene());
}

TEST_F(TargetTest, AnEndWithNoTargetOpenStillRestoresTheBackBufferAndTheView) {
    open();
    KGraphicD3D9 target, picture;
    ASSERT_TRUE(target.makeRenderTarget(64, 64, true, true, false));
    picture.endRenderToTarget(); // not a target: nothing
    device()->SetRenderTarget(0, target.renderSurface);
    window->viewWidth = window->viewHeight = 7;
    window->renderingToTarget = true;
    KGraphicD3D9::aspectScale = 3.0f;

    target.endRenderToTarget();
    EXPECT_EQ(currentTarget(), KGraphicD3D9::backBufferSurface);
    EXPECT_EQ(device()->state().depthStencil, KGraphicD3D9::backBufferDepth);
    D3DVIEWPORT9 viewport;
    device()->GetViewport(&viewport);
    EXPECT_EQ(std::vector<uint32_t>({viewport.X, viewport.Y, viewport.Width, viewport.Height}),
              (std::vector<uint32_t>{0, 0, 320, 240}));
    EXPECT_EQ(window->viewWidth, 320);
    EXPECT_EQ(window->viewHeight, 240);
    EXPECT_FALSE(window->renderingToTarget);
    EXPECT_EQ(KGraphicD3D9::aspectScale, 1.0f);
    EXPECT_EQ(KGraphicD3D9::targetStack[0], nullptr);
}

TEST_F(TargetTest, InsideATargetTheLetterboxMappingIsOffAndComesBackAfter) {
    open();
    window->aspectCorrected = true;
    window->aspectScale = 1.5f;
    window->offsetX = 12;
    window->actualWidth = 296;
    KGraphicD3D9::attachWindow(window.get());
    EXPECT_TRUE(KGraphicD3D9::aspectCorrected);
    EXPECT_EQ(KGraphicD3D9::offsetX, 12.0f);
    KGraphicD3D9 target;
    ASSERT_TRUE(target.makeRenderTarget(64, 64, true, true, false));
    target.beginRenderToTarget();
    EXPECT_FALSE(KGraphicD3D9::aspectCorrected);
    EXPECT_EQ(KGraphicD3D9::aspectScale, 1.0f);
    EXPECT_EQ(KGraphicD3D9::offsetX, 0.0f);
    target.endRenderToTarget();
    EXPECT_TRUE(KGraphicD3D9::aspectCorrected);
    EXPECT_EQ(KGraphicD3D9::aspectScale, 1.5f);
    EXPECT_EQ(KGraphicD3D9::offsetX, 12.0f);
}

TEST_F(TargetTest, AFlipEndsEachOpenTargetWithALogLine) {
    open();
    KGraphicD3D9 outer, inner;
    ASSERT_TRUE(outer.makeRenderTarget(64, 64, true, true, false));
    ASSERT_TRUE(inner.makeRenderTarget(64, 64, true, true, false));
    for (int32_t nested = 0; nested <= 2; ++nested) {
        SCOPED_TRACE(nested);
        if (nested >= 1) outer.beginRenderToTarget();
        if (nested >= 2) inner.beginRenderToTarget();
        log.messages();
        const uint32_t presents = device()->stats().presents;
        window->flipBackBuffer(false, false);
        EXPECT_EQ(log.messages(),
                  std::vector<std::string>(size_t(nested), "D3D9: missing endRenderToTarget"));
        EXPECT_EQ(KGraphicD3D9::targetStack[0], nullptr);
        EXPECT_EQ(currentTarget(), KGraphicD3D9::backBufferSurface);
        EXPECT_EQ(device()->stats().presents, presents + 1);
        EXPECT_TRUE(window->sceneOpen);
        EXPECT_TRUE(device()->inScene());
        EXPECT_EQ(KGraphicD3D9::boundTexture, nullptr);
    }
}

TEST_F(TargetTest, DestroyingTheCurrentTargetResumesTheEnclosingOne) {
    open();
    KGraphicD3D9 outer;
    ASSERT_TRUE(outer.makeRenderTarget(64, 64, true, true, false));
    outer.beginRenderToTarget();
    {
        KGraphicD3D9 inner;
        ASSERT_TRUE(inner.makeRenderTarget(64, 64, true, true, false));
        inner.beginRenderToTarget();
        outer.beginRenderToTarget();
        inner.beginRenderToTarget();
    }
    EXPECT_EQ(std::vector<KGraphicD3D9 *>(KGraphicD3D9::targetStack, KGraphicD3D9::targetStack + 4),
              (std::vector<KGraphicD3D9 *>{&outer, &outer, nullptr, nullptr}));
    EXPECT_EQ(currentTarget(), outer.renderSurface);
    log.messages();
    window->flipBackBuffer(false, false);
    EXPECT_EQ(log.messages(), std::vector<std::string>(2, "D3D9: missing endRenderToTarget"));
}

// [SECTION] Device loss

TEST_F(TargetTest, AfterALossTargetsReportItOnceAndEverythingElseIsAsBefore) {
    open();
    const std::vector<uint32_t> pixels = testsupport::patternPixels(16, 16);
    KGraphicD3D9 picture, plain, deep;
    ASSERT_TRUE(picture.makeFromPixels(pixels.data(), 16, 16, true, true));
    ASSERT_TRUE(plain.makeRenderTarget(100, 30, true, true, false));
    ASSERT_TRUE(deep.makeRenderTarget(64, 64, false, false, true));
    for (KGraphicD3D9 *target : {&plain, &deep}) {
        target->beginRenderToTarget();
        picture.blit(0, 0, 16, 16, 0, 0);
        target->endRenderToTarget();
        EXPECT_FALSE(target->isRenderTargetLost());
    }
    Texture *pictureTexture = picture.texture[0];
    auto draw = [&] { picture.blitAlpha(0, 0, 16, 16, 30, 40); };
    const std::vector<uint32_t> shown = drawOnScreen(draw);
    const std::vector<std::string> objects = sorted(liveObjects());

    device()->injectLoss(1);
    window->flipBackBuffer(false, false);
    EXPECT_TRUE(window->deviceBusy);
    window->flipBackBuffer(false, false);
    ASSERT_FALSE(window->deviceBusy);
    EXPECT_EQ(device()->stats().resets, 1u);

    for (KGraphicD3D9 *target : {&plain, &deep}) {
        EXPECT_TRUE(target->isRenderTargetLost());
        EXPECT_FALSE(target->isRenderTargetLost());
        EXPECT_TRUE(target->clearOnBegin);
        ASSERT_NE(target->renderSurface, nullptr);
    }
    EXPECT_NE(deep.depthSurface, nullptr);
    EXPECT_EQ(deep.textureFormat[0], int32_t(D3DFMT_R5G6B5));
    EXPECT_EQ(plain.getTextureWidth(), 128.0f);
    EXPECT_EQ(picture.texture[0], pictureTexture);
    EXPECT_FALSE(picture.isRenderTargetLost());
    EXPECT_EQ(sorted(liveObjects()), objects);
    EXPECT_EQ(drawOnScreen(draw), shown);

    // The new target starts empty.
    plain.beginRenderToTarget();
    plain.endRenderToTarget();
    EXPECT_EQ(contents(plain), std::vector<uint32_t>(100 * 30, 0));
}

TEST_F(TargetTest, ResetsAndCleanUpLetTheBackBufferReferencesGo) {
    open();
    ASSERT_NE(KGraphicD3D9::backBufferSurface, nullptr);
    ASSERT_NE(KGraphicD3D9::backBufferDepth, nullptr);
    window->setMaxFrameRate(-1); // a reset, refused while a reference is held
    EXPECT_EQ(device()->stats().resets, 1u);
    EXPECT_NE(KGraphicD3D9::backBufferSurface, nullptr);
    window->cleanUp();
    EXPECT_EQ(KGraphicD3D9::backBufferSurface, nullptr);
    EXPECT_EQ(KGraphicD3D9::backBufferDepth, nullptr);
    EXPECT_TRUE(liveObjects().empty());
}

// [SECTION] Restoring, read-back and saving

TEST_F(TargetTest, GetPixelsReadsEachFormatWithoutReplicatingLowBits) {
    SoftDeviceConfig config;
    std::fill(std::begin(config.textureFormats), std::end(config.textureFormats), true);
    open(config);
    struct Case {
        D3DFORMAT format;
        std::vector<uint8_t> texels; // two texels, bytes as stored
        uint32_t first, second;
    };
    const Case cases[] = {
        {D3DFMT_R5G6B5,
         {0xFF, 0xFF, 0x00, 0xF8},
         KImage::packPixel(248, 252, 248, 255),
         KImage::packPixel(248, 0, 0, 255)},
        {D3DFMT_X1R5G5B5,
         {0xFF, 0x7F, 0xE0, 0x03},
         KImage::packPixel(248, 248, 248, 255),
         KImage::packPixel(0, 248, 0, 255)},
        {D3DFMT_A1R5G5B5,
         {0x1F, 0x00, 0x00, 0x7C},
         KImage::packPixel(0, 0, 248, 255),
         KImage::packPixel(248, 0, 0, 255)},
        {D3DFMT_A8R8G8B8,
         {0x30, 0x20, 0x10, 0x80, 1, 2, 3, 0},
         KImage::packPixel(0x10, 0x20, 0x30, 0x80),
         KImage::packPixel(3, 2, 1, 0)},
        {D3DFMT_X8R8G8B8,
         {0x30, 0x20, 0x10, 0x00, 1, 2, 3, 4},
         KImage::packPixel(0x10, 0x20, 0x30, 255),
         KImage::packPixel(3, 2, 1, 255)},
        {D3DFMT_R8G8B8,
         {0x30, 0x20, 0x10, 1, 2, 3},
         KImage::packPixel(0x10, 0x20, 0x30, 255),
         KImage::packPixel(3, 2, 1, 255)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int32_t(c.format));
        Ref<Texture> texture;
        ASSERT_EQ(device()->CreateTexture(2, 1, 1, 0, c.format, D3DPOOL_MANAGED, texture.out()), D3D_OK);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        std::memcpy(locked.pBits, c.texels.data(), c.texels.size());
        texture->UnlockRect(0);
        // Into a 4 x 2 buffer at (1, 1); past the texture's edge nothing is read.
        std::vector<uint32_t> out(8, 7);
        ASSERT_TRUE(KGraphicD3D9::getPixels(0, 5, texture.get(), out.data(), 0, 3, 1, 1, 4));
        EXPECT_EQ(out, (std::vector<uint32_t>{7, 7, 7, 7, 7, c.first, c.second, 7}));
    }

    Ref<Texture> unsupported;
    ASSERT_EQ(device()->CreateTexture(2, 1, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, unsupported.out()),
              D3D_OK);
    std::vector<uint32_t> out(2, 7);
    log.messages();
    EXPECT_FALSE(KGraphicD3D9::getPixels(0, 2, unsupported.get(), out.data(), 0, 1, 0, 0, 2));
    EXPECT_EQ(out, (std::vector<uint32_t>{7, 7}));
    EXPECT_EQ(log.messages(),
              std::vector<std::string>{"D3D9: unsupported texture format 0x1A in getPixels, ERROR"});
}

TEST_F(TargetTest, ASavedTargetDecodesToWhatWasDrawnAndFailuresAreReported) {
    testsupport::TempDir dir;
    open();
    const std::vector<uint32_t> pixels = testsupport::patternPixels(16, 16);
    KGraphicD3D9 picture, target;
    ASSERT_TRUE(picture.makeFromPixels(pixels.data(), 16, 16, true, true));
    ASSERT_TRUE(target.makeRenderTarget(100, 30, true, true, false));
    target.beginRenderToTarget();
    picture.blit(0, 0, 16, 16, 80, 10);
    target.endRenderToTarget();

    const std::string path = dir.file("target.png");
    ASSERT_TRUE(target.savePicture(path.c_str(), 3));
    const std::string bytes = testsupport::readFile(path);
    KImage decoded;
    ASSERT_TRUE(decoded.decodeImage(3, reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size()));
    ASSERT_EQ(decoded.width, 100);
    ASSERT_EQ(decoded.height, 30);
    std::vector<uint32_t> expected(100 * 30, 0);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
            if (y + 10 < 30)
                expected[size_t(y + 10) * 100 + size_t(x + 80)] = pixels[size_t(y) * 16 + size_t(x)];
    EXPECT_EQ(std::vector<uint32_t>(decoded.pixels, decoded.pixels + 100 * 30), expected);

    log.messages();
    EXPECT_FALSE(target.savePicture(dir.file("target.xyz").c_str(), 9));
    EXPECT_EQ(log.messages(),
              std::vector<std::string>{"D3D9: failed to encode image in format 9 for savePicture"});
    const std::string unwritable = dir.file("missing/target.png");
    EXPECT_FALSE(target.savePicture(unwritable.c_str(), 3));
    EXPECT_EQ(log.messages(),
              std::vector<std::string>{"D3D9: failed to write " + unwritable + " for savePicture, ERROR"});
}

TEST_F(TargetTest, ASplicedPictureIsSavedAndRestoredFromItsPixelCopyWithItsLayout) {
    testsupport::TempDir dir;
    open();
    const std::vector<uint32_t> pixels = testsupport::patternPixels(700, 20);
    KGraphicD3D9 picture;
    ASSERT_TRUE(picture.makeFromPixels(pixels.data(), 700, 20, true, true, true));
    ASSERT_GT(picture.spliceCount, 1);
    const int32_t records = picture.spliceCount;

    auto saved = [&] {
        const std::string path = dir.file("spliced.png");
        EXPECT_TRUE(picture.savePicture(path.c_str(), 3));
        const std::string bytes = testsupport::readFile(path);
        KImage decoded;
        EXPECT_TRUE(
            decoded.decodeImage(3, reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size()));
        return std::vector<uint32_t>(decoded.pixels,
                                     decoded.pixels + size_t(decoded.width) * size_t(decoded.height));
    };
    EXPECT_EQ(saved(), pixels);

    KGraphicD3D9::restoreGraphic(&picture);
    EXPECT_NE(picture.texture[0], nullptr);
    EXPECT_EQ(picture.spliceCount, records);
    EXPECT_EQ(saved(), pixels);
}

} // namespace
