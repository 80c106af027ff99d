// The shared window machinery (classes, windows, the message queue, default
// processing, accelerators) and the headless backend's scripted desktop.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "engine/platform/os/KWindowSystemHeadless.h"
#include "tests/support/TestSupport.h"

namespace {

std::vector<KWindowMessage> received;

int64_t recordingProc(KWindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam) {
    received.push_back({window, message, wParam, lParam});
    return KWindowSystem::get()->defWindowProc(window, message, wParam, lParam);
}

int64_t otherProc(KWindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam) {
    received.push_back({window, message + 0x10000, wParam, lParam});
    return 0;
}

class HeadlessWindows : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::installHeadlessWindowSystem();
        received.clear();
        ASSERT_TRUE(ws.registerClass("game", recordingProc));
        window = ws.createWindow("game", u"Orvanta", WS_CAPTION | WS_SYSMENU, 1200, 900);
        ASSERT_NE(window, 0u);
    }
    void TearDown() override { testsupport::installHeadlessWindowSystem(); }

    KWindowSystemHeadless &ws = testsupport::headless();
    KWindowHandle window = 0;
};

TEST_F(HeadlessWindows, ClassesAndWindowsAreCheckedAndKeepTheirData) {
    EXPECT_FALSE(ws.registerClass("game", otherProc));
    EXPECT_EQ(ws.createWindow("missing", nullptr, 0, 10, 10), 0u);
    EXPECT_TRUE(ws.isWindow(window));
    EXPECT_FALSE(ws.isWindow(window + 1));
    EXPECT_EQ(ws.title(window), u"Orvanta");
    EXPECT_FALSE(ws.isVisible(window));
    EXPECT_FALSE(ws.show(window, SW_SHOWNORMAL));
    EXPECT_TRUE(ws.isVisible(window));
    int owner = 0;
    ws.setUserData(window, &owner);
    EXPECT_EQ(ws.userData(window), &owner);

    // Centred on the 1920 x 1080 desktop, the title above the client area.
    KRect outer;
    ASSERT_TRUE(ws.windowRect(window, &outer));
    EXPECT_EQ(outer.left, 360);
    EXPECT_EQ(outer.top, 90 - 30);
    EXPECT_EQ(outer.width(), 1200);
    EXPECT_EQ(outer.height(), 930);
    KPoint point{5, 7};
    ASSERT_TRUE(ws.clientToScreen(window, &point));
    EXPECT_EQ(point.x, 365);
    EXPECT_EQ(point.y, 97);
    ASSERT_TRUE(ws.screenToClient(window, &point));
    EXPECT_EQ(point.x, 5);
    EXPECT_EQ(point.y, 7);

    // Destroying tells the procedure in use then, and the window is gone.
    EXPECT_EQ(ws.setWindowProc(window, otherProc), recordingProc);
    EXPECT_TRUE(ws.destroyWindow(window));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, WM_DESTROY + 0x10000);
    EXPECT_FALSE(ws.isWindow(window));
    EXPECT_FALSE(ws.destroyWindow(window));
    EXPECT_EQ(ws.userData(window), nullptr);
    EXPECT_FALSE(ws.postMessage(window, WM_USER, 0, 0));
}

TEST_F(HeadlessWindows, TheQueueKeepsOrderFiltersByWindowAndEndsWithQuit) {
    KWindowHandle second = ws.createWindow("game", nullptr, WS_POPUP, 100, 100);
    ASSERT_NE(second, 0u);
    ws.postQuit(3);
    ASSERT_TRUE(ws.postMessage(window, WM_USER + 1, 1, 0));
    ASSERT_TRUE(ws.postMessage(second, WM_USER + 2, 2, 0));
    ASSERT_TRUE(ws.postMessage(0, WM_USER + 3, 3, 0));
    ASSERT_TRUE(ws.postMessage(window, WM_USER + 4, 4, 0));

    KWindowMessage message;
    // A window's filter takes only that window's messages, never WM_QUIT.
    ASSERT_TRUE(ws.peekMessage(window, &message));
    EXPECT_EQ(message.message, WM_USER + 1);
    ASSERT_TRUE(ws.peekMessage(window, &message));
    EXPECT_EQ(message.message, WM_USER + 4);
    EXPECT_FALSE(ws.peekMessage(window, &message));

    ASSERT_TRUE(ws.peekMessage(0, &message));
    EXPECT_EQ(message.window, second);
    EXPECT_EQ(message.message, WM_USER + 2);
    ASSERT_TRUE(ws.peekMessage(0, &message));
    EXPECT_EQ(message.window, 0u);
    EXPECT_EQ(message.message, WM_USER + 3);
    EXPECT_EQ(ws.getMessage(0, &message), 0);
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 3u);
    EXPECT_FALSE(ws.peekMessage(0, &message));

    // A quit taken back never comes.
    ws.postQuit(0);
    EXPECT_TRUE(ws.removeQuit());
    EXPECT_FALSE(ws.removeQuit());
    EXPECT_FALSE(ws.peekMessage(0, &message));
}

TEST_F(HeadlessWindows, GetMessageGivesUpWhenNothingComes) {
    ws.messageTimeoutMs = 0;
    KWindowMessage message{window, WM_USER, 1, 1};
    EXPECT_EQ(ws.getMessage(0, &message), -1);
    EXPECT_EQ(message.message, WM_NULL);

    ASSERT_TRUE(ws.postMessage(window, WM_USER, 7, 0));
    EXPECT_EQ(ws.getMessage(window, &message), 1);
    EXPECT_EQ(message.wParam, 7u);
}

TEST_F(HeadlessWindows, DefaultProcessingClosesAndAsksForTheContextMenu) {
    ws.postMessage(window, WM_RBUTTONUP, 0, kPackPoint(10, 20));
    KWindowMessage message;
    while (ws.peekMessage(0, &message))
        ws.dispatch(message);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].message, WM_CONTEXTMENU);
    EXPECT_EQ(received[1].wParam, window);
    // The menu's position is on the screen: the client origin is (360, 90).
    EXPECT_EQ(kPointX(received[1].lParam), 370);
    EXPECT_EQ(kPointY(received[1].lParam), 110);

    received.clear();
    ws.postMessage(window, WM_USER, 0, 0);
    ws.dispatch({window, WM_CLOSE, 0, 0});
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].message, WM_DESTROY);
    EXPECT_FALSE(ws.isWindow(window));
    // The messages that were waiting for the window went with it.
    EXPECT_FALSE(ws.peekMessage(0, &message));
    EXPECT_EQ(ws.dispatch({window, WM_USER, 0, 0}), 0);
}

TEST_F(HeadlessWindows, AcceleratorsMatchTheKeyAndExactlyItsModifiers) {
    const KAccelerator table[] = {{FVIRTKEY | FALT, VK_RETURN, 1024}, {FVIRTKEY, VK_F10, 1024}};
    struct Case {
        std::set<int32_t> held;
        uint32_t message;
        uint64_t key;
        bool taken;
    } cases[] = {
        {{VK_LMENU}, WM_SYSKEYDOWN, VK_RETURN, true},
        {{}, WM_KEYDOWN, VK_RETURN, false},
        {{VK_LMENU, VK_CONTROL}, WM_KEYDOWN, VK_RETURN, false},
        {{}, WM_SYSKEYDOWN, VK_F10, true},
        {{VK_SHIFT}, WM_SYSKEYDOWN, VK_F10, false},
        {{VK_LMENU}, WM_SYSKEYUP, VK_RETURN, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        ws.keysDown = c.held;
        ws.postMessage(window, c.message, c.key, 0);
        ws.keysDown.clear();
        KWindowMessage message;
        ASSERT_TRUE(ws.peekMessage(window, &message));
        EXPECT_EQ(ws.translateAccelerator(window, table, 2, message), c.taken);
        KWindowMessage command;
        EXPECT_EQ(ws.peekMessage(window, &command), c.taken);
        if (c.taken) {
            EXPECT_EQ(command.message, WM_COMMAND);
            EXPECT_EQ(kLoWord(command.wParam), 1024u);
            EXPECT_EQ(kHiWord(command.wParam), 1u);
        }
    }
}

TEST_F(HeadlessWindows, TheDesktopModesAndFullScreenAreScripted) {
    EXPECT_EQ(ws.screenWidth(), 1920);
    EXPECT_EQ(ws.screenHeight(), 1080);
    EXPECT_EQ(ws.taskbarHeight(), 40);
    KDisplayMode mode;
    ASSERT_TRUE(ws.modeAt(0, &mode));
    EXPECT_EQ(mode.width, 1920);
    EXPECT_EQ(mode.bits, 32);
    EXPECT_FALSE(ws.modeAt(int32_t(ws.modes.size()), &mode));
    EXPECT_FALSE(ws.modeAt(-1, &mode));
    KRect client{0, 0, 1200, 900};
    KRect popup = ws.outerRect(client, WS_POPUP);
    EXPECT_EQ(popup.height(), 900);
    EXPECT_EQ(ws.outerRect(client, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX).height(), 930);

    ASSERT_TRUE(ws.setFullScreen(window, 1200, 900, true));
    EXPECT_EQ(ws.screenWidth(), 1200);
    EXPECT_EQ(ws.currentMode().height, 900);
    KRect rect;
    ASSERT_TRUE(ws.clientRect(window, &rect));
    EXPECT_EQ(rect.width(), 1200);
    ASSERT_TRUE(ws.setFullScreen(window, 800, 600, false));
    EXPECT_EQ(ws.screenWidth(), 1920);
    ASSERT_TRUE(ws.windowRect(window, &rect));
    EXPECT_EQ(rect.left, 560);
}

TEST_F(HeadlessWindows, FramesAreKeptExceptWhileMinimised) {
    const uint32_t pixels[2 * 3] = {1, 2, 0xDEAD, 3, 4, 0xBEEF};
    KPresentTarget &target = ws.presentTarget(window);
    // Rows three pixels apart, of which two are shown.
    ASSERT_TRUE(target.present(pixels, 2, 2, 12, true));
    ASSERT_EQ(ws.frames.size(), 1u);
    EXPECT_EQ(ws.frames[0].pixels, (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_TRUE(ws.frames[0].vsync);
    EXPECT_FALSE(target.present(pixels, 2, 2, 4, false));
    EXPECT_FALSE(target.present(nullptr, 2, 2, 8, false));
    EXPECT_FALSE(target.present(pixels, 1, KPresentTarget::kMaxSide + 1, 4, false));
    EXPECT_FALSE(ws.presentTarget(0).present(pixels, 2, 2, 8, false));

    ws.show(window, SW_MINIMIZE);
    EXPECT_TRUE(ws.isMinimized(window));
    EXPECT_TRUE(target.present(pixels, 2, 2, 8, false));
    EXPECT_EQ(ws.frames.size(), 1u);
}

// Kept to one frame, a window's frame is written over as a screen's is: the
// rows the presenter says are as before keep what was shown. Anything else
// between two frames (a minimised window, another window's frame, another
// size, more frames kept) makes the next one copied whole.
TEST_F(HeadlessWindows, OneKeptFrameTakesOnlyTheRowsThatMayDiffer) {
    const KWindowHandle other = ws.createWindow("game", u"Other", WS_CAPTION, 100, 100);
    ASSERT_NE(other, 0u);
    KPresentTarget &target = ws.presentTarget(window);
    const uint32_t first[4] = {1, 2, 3, 4};
    // Row 0 differs too, but only row 1 is said to.
    const uint32_t second[4] = {9, 9, 7, 8};
    const std::vector<uint32_t> whole{9, 9, 7, 8}, rowOne{1, 2, 7, 8};
    struct Case {
        const char *between;
        size_t kept;
        std::function<void()> step;
        std::vector<uint32_t> shown;
    };
    const Case cases[] = {
        {"nothing", 1, [] {}, rowOne},
        {"eight frames kept", 8, [] {}, whole},
        {"a minimised frame", 1,
         [&] {
             ws.show(window, SW_MINIMIZE);
             EXPECT_TRUE(target.present(first, 2, 2, 8, false));
             ws.show(window, SW_RESTORE);
         },
         whole},
        {"another window's frame", 1, [&] { EXPECT_TRUE(ws.presentTarget(other).present(first, 2, 2, 8, false)); },
         whole},
        {"a frame of another size", 1, [&] { EXPECT_TRUE(target.present(first, 1, 2, 8, false)); }, whole},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.between);
        ws.frames.clear();
        ws.keptFrames = c.kept;
        ASSERT_TRUE(target.present(first, 2, 2, 8, false));
        c.step();
        ASSERT_TRUE(target.present(second, 2, 2, 8, false, 1, 2));
        EXPECT_EQ(ws.frames.back().pixels, c.shown);
        EXPECT_EQ(ws.frames.back().changedTop, 1);
    }
    // Of the rows that may differ, only the columns said to.
    ws.frames.clear();
    ws.keptFrames = 1;
    ASSERT_TRUE(target.present(first, 2, 2, 8, false));
    ASSERT_TRUE(target.present(second, 2, 2, 8, false, 0, 2, nullptr, 1, 2));
    EXPECT_EQ(ws.frames.back().pixels, (std::vector<uint32_t>{1, 9, 3, 8}));
}

TEST_F(HeadlessWindows, FocusPointerAndKeysAreTheScript) {
    EXPECT_EQ(ws.foregroundWindow(), window);
    ws.focused = false;
    EXPECT_EQ(ws.foregroundWindow(), 0u);
    EXPECT_TRUE(ws.setForegroundWindow(window));
    EXPECT_EQ(ws.foregroundWindow(), window);

    KRect clip{100, 100, 200, 150};
    ASSERT_TRUE(ws.clipCursor(&clip));
    ASSERT_TRUE(ws.setCursorPos(500, 0));
    KPoint at;
    ASSERT_TRUE(ws.cursorPos(&at));
    EXPECT_EQ(at.x, 199);
    EXPECT_EQ(at.y, 100);
    ASSERT_TRUE(ws.clipCursor(nullptr));
    ASSERT_TRUE(ws.setCursorPos(500, 0));
    ASSERT_TRUE(ws.cursorPos(&at));
    EXPECT_EQ(at.x, 500);

    ws.keysDown = {VK_RMENU, VK_LBUTTON};
    EXPECT_TRUE(ws.asyncKeyDown(VK_MENU));
    EXPECT_TRUE(ws.asyncKeyDown(VK_LBUTTON));
    EXPECT_FALSE(ws.asyncKeyDown(VK_SHIFT));
    EXPECT_FALSE(ws.buttonsSwapped());
}

} // namespace
