// The game window's procedure: messages become events for the callback, then
// closing, screen-saver requests and the cursor over the frame are handled.
#include <gtest/gtest.h>

#include "engine/platform/os/SdlLibrary.h"

#include <string>
#include <vector>

#include "engine/platform/os/KWindowSystemSDL.h"
#include "engine/platform/rendering/KDisplay.h"
#include "engine/platform/rendering/KRenderer.h"
#include "tests/engine/core/KImageTestSupport.h"
#include "tests/engine/platform/rendering/InputTestSupport.h"

namespace {

using inputtest::InputWindowTest;

struct MessageCase {
    const char *name;
    uint32_t message;
    uint64_t wParam;
    int64_t lParam;
    std::vector<std::string> events;
};

TEST_F(InputWindowTest, MessagesBecomeEventsWithTheirFields) {
    pointAt(12, 34);
    const MessageCase cases[] = {
        {"key down", WM_KEYDOWN, 'A', 0x001E0001, {"6 kb=30 vk=65 kc=25"}},
        {"key up", WM_KEYUP, VK_SHIFT, int64_t(0xC02A0001), {"7 kb=16 vk=16 kc=6"}},
        {"unlisted key", WM_KEYDOWN, VK_PAUSE, 0x00450001, {"6 kb=69 vk=19"}},
        {"byte character", WM_CHAR, 0xE9, 0, {"5 kb=233", "50 ch=233"}},
        {"wide character", WM_CHAR, 0x3042, 0, {"50 ch=12354"}},
        {"right double click", WM_RBUTTONDBLCLK, MK_RBUTTON, 0, {"3 b=2 at=12,34", "8 b=2 at=12,34"}},
        {"left down", WM_LBUTTONDOWN, MK_LBUTTON, 0, {"3 b=1 at=12,34"}},
        {"middle up", WM_MBUTTONUP, 0, 0, {"2 b=3 at=12,34"}},
        {"move", WM_MOUSEMOVE, 0, 0, {"1 b=0 at=12,34"}},
        {"wheel down", WM_MOUSEWHEEL, uint64_t(uint16_t(-120)) << 16, 0, {"11 wd=-120"}},
        {"wheel up", WM_MOUSEWHEEL, uint64_t(240) << 16 | MK_SHIFT, 0, {"11 wd=240"}},
        {"context menu", WM_CONTEXTMENU, 0, 0, {"12"}},
        {"restored", WM_SIZE, SIZE_RESTORED, 0, {"13"}},
        {"maximised", WM_SIZE, SIZE_MAXIMIZED, 0, {"13"}},
        {"minimised", WM_SIZE, SIZE_MINIMIZED, 0, {"14"}},
        {"click-activated", WM_ACTIVATE, WA_CLICKACTIVE, 0, {"13"}},
        {"deactivated", WM_ACTIVATE, WA_INACTIVE, 0, {"14"}},
        {"other activation", WM_ACTIVATE, 3, 0, {}},
        {"system key", WM_SYSKEYDOWN, 'Q', 0x20100001, {}},
        {"system character", WM_SYSCHAR, 'q', 0, {}},
        {"command", WM_COMMAND, 1024, 0, {}},
    };
    for (const MessageCase &c : cases) {
        inputtest::events.clear();
        send(c.message, c.wParam, c.lParam);
        EXPECT_EQ(inputtest::described(), c.events) << c.name;
    }

    inputtest::events.clear();
    send(WM_KEYDOWN, 'A', 0x001E0001);
    ASSERT_EQ(inputtest::events.size(), 1u);
    const KWindowEvent &key = inputtest::events[0];
    EXPECT_EQ(key.message, WM_KEYDOWN);
    EXPECT_EQ(key.lParam, 0x001E0001);
    EXPECT_EQ(key.x, 12);
    EXPECT_EQ(key.y, 34);

    // Only type, keyByte and keyCode are set in the byte character.
    inputtest::events.clear();
    send(WM_CHAR, 'a', 0x001E0001);
    ASSERT_EQ(inputtest::events.size(), 2u);
    EXPECT_EQ(inputtest::events[0].message, 0u);
    EXPECT_EQ(inputtest::events[0].lParam, 0);
    EXPECT_EQ(inputtest::events[0].x, 0);
    EXPECT_EQ(inputtest::events[0].keyCode, 102);
    EXPECT_EQ(inputtest::events[1].message, WM_CHAR);
}

TEST_F(InputWindowTest, PositionsAreSignExtendedFrom16Bits) {
    KInputDevice::setWindowScale(40.0f, 0, 0);
    pointAt(1000, 0);
    send(WM_MOUSEMOVE);
    ASSERT_EQ(inputtest::events.size(), 1u);
    EXPECT_EQ(inputtest::events[0].x, int16_t(40020));
    EXPECT_EQ(inputtest::events[0].y, 20);
}

TEST_F(InputWindowTest, CloseRequestsQuitAndKeepsTheWindow) {
    EXPECT_EQ(send(WM_CLOSE), 1);
    EXPECT_TRUE(window.isQuitRequested());
    EXPECT_TRUE(ws->isWindow(handle));
    EXPECT_TRUE(ws->removeQuit());

    window.setQuitRequested(false);
    EXPECT_EQ(send(WM_DESTROY), 1);
    EXPECT_TRUE(window.isQuitRequested());
    EXPECT_TRUE(ws->isWindow(handle));
    EXPECT_TRUE(ws->removeQuit());
}

TEST_F(InputWindowTest, AConsumedEventReturnsZeroAndSkipsTheSystemHandling) {
    KInputDevice::hideCursor();
    send(WM_NCMOUSEMOVE);
    EXPECT_TRUE(window.pointerOverFrame);
    EXPECT_GE(ws->cursorCount, 0);

    inputtest::accepting = false;
    EXPECT_EQ(send(WM_MOUSEMOVE), 0);
    EXPECT_TRUE(window.pointerOverFrame);
    EXPECT_GE(ws->cursorCount, 0);

    // Accepted, the move over the client area hides the cursor again.
    inputtest::accepting = true;
    send(WM_MOUSEMOVE);
    EXPECT_FALSE(window.pointerOverFrame);
    EXPECT_LT(ws->cursorCount, 0);
    EXPECT_TRUE(KDisplay::cursorHidden);

    // Without focus the pointer stays counted as over the frame.
    send(WM_NCMOUSEMOVE);
    ws->focused = false;
    send(WM_MOUSEMOVE);
    EXPECT_TRUE(window.pointerOverFrame);
    EXPECT_GE(ws->cursorCount, 0);
}

TEST_F(InputWindowTest, FocusLossReleasesTheClipAndShowsAHiddenCursorUntilFocusReturns) {
    KInputDevice::hideCursor();
    KRect clip{0, 0, 100, 100};
    ws->clipCursor(&clip);
    window.skipBackgroundWait = false;

    send(WM_ACTIVATE, WA_INACTIVE);
    EXPECT_EQ(inputtest::described(), std::vector<std::string>{"14"});
    EXPECT_FALSE(ws->cursorClip.has_value());
    EXPECT_GE(ws->cursorCount, 0);
    EXPECT_TRUE(KDisplay::cursorHidden);
    EXPECT_TRUE(window.skipBackgroundWait);

    send(WM_ACTIVATE, WA_ACTIVE);
    EXPECT_EQ(inputtest::events.back().type, 13);
    EXPECT_LT(ws->cursorCount, 0);

    // A cursor the game shows stays shown.
    KInputDevice::showCursor();
    send(WM_ACTIVATE, WA_INACTIVE);
    send(WM_ACTIVATE, WA_ACTIVE);
    EXPECT_GE(ws->cursorCount, 0);
}

TEST_F(InputWindowTest, InFullScreenActivationShowsAndFocusesTheWindow) {
    window.fullScreen = true;
    KInputDevice::hideCursor();
    ws->show(handle, SW_MINIMIZE);
    ws->focused = false;
    window.skipBackgroundWait = false;
    send(WM_SIZE, SIZE_MINIMIZED);
    EXPECT_LT(ws->cursorCount, 0);
    EXPECT_FALSE(window.skipBackgroundWait);
    send(WM_ACTIVATE, WA_ACTIVE);
    EXPECT_FALSE(ws->isMinimized(handle));
    EXPECT_EQ(ws->foregroundWindow(), handle);
    window.fullScreen = false;
}

TEST_F(InputWindowTest, AHookThatRefusesAMessageStopsItsEventButNotItsHandling) {
    window.setMessageHook([](KWindowHandle, uint32_t message, uint64_t, int64_t) {
        return message != WM_KEYDOWN && message != WM_CLOSE;
    });
    send(WM_KEYDOWN, 'A', 0x001E0001);
    EXPECT_TRUE(inputtest::events.empty());
    EXPECT_EQ(send(WM_CLOSE), 1);
    EXPECT_TRUE(window.isQuitRequested());
    EXPECT_TRUE(ws->removeQuit());
    send(WM_KEYUP, 'A');
    EXPECT_EQ(inputtest::events.size(), 1u);
}

TEST_F(InputWindowTest, WithoutACallbackNothingIsDeliveredButClosingStillQuits) {
    window.setEventCallback(nullptr);
    send(WM_CHAR, 'a');
    EXPECT_EQ(send(WM_CLOSE), 1);
    EXPECT_TRUE(inputtest::events.empty());
    EXPECT_TRUE(ws->removeQuit());
}

TEST_F(InputWindowTest, ScreenSaverAndMonitorPowerAreRefusedOnlyInFullScreen) {
    imagetest::LogCapture log;
    EXPECT_EQ(send(WM_SYSCOMMAND, SC_SCREENSAVE), 0);
    EXPECT_EQ(send(WM_SYSCOMMAND, SC_MONITORPOWER), 0);
    window.fullScreen = true;
    EXPECT_EQ(send(WM_SYSCOMMAND, SC_SCREENSAVE), 0);
    EXPECT_EQ(send(WM_SYSCOMMAND, SC_MONITORPOWER), 0);
    window.fullScreen = false;
    EXPECT_EQ(log.messages(),
              (std::vector<std::string>{"D3D9: allowing screensaver", "D3D9: allowing monitor power-off"}));
}

// [SECTION] Through the SDL backend on the dummy driver

class SDLGameWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        KWindowSystem::set(&sdl);
        d3d9sw::SoftDeviceConfig::resetCurrent();
        KRenderer::rendererType = KRendererKind::Direct3D9;
        inputtest::events.clear();
        inputtest::accepting = true;
        window = new KWindowD3D9();
        ASSERT_TRUE(window->openGameWindow(320, 240, 32, true, "keys"));
        window->setEventCallback(inputtest::recordEvent);
        window->pumpMessages();
        inputtest::events.clear();
    }

    void TearDown() override {
        delete window;
        KRenderer::rendererType = KRendererKind::None;
        d3d9sw::SoftDeviceConfig::resetCurrent();
        testsupport::installHeadlessWindowSystem();
    }

    void push(bool down, SDL_Scancode code, Uint16 mod) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = sdl.sdlWindowId(window->getWindowHandle());
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = code;
        event.key.keysym.sym = SDL_GetKeyFromScancode(code);
        event.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    std::vector<int32_t> keyEventTypes() {
        std::vector<int32_t> types;
        for (const KWindowEvent &event : inputtest::events)
            if (event.type == 6 || event.type == 7) types.push_back(event.type);
        return types;
    }

    KWindowSystemSDL sdl;
    KWindowD3D9 *window = nullptr;
};

TEST_F(SDLGameWindowTest, AltKeysMakeNoKeyEventsButCtrlAltKeysDo) {
    push(true, SDL_SCANCODE_LALT, KMOD_LALT);
    push(true, SDL_SCANCODE_Q, KMOD_LALT);
    push(false, SDL_SCANCODE_Q, KMOD_LALT);
    push(true, SDL_SCANCODE_RETURN, KMOD_LALT);
    push(false, SDL_SCANCODE_RETURN, KMOD_LALT);
    push(false, SDL_SCANCODE_LALT, 0);
    window->pumpMessages();
    EXPECT_TRUE(keyEventTypes().empty());
    EXPECT_FALSE(window->isQuitRequested());

    const Uint16 ctrlAlt = KMOD_LCTRL | KMOD_LALT;
    push(true, SDL_SCANCODE_Q, ctrlAlt);
    window->pumpMessages();
    ASSERT_FALSE(inputtest::events.empty());
    const KWindowEvent &key = inputtest::events.back();
    EXPECT_EQ(key.type, 6);
    EXPECT_EQ(key.keyCode, 41);
    EXPECT_EQ(key.virtualKey, 'Q');
    EXPECT_EQ(key.keyByte, 0x10);
}

} // namespace
