// The SDL backend on SDL's dummy video driver: events pushed into SDL come
// out as Windows messages; frames, modes, full screen and focus.
#include <gtest/gtest.h>

#include "engine/platform/os/SdlLibrary.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/KTextEncoding.h"
#include "engine/platform/text/KTrueText.h"
#include "engine/platform/os/KWindowSystemSDL.h"
#include "tests/support/TestSupport.h"

namespace {

KWindowSystemSDL *backend = nullptr;
std::vector<KWindowMessage> receivedSDL;

int64_t recordingProcSDL(KWindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam) {
    receivedSDL.push_back({window, message, wParam, lParam});
    return backend->defWindowProc(window, message, wParam, lParam);
}

class SDLWindows : public ::testing::Test {
protected:
    void SetUp() override {
        backend = &ws;
        receivedSDL.clear();
        ASSERT_TRUE(ws.registerClass("game", recordingProcSDL));
        window = ws.createWindow("game", u"Orvanta", WS_CAPTION | WS_SYSMENU, 640, 480);
        ASSERT_NE(window, 0u);
        ws.show(window, SW_SHOWNORMAL);
        pump(nullptr, 0);
        receivedSDL.clear();
    }
    void TearDown() override { backend = nullptr; }

    // Hands every queued message to the procedure, as a game's loop does.
    void pump(const KAccelerator *table, int32_t count) {
        KWindowMessage message;
        while (ws.peekMessage(0, &message)) {
            if (!ws.translateAccelerator(message.window, table, count, message)) ws.dispatch(message);
        }
    }

    SDL_Event key(bool down, SDL_Scancode code, Uint16 mod) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = ws.sdlWindowId(window);
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = code;
        event.key.keysym.sym = SDL_GetKeyFromScancode(code);
        event.key.keysym.mod = mod;
        return event;
    }
    SDL_Event button(bool down, Uint8 which, Uint8 clicks) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = ws.sdlWindowId(window);
        event.button.button = which;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = clicks;
        event.button.x = 10;
        event.button.y = 20;
        return event;
    }
    SDL_Event wheel(Sint32 y) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = ws.sdlWindowId(window);
        event.wheel.y = y;
        return event;
    }
    SDL_Event text(const char *utf8) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = ws.sdlWindowId(window);
        std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
        return event;
    }
    SDL_Event windowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = ws.sdlWindowId(window);
        event.window.event = what;
        return event;
    }

    KWindowSystemSDL ws;
    KWindowHandle window = 0;
};

struct Expected {
    uint32_t message;
    uint64_t wParam;
};

TEST_F(SDLWindows, EventsBecomeWindowsMessages) {
    const Uint16 alt = KMOD_LALT;
    struct Case {
        const char *name;
        std::vector<SDL_Event> events;
        std::vector<Expected> messages;
    } cases[] = {
        {"double click",
         {button(true, SDL_BUTTON_LEFT, 1), button(false, SDL_BUTTON_LEFT, 1),
          button(true, SDL_BUTTON_LEFT, 2), button(false, SDL_BUTTON_LEFT, 2)},
         {{WM_LBUTTONDOWN, MK_LBUTTON},
          {WM_LBUTTONUP, 0},
          {WM_LBUTTONDBLCLK, MK_LBUTTON},
          {WM_LBUTTONUP, 0}}},
        {"right release",
         {button(true, SDL_BUTTON_RIGHT, 1), button(false, SDL_BUTTON_RIGHT, 1)},
         {{WM_RBUTTONDOWN, MK_RBUTTON}, {WM_RBUTTONUP, 0}, {WM_CONTEXTMENU, 0}}},
        {"wheel", {wheel(1)}, {{WM_MOUSEWHEEL, uint64_t(120) << 16}}},
        {"A",
         {key(true, SDL_SCANCODE_A, 0), key(false, SDL_SCANCODE_A, 0)},
         {{WM_KEYDOWN, 0x41}, {WM_KEYUP, 0x41}}},
        {"Alt+Q",
         {key(true, SDL_SCANCODE_LALT, alt), key(true, SDL_SCANCODE_Q, alt), key(false, SDL_SCANCODE_Q, alt),
          key(false, SDL_SCANCODE_LALT, 0)},
         {{WM_SYSKEYDOWN, VK_LMENU}, {WM_SYSKEYDOWN, 'Q'}, {WM_SYSKEYUP, 'Q'}, {WM_SYSKEYUP, VK_LMENU}}},
        {"Ctrl+Alt+K", {key(true, SDL_SCANCODE_K, KMOD_LCTRL | alt)}, {{WM_KEYDOWN, 'K'}}},
        {"Ctrl+C", {key(true, SDL_SCANCODE_C, KMOD_LCTRL)}, {{WM_KEYDOWN, 'C'}, {WM_CHAR, 3}}},
        {"e acute", {text("\xC3\xA9")}, {{WM_CHAR, 0xE9}}},
        {"emoji", {text("\xF0\x9F\x98\x80")}, {{WM_CHAR, 0xD83D}, {WM_CHAR, 0xDE00}}},
        {"Backspace", {key(true, SDL_SCANCODE_BACKSPACE, 0)}, {{WM_KEYDOWN, VK_BACK}, {WM_CHAR, 8}}},
        {"keypad Enter", {key(true, SDL_SCANCODE_KP_ENTER, 0)}, {{WM_KEYDOWN, VK_RETURN}, {WM_CHAR, 13}}},
        {"focus lost", {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, {{WM_ACTIVATE, WA_INACTIVE}}},
        {"focus gained", {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, {{WM_ACTIVATE, WA_ACTIVE}}},
        {"minimise", {windowEvent(SDL_WINDOWEVENT_MINIMIZED)}, {{WM_SIZE, SIZE_MINIMIZED}}},
        {"restore", {windowEvent(SDL_WINDOWEVENT_RESTORED)}, {{WM_SIZE, SIZE_RESTORED}}},
        {"pointer left", {windowEvent(SDL_WINDOWEVENT_LEAVE)}, {{WM_MOUSELEAVE, 0}}},
        {"close", {windowEvent(SDL_WINDOWEVENT_CLOSE)}, {{WM_CLOSE, 0}, {WM_DESTROY, 0}}},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!ws.isWindow(window)) window = ws.createWindow("game", nullptr, WS_CAPTION, 640, 480);
        pump(nullptr, 0);
        receivedSDL.clear();
        for (SDL_Event &event : c.events) {
            if (event.type == SDL_WINDOWEVENT) event.window.windowID = ws.sdlWindowId(window);
            ASSERT_EQ(SDL_PushEvent(&event), 1);
        }
        pump(nullptr, 0);
        ASSERT_EQ(receivedSDL.size(), c.messages.size());
        for (size_t i = 0; i < receivedSDL.size(); ++i) {
            EXPECT_EQ(receivedSDL[i].message, c.messages[i].message) << i;
            // WM_CONTEXTMENU names the window it is for.
            uint64_t wParam = c.messages[i].message == WM_CONTEXTMENU ? window : c.messages[i].wParam;
            EXPECT_EQ(receivedSDL[i].wParam, wParam) << i;
        }
    }
}

TEST_F(SDLWindows, KeyAndMouseMessagesCarryTheirDetails) {
    SDL_Event events[] = {key(true, SDL_SCANCODE_A, 0), key(true, SDL_SCANCODE_A, 0),
                          key(false, SDL_SCANCODE_A, 0), key(true, SDL_SCANCODE_RALT, KMOD_RALT),
                          button(true, SDL_BUTTON_LEFT, 1)};
    events[1].key.repeat = 1;
    for (SDL_Event &event : events)
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    pump(nullptr, 0);
    ASSERT_EQ(receivedSDL.size(), 5u);
    EXPECT_EQ(receivedSDL[0].lParam, 0x001E0001);
    EXPECT_EQ(receivedSDL[1].lParam, 0x401E0001);
    EXPECT_EQ(receivedSDL[2].lParam, 0xC01E0001);
    EXPECT_EQ(receivedSDL[3].message, WM_SYSKEYDOWN);
    EXPECT_EQ(receivedSDL[3].wParam, uint64_t(VK_RMENU));
    EXPECT_EQ(receivedSDL[3].lParam & 0x01FF0000, 0x01380000); // extended, scan 0x38
    EXPECT_EQ(receivedSDL[4].message, WM_LBUTTONDOWN);
    EXPECT_EQ(kPointX(receivedSDL[4].lParam), 10);
    EXPECT_EQ(kPointY(receivedSDL[4].lParam), 20);
}

TEST_F(SDLWindows, AltReturnAndF10AreTakenByTheAccelerators) {
    const KAccelerator table[] = {{FVIRTKEY | FALT, VK_RETURN, 1024}, {FVIRTKEY, VK_F10, 1024}};
    SDL_Event events[] = {key(true, SDL_SCANCODE_LALT, KMOD_LALT),
                          key(true, SDL_SCANCODE_RETURN, KMOD_LALT),
                          key(false, SDL_SCANCODE_RETURN, KMOD_LALT),
                          key(false, SDL_SCANCODE_LALT, 0),
                          key(true, SDL_SCANCODE_F10, 0),
                          key(false, SDL_SCANCODE_F10, 0)};
    for (SDL_Event &event : events)
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    pump(table, 2);
    int commands = 0;
    for (const KWindowMessage &message : receivedSDL) {
        EXPECT_NE(message.message, WM_KEYDOWN);
        EXPECT_NE(message.message, WM_KEYUP);
        EXPECT_NE(message.message, WM_CHAR);
        bool takenKeyDown = message.message == WM_SYSKEYDOWN &&
                            (message.wParam == uint64_t(VK_RETURN) || message.wParam == uint64_t(VK_F10));
        EXPECT_FALSE(takenKeyDown);
        if (message.message == WM_COMMAND) {
            EXPECT_EQ(kLoWord(message.wParam), 1024u);
            ++commands;
        }
    }
    EXPECT_EQ(commands, 2);
}

TEST_F(SDLWindows, FramesPresentInAWindowAndInFullScreen) {
    std::vector<uint32_t> frame(1200 * 900, 0xFF336699);
    KPresentTarget &target = ws.presentTarget(window);
    EXPECT_TRUE(target.present(frame.data(), 1200, 900, 1200 * 4, false));
    EXPECT_FALSE(target.present(frame.data(), 1200, 900, 1000, false));
    EXPECT_FALSE(ws.presentTarget(0).present(frame.data(), 1200, 900, 1200 * 4, false));

    ASSERT_TRUE(ws.setFullScreen(window, 1200, 900, true));
    EXPECT_EQ(ws.screenWidth(), 1200);
    EXPECT_EQ(ws.screenHeight(), 900);
    KRect client;
    ASSERT_TRUE(ws.clientRect(window, &client));
    EXPECT_EQ(client.width(), 1200);
    EXPECT_EQ(client.height(), 900);
    EXPECT_TRUE(target.present(frame.data(), 1200, 900, 1200 * 4, true));

    // The 1024 x 768 display shows the 1200 x 900 back buffer whole; the
    // pointer is told in back-buffer pixels, and the screen is the buffer.
    SDL_Event press = button(true, SDL_BUTTON_LEFT, 1);
    press.button.x = 512;
    press.button.y = 384;
    ASSERT_EQ(SDL_PushEvent(&press), 1);
    pump(nullptr, 0);
    ASSERT_EQ(receivedSDL.size(), 1u);
    EXPECT_EQ(kPointX(receivedSDL[0].lParam), 600);
    EXPECT_EQ(kPointY(receivedSDL[0].lParam), 450);
    KPoint point{600, 450};
    ASSERT_TRUE(ws.clientToScreen(window, &point));
    EXPECT_EQ(point.x, 600);

    ASSERT_TRUE(ws.setFullScreen(window, 640, 480, false));
    EXPECT_EQ(ws.screenWidth(), 1024);

    // Minimised, a frame is accepted and not drawn.
    SDL_Event minimised = windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    ASSERT_EQ(SDL_PushEvent(&minimised), 1);
    pump(nullptr, 0);
    EXPECT_TRUE(ws.isMinimized(window));
    EXPECT_TRUE(target.present(frame.data(), 1200, 900, 1200 * 4, false));
}

// SDL's dummy driver renders in software: frames go to the window surface,
// at the window's size between black bars.
TEST_F(SDLWindows, FramesOnTheWindowSurfaceAreLetterboxedScaledAndUpdated) {
    SDL_Surface *surface = SDL_GetWindowSurface(SDL_GetWindowFromID(ws.sdlWindowId(window)));
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->w, 640);
    ASSERT_EQ(surface->h, 480);
    auto shown = [&](int x, int y) {
        SDL_Surface *now = SDL_GetWindowSurface(SDL_GetWindowFromID(ws.sdlWindowId(window)));
        const auto *row = static_cast<const uint8_t *>(now->pixels) + int64_t(y) * now->pitch;
        return reinterpret_cast<const uint32_t *>(row)[x] & 0xFFFFFF;
    };
    KPresentTarget &target = ws.presentTarget(window);
    std::vector<uint32_t> frame(640 * 480, 0x336699);
    ASSERT_TRUE(target.present(frame.data(), 640, 480, 640 * 4, false));
    EXPECT_EQ(shown(0, 0), 0x336699u);
    EXPECT_EQ(shown(639, 479), 0x336699u);
    frame[200 * 640 + 7] = 0xFF0000;
    ASSERT_TRUE(target.present(frame.data(), 640, 480, 640 * 4, false));
    EXPECT_EQ(shown(7, 200), 0xFF0000u);
    EXPECT_EQ(shown(8, 200), 0x336699u);

    // A wide frame: bars above and below.
    std::vector<uint32_t> wide(640 * 360, 0x00FF00);
    ASSERT_TRUE(target.present(wide.data(), 640, 360, 640 * 4, false));
    EXPECT_EQ(shown(320, 59), 0u);
    EXPECT_EQ(shown(320, 60), 0x00FF00u);
    EXPECT_EQ(shown(320, 419), 0x00FF00u);
    EXPECT_EQ(shown(320, 420), 0u);

    // A small frame: scaled to the window.
    std::vector<uint32_t> small(320 * 240, 0x0000FF);
    ASSERT_TRUE(target.present(small.data(), 320, 240, 320 * 4, false));
    EXPECT_EQ(shown(0, 0), 0x0000FFu);
    EXPECT_EQ(shown(639, 479), 0x0000FFu);

    // Rows said to be unchanged are left as shown, unless the frame before
    // was never shown: one presented while minimised.
    ASSERT_TRUE(target.present(frame.data(), 640, 480, 640 * 4, false));
    frame[100 * 640 + 3] = 0x00FF00;
    frame[300 * 640 + 3] = 0x00FF00;
    ASSERT_TRUE(target.present(frame.data(), 640, 480, 640 * 4, false, 90, 110));
    EXPECT_EQ(shown(3, 100), 0x00FF00u);
    EXPECT_EQ(shown(3, 300), 0x336699u);
    SDL_Event minimised = windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    ASSERT_EQ(SDL_PushEvent(&minimised), 1);
    pump(nullptr, 0);
    ASSERT_TRUE(ws.isMinimized(window));
    std::fill(frame.begin(), frame.end(), 0xABCDEF);
    ASSERT_TRUE(target.present(frame.data(), 640, 480, 640 * 4, false));
    SDL_Event restored = windowEvent(SDL_WINDOWEVENT_RESTORED);
    ASSERT_EQ(SDL_PushEvent(&restored), 1);
    pump(nullptr, 0);
    ASSERT_FALSE(ws.isMinimized(window));
    ASSERT_TRUE(target.present(frame.data(), 640, 480, 640 * 4, false, 0, 0));
    EXPECT_EQ(shown(0, 0), 0xABCDEFu);
    EXPECT_EQ(shown(639, 479), 0xABCDEFu);
}

TEST_F(SDLWindows, ModesFocusAndTheScreen) {
    KDisplayMode mode;
    ASSERT_TRUE(ws.modeAt(0, &mode));
    EXPECT_EQ(mode.bits, 32);
    EXPECT_EQ(mode.refresh, 60);
    EXPECT_FALSE(ws.modeAt(1000, &mode));
    KDisplayMode current = ws.currentMode();
    EXPECT_EQ(current.width, 1024);
    EXPECT_EQ(current.height, 768);
    EXPECT_EQ(current.bits, 32);
    EXPECT_EQ(current.refresh, 60);
    EXPECT_EQ(ws.taskbarHeight(), 0);
    // The dummy driver draws no frame: the title is assumed.
    EXPECT_EQ(ws.outerRect({0, 0, 640, 480}, WS_CAPTION).height(), 510);
    EXPECT_EQ(ws.outerRect({0, 0, 640, 480}, WS_POPUP).height(), 480);

    ws.show(window, SW_MINIMIZE);
    ws.bringToFront();
    EXPECT_FALSE(ws.isMinimized(window));

    EXPECT_EQ(ws.foregroundWindow(), window);
    SDL_Event lost = windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_EQ(SDL_PushEvent(&lost), 1);
    pump(nullptr, 0);
    EXPECT_EQ(ws.foregroundWindow(), window);

    KPoint point{10, 20};
    ASSERT_TRUE(ws.clientToScreen(window, &point));
    ASSERT_TRUE(ws.screenToClient(window, &point));
    EXPECT_EQ(point.x, 10);
    EXPECT_EQ(point.y, 20);
    EXPECT_EQ(ws.title(window), u"Orvanta");
    EXPECT_TRUE(ws.setTitle(window, u"\u00C9t\u00E9"));
    EXPECT_STREQ(SDL_GetWindowTitle(SDL_GetWindowFromID(ws.sdlWindowId(window))), "\xC3\x89t\xC3\xA9");
}

TEST_F(SDLWindows, GetMessageWaitsForInputAndEndsAtQuit) {
    SDL_Event event = key(true, SDL_SCANCODE_A, 0);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    KWindowMessage message;
    EXPECT_EQ(ws.getMessage(0, &message), 1);
    EXPECT_EQ(message.message, WM_KEYDOWN);
    ws.postQuit(0);
    EXPECT_EQ(ws.getMessage(0, &message), 0);
    // Waiting for a window that is gone fails at once.
    EXPECT_EQ(ws.getMessage(window + 1, &message), -1);
}

TEST(SDLDialogText, TextsOfTheProcessEncodingBecomeUTF8) {
    struct Case {
        int encoding;
        std::vector<char> text;
        std::string utf8;
    } cases[] = {
        {K_TEXT_ANSI, {'\xE9', 't', '\xE9', 0}, "\xC3\xA9t\xC3\xA9"},
        {K_TEXT_UTF8, {'\xC3', '\xA9', 0}, "\xC3\xA9"},
        {K_TEXT_UTF16,
         {'\xE9', 0, 'a', 0, 0, 0},
         "\xC3\xA9"
         "a"},
        {K_TEXT_UTF16, {'\x3D', '\xD8', '\x00', '\xDE', 0, 0}, "\xF0\x9F\x98\x80"},
        // A lone surrogate would not be UTF-8.
        {K_TEXT_UTF16,
         {'\x3D', '\xD8', 'a', 0, 0, 0},
         "\xEF\xBF\xBD"
         "a"},
    };
    for (const Case &c : cases) {
        KTrueText::textEncoding = c.encoding;
        EXPECT_EQ(KWindowSystemSDL::dialogText(c.text.data()), c.utf8) << c.encoding;
    }
    KTrueText::resetCharacters();
    EXPECT_EQ(KWindowSystemSDL::dialogText(nullptr), "");
}

// SDL's boxes are as wide as their longest line: a long message, or a path
// with no space in it, is broken into lines that fit a small screen.
TEST(SDLDialogText, LongLinesAreBrokenAtSpacesThenSlashesThenAtTheLimit) {
    struct Case {
        std::string text;
        size_t columns;
        std::string lines;
    } cases[] = {
        {"short words", 11, "short words"},
        {"one two three", 8, "one two\nthree"},
        {"one two three four", 8, "one two\nthree\nfour"},
        {"kept\nbreaks stay", 6, "kept\nbreaks\nstay"},
        {"/tmp/aaaa/bbbb/cccc", 10, "/tmp/aaaa/\nbbbb/cccc"},
        {"at /tmp/aaaa/bbbb/cccc", 10, "at\n/tmp/aaaa/\nbbbb/cccc"},
        {"abcdefghij", 4, "abcd\nefgh\nij"},
        // A character of several bytes counts once and is never split.
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9\n\xC3\xA9"},
        {"anything", 0, "anything"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KWindowSystemSDL::dialogLines(c.text, c.columns), c.lines) << c.text;

    // The state folder's refusal: no line past the box's columns.
    const std::string path =
        "/home/" + std::string(120, 'd') + "/" + std::string(120, 'e') + "/Pellorin/Orvanta2";
    const std::string lines = KWindowSystemSDL::dialogLines(
        "The folder for the player's state is too long: " + path + " has 272 characters.");
    size_t longest = 0;
    for (size_t start = 0; start <= lines.size();) {
        size_t end = lines.find('\n', start);
        if (end == std::string::npos) end = lines.size();
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    EXPECT_LE(longest, KWindowSystemSDL::kDialogColumns);
}

// The child that asks SDL's renderer: its answer is taken once its line is
// whole, though something else (a driver's helper) still holds its pipe
// open; a child that never answers is given up at the bound, killed and
// reaped, and the game goes on.
TEST(RendererProbe, TheAnswerIsTakenWhenWholeAndAChildThatNeverAnswersIsGivenUp) {
    auto startChild = [](const char *says, int &readEnd) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) return pid_t(-1);
        const pid_t child = fork();
        if (child == 0) {
            ::close(ends[0]);
            if (says && write(ends[1], says, std::strlen(says)) < 0) _exit(1);
            for (;;)
                pause();
        }
        ::close(ends[1]);
        readEnd = ends[0];
        return child;
    };
    int readEnd = -1;
    pid_t child = startChild("Ssoftware\n", readEnd);
    ASSERT_GT(child, 0);
    std::string answer;
    bool answered = false;
    // A bound only a hang reaches: the answer must not wait for the pipe's end.
    ASSERT_TRUE(testsupport::returnsInTime(
        [&] { answered = KWindowSystemSDL::awaitChildAnswer(readEnd, child, 2 * 60 * 1000, answer); }));
    EXPECT_TRUE(answered);
    EXPECT_EQ(answer, "Ssoftware");
    kill(child, SIGKILL);

    child = startChild(nullptr, readEnd);
    ASSERT_GT(child, 0);
    EXPECT_FALSE(KWindowSystemSDL::awaitChildAnswer(readEnd, child, 100, answer));
    EXPECT_EQ(answer, "");
    EXPECT_TRUE(testsupport::waitUntil([child] { return kill(child, 0) != 0 && errno == ESRCH; }))
        << "the child that never answered is still there";
}

} // namespace
