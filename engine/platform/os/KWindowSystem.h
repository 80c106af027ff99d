// KWindowSystem: the narrow window-system interface the engine calls for
// everything of the desktop's user interface. Two backends implement it:
// KWindowSystemSDL for players and KWindowSystemHeadless, a scripted one that
// records every call, for tests. Only engine/platform/ knows SDL.
//
// It is shaped after the Windows calls its callers were written for: windows
// of registered classes with a procedure, a message queue with WM_* messages
// and VK_* keys, display modes, the pointer, message boxes, the report dialog
// and presenting frames. The window records, classes and the message queue
// live here, shared by both backends; the backends give the rest.
//
// Screen pixels are the desktop's, except while a window is in full screen:
// then the screen is that window's back buffer (the emulated mode), as after
// a real mode change. Client pixels are always back-buffer pixels.
// A window's messages are pumped as:
//   while (ws->peekMessage(window, &message))
//       if (!ws->translateAccelerator(window, table, count, message)) ws->dispatch(message);
// Everything runs on the main thread, except postQuit and postMessage to
// window 0 (a message of the thread), which any thread may call.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "engine/platform/os/KWindowSystemTypes.h"

class KWindowSystem {
public:
    virtual ~KWindowSystem() = default;

    // A modal message box with an OK button and a warning icon; the answer is
    // 1 (OK) once the player dismissed it.
    virtual int messageBox(const char *caption, const char *text) = 0;

    // A modal report: a message and one or two buttons. 0 for the first
    // button or a closed dialog, 1 for the second button; -1 when it cannot be
    // built at all.
    virtual int reportDialog(const char *message, const char *firstButton, const char *caption,
                             const char *secondButton) = 0;

    // The system cursor's display count, so that nested hide and show calls
    // pair up: visible while the count is at least 0. show/hide return the
    // new count.
    virtual int showCursor() = 0;
    virtual int hideCursor() = 0;

    // Another start of the game asked this one to come to the front.
    virtual void bringToFront() = 0;

    // The backend in use; the SDL one unless another was installed.
    static KWindowSystem *get();
    // Installs a backend (not owned; null restores the default).
    static void set(KWindowSystem *backend);

    // [SECTION] Screen
    // The desktop size; while a window is in full screen, the size of the
    // mode it emulates.
    virtual int32_t screenWidth() = 0;
    virtual int32_t screenHeight() = 0;
    // The current display mode (the emulated size while in full screen).
    virtual KDisplayMode currentMode() = 0;
    // The display mode at `index` of the primary display; false past the end.
    virtual bool modeAt(int32_t index, KDisplayMode *mode) = 0;
    // Height of the desktop taken by panels (desktop height - usable height).
    virtual int32_t taskbarHeight() = 0;
    // The outer rectangle of a window of `style` whose client area is
    // `client`: WS_POPUP adds nothing, WS_CAPTION adds the title and borders.
    virtual KRect outerRect(const KRect &client, uint32_t style) = 0;

    // [SECTION] Windows
    // A window class names the procedure its windows start with. Registering
    // an existing name fails; unregistering an unknown one fails.
    bool registerClass(const char *name, KWindowProc proc);
    bool unregisterClass(const char *name);

    // Creates a hidden window of a registered class, centred on the desktop,
    // with a client area of the given size; 0 on failure. Show it with show().
    KWindowHandle createWindow(const char *className, const char16_t *title, uint32_t style,
                               int32_t clientWidth, int32_t clientHeight);
    // Sends WM_DESTROY to the window's current procedure, then removes the
    // window and the messages queued for it. False for no window.
    bool destroyWindow(KWindowHandle window);
    bool isWindow(KWindowHandle window) const;

    // A pointer the window keeps for its owner (null for no window).
    void setUserData(KWindowHandle window, void *data);
    void *userData(KWindowHandle window) const;
    // Replaces the procedure and returns the previous one (null for no window).
    KWindowProc setWindowProc(KWindowHandle window, KWindowProc proc);

    // WS_* style bits; the backend reshapes the window (WS_POPUP: borderless).
    uint32_t style(KWindowHandle window) const;
    virtual bool setStyle(KWindowHandle window, uint32_t style) = 0;
    // The outer rectangle in screen pixels, and moving it (its size too).
    virtual bool windowRect(KWindowHandle window, KRect *rect) = 0;
    virtual bool moveWindow(KWindowHandle window, const KRect &outer) = 0;
    // SW_HIDE, SW_SHOWNORMAL / SW_SHOW / SW_RESTORE, SW_MINIMIZE /
    // SW_SHOWMINIMIZED, SW_MAXIMIZE. True when the window was visible before.
    virtual bool show(KWindowHandle window, int32_t command) = 0;
    virtual bool isVisible(KWindowHandle window) = 0;
    virtual bool isMinimized(KWindowHandle window) = 0;
    // The UTF-16 title (zero-terminated; null clears it).
    virtual bool setTitle(KWindowHandle window, const char16_t *title);
    std::u16string title(KWindowHandle window) const;

    // The window that has the keyboard (0 when another program has it), and
    // asking for it; the latter also stands for giving the window the focus.
    virtual KWindowHandle foregroundWindow() = 0;
    virtual bool setForegroundWindow(KWindowHandle window) = 0;

    // (0, 0, width, height) of the client area, in back-buffer pixels: in
    // full screen that is the emulated mode's size.
    virtual bool clientRect(KWindowHandle window, KRect *rect) = 0;
    // Puts the window into full screen emulating a mode of width x height
    // (the back buffer keeps that size and is scaled to the display with its
    // aspect kept, black bars beside it; the display mode does not change, and
    // the screen saver is held off), or back into a window whose client area
    // is width x height, centred on the desktop.
    virtual bool setFullScreen(KWindowHandle window, int32_t width, int32_t height, bool on) = 0;
    // Where the window's frames go (a target that refuses every frame for no
    // window).
    virtual KPresentTarget &presentTarget(KWindowHandle window) = 0;

    // [SECTION] Messages
    // Takes the first queued message of `window` (0: of any window, and the
    // thread's own messages, WM_QUIT last of all) after turning the pending
    // input of the backend into messages; false when there is none. A stop
    // request from outside the game (KProcessStop) comes first, once, as a
    // WM_CLOSE of the first window.
    bool peekMessage(KWindowHandle window, KWindowMessage *message);
    // As peekMessage, but waits for a message: 1 for a message, 0 for WM_QUIT
    // (which it takes), -1 for a window that does not exist or when the
    // backend fails or gives up waiting.
    int getMessage(KWindowHandle window, KWindowMessage *message);
    // Calls the procedure of the message's window; 0 for no window.
    int64_t dispatch(const KWindowMessage &message);
    // What a procedure does with the messages it leaves: WM_CLOSE destroys
    // the window, WM_RBUTTONUP posts WM_CONTEXTMENU; all others return 0.
    int64_t defWindowProc(KWindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam);
    // When a key message matches an entry (the key and exactly its Shift,
    // Ctrl and Alt, as they were when the message was taken from the queue),
    // posts WM_COMMAND (the command in the low word, 1 in the high word) to
    // `window` and takes the key: the result is true and the caller does not
    // dispatch the message.
    bool translateAccelerator(KWindowHandle window, const KAccelerator *table, int32_t count,
                              const KWindowMessage &message);
    // Queues a message at the end (window 0: a message of the thread). False
    // for a window that does not exist.
    bool postMessage(KWindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam);
    // Asks the message loop to end: WM_QUIT comes once the queue is empty.
    void postQuit(int32_t exitCode);
    // Takes back a pending WM_QUIT; true when there was one.
    bool removeQuit();

    // [SECTION] Input
    // Holds the pointer inside a screen rectangle (null lets it go).
    virtual bool clipCursor(const KRect *screen) = 0;
    // The pointer in screen pixels, and moving it.
    virtual bool cursorPos(KPoint *screen) = 0;
    virtual bool setCursorPos(int32_t x, int32_t y) = 0;
    // Screen pixels <-> the window's client (back-buffer) pixels.
    virtual bool screenToClient(KWindowHandle window, KPoint *point) = 0;
    virtual bool clientToScreen(KWindowHandle window, KPoint *point) = 0;
    // Whether a key or mouse button (VK_*) is down now.
    virtual bool asyncKeyDown(int32_t virtualKey) = 0;
    // Whether the primary and secondary mouse buttons are exchanged.
    virtual bool buttonsSwapped() { return false; }

protected:
    struct Window {
        std::string className;
        KWindowProc proc = nullptr;
        void *userData = nullptr;
        uint32_t style = 0;
        std::u16string title;
        bool destroying = false;
    };

    // Makes the backend's part of a new window (hidden, centred); false
    // refuses the window.
    virtual bool createNative(KWindowHandle window, uint32_t style, int32_t clientWidth,
                              int32_t clientHeight) = 0;
    virtual void destroyNative(KWindowHandle window) = 0;
    // Turns the backend's pending input into queued messages.
    virtual void translatePending() = 0;
    // Waits up to `milliseconds` for input or a posted message; false when
    // the backend gives up.
    virtual bool waitForInput(int32_t milliseconds) = 0;

    // Queues a message made from input, with the Shift, Ctrl and Alt state
    // (kMod* bits) it was made under.
    void postInput(const KWindowMessage &message, uint32_t modifiers);
    // Waits for postMessage from another thread; false on timeout.
    bool waitForPost(int32_t milliseconds);
    // Drops every window, class and queued message (backend state stays).
    void resetWindows();
    const Window *findWindow(KWindowHandle window) const;
    // The first live window made, which input without a window goes to.
    KWindowHandle firstWindow() const;

    std::map<KWindowHandle, Window> windows;

private:
    struct Queued {
        KWindowMessage message;
        uint32_t modifiers;
    };

    uint32_t currentModifiers();
    void closeOnStopRequest();

    std::map<std::string, KWindowProc> classes;
    KWindowHandle lastHandle = 0;
    std::mutex queueLock;
    std::condition_variable posted;
    std::deque<Queued> queue;
    bool quitPending = false;
    int32_t quitCode = 0;
    uint32_t messageModifiers = 0;
    bool stopClosed = false;
};
