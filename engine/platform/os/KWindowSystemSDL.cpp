// [SECTION] Start and message boxes
// [SECTION] Screen
// [SECTION] Windows
// [SECTION] Pointer
// (Event translation and the keys: KWindowSystemSDLInput.cpp; presenting:
// KWindowSystemSDLPresent.cpp.)
#include "engine/platform/os/KWindowSystemSDL.h"

#include "engine/platform/os/SdlLibrary.h"

#include <signal.h>

#include <algorithm>
#include <cstring>
#include <tuple>

#include "engine/core/KMiscTools.h"
#include "engine/core/KTextEncoding.h"
#include "engine/platform/os/KProcessStop.h"
#include "engine/platform/os/KXlibGuard.h"

// [SECTION] Start and message boxes

namespace {
// The title of a window whose borders SDL cannot tell.
constexpr int32_t kFallbackTitleHeight = 30;

// A zero-terminated text of `encoding` as UTF-8. SDL takes only well-formed
// UTF-8, so lone surrogates become U+FFFD.
std::string toUtf8(int encoding, const void *text) {
    std::string out;
    int64_t index = 0;
    while (uint32_t codePoint = decodeTextChar(encoding, text, index, true)) {
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF) codePoint = 0xFFFD;
        char units[4];
        int64_t length = 0;
        encodeTextChar(codePoint, K_TEXT_UTF8, length, units);
        out.append(units, size_t(length));
    }
    return out;
}

std::string utf8From16(const std::u16string &text) {
    return toUtf8(K_TEXT_UTF16, text.c_str());
}
} // namespace

KWindowSystemSDL::~KWindowSystemSDL() {
    if (probe.child >= 0) {
        kill(probe.child, SIGKILL);
        finishRendererProbe();
    }
    while (!natives.empty())
        destroyNative(natives.begin()->first);
    if (videoStarted && !KXlibGuard::lost()) {
        KXlibGuard::settle();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool KWindowSystemSDL::startVideo() {
    if (!videoTried) {
        videoTried = true;
        // Windows' double click: a second press within 500 ms and 2 pixels.
        SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, "500");
        SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "2");
        // As on Windows, the click that gives the window the focus reaches
        // the game. SDL's X11 driver drops by default a press that comes
        // with a focus change (a focus set and a click sent together, the
        // focus coming back from another client), while the release still
        // arrives: the element under the pointer would take the hover
        // without the click.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // The screen saver is held off only while a window is in full screen.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        // A window surface is the window system's own memory (shared memory
        // under X), not a texture of a renderer drawn again by OpenGL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Stop signals are the game's (KProcessStop), also while SDL waits.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        startRendererProbe();
        videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (videoStarted) {
            const char *driver = SDL_GetCurrentVideoDriver();
            headlessDriver =
                !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
            interactive = !headlessDriver;
            KXlibGuard::install();
        } else {
            KMiscTools::logLine("System: no video driver (%s), WARNING", SDL_GetError());
        }
    }
    return videoStarted;
}

bool KWindowSystemSDL::canShowBoxes() {
    startVideo();
    return interactive && !KXlibGuard::lost();
}

bool KWindowSystemSDL::alwaysFocused() const {
    return headlessDriver;
}

std::string KWindowSystemSDL::dialogText(const char *text) {
    if (!text) return std::string();
    int encoding = g_textEncoding;
    if (encoding < K_TEXT_ANSI || encoding > K_TEXT_UTF32) encoding = K_TEXT_UTF8;
    return toUtf8(encoding, text);
}

std::string KWindowSystemSDL::dialogLines(const std::string &text, size_t columns) {
    if (columns == 0) return text;
    constexpr size_t none = std::string::npos;
    std::string out;
    out.reserve(text.size() + text.size() / columns + 1);
    size_t count = 0; // characters on the line under way
    // The line's last space and last slash in `out`, with the characters
    // before each on the line.
    size_t space = none, slash = none;
    size_t beforeSpace = 0, beforeSlash = 0;
    for (const char c : text) {
        if (c == '\n') {
            out += c;
            count = 0;
            space = slash = none;
            continue;
        }
        // A UTF-8 continuation byte belongs to the character before it.
        const bool startsCharacter = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        if (c == ' ' && count == columns) {
            // A space just past the full line is the break.
            out += '\n';
            count = 0;
            space = slash = none;
            continue;
        }
        if (startsCharacter && count == columns) {
            if (space != none) {
                // The space becomes the break; what follows it goes on.
                out[space] = '\n';
                count -= beforeSpace + 1;
                if (slash != none && slash > space)
                    beforeSlash -= beforeSpace + 1;
                else
                    slash = none;
                space = none;
            } else if (slash != none) {
                out.insert(slash + 1, 1, '\n');
                count -= beforeSlash + 1;
                slash = none;
            } else {
                out += '\n';
                count = 0;
            }
        }
        if (startsCharacter) {
            if (c == ' ') {
                space = out.size();
                beforeSpace = count;
            } else if (c == '/') {
                slash = out.size();
                beforeSlash = count;
            }
            ++count;
        }
        out += c;
    }
    return out;
}

int KWindowSystemSDL::messageBox(const char *caption, const char *text) {
    std::string title = dialogText(caption);
    std::string message = dialogText(text);
    if (!canShowBoxes()) {
        KMiscTools::logLine("System: message box '%s': %s", title.c_str(), message.c_str());
        return 1;
    }
    const KProcessStop::ModalSection waiting;
    // A box that cannot be shown (an X server without the fonts SDL's boxes
    // need) leaves its words in the log rather than nowhere.
    const std::string lines = dialogLines(message);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), lines.c_str(), nullptr) != 0)
        KMiscTools::logLine("System: message box '%s' could not be shown (%s): %s", title.c_str(),
                            SDL_GetError(), message.c_str());
    return 1;
}

int KWindowSystemSDL::reportDialog(const char *message, const char *firstButton, const char *caption,
                                   const char *secondButton) {
    std::string title = dialogText(caption);
    std::string body = dialogText(message);
    if (!canShowBoxes()) {
        KMiscTools::logLine("System: report '%s': %s", title.c_str(), body.c_str());
        return secondButton ? 1 : 0;
    }
    std::string first = firstButton ? dialogText(firstButton) : std::string("OK");
    std::string second = dialogText(secondButton);
    SDL_MessageBoxButtonData buttons[2];
    int count = 0;
    // With one button, Escape answers it too.
    Uint32 firstFlags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (!secondButton) firstFlags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    buttons[count++] = {firstFlags, 0, first.c_str()};
    if (secondButton) buttons[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, second.c_str()};
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_WARNING;
    data.title = title.c_str();
    const std::string lines = dialogLines(body);
    data.message = lines.c_str();
    data.numbuttons = count;
    data.buttons = buttons;
    int pressed = 0;
    const KProcessStop::ModalSection waiting;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        KMiscTools::logLine("System: report '%s' could not be shown (%s): %s", title.c_str(), SDL_GetError(),
                            body.c_str());
        return secondButton ? 1 : 0;
    }
    return pressed == 1 ? 1 : 0;
}

int KWindowSystemSDL::showCursor() {
    ++cursorCount;
    if (cursorCount >= 0 && videoStarted) SDL_ShowCursor(SDL_ENABLE);
    return cursorCount;
}

int KWindowSystemSDL::hideCursor() {
    --cursorCount;
    if (cursorCount < 0 && videoStarted) SDL_ShowCursor(SDL_DISABLE);
    return cursorCount;
}

void KWindowSystemSDL::bringToFront() {
    Native *at = native(firstWindow());
    if (!at) return;
    SDL_ShowWindow(at->window);
    SDL_RestoreWindow(at->window);
    at->minimized = false;
    SDL_RaiseWindow(at->window);
    if (!alwaysFocused() && !(SDL_GetWindowFlags(at->window) & SDL_WINDOW_INPUT_FOCUS)) {
        SDL_FlashWindow(at->window, SDL_FLASH_UNTIL_FOCUSED);
    }
}

// [SECTION] Screen

namespace {
KDisplayMode modeFrom(const SDL_DisplayMode &mode) {
    // 32-bit modes are told as 24 bits of colour in a 4-byte pixel.
    int32_t bits = SDL_BYTESPERPIXEL(mode.format) == 4 ? 32 : int32_t(SDL_BITSPERPIXEL(mode.format));
    return {mode.w, mode.h, bits, mode.refresh_rate > 0 ? mode.refresh_rate : 60};
}
} // namespace

KWindowSystemSDL::Native *KWindowSystemSDL::fullScreenNative() {
    for (auto &[handle, at] : natives) {
        if (at.fullScreen) return &at;
    }
    return nullptr;
}

KDisplayMode KWindowSystemSDL::currentMode() {
    KDisplayMode result;
    SDL_DisplayMode mode;
    if (startVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) result = modeFrom(mode);
    if (const Native *full = fullScreenNative()) {
        result.width = full->backWidth;
        result.height = full->backHeight;
    }
    return result;
}

int32_t KWindowSystemSDL::screenWidth() {
    return currentMode().width;
}

int32_t KWindowSystemSDL::screenHeight() {
    return currentMode().height;
}

bool KWindowSystemSDL::modeAt(int32_t index, KDisplayMode *mode) {
    if (index < 0 || !startVideo() || index >= SDL_GetNumDisplayModes(0)) return false;
    SDL_DisplayMode found;
    if (SDL_GetDisplayMode(0, index, &found) != 0) return false;
    if (mode) *mode = modeFrom(found);
    return true;
}

int32_t KWindowSystemSDL::taskbarHeight() {
    SDL_Rect whole, usable;
    if (!startVideo() || SDL_GetDisplayBounds(0, &whole) != 0 ||
        SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return 0;
    }
    return whole.h > usable.h ? whole.h - usable.h : 0;
}

KRect KWindowSystemSDL::outerRect(const KRect &client, uint32_t windowStyle) {
    KRect outer = client;
    if (!(windowStyle & WS_CAPTION) || (windowStyle & WS_POPUP)) return outer;
    // A shown window with a frame tells the frame's size.
    for (auto &[handle, at] : natives) {
        Uint32 flags = SDL_GetWindowFlags(at.window);
        if (!(flags & SDL_WINDOW_SHOWN) || (flags & SDL_WINDOW_BORDERLESS) || at.fullScreen) continue;
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(at.window, &top, &left, &bottom, &right) == 0 && top > 0) {
            return {client.left - left, client.top - top, client.right + right, client.bottom + bottom};
        }
    }
    outer.top -= kFallbackTitleHeight;
    return outer;
}

// [SECTION] Windows

KWindowSystemSDL::Native *KWindowSystemSDL::native(KWindowHandle window) {
    auto found = natives.find(window);
    return found == natives.end() ? nullptr : &found->second;
}

KWindowHandle KWindowSystemSDL::handleFor(uint32_t id) {
    for (auto &[handle, at] : natives) {
        if (SDL_GetWindowID(at.window) == id) return handle;
    }
    return 0;
}

uint32_t KWindowSystemSDL::sdlWindowId(KWindowHandle window) {
    Native *at = native(window);
    return at ? SDL_GetWindowID(at->window) : 0;
}

bool KWindowSystemSDL::createNative(KWindowHandle window, uint32_t windowStyle, int32_t clientWidth,
                                    int32_t clientHeight) {
    if (!startVideo()) return false;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (windowStyle & WS_POPUP) flags |= SDL_WINDOW_BORDERLESS;
    int width = clientWidth > 0 ? clientWidth : 1;
    int height = clientHeight > 0 ? clientHeight : 1;
    std::string name = utf8From16(title(window));
    SDL_Window *made =
        SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!made) {
        KMiscTools::logLine("System: SDL_CreateWindow failed (%s), ERROR", SDL_GetError());
        return false;
    }
    Native &at = natives[window];
    at.window = made;
    at.backWidth = width;
    at.backHeight = height;
    choosePresentPath(at);
    // After the renderer: an OpenGL renderer may give the window a new X
    // window.
    KXlibGuard::watchWindow(made);
    targets.emplace(std::piecewise_construct, std::forward_as_tuple(window),
                    std::forward_as_tuple(this, window));
    return true;
}

void KWindowSystemSDL::destroyNative(KWindowHandle window) {
    Native *at = native(window);
    if (!at) return;
    if (KXlibGuard::lost()) {
        // Nothing can reach the server any more: the records go.
        natives.erase(window);
        targets.erase(window);
        return;
    }
    bool wasFullScreen = at->fullScreen;
    if (at->texture) SDL_DestroyTexture(at->texture);
    if (at->renderer) SDL_DestroyRenderer(at->renderer);
    SDL_DestroyWindow(at->window);
    // Destroying a window another client destroyed first is an error the
    // game's handler answers; it is read now, while that handler is there.
    KXlibGuard::settle();
    natives.erase(window);
    targets.erase(window);
    if (wasFullScreen && !fullScreenNative()) SDL_EnableScreenSaver();
}

bool KWindowSystemSDL::setStyle(KWindowHandle window, uint32_t windowStyle) {
    Native *at = native(window);
    if (!at) return false;
    windows[window].style = windowStyle;
    if (!at->fullScreen) SDL_SetWindowBordered(at->window, (windowStyle & WS_POPUP) ? SDL_FALSE : SDL_TRUE);
    return true;
}

bool KWindowSystemSDL::windowRect(KWindowHandle window, KRect *rect) {
    Native *at = native(window);
    if (!at) return false;
    if (!rect) return true;
    if (at->fullScreen) {
        *rect = {0, 0, at->backWidth, at->backHeight};
        return true;
    }
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(at->window, &x, &y);
    SDL_GetWindowSize(at->window, &width, &height);
    *rect = outerRect({x, y, x + width, y + height}, style(window));
    return true;
}

bool KWindowSystemSDL::moveWindow(KWindowHandle window, const KRect &outer) {
    Native *at = native(window);
    if (!at || at->fullScreen) return false;
    KRect frame = outerRect(KRect{}, style(window));
    int width = outer.width() - frame.width();
    int height = outer.height() - frame.height();
    if (width <= 0 || height <= 0) return false;
    SDL_SetWindowSize(at->window, width, height);
    SDL_SetWindowPosition(at->window, outer.left - frame.left, outer.top - frame.top);
    at->backWidth = width;
    at->backHeight = height;
    if (at->renderer) SDL_RenderSetLogicalSize(at->renderer, width, height);
    return true;
}

bool KWindowSystemSDL::show(KWindowHandle window, int32_t command) {
    Native *at = native(window);
    if (!at) return false;
    bool wasVisible = (SDL_GetWindowFlags(at->window) & SDL_WINDOW_SHOWN) != 0;
    switch (command) {
    case SW_HIDE:
        SDL_HideWindow(at->window);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        SDL_ShowWindow(at->window);
        SDL_MinimizeWindow(at->window);
        at->minimized = true;
        break;
    case SW_MAXIMIZE:
        SDL_ShowWindow(at->window);
        SDL_MaximizeWindow(at->window);
        at->minimized = false;
        break;
    default:
        SDL_ShowWindow(at->window);
        if (at->minimized || (SDL_GetWindowFlags(at->window) & SDL_WINDOW_MAXIMIZED))
            SDL_RestoreWindow(at->window);
        at->minimized = false;
        break;
    }
    return wasVisible;
}

bool KWindowSystemSDL::isVisible(KWindowHandle window) {
    Native *at = native(window);
    return at && (SDL_GetWindowFlags(at->window) & SDL_WINDOW_SHOWN);
}

bool KWindowSystemSDL::isMinimized(KWindowHandle window) {
    Native *at = native(window);
    return at && at->minimized;
}

bool KWindowSystemSDL::setTitle(KWindowHandle window, const char16_t *text) {
    if (!KWindowSystem::setTitle(window, text)) return false;
    if (Native *at = native(window)) SDL_SetWindowTitle(at->window, utf8From16(title(window)).c_str());
    return true;
}

KWindowHandle KWindowSystemSDL::foregroundWindow() {
    if (alwaysFocused()) return firstWindow();
    for (auto &[handle, at] : natives) {
        if (at.focused) return handle;
    }
    return 0;
}

bool KWindowSystemSDL::setForegroundWindow(KWindowHandle window) {
    Native *at = native(window);
    if (!at) return false;
    SDL_RaiseWindow(at->window);
    return true;
}

bool KWindowSystemSDL::clientRect(KWindowHandle window, KRect *rect) {
    Native *at = native(window);
    if (!at) return false;
    if (rect) *rect = {0, 0, at->backWidth, at->backHeight};
    return true;
}

bool KWindowSystemSDL::setFullScreen(KWindowHandle window, int32_t width, int32_t height, bool on) {
    Native *at = native(window);
    if (!at || width <= 0 || height <= 0) return false;
    if (on) {
        if (SDL_SetWindowFullscreen(at->window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            KMiscTools::logLine("System: SDL_SetWindowFullscreen failed (%s), ERROR", SDL_GetError());
            return false;
        }
        SDL_DisableScreenSaver();
    } else {
        if (SDL_SetWindowFullscreen(at->window, 0) != 0) {
            KMiscTools::logLine("System: SDL_SetWindowFullscreen failed (%s), ERROR", SDL_GetError());
            return false;
        }
        SDL_SetWindowBordered(at->window, (style(window) & WS_POPUP) ? SDL_FALSE : SDL_TRUE);
        SDL_SetWindowSize(at->window, width, height);
        SDL_SetWindowPosition(at->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    at->fullScreen = on;
    at->backWidth = width;
    at->backHeight = height;
    if (at->renderer) SDL_RenderSetLogicalSize(at->renderer, width, height);
    if (!on && !fullScreenNative()) SDL_EnableScreenSaver();
    return true;
}

// [SECTION] Pointer
// While a window is in full screen, the screen is its back buffer: screen
// and client pixels are the same, as they would be after a real mode change.

KLetterbox KWindowSystemSDL::letterbox(const Native &at) {
    int width = 0, height = 0;
    SDL_GetWindowSize(at.window, &width, &height);
    return KLetterbox::fit(at.backWidth, at.backHeight, width, height);
}

KPoint KWindowSystemSDL::windowToClient(const Native &at, int32_t x, int32_t y) {
    if (!at.renderer) {
        letterbox(at).windowToBack(at.backWidth, at.backHeight, x, y);
        return {x, y};
    }
    float logicalX = 0, logicalY = 0;
    SDL_RenderWindowToLogical(at.renderer, x, y, &logicalX, &logicalY);
    return {int32_t(SDL_floorf(logicalX)), int32_t(SDL_floorf(logicalY))};
}

KPoint KWindowSystemSDL::clientToWindow(const Native &at, int32_t x, int32_t y) {
    if (!at.renderer) {
        letterbox(at).backToWindow(at.backWidth, at.backHeight, x, y);
        return {x, y};
    }
    int windowX = 0, windowY = 0;
    SDL_RenderLogicalToWindow(at.renderer, float(x), float(y), &windowX, &windowY);
    return {windowX, windowY};
}

bool KWindowSystemSDL::screenToClient(KWindowHandle window, KPoint *point) {
    Native *at = native(window);
    if (!at || !point) return false;
    if (at->fullScreen) return true;
    int x = 0, y = 0;
    SDL_GetWindowPosition(at->window, &x, &y);
    *point = windowToClient(*at, point->x - x, point->y - y);
    return true;
}

bool KWindowSystemSDL::clientToScreen(KWindowHandle window, KPoint *point) {
    Native *at = native(window);
    if (!at || !point) return false;
    if (at->fullScreen) return true;
    int x = 0, y = 0;
    SDL_GetWindowPosition(at->window, &x, &y);
    KPoint inWindow = clientToWindow(*at, point->x, point->y);
    *point = {inWindow.x + x, inWindow.y + y};
    return true;
}

bool KWindowSystemSDL::cursorPos(KPoint *screen) {
    if (!screen || !startVideo()) return false;
    if (Native *full = fullScreenNative()) {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        *screen = windowToClient(*full, x, y);
        return true;
    }
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    *screen = {x, y};
    return true;
}

bool KWindowSystemSDL::setCursorPos(int32_t x, int32_t y) {
    if (!startVideo()) return false;
    if (Native *full = fullScreenNative()) {
        KPoint inWindow = clientToWindow(*full, x, y);
        SDL_WarpMouseInWindow(full->window, inWindow.x, inWindow.y);
        return true;
    }
    if (SDL_WarpMouseGlobal(x, y) == 0) return true;
    Native *at = native(firstWindow());
    if (!at) return false;
    int left = 0, top = 0;
    SDL_GetWindowPosition(at->window, &left, &top);
    SDL_WarpMouseInWindow(at->window, x - left, y - top);
    return true;
}

bool KWindowSystemSDL::clipCursor(const KRect *screen) {
    if (!screen) {
        for (auto &[handle, at] : natives)
            SDL_SetWindowMouseRect(at.window, nullptr);
        return true;
    }
    Native *full = fullScreenNative();
    Native *at = full ? full : native(firstWindow());
    if (!at) return false;
    KPoint from{screen->left, screen->top};
    KPoint to{screen->right, screen->bottom};
    if (full) {
        from = clientToWindow(*at, from.x, from.y);
        to = clientToWindow(*at, to.x, to.y);
    } else {
        int left = 0, top = 0;
        SDL_GetWindowPosition(at->window, &left, &top);
        from = {from.x - left, from.y - top};
        to = {to.x - left, to.y - top};
    }
    SDL_Rect rect{from.x, from.y, std::max(1, to.x - from.x), std::max(1, to.y - from.y)};
    return SDL_SetWindowMouseRect(at->window, &rect) == 0;
}
