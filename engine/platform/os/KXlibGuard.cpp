// Compiled on its own in a unity build: the X11 headers define macros
// (None, Bool, Status, Window) that other sources would meet.
#include "engine/platform/os/KXlibGuard.h"

#include "engine/platform/os/SdlLibrary.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>
#include <cstring>

#include "engine/core/KMiscTools.h"
#include "engine/platform/os/KProcessStop.h"

namespace {

using SetIOErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);
using SetIOErrorExitHandler = void (*)(Display *, XIOErrorExitHandler, void *);
using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
using GetWindowWMInfo = SDL_bool (*)(SDL_Window *, SDL_SysWMinfo *);
using ConnectionNumberOf = int (*)(Display *);
using SyncDisplay = int (*)(Display *, int);

// The core protocol's DestroyWindow request code.
constexpr unsigned char kDestroyWindowRequest = 4;

// Trivially destroyed state only: the handlers may still run while the
// process exits.
constexpr int kMaxWindows = 8;
struct Watched {
    XID id;
    bool gone;
    bool told;
};
Watched watched[kMaxWindows];
int watchedCount = 0;
Display *gameDisplay = nullptr;
std::atomic<bool> connectionLost{false};
bool installed = false;
SetIOErrorExitHandler setExitHandler = nullptr;
XErrorHandler previousErrorHandler = nullptr;
GetWindowWMInfo windowInfo = nullptr;
ConnectionNumberOf connectionNumber = nullptr;
SyncDisplay syncDisplay = nullptr;

Watched *find(XID id) {
    for (int i = 0; i < watchedCount; ++i)
        if (watched[i].id == id) return &watched[i];
    return nullptr;
}

// After it returns, the call that met the broken connection fails and so
// does every later one on it: the game ends at its next message pump.
void onExitAfterIOError(Display *, void *) {}

int onIOError(Display *display) {
    const bool first = !connectionLost.exchange(true);
    KProcessStop::displayLost();
    if (first) KMiscTools::logLine("System: the connection to the X server was lost");
    // Only the game's connection has the exit handler that returns (Xlib
    // reads it before this runs): on a message box's own connection, which
    // would wait for ever, or without exit handlers, the process ends here.
    if (display != gameDisplay || !setExitHandler)
        KProcessStop::endNow("the display connection was lost");
    return 0;
}

int onError(Display *display, XErrorEvent *error) {
    if (display == gameDisplay && error) {
        const bool noWindow = error->error_code == BadWindow || error->error_code == BadDrawable;
        Watched *window = find(error->resourceid);
        // Drawing into, or tearing down, a window the server no longer has:
        // the window is gone, and the game closes it. SDL asks about the
        // vanished window's parent (none) on the way.
        if (window && (window->gone || noWindow)) {
            window->gone = true;
            return 0;
        }
        if (noWindow && error->resourceid == 0 && watchedCount > 0) return 0;
        // Destroying a window the server has already taken with its parent
        // (another client closed the game window before SDL heard of it)
        // leaves things as the call wanted them.
        if (noWindow && error->request_code == kDestroyWindowRequest && watchedCount > 0) return 0;
        // Once a game window is gone the game is closing: what SDL tears
        // down with it (pointer barriers, contexts) fails the same way.
        for (int i = 0; i < watchedCount; ++i)
            if (watched[i].gone) return 0;
    }
    return previousErrorHandler ? previousErrorHandler(display, error) : 0;
}

XID idOf(SDL_Window *window, Display **display) {
    if (!window || !windowInfo) return 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!windowInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    if (display) *display = info.info.x11.display;
    return info.info.x11.window;
}

} // namespace

bool KXlibGuard::install() {
    if (installed) return true;
    const char *driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return false;
    // The copies SDL loaded; RTLD_NOLOAD loads nothing new.
    void *x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    void *sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    auto setIO = x11 ? reinterpret_cast<SetIOErrorHandler>(dlsym(x11, "XSetIOErrorHandler")) : nullptr;
    auto setError = x11 ? reinterpret_cast<SetErrorHandler>(dlsym(x11, "XSetErrorHandler")) : nullptr;
    if (!setIO || !setError) return false;
    setExitHandler = reinterpret_cast<SetIOErrorExitHandler>(dlsym(x11, "XSetIOErrorExitHandler"));
    connectionNumber = reinterpret_cast<ConnectionNumberOf>(dlsym(x11, "XConnectionNumber"));
    syncDisplay = reinterpret_cast<SyncDisplay>(dlsym(x11, "XSync"));
    windowInfo = sdl ? reinterpret_cast<GetWindowWMInfo>(dlsym(sdl, "SDL_GetWindowWMInfo")) : nullptr;
    setIO(onIOError);
    previousErrorHandler = setError(onError);
    // The server's word that a window was destroyed comes as a raw event.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    installed = true;
    return true;
}

void KXlibGuard::watchWindow(SDL_Window *window) {
    if (!installed || watchedCount == kMaxWindows) return;
    Display *display = nullptr;
    const XID id = idOf(window, &display);
    if (!id) return;
    if (!gameDisplay && display) {
        gameDisplay = display;
        if (setExitHandler) setExitHandler(gameDisplay, onExitAfterIOError, nullptr);
    }
    if (!find(id)) watched[watchedCount++] = {id, false, false};
}

void KXlibGuard::noteEvent(const SDL_Event &event) {
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return;
    const XEvent &x = event.syswm.msg->msg.x11.event;
    if (x.type != DestroyNotify) return;
    if (Watched *window = find(x.xdestroywindow.window)) window->gone = true;
}

bool KXlibGuard::lost() { return connectionLost.load(); }

int KXlibGuard::connectionFd() {
    if (!installed || !gameDisplay || !connectionNumber || connectionLost.load()) return -1;
    return connectionNumber(gameDisplay);
}

void KXlibGuard::settle() {
    if (installed && gameDisplay && syncDisplay && !connectionLost.load()) syncDisplay(gameDisplay, 0);
}

bool KXlibGuard::takeGone(SDL_Window *window) {
    if (!installed || watchedCount == 0) return false;
    Watched *found = find(idOf(window, nullptr));
    if (!found || !found->gone || found->told) return false;
    found->told = true;
    return true;
}
