// The headless backend of the window-system interface: nothing is shown.
// Every dialog call is recorded, and the answers of dialogs come from a script
// of queued answers (the default answer when the script is empty).
// The desktop, its modes and panel, focus, the pointer, the keys and buttons
// held down are fields the test sets; messages come from postMessage (their
// Shift, Ctrl and Alt state is read from `keysDown` when posted). Presented
// frames are kept. getMessage with nothing queued waits `messageTimeoutMs`
// for a post from another thread and then fails, so a test never hangs.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/os/KFrameCopy.h"
#include "engine/platform/os/KWindowSystem.h"

class KWindowSystemHeadless : public KWindowSystem {
public:
    struct Call {
        std::string kind; // "messageBox", "reportDialog", "bringToFront"
        std::string caption;
        std::string text;
        std::string firstButton;
        std::string secondButton;
    };

    KWindowSystemHeadless() { reset(); }

    int messageBox(const char *caption, const char *text) override;
    int reportDialog(const char *message, const char *firstButton, const char *caption,
                     const char *secondButton) override;
    int showCursor() override { return ++cursorCount; }
    int hideCursor() override { return --cursorCount; }
    void bringToFront() override;

    void queueAnswer(int answer) { answers.push_back(answer); }

    int32_t screenWidth() override;
    int32_t screenHeight() override;
    KDisplayMode currentMode() override;
    bool modeAt(int32_t index, KDisplayMode *mode) override;
    int32_t taskbarHeight() override { return panelHeight; }
    KRect outerRect(const KRect &client, uint32_t style) override;

    bool setStyle(KWindowHandle window, uint32_t style) override;
    bool windowRect(KWindowHandle window, KRect *rect) override;
    bool moveWindow(KWindowHandle window, const KRect &outer) override;
    bool show(KWindowHandle window, int32_t command) override;
    bool isVisible(KWindowHandle window) override;
    bool isMinimized(KWindowHandle window) override;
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

    // Back to a fresh backend: no windows, classes, messages, calls, answers
    // or frames, and the default desktop.
    void reset();

    // A frame as presented, its rows packed.
    struct Frame {
        KWindowHandle window = 0;
        int32_t width = 0;
        int32_t height = 0;
        bool vsync = false;
        std::vector<uint32_t> pixels;
        // The rows the presenter said could differ from the frame before,
        // and the columns.
        int32_t changedTop = 0;
        int32_t changedBottom = 0;
        int32_t changedLeft = 0;
        int32_t changedRight = 0;
        // The rows it said were drawn otherwise, when it said so.
        bool redrawnKnown = false;
        std::vector<std::pair<int32_t, int32_t>> redrawn;
    };

    std::vector<Call> calls;
    std::deque<int> answers;
    int cursorCount = 0;

    int32_t desktopWidth = 1920;
    int32_t desktopHeight = 1080;
    int32_t panelHeight = 40;
    int32_t titleHeight = 30;
    std::vector<KDisplayMode> modes;
    // Whether this program has the keyboard; the window that has it is the
    // one last brought to the foreground, else the first one made.
    bool focused = true;
    KPoint cursor;
    std::optional<KRect> cursorClip;
    std::set<int32_t> keysDown; // VK_* of keys and mouse buttons held down
    int32_t messageTimeoutMs = 20;
    std::vector<Frame> frames; // every frame presented, oldest first
    size_t keptFrames = 8;     // older frames are dropped beyond this many
    size_t framesPresented = 0; // every frame presented since the reset

protected:
    bool createNative(KWindowHandle window, uint32_t style, int32_t clientWidth,
                      int32_t clientHeight) override;
    void destroyNative(KWindowHandle window) override;
    void translatePending() override {}
    bool waitForInput(int32_t milliseconds) override;

private:
    struct Place {
        KRect client; // in screen pixels
        bool visible = false;
        bool minimized = false;
        bool fullScreen = false;
    };

    class Target : public KPresentTarget {
    public:
        Target(KWindowSystemHeadless *backend, KWindowHandle handle) : owner(backend), window(handle) {}
        bool present(const void *xrgb, int32_t width, int32_t height, int32_t pitch, bool vsync,
                     int32_t changedTop, int32_t changedBottom,
                     const std::vector<std::pair<int32_t, int32_t>> *redrawn = nullptr, int32_t changedLeft = 0,
                     int32_t changedRight = kMaxSide) override;

    private:
        KWindowSystemHeadless *owner;
        KWindowHandle window;
        // What the last frame kept of this window holds, when the window
        // keeps one frame: its rows are written over as a window's are,
        // only where the new frame may differ.
        KShownRows shown;
        bool held = false; // the last frame kept is this window's last one shown
        std::vector<KRowBand> changedRows;
    };

    int nextAnswer(int fallback);
    Place *place(KWindowHandle window);
    const Place *fullScreenPlace() const;

    std::map<KWindowHandle, Place> places;
    std::map<KWindowHandle, Target> targets;
    KWindowHandle foreground = 0;
};
