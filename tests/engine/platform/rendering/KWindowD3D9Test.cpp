#include "engine/platform/rendering/KWindowD3D9.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/KImage.h"
#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KBatchD3D9.h"
#include "engine/platform/rendering/KDisplay.h"
#include "engine/platform/rendering/KGraphicD3D9.h"
#include "engine/platform/rendering/KInputDevice.h"
#include "engine/platform/rendering/KPixelShaderD3D9.h"
#include "engine/platform/rendering/KRenderer.h"
#include "engine/platform/text/KTrueText.h"
#include "engine/platform/d3d9sw/Device.h"
#include "engine/platform/os/KSingleInstance.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "tests/engine/core/KImageTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace d3d9sw;

int64_t quietProc(KWindowHandle, uint32_t, uint64_t, int64_t) {
    return 0;
}

class GameWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::installHeadlessWindowSystem();
        windows = &testsupport::headless();
        SoftDeviceConfig::resetCurrent();
        KRenderer::rendererType = KRendererKind::Direct3D9;
    }

    void TearDown() override {
        EXPECT_TRUE(liveObjects().empty());
        SoftDeviceConfig::resetCurrent();
        KRenderer::rendererType = KRendererKind::None;
        KMiscTools::setSleepFunction(nullptr);
        windows->reset();
    }

    // The handle the next window made will get.
    KWindowHandle nextHandle() {
        windows->registerClass("probe", quietProc);
        KWindowHandle probe = windows->createWindow("probe", u"", WS_POPUP, 1, 1);
        windows->destroyWindow(probe);
        windows->unregisterClass("probe");
        return probe + 1;
    }

    static std::string className() {
        const char *name = KDisplay::getInstanceClassName();
        return name[0] ? name : "__tessaly_default_wclass_";
    }

    static bool classRegistered() {
        KWindowSystem *ws = KWindowSystem::get();
        if (!ws->registerClass(className().c_str(), quietProc)) return true;
        ws->unregisterClass(className().c_str());
        return false;
    }

    static bool logged(const std::vector<std::string> &lines, const std::string &line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    KWindowSystemHeadless *windows = nullptr;
    imagetest::LogCapture log;
};

TEST_F(GameWindowTest, OpeningWindowedLogsTheAdapterAndLeavesAClearedDeviceWithTheSceneOpen) {
    KWindowD3D9 window;
    ASSERT_TRUE(window.openGameWindow(1200, 900, 32, true, "Orvanta 2"));

    char vram[96];
    std::snprintf(vram, sizeof vram, "D3D9: %u bytes (%u MB) of VRAM available", window.videoMemory,
                  (window.videoMemory + 1048575) / 1048576);
    const std::vector<std::string> expected = {
        "D3D9: creating 1200x900 game window (windowed mode)",
        "D3D9: display adapter is 'Software rasterizer': vendor 0x0000, device 0x0000, subsystem 0x00000000",
        "D3D9: display driver is 'd3d9sw'",
        "D3D9: device created successfully",
        "D3D9: created 24 bits depth buffer",
        "D3D9: created 8 bits stencil buffer",
        "D3D9: display adapter uses software vertex processing",
        "D3D9: non-square textures are supported",
        "D3D9: display adapter supports 4096x4096 textures",
        vram,
        "D3D9: X1R5G5B5 textures are supported",
        "D3D9: R5G6B5 textures are supported",
        "D3D9: A1R5G5B5 textures are supported",
        "D3D9: A4R4G4B4 textures are supported",
        "D3D9: R8G8B8 textures are NOT supported",
        "D3D9: X8R8G8B8 textures are supported",
        "D3D9: A8R8G8B8 textures are supported",
        "D3D9: X1R5G5B5 render targets are NOT supported",
        "D3D9: R5G6B5 render targets are supported",
        "D3D9: A1R5G5B5 render targets are NOT supported",
        "D3D9: A4R4G4B4 render targets are NOT supported",
        "D3D9: R8G8B8 render targets are NOT supported",
        "D3D9: X8R8G8B8 render targets are supported",
        "D3D9: A8R8G8B8 render targets are supported",
        "D3D9: game window successfully created, actual size is 1200x900",
    };
    EXPECT_EQ(log.messages(), expected);

    EXPECT_EQ(KWindowD3D9::presentParameters.AutoDepthStencilFormat, D3DFMT_D24S8);
    EXPECT_EQ(window.getDepth(), 32);
    EXPECT_EQ(window.getTotalVramKB(), (window.videoMemory + 1023) / 1024);
    ASSERT_NE(window.device, nullptr);
    EXPECT_TRUE(window.sceneOpen);
    EXPECT_TRUE(window.device->inScene());

    // Both buffers were cleared to black and shown.
    EXPECT_EQ(window.device->stats().presents, 2u);
    ASSERT_EQ(windows->frames.size(), 2u);
    for (const auto &frame : windows->frames) {
        EXPECT_EQ(frame.width, 1200);
        EXPECT_EQ(frame.height, 900);
        EXPECT_TRUE(std::all_of(frame.pixels.begin(), frame.pixels.end(),
                                [](uint32_t pixel) { return (pixel & 0xFFFFFF) == 0; }));
    }

    const DeviceState &state = window.device->state();
    EXPECT_EQ(state.viewport.Width, 1200u);
    EXPECT_EQ(state.viewport.Height, 900u);
    EXPECT_EQ(state.renderState(D3DRS_ZENABLE), uint32_t(D3DZB_FALSE));
    EXPECT_EQ(state.renderState(D3DRS_CULLMODE), uint32_t(D3DCULL_NONE));
    EXPECT_EQ(state.renderState(D3DRS_COLORVERTEX), 1u);
    EXPECT_EQ(state.stageState(0, D3DTSS_ALPHAOP), uint32_t(D3DTOP_MODULATE));
    EXPECT_EQ(state.stageState(1, D3DTSS_COLOROP), uint32_t(D3DTOP_DISABLE));
    EXPECT_EQ(state.stageState(1, D3DTSS_TEXCOORDINDEX), 1u);

    KWindowHandle handle = window.getWindowHandle();
    EXPECT_TRUE(windows->isVisible(handle));
    EXPECT_EQ(windows->foregroundWindow(), handle);
    EXPECT_EQ(windows->title(handle), u"Orvanta 2");
    KRect client;
    ASSERT_TRUE(windows->clientRect(handle, &client));
    EXPECT_EQ(client.width(), 1200);
    EXPECT_EQ(client.height(), 900);
    EXPECT_EQ(KDisplay::gameWindow, &window);
    EXPECT_EQ(KWindowD3D9::drawingWindow, &window);
    EXPECT_EQ(KInputDevice::inputWindow, &window);
    EXPECT_EQ(KGraphicD3D9::device, window.device);
}

TEST_F(GameWindowTest, ThePumpPassesMessagesThroughTheAcceleratorsToTheHookAndTheQuitFlag) {
    static std::vector<KWindowMessage> seen;
    seen.clear();
    KWindowD3D9 window;
    window.setMessageHook([](KWindowHandle handle, uint32_t message, uint64_t wParam, int64_t lParam) {
        seen.push_back({handle, message, wParam, lParam});
        return false;
    });
    ASSERT_TRUE(window.openGameWindow(320, 240, 32, true, "pump"));
    KWindowHandle handle = window.getWindowHandle();
    seen.clear();

    windows->keysDown = {VK_MENU};
    windows->postMessage(handle, WM_SYSKEYDOWN, VK_RETURN, 0);
    windows->keysDown.clear();
    windows->postMessage(handle, WM_KEYDOWN, VK_F10, 0);
    windows->postMessage(handle, WM_KEYDOWN, 'A', 0);
    windows->postMessage(handle, WM_CLOSE, 0, 0);
    window.pumpMessages();

    // Alt+Return and F10 became command 1024; the rest reached the window.
    std::vector<uint32_t> messages;
    for (const KWindowMessage &message : seen)
        messages.push_back(message.message);
    EXPECT_EQ(messages, (std::vector<uint32_t>{WM_KEYDOWN, WM_CLOSE, WM_COMMAND, WM_COMMAND}));
    EXPECT_EQ(kLoWord(seen[2].wParam), KWindowD3D9::kAcceleratorCommand);
    EXPECT_TRUE(window.isQuitRequested());
    EXPECT_TRUE(windows->isWindow(handle));
}

TEST_F(GameWindowTest, TheCameraPutsTheViewCornerAtTheViewportCorner) {
    KWindowD3D9 window;
    ASSERT_TRUE(window.openGameWindow(1200, 900, 32, true, "camera"));
    const DeviceState &state = window.device->state();
    KMatrix4x4 projection, view, world, combined, both;
    std::memcpy(projection.m, state.projection.m, sizeof projection.m);
    std::memcpy(view.m, state.view.m, sizeof view.m);
    std::memcpy(world.m, state.world.m, sizeof world.m);
    EXPECT_EQ(std::memcmp(world.m, KMatrix4x4().m, sizeof world.m), 0);
    KMatrix4x4::concatenate(&both, &world, &view);
    KMatrix4x4::concatenate(&combined, &both, &projection);

    // A point given as (x, -y) falls on pixel (x, y) of the 1200 x 900 view.
    for (KVector2 pixel : {KVector2{0, 0}, KVector2{1199, 899}, KVector2{600, 450}, KVector2{17, 803}}) {
        KVector2 in{pixel.x, -pixel.y}, ndc;
        KMatrix4x4::transformPoint2D(&combined, &in, &ndc);
        EXPECT_NEAR((ndc.x + 1) / 2 * 1200, pixel.x, 1e-3);
        EXPECT_NEAR((1 - ndc.y) / 2 * 900, pixel.y, 1e-3);
    }

    // Centring, then rotation, zoom and the position, in that order.
    window.setClearColor(1, 0.5f, 0, 1);
    EXPECT_EQ(window.clearColor, 0xFFFF7F00u);
    uint64_t clears = window.device->stats().clears;
    window.setWorldView(10, 0, 90, 2, true);
    EXPECT_EQ(window.device->stats().clears, clears + 1);
    KVector2 in{100, 0}, out;
    KMatrix4x4::transformPoint2D(&KWindowD3D9::viewMatrix, &in, &out);
    EXPECT_NEAR(out.x, -890, 1e-3);
    EXPECT_NEAR(out.y, -1000, 1e-3);

    window.resetFrameTime();
    EXPECT_EQ(window.getFrameTime(), 16.666666666666668);
}

TEST_F(GameWindowTest, ASecondOpenCleansUpTheFirst) {
    KWindowD3D9 window;
    ASSERT_TRUE(window.openGameWindow(640, 480, 32, true, "first"));
    KWindowHandle first = window.getWindowHandle();
    std::vector<std::string> objectsOfOneOpen = liveObjects();
    log.messages();

    ASSERT_TRUE(window.openGameWindow(800, 600, 32, true, "second"));
    KWindowHandle second = window.getWindowHandle();
    EXPECT_FALSE(windows->isWindow(first));
    EXPECT_TRUE(windows->isWindow(second));
    EXPECT_EQ(liveObjects().size(), objectsOfOneOpen.size());
    std::vector<std::string> lines = log.messages();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "D3D9: cleaned up");
    EXPECT_EQ(lines[1], "D3D9: creating 800x600 game window (windowed mode)");
    EXPECT_EQ(window.getWidth(), 800);
}

TEST_F(GameWindowTest, UnmetMinimumRequirementsFailAndLeaveNothingBehind) {
    struct Case {
        const char *name;
        SoftDeviceConfig config;
        uint32_t flags;
        std::vector<std::string> lastLines;
    };
    SoftDeviceConfig small, poor, noTargets;
    small.maxTextureWidth = small.maxTextureHeight = 256;
    poor.videoMemory = 2 * 1024 * 1024;
    std::fill(std::begin(noTargets.renderTargetFormats), std::end(noTargets.renderTargetFormats), false);
    const Case cases[] = {
        {"textures", small, 0, {"D3D9: minimum requirement of 512x512 textures not met, ERROR"}},
        {"video memory", poor, 0, {"D3D9: minimum requirement of 4 MB of VRAM not met, ERROR"}},
        {"render targets",
         noTargets,
         1,
         {"D3D9: render targets are NOT supported",
          "D3D9: minimum requirement of render targets support not met, ERROR"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SoftDeviceConfig::setCurrent(c.config);
        for (bool quitBefore : {false, true}) {
            KWindowD3D9 window;
            window.setMinimumRequirements(512, 4194304, c.flags);
            window.setQuitRequested(quitBefore);
            KWindowHandle handle = nextHandle();
            log.messages();
            EXPECT_FALSE(window.openGameWindow(1200, 900, 32, true, "poor"));
            std::vector<std::string> lines = log.messages();
            ASSERT_GE(lines.size(), c.lastLines.size() + 1);
            std::vector<std::string> tail(lines.end() - long(c.lastLines.size() + 1), lines.end() - 1);
            EXPECT_EQ(tail, c.lastLines);
            EXPECT_EQ(lines.back(), "D3D9: cleaned up");
            EXPECT_FALSE(windows->isWindow(handle));
            EXPECT_EQ(window.getWindowHandle(), 0u);
            EXPECT_EQ(window.device, nullptr);
            EXPECT_TRUE(liveObjects().empty());
            EXPECT_FALSE(classRegistered());
            EXPECT_EQ(window.isQuitRequested(), quitBefore);
        }
    }
}

TEST_F(GameWindowTest, TheRenderTargetRequirementIsCheckedOnlyWithFlagBitZero) {
    for (uint32_t flags : {0u, 1u}) {
        SCOPED_TRACE(flags);
        KWindowD3D9 window;
        window.setMinimumRequirements(512, 4194304, flags);
        log.messages();
        ASSERT_TRUE(window.openGameWindow(640, 480, 32, true, "targets"));
        EXPECT_EQ(logged(log.messages(), "D3D9: render targets are supported"), flags == 1);
    }
}

TEST_F(GameWindowTest, TheDepthStencilWalkSkipsFormatsWithoutStencilWhenStencilIsWanted) {
    struct Case {
        const char *name;
        bool depth, stencil;
        std::vector<D3DFORMAT> adapter;
        D3DFORMAT chosen; // UNKNOWN: none fits and open fails
        std::vector<std::string> bitLines;
    };
    const Case cases[] = {
        {"defaults",
         true,
         true,
         {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8},
         D3DFMT_D24S8,
         {"D3D9: created 24 bits depth buffer", "D3D9: created 8 bits stencil buffer"}},
        {"then D24X4S4",
         true,
         true,
         {D3DFMT_D15S1, D3DFMT_D24X4S4},
         D3DFMT_D24X4S4,
         {"D3D9: created 24 bits depth buffer", "D3D9: created 4 bits stencil buffer"}},
        {"then D15S1, round the end",
         true,
         true,
         {D3DFMT_D16, D3DFMT_D15S1},
         D3DFMT_D15S1,
         {"D3D9: created 15 bits depth buffer", "D3D9: created 1 bits stencil buffer"}},
        {"depth only starts at D16",
         true,
         false,
         {D3DFMT_D24S8, D3DFMT_D16},
         D3DFMT_D16,
         {"D3D9: created 16 bits depth buffer"}},
        {"stencil without a stencil format",
         true,
         true,
         {D3DFMT_D16, D3DFMT_D32},
         D3DFMT_UNKNOWN,
         {"D3D9: couldn't find suitable depth buffer format for backbuffer format 0x16, ERROR",
          "D3D9: couldn't find suitable stencil buffer format for backbuffer format 0x16, ERROR"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SoftDeviceConfig config;
        config.depthFormats = c.adapter;
        SoftDeviceConfig::setCurrent(config);
        KWindowD3D9 window;
        window.wantDepthBuffer = c.depth;
        window.wantStencilBuffer = c.stencil;
        log.messages();
        bool opened = window.openGameWindow(320, 240, 32, true, "depth");
        std::vector<std::string> lines = log.messages();
        EXPECT_EQ(opened, c.chosen != D3DFMT_UNKNOWN);
        for (const std::string &line : c.bitLines)
            EXPECT_TRUE(logged(lines, line)) << line;
        if (opened) {
            EXPECT_EQ(KWindowD3D9::presentParameters.AutoDepthStencilFormat, c.chosen);
            EXPECT_EQ(window.device->presentParameters().AutoDepthStencilFormat, c.chosen);
        }
    }
}

TEST_F(GameWindowTest, TheAdapterNameIsCutToTheBufferAndAlwaysTerminated) {
    SoftDeviceConfig config;
    config.description = "Test Adapter 3000";
    SoftDeviceConfig::setCurrent(config);
    KWindowD3D9 window;
    ASSERT_TRUE(window.openGameWindow(320, 240, 32, true, "adapter"));
    struct Case {
        int32_t size;
        const char *expected;
    };
    for (Case c : {Case{1, ""}, Case{5, "Test"}, Case{17, "Test Adapter 300"}, Case{18, "Test Adapter 3000"},
                   Case{64, "Test Adapter 3000"}}) {
        SCOPED_TRACE(c.size);
        char buffer[80];
        std::memset(buffer, 'x', sizeof buffer);
        window.getAdapterName(buffer, c.size);
        EXPECT_STREQ(buffer, c.expected);
        EXPECT_EQ(buffer[c.size], 'x');
    }
}

TEST_F(GameWindowTest, ASecondStartBringsTheWindowToTheFrontAtTheNextPump) {
    testsupport::TempDir state;
    KDisplay::stateFolder = state.path().c_str();
    std::string game = "WindowTest" + std::to_string(getpid());
    EXPECT_FALSE(KDisplay::activateRunningInstance(game.c_str()));
    KDisplay::stateFolder = nullptr;
    KWindowD3D9 window;
    ASSERT_TRUE(window.openGameWindow(320, 240, 32, true, "front"));
    EXPECT_EQ(className(), "__tessaly_wclass_" + game + "__");
    EXPECT_TRUE(classRegistered());

    KSingleInstance later;
    EXPECT_TRUE(later.activateOrListen(KDisplay::getInstanceClassName(), state.path()));
    windows->calls.clear();
    window.pumpMessages();
    ASSERT_EQ(windows->calls.size(), 1u);
    EXPECT_EQ(windows->calls[0].kind, "bringToFront");
}

TEST_F(GameWindowTest, CleanUpReleasesEverythingOnceAndTakesAPendingQuit) {
    KWindowD3D9 window;
    ASSERT_TRUE(window.openGameWindow(320, 240, 32, true, "clean"));
    KWindowHandle handle = window.getWindowHandle();
    EXPECT_TRUE(classRegistered());
    EXPECT_FALSE(liveObjects().empty());
    windows->postQuit(0);
    KTrueText::sharedBatch = new KBatchD3D9();
    KInputDevice::cursorGraphic = new KGraphicD3D9();
    log.messages();

    window.cleanUp();
    EXPECT_EQ(KTrueText::sharedBatch, nullptr);
    EXPECT_EQ(KInputDevice::cursorGraphic, nullptr);
    EXPECT_EQ(log.messages(), std::vector<std::string>{"D3D9: cleaned up"});
    EXPECT_TRUE(liveObjects().empty());
    EXPECT_FALSE(windows->isWindow(handle));
    EXPECT_FALSE(classRegistered());
    EXPECT_EQ(KInputDevice::inputWindow, nullptr);
    EXPECT_EQ(KGraphicD3D9::device, nullptr);
    KWindowMessage message;
    EXPECT_FALSE(windows->peekMessage(0, &message));

    window.cleanUp();
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(GameWindowTest, TheDestructorLetsGoOfTheStatics) {
    {
        KWindowD3D9 window;
        ASSERT_TRUE(window.openGameWindow(320, 240, 32, true, "statics"));
    }
    EXPECT_EQ(KDisplay::gameWindow, nullptr);
    EXPECT_EQ(KWindowD3D9::drawingWindow, nullptr);
    EXPECT_EQ(KInputDevice::inputWindow, nullptr);
}

// Drawn through the device: after resetWorldView a point given as (x, -y)
// lights pixel (x, y) of the back buffer.
TEST_F(GameWindowTest, AfterResetWorldViewADeviceSpacePointLandsOnItsPixel) {
    KWindowD3D9 window;
    ASSERT_TRUE(window.openGameWindow(1200, 900, 32, true, "probe"));
    window.setWorldView(300, 200, 45, 3, false);
    window.resetWorldView();

    struct Point {
        float x, y, z;
        uint32_t colour;
    };
    const int pixels[][2] = {{0, 0}, {1199, 899}, {600, 450}, {17, 803}, {1000, 3}};
    std::vector<Point> points;
    for (const auto &at : pixels) {
        uint32_t colour = 0xFF000000u | uint32_t(at[0]) << 12 | uint32_t(at[1]);
        points.push_back({float(at[0]), float(-at[1]), 0.0f, colour});
    }
    Device *device = window.device;
    ASSERT_EQ(device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE), D3D_OK);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_POINTLIST, uint32_t(points.size()), points.data(), sizeof(Point)),
              D3D_OK);
    EXPECT_EQ(device->stats().pixels, points.size());
    ASSERT_EQ(device->EndScene(), D3D_OK);
    window.sceneOpen = false;
    ASSERT_EQ(device->Present(nullptr, nullptr, 0, nullptr), D3D_OK);

    const auto &frame = windows->frames.back();
    for (const Point &point : points) {
        int x = int(point.x), y = int(-point.y);
        EXPECT_EQ(frame.pixels[size_t(y) * 1200 + size_t(x)] & 0xFFFFFF, point.colour & 0xFFFFFF)
            << x << "," << y;
    }
}

int sleeps = 0;

TEST_F(GameWindowTest, TheResetSequenceWaitsForTheDeviceAndRestoresWhatItReleased) {
    KWindowD3D9 window;
    ASSERT_TRUE(window.openGameWindow(320, 240, 32, true, "reset"));
    const uint32_t byteCode[] = {0xFFFF0200u, 0x0000FFFFu};
    KPixelShaderD3D9 shader(byteCode);
    KGraphicD3D9 target;
    ASSERT_TRUE(target.makeRenderTarget(64, 64, true, true, false));
    window.device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    window.device->injectLoss(2);
    sleeps = 0;
    KMiscTools::setSleepFunction([](int milliseconds) {
        EXPECT_EQ(milliseconds, 3);
        ++sleeps;
    });
    log.messages();

    window.resetDevice("test");
    EXPECT_EQ(log.messages(),
              std::vector<std::string>{
                  "D3D9: waiting for device in test, TestCooperativeLevel returned 0x88760868"});
    EXPECT_EQ(sleeps, 2);
    EXPECT_EQ(window.device->stats().resets, 1u);
    EXPECT_FALSE(window.deviceBusy);
    EXPECT_FALSE(window.sceneOpen);
    EXPECT_EQ(window.device->state().renderState(D3DRS_CULLMODE), uint32_t(D3DCULL_NONE));
    EXPECT_NE(target.texture[0], nullptr);
    EXPECT_NE(shader.deviceShader, nullptr);
    EXPECT_EQ(KWindowD3D9::drawingWindow, &window);

    // A record without a device shader leaves the device's shader as it is.
    KPixelShaderD3D9 empty(nullptr);
    window.setPixelShader(&shader);
    EXPECT_EQ(window.device->state().pixelShader, shader.deviceShader);
    window.setPixelShader(&empty);
    EXPECT_EQ(window.pixelShader, &empty);
    EXPECT_EQ(window.device->state().pixelShader, shader.deviceShader);
    window.setPixelShader(nullptr);
    EXPECT_EQ(window.device->state().pixelShader, nullptr);

    // Clean-up takes the shader's and the target's device objects too.
    window.cleanUp();
    EXPECT_EQ(target.texture[0], nullptr);
    EXPECT_EQ(shader.deviceShader, nullptr);
}

TEST_F(GameWindowTest, TheLivePreviewImageIsAPrivateCopyOfAnOwnWindow) {
    KImage image;
    image.setPixels(KImage::allocatePixels(2, 2), 2, 2, false, true);
    for (int i = 0; i < 4; ++i)
        image.pixels[i] = 0x01020304u * uint32_t(i + 1);
    KWindowD3D9 window;
    window.setLivePreviewImage(&image);
    EXPECT_EQ(window.livePreviewImage, nullptr);

    ASSERT_TRUE(window.openGameWindow(320, 240, 32, true, "preview"));
    window.setLivePreviewImage(&image);
    ASSERT_NE(window.livePreviewImage, nullptr);
    EXPECT_NE(window.livePreviewImage->pixels, image.pixels);
    EXPECT_EQ(window.livePreviewImage->width, 2);
    EXPECT_TRUE(window.livePreviewImage->hasAlpha);
    EXPECT_EQ(std::memcmp(window.livePreviewImage->pixels, image.pixels, 16), 0);
    window.setLivePreviewImage(nullptr);
    EXPECT_EQ(window.livePreviewImage, nullptr);
}

} // namespace
