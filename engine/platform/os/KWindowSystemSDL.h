// The SDL2 backend of the window-system interface. Message boxes go through
// SDL's message boxes; on SDL's dummy and offscreen video drivers (and when no
// video driver starts at all) they are logged and answered at once. Their
// texts arrive in the process text encoding (g_textEncoding) and are
// turned into UTF-8 for SDL.
//
// Windows are SDL windows, made hidden and centred; WS_POPUP makes them
// borderless. Frames are scaled to the window with their aspect kept and
// black bars, and pointer positions are given in back-buffer pixels (the
// client size, or in full screen the emulated mode). A frame reaches the
// window one of two ways, chosen when the window is made:
//  - through SDL's renderer, whose logical size is the back buffer, where the
//    renderer draws on a GPU;
//  - where SDL's renderer would draw in software (SDL's software renderer,
//    or OpenGL on Mesa's llvmpipe, softpipe or swrast), on the window's own
//    surface (shared memory under X): the frame is copied in at the window's
//    size, only its changed rows when it is not scaled, and only those rows
//    are sent to the display.
// Which of the two is asked of SDL's renderer in a short-lived child process,
// forked before SDL's video starts: the OpenGL stack a renderer loads (some
// 45 MB with Mesa's llvmpipe) stays in the child and goes with it, and only
// a renderer that draws on a GPU is then made in the game's own process.
// The game waits at most kProbeLimitMs for the child's answer (a loaded
// machine without a window manager can take far longer), then gives up on
// it and takes the window surface; the child writes no shader cache.
// The environment variable ORVANTA_PRESENT=surface or =renderer forces
// either (and asks nothing); the log says which one runs and why. Full screen is SDL's desktop full screen: the
// display mode never changes. SDL events become Windows messages in
// KWindowSystemSDLInput.cpp. On the dummy and offscreen drivers, which give
// no focus events of their own, the windows always count as focused.
// On X11, KXlibGuard keeps Xlib's fatal errors from ending the process: a
// window the server destroyed is closed like a close request, and once the
// connection is lost no call reaches the server again (frames and boxes are
// refused, windows are dropped without SDL).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/platform/os/KFrameCopy.h"
#include "engine/platform/os/KWindowSystem.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
union SDL_Event;

class KWindowSystemSDL : public KWindowSystem {
public:
    static constexpr int32_t kProbeLimitMs = 3000;

    ~KWindowSystemSDL() override;

    // Waits up to limitMs for a child's answer, one line on the pipe `fd`
    // (which it closes): true with the line, without its end, once whole;
    // the child is not waited on past it. False when the child ended or the
    // time ran out first: it is killed then. The child is reaped either way,
    // on a thread of its own when it has not ended yet.
    static bool awaitChildAnswer(int fd, int child, int32_t limitMs, std::string &answer);

    int messageBox(const char *caption, const char *text) override;
    int reportDialog(const char *message, const char *firstButton, const char *caption,
                     const char *secondButton) override;
    int showCursor() override;
    int hideCursor() override;
    // Restores and raises the first window; when the system refuses it the
    // focus, the window flashes until the player comes to it.
    void bringToFront() override;

    int32_t screenWidth() override;
    int32_t screenHeight() override;
    KDisplayMode currentMode() override;
    bool modeAt(int32_t index, KDisplayMode *mode) override;
    int32_t taskbarHeight() override;
    KRect outerRect(const KRect &client, uint32_t style) override;

    bool setStyle(KWindowHandle window, uint32_t style) override;
    bool windowRect(KWindowHandle window, KRect *rect) override;
    bool moveWindow(KWindowHandle window, const KRect &outer) override;
    bool show(KWindowHandle window, int32_t command) override;
    bool isVisible(KWindowHandle window) override;
    bool isMinimized(KWindowHandle window) override;
    bool setTitle(KWindowHandle window, const char16_t *title) override;
    KWindowHandle foregroundWindow() override;
    bool setForegroundWindow(KWindowHandle window) override;
    bool clientRect(KWindowHandle window, KRect *rect) override;
    bool setFullScreen(KWindowHandle window, int32_t width, int32_t height, bool on) override;
    KPresentTarget &presentTarget(KWindowHandle window) override;

    bool clipCursor(const KRect *screen) override;
    bool cursorPos(KPoint *screen) override;
    bool setCursorPos(int32_t x, int32_t y) override;
    bool screenToClient(KWindowHandle window, KPoint *point) override;
    bool clientToScreen(KWindowHandle window, KPoint *point) override;
    bool asyncKeyDown(int32_t virtualKey) override;

    // A text of the process text encoding as UTF-8 (empty for null).
    static std::string dialogText(const char *text);
    // A dialog's UTF-8 words broken into lines of at most `columns`
    // characters: at the last space that fits, else after the last slash
    // (a long path), else at the limit. SDL's boxes break only at the
    // line breaks given, and a box as wide as its longest line can reach
    // past the screen.
    static std::string dialogLines(const std::string &text, size_t columns = kDialogColumns);
    static constexpr size_t kDialogColumns = 60;
    // The SDL window id of a window (0 for none), for feeding it events.
    uint32_t sdlWindowId(KWindowHandle window);

protected:
    bool createNative(KWindowHandle window, uint32_t style, int32_t clientWidth,
                      int32_t clientHeight) override;
    void destroyNative(KWindowHandle window) override;
    void translatePending() override;
    bool waitForInput(int32_t milliseconds) override;

private:
    class Target : public KPresentTarget {
    public:
        Target(KWindowSystemSDL *backend, KWindowHandle handle) : owner(backend), window(handle) {}
        bool present(const void *xrgb, int32_t width, int32_t height, int32_t pitch, bool vsync,
                     int32_t changedTop, int32_t changedBottom,
                     const std::vector<std::pair<int32_t, int32_t>> *redrawn = nullptr, int32_t changedLeft = 0,
                     int32_t changedRight = kMaxSide) override;

    private:
        KWindowSystemSDL *owner;
        KWindowHandle window;
    };

    struct Native {
        SDL_Window *window = nullptr;
        SDL_Renderer *renderer = nullptr; // none: frames go to the window surface
        SDL_Texture *texture = nullptr;
        int32_t textureWidth = 0;
        int32_t textureHeight = 0;
        int32_t backWidth = 0; // the back buffer: client size, or the emulated mode
        int32_t backHeight = 0;
        bool fullScreen = false;
        bool minimized = false;
        bool focused = false;
        bool gone = false; // destroyed by the X server, closed since
        int vsync = -1; // the renderer's setting, -1 before the first frame
        // The window surface as the last frame left it: the bars are black
        // and the box holds that frame while these still hold (a frame not
        // shown, as while minimised, clears `painted`).
        SDL_Surface *painted = nullptr;
        int32_t paintedWidth = 0;
        int32_t paintedHeight = 0;
        int32_t paintedBackWidth = 0;
        int32_t paintedBackHeight = 0;
        KShownRows shown; // what the frames on `painted` changed
    };

    // Gives the new window a renderer unless frames go to its surface
    // (see above); logs the choice.
    void choosePresentPath(Native &at);
    // A frame on the window surface, only rows [changedTop, changedBottom)
    // looked at when it holds the frame before, and of those only the rows
    // `redrawn` names and those the frame before changed (kCopyRedrawnRows),
    // in columns [changedLeft, changedRight); false when the surface cannot
    // take it.
    bool presentOnSurface(Native &at, const void *xrgb, int32_t width, int32_t height, int32_t pitch,
                          int32_t changedTop, int32_t changedBottom,
                          const std::vector<std::pair<int32_t, int32_t>> *redrawn, int32_t changedLeft,
                          int32_t changedRight);

    // What the child process found of SDL's renderer.
    struct RendererProbe {
        int child = -1;  // its process id while it runs
        int answer = -1; // the read end of its pipe
        bool asked = false;
        // 'S' draws in software, 'G' does not, 'N' no renderer was made, 0
        // no answer (the child failed or hung).
        char kind = 0;
        bool timedOut = false; // no answer within kProbeLimitMs
        std::string described; // the renderer, or why there is none
    };
    // Forks the child that asks, unless the choice is forced or the video
    // driver is a headless one; before SDL's video starts in this process.
    void startRendererProbe();
    // Waits for the child's answer (bounded) and reaps it.
    void finishRendererProbe();

    // Starts SDL's video part once; false when it cannot start.
    bool startVideo();
    // Starts SDL's video part once; false when boxes cannot be shown.
    bool canShowBoxes();
    Native *native(KWindowHandle window);
    Native *fullScreenNative();
    KWindowHandle handleFor(uint32_t sdlWindowId);
    // Points between the window (SDL's window pixels) and the back buffer.
    KLetterbox letterbox(const Native &at);
    KPoint windowToClient(const Native &at, int32_t x, int32_t y);
    KPoint clientToWindow(const Native &at, int32_t x, int32_t y);
    bool alwaysFocused() const;

    // Event translation (KWindowSystemSDLInput.cpp).
    void translate(const SDL_Event &event);
    void translateMouse(const SDL_Event &event);
    void translateKey(const SDL_Event &event);
    void translateText(const SDL_Event &event);
    void translateWindow(const SDL_Event &event);

    bool videoTried = false;
    bool videoStarted = false;
    bool interactive = false;
    bool headlessDriver = false;
    bool closeTranslated = false; // a window's close came in this batch of events
    int cursorCount = 0;
    uint32_t mouseButtons = 0; // SDL button mask as the translated presses and releases left it
    std::map<KWindowHandle, Native> natives;
    std::map<KWindowHandle, Target> targets;
    std::vector<KRowBand> changedRows; // the last frame's, on a surface
    RendererProbe probe;
};
