// The flip, frame pacing, drawing states, capture and display modes of the
// game window, on the headless window system with a fake clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/KImage.h"
#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KDisplay.h"
#include "engine/platform/rendering/KGraphicD3D9.h"
#include "engine/platform/rendering/KInputDevice.h"
#include "engine/platform/rendering/KPixelShaderD3D9.h"
#include "engine/platform/rendering/KRenderer.h"
#include "engine/platform/rendering/KWindowD3D9.h"
#include "engine/platform/d3d9sw/Device.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "tests/engine/core/KImageTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace d3d9sw;

// The fake clock: sleeping moves it on, tests move it by hand.
int32_t fakeNowFrame = 1000;
int32_t sleptMs = 0;
int32_t sleepCalls = 0;

int32_t fakeClockFrame() {
    return fakeNowFrame;
}

void fakeSleepFrame(int milliseconds) {
    fakeNowFrame += milliseconds;
    sleptMs += milliseconds;
    ++sleepCalls;
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::installHeadlessWindowSystem();
        windows = &testsupport::headless();
        SoftDeviceConfig::resetCurrent();
        KRenderer::rendererType = KRendererKind::Direct3D9;
        fakeNowFrame = 1000;
        sleptMs = 0;
        sleepCalls = 0;
        KMiscTools::setClockSource(fakeClockFrame);
        KMiscTools::setSleepFunction(fakeSleepFrame);
        KDisplay::cursorHidden = false;
    }

    void TearDown() override {
        KMiscTools::setClockSource(nullptr);
        KMiscTools::setSleepFunction(nullptr);
        SoftDeviceConfig::resetCurrent();
        KRenderer::rendererType = KRendererKind::None;
        KDisplay::gameWindow = nullptr;
        windows->reset();
    }

    // A flip after `ms` of drawing; returns how long the flip waited.
    int32_t frameAfter(KWindowD3D9 &window, int32_t ms) {
        fakeNowFrame += ms;
        int32_t before = sleptMs;
        window.flipBackBuffer(false, false);
        return sleptMs - before;
    }

    // Clears the shown picture (the viewport of the scene) to a colour.
    static void paint(KWindowD3D9 &window, uint32_t argb) {
        window.device->Clear(0, nullptr, D3DCLEAR_TARGET, argb, 1.0f, 0);
    }

    static uint32_t pixelAt(const KWindowSystemHeadless::Frame &frame, int32_t x, int32_t y) {
        return frame.pixels[size_t(y) * size_t(frame.width) + size_t(x)] & 0xFFFFFF;
    }

    // Opens 1200 x 900 with the pointer on game position (600, 450) and goes
    // full screen on the 1920 x 1080 desktop with the aspect correction.
    void openLetterboxed(KWindowD3D9 &window) {
        window.setAspectCorrection(true);
        ASSERT_TRUE(window.openGameWindow(1200, 900, 32, true, "letterbox"));
        windows->cursor = {360 + 600, 90 + 450};
        ASSERT_TRUE(window.toggleFullScreen(true, 1200, 900));
    }

    KWindowSystemHeadless *windows = nullptr;
    imagetest::LogCapture log;
};

// [SECTION] Frame limit and frame clock

TEST_F(FrameTest, AtThirtyFramesTheLimitCarriesTheFractionAndTheLateness) {
    KWindowD3D9 window;
    ASSERT_TRUE(window.openGameWindow(320, 240, 32, true, "pace"));
    uint32_t resets = window.device->stats().resets;
    window.setMaxFrameRate(30);
    EXPECT_EQ(window.device->stats().resets, resets);

    EXPECT_EQ(frameAfter(window, 5), 0); // the first frame after open counts nothing
    EXPECT_EQ(frameAfter(window, 20), 13);
    EXPECT_NEAR(window.frameRateCarry, 1.0f / 3.0f, 1e-4);
    EXPECT_EQ(frameAfter(window, 20), 13); // 33.667 still truncates to 33
    EXPECT_EQ(frameAfter(window, 40), 0);
    EXPECT_NEAR(window.frameRateCarry, -20.0f / 3.0f, 1e-4);
    EXPECT_EQ(frameAfter(window, 20), 6); // only until 26 ms
    EXPECT_EQ(frameAfter(window, 33), 7); // the early frame's carry, 7.333
    // Each frame that waited slept once, to its deadline.
    EXPECT_EQ(sleepCalls, 4);

    window.setMaxFrameRate(0);
    EXPECT_EQ(frameAfter(window, 1), 0);
}

TEST_F(FrameTest, AnAdoptedWindowIsNeverHeldToTheLimit) {
    windows->registerClass("host", [](KWindowHandle, uint32_t, uint64_t, int64_t) -> int64_t { return 0; });
    KWindowHandle host = windows->createWindow("host", u"host", WS_CAPTION, 320, 240);
    {
        KWindowD3D9 window;
        window.setExternalWindow(host);
        ASSERT_TRUE(window.openGameWindow(320, 240, 32, true, "adopted"));
        window.setMaxFrameRate(30);
        frameAfter(window, 1);
        EXPECT_EQ(frameAfter(window, 2), 0);
        // Adopted windows stay windowed, and follow their owner's size.
        EXPECT_TRUE(window.setFullScreen(true));
        EXPECT_FALSE(window.fullScreen);
        window.resizeGameWindow(400, 300);
        EXPECT_EQ(window.getWidth(), 400);
        EXPECT_EQ(window.getActualHeight(), 300);
        EXPECT_EQ(window.device->presentParameters().BackBufferWidth, 400u);
        EXPECT_EQ(window.device->state().viewport.Height, 300u);
        EXPECT_TRUE(window.sceneOpen);
        window.renderingToTarget = true;
        log.messages();
        window.resizeGameWindow(200, 100);
        EXPECT_EQ(log.messages(),
                  std::vector<std::string>{"D3D9: resizeGameWindow called while rendering to target, ERROR"});
        EXPECT_EQ(window.getWidth(), 400);
        window.renderingToTarget = false;
    }
    windows->destroyWindow(host);
}

TEST_F(FrameTest, AnOwnWindowIsNotResizedFromOutside) {
    KWindowD3D9 window;
    ASSERT_TRUE(window.openGameWindow(320, 240, 32, true, "own"));
    window.resizeGameWindow(400, 300);
    EXPECT_EQ(window.getWidth(), 320);
    EXPECT_EQ(window.device->presentParameters().BackBufferWidth, 320u);
}

TEST_F(FrameTest, TheFrameTimeAveragesTheLastEightClampedIntervals) {
    KWindowD3D9 window;
    EXPECT_EQ(window.getFrameTime(), 16.666666666666668);
    ASSERT_TRUE(window.openGameWindow(320, 240, 32, true, "clock"));
    frameAfter(window, 50);
    EXPECT_EQ(window.getFrameTime(), 16.666666666666668); // dt 0, no positive average
    frameAfter(window, 30);
    EXPECT_DOUBLE_EQ(window.getFrameTime(), 15.0);
    frameAfter(window, 5000);
    EXPECT_DOUBLE_EQ(window.getFrameTime(), 2030.0 / 3.0);
    frameAfter(window, -100); // a clock that went back counts 0
    EXPECT_DOUBLE_EQ(window.getFrameTime(), 2030.0 / 4.0);
    for (int i = 0; i < 8; ++i)
        frameAfter(window, 10);
    EXPECT_DOUBLE_EQ(window.getFrameTime(), 10.0);

    window.resetFrameTime();
    EXPECT_EQ(window.getFrameTime(), 16.666666666666668);
}

TEST_F(FrameTest, OnlyAChangeOfSignResetsThePresentation) {
    KWindowD3D9 window;
    ASSERT_TRUE(window.openGameWindow(320, 240, 32, true, "sync"));
    uint32_t resets = window.device->stats().resets;
    window.setMaxFrameRate(30);
    EXPECT_EQ(window.device->stats().resets, resets);

    window.setMaxFrameRate(-1);
    EXPECT_EQ(window.device->stats().resets, resets + 1);
    EXPECT_EQ(window.device->presentParameters().PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
    EXPECT_TRUE(window.sceneOpen);
    window.flipBackBuffer(false, false);
    EXPECT_FALSE(windows->frames.back().vsync);
    window.setMaxFrameRate(-5);
    EXPECT_EQ(window.device->stats().resets, resets + 1);

    window.setMaxFrameRate(0);
    EXPECT_EQ(window.device->stats().resets, resets + 2);
    window.flipBackBuffer(false, false);
    EXPECT_TRUE(windows->frames.back().vsync);
    EXPECT_EQ(window.device->state().viewport.Width, 320u);
}

// [SECTION] Device loss

TEST_F(FrameTest, ALostDeviceIsResetByTheFlipThatMayResetIt) {
    KWindowD3D9 window;
    ASSERT_TRUE(window.openGameWindow(320, 240, 32, true, "loss"));
    const uint32_t byteCode[] = {0xFFFF0200u, 0x0000FFFFu};
    KPixelShaderD3D9 shader(byteCode);
    KGraphicD3D9 target;
    ASSERT_TRUE(target.makeRenderTarget(64, 64, true, true, false));
    Device *device = window.device;
    uint32_t presents = device->stats().presents;
    log.messages();

    device->injectLoss(2);
    window.flipBackBuffer(false, false);
    EXPECT_TRUE(window.deviceBusy);
    EXPECT_FALSE(window.sceneOpen);
    window.flipBackBuffer(false, false);
    EXPECT_TRUE(window.deviceBusy);
    EXPECT_EQ(device->stats().presents, presents);
    EXPECT_TRUE(log.messages().empty());

    window.flipBackBuffer(false, false); // DEVICENOTRESET now
    EXPECT_EQ(log.messages(), std::vector<std::string>{"D3D9: device lost, resetting"});
    EXPECT_FALSE(window.deviceBusy);
    EXPECT_TRUE(window.sceneOpen);
    EXPECT_EQ(device->stats().presents, presents + 1);
    EXPECT_EQ(window.device, device);
    EXPECT_NE(target.texture, nullptr);
    EXPECT_NE(shader.deviceShader, nullptr);
    EXPECT_EQ(KWindowD3D9::drawingWindow, &window);
    EXPECT_EQ(KGraphicD3D9::device, device);
}

// [SECTION] Background wait

KWindowHandle focusOnEvent = 0;

bool takeFocus(KWindowHandle, uint32_t message, uint64_t, int64_t) {
    if (message == WM_USER + 1) testsupport::headless().setForegroundWindow(focusOnEvent);
    return true;
}

TEST_F(FrameTest, TheBackgroundWaitEndsWithTheFocusOrAQuitRequest) {
    KWindowD3D9 window;
    ASSERT_TRUE(window.openGameWindow(320, 240, 32, true, "background"));
    KWindowHandle handle = window.getWindowHandle();
    frameAfter(window, 1);
    frameAfter(window, 10);

    // The focus comes back through a message dispatched by the wait.
    focusOnEvent = handle;
    window.setMessageHook(takeFocus);
    windows->focused = false;
    windows->postMessage(handle, WM_USER, 0, 0);
    windows->postMessage(handle, WM_USER + 1, 0, 0);
    window.flipBackBuffer(true, false);
    EXPECT_EQ(windows->foregroundWindow(), handle);
    // The frame after the wait counts no time.
    EXPECT_EQ(window.getFrameTime(), 16.666666666666668);

    // A close request ends it while another program keeps the focus.
    windows->focused = false;
    windows->postMessage(handle, WM_CLOSE, 0, 0);
    window.flipBackBuffer(true, false);
    EXPECT_TRUE(window.isQuitRequested());
    EXPECT_EQ(windows->foregroundWindow(), 0u);
    window.setMessageHook(nullptr);
}

// [SECTION] Overlays and states

TEST_F(FrameTest, BrightnessDarkensThePictureAndTheStateSettersKeepTheirBounds) {
    KWindowD3D9 window;
    ASSERT_TRUE(window.openGameWindow(64, 48, 32, true, "states"));
    paint(window, 0xFFFFFFFFu);
    window.setBrightness(0.5f);
    window.flipBackBuffer(false, false);
    const auto &frame = windows->frames.back();
    EXPECT_EQ(pixelAt(frame, 0, 0), 0x808080u);
    EXPECT_EQ(pixelAt(frame, 63, 47), 0x808080u);
    EXPECT_EQ(pixelAt(frame, 30, 20), 0x808080u);

    window.setClearColor(1.0f, 0.5f, 0.0f, 1.0f);
    EXPECT_EQ(window.clearColor, 0xFFFF7F00u);

    const DeviceState before = window.device->state();
    const float matrix[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
    window.setTransform(3, matrix);
    KWindowLight light;
    window.setLight(8, &light);
    const DeviceState &after = window.device->state();
    EXPECT_EQ(std::memcmp(&after.projection, &before.projection, sizeof(D3DMATRIX)), 0);
    EXPECT_EQ(std::memcmp(&after.view, &before.view, sizeof(D3DMATRIX)), 0);
    EXPECT_EQ(std::memcmp(&after.world, &before.world, sizeof(D3DMATRIX)), 0);
    EXPECT_EQ(after.lightEnabled, before.lightEnabled);
    EXPECT_EQ(after.renderState(D3DRS_LIGHTING), 0u);

    // A light is stored, pointing the other way; the projection gets +1 on x, y.
    light.directionX = 1.0f;
    window.setLight(7, &light);
    EXPECT_TRUE(after.lightEnabled[7]);
    EXPECT_EQ(after.lights[7].Direction.x, -1.0f);
    EXPECT_EQ(after.lights[7].Type, D3DLIGHT_DIRECTIONAL);
    window.setProjectionMatrix(matrix);
    EXPECT_EQ(after.projection.m[3][0], 6.0f);
    EXPECT_EQ(after.projection.m[3][1], 7.0f);
    window.end3D();
    EXPECT_EQ(after.renderState(D3DRS_LIGHTING), 0u);

    // The stencil marks saturate; the clip test passes inside the marks.
    window.setStencilClip(true, true, 0.5f, false);
    EXPECT_EQ(after.renderState(D3DRS_STENCILPASS), uint32_t(D3DSTENCILOP_INCRSAT));
    EXPECT_EQ(after.renderState(D3DRS_ALPHAREF), 127u);
    EXPECT_EQ(after.renderState(D3DRS_COLORWRITEENABLE), 0u);
    window.setStencilClip(false, false, 0.0f, false);
    EXPECT_EQ(after.renderState(D3DRS_STENCILFUNC), uint32_t(D3DCMP_LESS));
    window.endStencilClip();
    EXPECT_EQ(after.renderState(D3DRS_STENCILENABLE), 0u);
    EXPECT_EQ(after.renderState(D3DRS_COLORWRITEENABLE), 0xFu);
}

TEST_F(FrameTest, FillRectDrawsNothingWithoutAlpha) {
    KWindowD3D9 window;
    ASSERT_TRUE(window.openGameWindow(32, 32, 32, true, "fill"));
    uint64_t draws = window.device->stats().drawCalls;
    KGraphicD3D9::fillRect(0, 0, 10, 10, 1, 1, 1, 0.0f);
    KGraphicD3D9::fillRect(0, 0, 10, 10, 1, 1, 1, -1.0f);
    EXPECT_EQ(window.device->stats().drawCalls, draws);
    KGraphicD3D9::fillRect(0, 0, 10, 10, 1, 1, 1, 1.0f);
    EXPECT_EQ(window.device->stats().drawCalls, draws + 1);
}

// [SECTION] Aspect correction

TEST_F(FrameTest, TheAspectCorrectionTakesItsBranchByTheTwoShapes) {
    struct Case {
        int32_t desktopW, desktopH, gameW, gameH;
        const char *kind; // the log line's last word, or null for no log
        bool corrected;
        int32_t actualW, actualH, offsetX, offsetY;
    };
    const Case cases[] = {
        {1920, 1080, 1200, 900, "widescreen", true, 1440, 1080, 240, 0},
        {1920, 1080, 1600, 900, "widescreen", true, 1920, 1080, 0, 0},
        {1280, 1024, 1600, 900, "narrow", true, 1280, 720, 0, 152},
        {1280, 720, 1600, 900, "widescreen", true, 1280, 720, 0, 0},   // equal shapes
        {1280, 1024, 640, 507, "narrow", true, 1280, 1014, 0, 5},      // just past 0.01
        {1280, 1024, 640, 511, "4:3 screen", false, 640, 511, 0, 0},   // within 0.01
        {2560, 1080, 1200, 900, "4:3 screen", false, 1200, 900, 0, 0}, // 2.0 or wider
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.gameW) + "x" + std::to_string(c.gameH) + " on " +
                     std::to_string(c.desktopW) + "x" + std::to_string(c.desktopH));
        KWindowD3D9 window;
        window.aspectCorrection = true;
        window.fullScreen = true;
        window.gameWidth = c.gameW;
        window.gameHeight = c.gameH;
        int32_t w = c.gameW, h = c.gameH;
        log.messages();
        window.computeAspectCorrection(c.desktopW, c.desktopH, &w, &h);
        std::vector<std::string> lines = log.messages();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "D3D9: desktop dimensions are " + std::to_string(c.desktopW) + "x" +
                                std::to_string(c.desktopH) + ": " + c.kind);
        EXPECT_EQ(window.aspectCorrected, c.corrected);
        EXPECT_EQ(window.actualWidth, c.actualW);
        EXPECT_EQ(window.actualHeight, c.actualH);
        EXPECT_EQ(window.offsetX, c.offsetX);
        EXPECT_EQ(window.offsetY, c.offsetY);
        EXPECT_EQ(w, c.corrected ? c.desktopW : c.gameW);
        EXPECT_EQ(h, c.corrected ? c.desktopH : c.gameH);
        if (c.corrected) {
            EXPECT_EQ(lines.back(), "D3D9: enabling 4:3 aspect correction, actual game window resized to " +
                                        std::to_string(c.actualW) + "x" + std::to_string(c.actualH));
        }
    }

    KWindowD3D9 window;
    window.fullScreen = true;
    window.gameWidth = 1200;
    window.gameHeight = 900;
    int32_t w = 1200, h = 900;
    window.computeAspectCorrection(1920, 1080, &w, &h);
    EXPECT_EQ(log.messages(), std::vector<std::string>{"D3D9: actual game window: 1200 x 900"});
    EXPECT_FALSE(window.aspectCorrected);
    EXPECT_EQ(w, 1200);
    EXPECT_FLOAT_EQ(window.aspectScale, 1.0f);
}

// [SECTION] Full screen

TEST_F(FrameTest, ALetterboxedFullScreenShowsBarsAndHoldsThePointerOnThePicture) {
    KWindowD3D9 window;
    openLetterboxed(window);
    EXPECT_TRUE(window.fullScreen);
    EXPECT_FALSE(window.device->presentParameters().Windowed);
    EXPECT_EQ(window.device->presentParameters().BackBufferWidth, 1920u);
    EXPECT_EQ(windows->screenWidth(), 1920);
    EXPECT_EQ(window.getWidth(), 1200);
    EXPECT_EQ(window.getActualWidth(), 1440);
    EXPECT_TRUE(log.contains("D3D9: toggled to fullscreen mode, 1920x1080, depth 32"));

    // The bars are painted by the first flip and stay; a reset of the
    // device paints them again.
    static int barsDrawn = 0;
    barsDrawn = 0;
    window.setEventCallback([](KWindowEvent *event) {
        if (event->type == KWindowEvent::kBarsDrawn) ++barsDrawn;
        return false;
    });
    auto expectBars = [&](int painted) {
        for (int frameNumber = 0; frameNumber < 3; ++frameNumber) {
            paint(window, 0xFFFF0000u);
            window.flipBackBuffer(false, false);
            const auto &frame = windows->frames.back();
            ASSERT_EQ(frame.width, 1920);
            for (int32_t y : {0, 540, 1079}) {
                for (int32_t x : {0, 239, 1680, 1919})
                    EXPECT_EQ(pixelAt(frame, x, y), 0u) << x << "," << y;
                for (int32_t x : {240, 960, 1678})
                    EXPECT_EQ(pixelAt(frame, x, y), 0xFF0000u) << x << "," << y;
            }
        }
        EXPECT_EQ(barsDrawn, painted);
    };
    expectBars(1);
    window.setMaxFrameRate(-1);
    expectBars(2);
    window.setEventCallback(nullptr);
    ASSERT_TRUE(windows->cursorClip.has_value());
    EXPECT_EQ(windows->cursorClip->left, 240);
    EXPECT_EQ(windows->cursorClip->right, 1680); // the last column held is 1679
    EXPECT_EQ(windows->cursorClip->top, 0);
    EXPECT_EQ(windows->cursorClip->bottom, 1080);
    EXPECT_EQ(KInputDevice::getRawMouseX(), 600);
    EXPECT_EQ(KInputDevice::getRawMouseY(), 450);

    // A clip rectangle in game pixels lands on the picture between the bars.
    window.setClipRect(true, 100, 100, 200, 250);
    const D3DVIEWPORT9 &viewport = window.device->state().viewport;
    EXPECT_EQ(viewport.X, 360u);
    EXPECT_EQ(viewport.Y, 120u);
    EXPECT_EQ(viewport.Width, 120u);
    EXPECT_EQ(viewport.Height, 180u);
    window.setClipRect(false, 0, 0, 0, 0);
    EXPECT_EQ(window.device->state().viewport.X, 240u);
    EXPECT_EQ(window.device->state().viewport.Width, 1440u);
    // A camera change that ends a clip also gives back the whole picture.
    window.setClipRect(true, 10, 10, 20, 20);
    window.resetWorldView();
    EXPECT_FALSE(window.clipRectActive);
    EXPECT_EQ(window.device->state().viewport.Width, 1440u);
    EXPECT_EQ(window.device->state().viewport.Height, 1080u);

    // Asking again for full screen changes nothing.
    uint32_t resets = window.device->stats().resets;
    EXPECT_TRUE(window.setFullScreen(true));
    EXPECT_EQ(window.device->stats().resets, resets);
}

TEST_F(FrameTest, AMissingModeFailsAndLeavesTheWindowAsItWas) {
    KWindowD3D9 window;
    ASSERT_TRUE(window.openGameWindow(1200, 900, 32, true, "nomode"));
    windows->modes = {{1200, 900, 8, 60}, {1024, 768, 32, 60}};
    uint32_t resets = window.device->stats().resets;
    log.messages();
    EXPECT_FALSE(window.toggleFullScreen(true, 1200, 900));
    const std::vector<std::string> expected = {"D3D9: actual game window: 1200 x 900",
                                               "D3D9: failed to switch to fullscreen in toggleFullScreen, "
                                               "1200x900 mode not found, desktop is 1920x1080"};
    EXPECT_EQ(log.messages(), expected);
    EXPECT_FALSE(window.fullScreen);
    EXPECT_TRUE(window.device->presentParameters().Windowed);
    EXPECT_EQ(window.device->stats().resets, resets);

    // The sizes are those of before the attempt.
    EXPECT_FALSE(window.toggleFullScreen(true, 1024, 700));
    EXPECT_EQ(window.getWidth(), 1200);
    EXPECT_EQ(window.getActualHeight(), 900);
}

TEST_F(FrameTest, AMessageBoxLeavesFullScreenUntilTheNextGoodFlip) {
    KWindowD3D9 window;
    openLetterboxed(window);
    window.flipBackBuffer(false, false);
    KDisplay::messageBox("Caption", "Text");
    EXPECT_FALSE(window.fullScreen);
    EXPECT_TRUE(window.returnToFullScreen);
    EXPECT_TRUE(window.device->presentParameters().Windowed);
    KRect client;
    ASSERT_TRUE(windows->clientRect(window.getWindowHandle(), &client));
    EXPECT_EQ(client.width(), 1200);
    EXPECT_EQ(window.getActualWidth(), 1200);

    window.flipBackBuffer(false, false);
    EXPECT_TRUE(window.fullScreen);
    EXPECT_FALSE(window.returnToFullScreen);
    EXPECT_FALSE(window.device->presentParameters().Windowed);
    EXPECT_EQ(window.getActualWidth(), 1440);
    EXPECT_TRUE(window.sceneOpen);
}

// Leaving full screen (around a message box, or for good) puts the window
// where its picture stays whole on the usable screen: a window too tall
// for it with its title lets the title go above the top edge, and without
// a window manager full screen comes back at that place.
TEST_F(FrameTest, AWindowLeftFromFullScreenKeepsItsPictureOnTheScreen) {
    struct Case {
        int32_t screenWidth, screenHeight, panel;
        int32_t gameWidth, gameHeight;
        int32_t clientLeft, clientTop;
    };
    const Case cases[] = {
        {1280, 720, 0, 1280, 720, 0, 0},       // the full-screen size itself
        {1280, 720, 40, 1280, 680, 0, 0},      // the panel keeps its room
        {1920, 1080, 40, 1600, 900, 160, 105}, // room enough: centred
        {1600, 1200, 0, 1600, 900, 0, 165},
        {1600, 900, 0, 1600, 900, 0, 0},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(std::to_string(test.screenWidth) + "x" + std::to_string(test.screenHeight));
        windows->desktopWidth = test.screenWidth;
        windows->desktopHeight = test.screenHeight;
        windows->panelHeight = test.panel;
        windows->modes = {{test.screenWidth, test.screenHeight, 32, 60}};
        KWindowD3D9 window;
        ASSERT_TRUE(window.openGameWindow(test.gameWidth, test.gameHeight, 32, true, "fit"));
        ASSERT_TRUE(window.toggleFullScreen(true, test.screenWidth, test.screenHeight));
        if (test.gameWidth == test.screenWidth && test.gameHeight == test.screenHeight) {
            window.flipBackBuffer(false, false);
            KDisplay::messageBox("Caption", "Text");
        } else {
            ASSERT_TRUE(window.toggleFullScreen(false, test.gameWidth, test.gameHeight));
        }
        ASSERT_FALSE(window.fullScreen);
        KRect client;
        ASSERT_TRUE(windows->clientRect(window.getWindowHandle(), &client));
        KPoint corner{0, 0};
        ASSERT_TRUE(windows->clientToScreen(window.getWindowHandle(), &corner));
        EXPECT_EQ(client.width(), test.gameWidth);
        EXPECT_EQ(client.height(), test.gameHeight);
        EXPECT_EQ(corner.x, test.clientLeft);
        EXPECT_EQ(corner.y, test.clientTop);
        EXPECT_LE(corner.y + client.height(), test.screenHeight - test.panel);
    }
}

TEST_F(FrameTest, OpeningInFullScreenConfinesThePointerToThePicture) {
    KWindowD3D9 window;
    window.setAspectCorrection(true);
    ASSERT_TRUE(window.openGameWindow(1200, 900, 32, false, "full"));
    EXPECT_TRUE(window.fullScreen);
    EXPECT_TRUE(log.contains("D3D9: switched to fullscreen mode, 1920x1080x32"));
    EXPECT_EQ(window.getActualWidth(), 1440);
    ASSERT_TRUE(windows->cursorClip.has_value());
    EXPECT_EQ(windows->cursorClip->left, 240);
    EXPECT_FLOAT_EQ(KInputDevice::windowScale, 900.0f / 1080.0f);
    EXPECT_EQ(KInputDevice::windowOffsetX, 240);
    EXPECT_EQ(window.device->state().viewport.X, 240u);
}

// [SECTION] Desktop and modes

std::vector<KDisplayMode> seenModes;

TEST_F(FrameTest, TheDesktopFitLeavesRoomForThePanelAndModesSkipEightBits) {
    KWindowD3D9 window;
    EXPECT_TRUE(window.fitsDesktop(1200, 1010)); // 30 of title + 40 of panel
    EXPECT_FALSE(window.fitsDesktop(1200, 1011));
    EXPECT_FALSE(window.fitsDesktop(1921, 600));

    windows->modes = {{640, 480, 8, 60}, {800, 600, 16, 60}, {1024, 768, 32, 75}, {1280, 720, 32, 60}};
    seenModes.clear();
    window.enumerateDisplayModes([](KDisplayMode *mode) {
        seenModes.push_back(*mode);
        return true;
    });
    ASSERT_EQ(seenModes.size(), 3u);
    EXPECT_EQ(seenModes[0].bits, 16);
    EXPECT_EQ(seenModes[1].refresh, 75);

    seenModes.clear();
    window.enumerateDisplayModes([](KDisplayMode *mode) {
        seenModes.push_back(*mode);
        return false;
    });
    EXPECT_EQ(seenModes.size(), 1u);
}

// [SECTION] Capture

TEST_F(FrameTest, AScreenshotOfAFullScreenPictureHasTheGameSize) {
    KWindowD3D9 window;
    openLetterboxed(window);
    paint(window, 0xFF00FF00u);
    testsupport::TempDir dir;
    std::string path = dir.file("shot.png");
    ASSERT_TRUE(window.saveBackBuffer(path.c_str(), 3, 0, 0));
    std::vector<unsigned char> bytes = testsupport::readBytes(path);
    KImage image;
    ASSERT_TRUE(image.decodeImage(3, bytes.data(), bytes.size()));
    EXPECT_EQ(image.getWidth(), 1200);
    EXPECT_EQ(image.getHeight(), 900);
    EXPECT_EQ(image.getPixels()[450 * 1200 + 600], KImage::packPixel(0, 255, 0, 255));

    log.messages();
    EXPECT_FALSE(window.saveBackBuffer(dir.file("missing/shot.png").c_str(), 3, 0, 0));
    EXPECT_EQ(log.messages().size(), 1u);
}

TEST(BackBufferPixels, EachFormatReadsItsOwnStep) {
    // Two pixels of each format, the second one read from x = 1.
    const uint8_t rgb24[] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
    const uint8_t xrgb[] = {0x10, 0x20, 0x30, 0x00, 0x40, 0x50, 0x60, 0x00};
    const uint8_t r5g6b5[] = {0x00, 0x00, 0xFF, 0xFF};
    const uint8_t x1r5g5b5[] = {0x00, 0x00, 0xFF, 0xFF};
    uint32_t out = 0;
    ASSERT_TRUE(KWindowD3D9::readBackBufferPixels(rgb24, 6, D3DFMT_R8G8B8, 1, 0, 1, 1, &out));
    EXPECT_EQ(out, KImage::packPixel(0x60, 0x50, 0x40, 255));
    ASSERT_TRUE(KWindowD3D9::readBackBufferPixels(xrgb, 8, D3DFMT_X8R8G8B8, 1, 0, 1, 1, &out));
    EXPECT_EQ(out, KImage::packPixel(0x60, 0x50, 0x40, 255));
    ASSERT_TRUE(KWindowD3D9::readBackBufferPixels(r5g6b5, 4, D3DFMT_R5G6B5, 1, 0, 1, 1, &out));
    EXPECT_EQ(out, KImage::packPixel(0xF8, 0xFC, 0xF8, 255));
    ASSERT_TRUE(KWindowD3D9::readBackBufferPixels(x1r5g5b5, 4, D3DFMT_A1R5G5B5, 1, 0, 1, 1, &out));
    EXPECT_EQ(out, KImage::packPixel(0xF8, 0xF8, 0xF8, 255));
    EXPECT_FALSE(KWindowD3D9::readBackBufferPixels(xrgb, 8, D3DFMT_A4R4G4B4, 0, 0, 1, 1, &out));
}

} // namespace
