// SDL events turned into Windows messages, and the keys' table.
// [SECTION] Keys: SDL scancode -> virtual key and set-1 scan code
// [SECTION] Translation
// [SECTION] Pending input
#include "engine/platform/os/SdlLibrary.h"

#include <poll.h>

#include <algorithm>
#include <cstring>

#include "engine/core/KMiscTools.h"
#include "engine/core/KTextEncoding.h"
#include "engine/platform/os/KWindowSystemSDL.h"
#include "engine/platform/os/KXlibGuard.h"

// [SECTION] Keys: SDL scancode -> virtual key and set-1 scan code

namespace {
struct KeyInfo {
    int32_t virtualKey = 0; // 0: a key without a virtual key
    uint8_t scan = 0;
    bool extended = false;
};

// Keys by their place on a US keyboard; the keypad keeps its own keys
// whatever Num Lock says, and the Alt keys are told apart.
KeyInfo keyInfo(SDL_Scancode code) {
    static const uint8_t letterScans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                            0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                            0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    static const uint8_t keypadScans[9] = {0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        int i = code - SDL_SCANCODE_A;
        return {'A' + i, letterScans[i], false};
    }
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        int i = code - SDL_SCANCODE_1;
        return {'1' + i, uint8_t(0x02 + i), false};
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F10) {
        int i = code - SDL_SCANCODE_F1;
        return {VK_F1 + i, uint8_t(0x3B + i), false};
    }
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) {
        int i = code - SDL_SCANCODE_KP_1;
        return {VK_NUMPAD0 + 1 + i, keypadScans[i], false};
    }
    switch (code) {
    case SDL_SCANCODE_0:
        return {'0', 0x0B, false};
    case SDL_SCANCODE_RETURN:
        return {VK_RETURN, 0x1C, false};
    case SDL_SCANCODE_ESCAPE:
        return {VK_ESCAPE, 0x01, false};
    case SDL_SCANCODE_BACKSPACE:
        return {VK_BACK, 0x0E, false};
    case SDL_SCANCODE_TAB:
        return {VK_TAB, 0x0F, false};
    case SDL_SCANCODE_SPACE:
        return {VK_SPACE, 0x39, false};
    case SDL_SCANCODE_MINUS:
        return {VK_OEM_MINUS, 0x0C, false};
    case SDL_SCANCODE_EQUALS:
        return {VK_OEM_PLUS, 0x0D, false};
    case SDL_SCANCODE_LEFTBRACKET:
        return {VK_OEM_4, 0x1A, false};
    case SDL_SCANCODE_RIGHTBRACKET:
        return {VK_OEM_6, 0x1B, false};
    case SDL_SCANCODE_BACKSLASH:
        return {VK_OEM_5, 0x2B, false};
    case SDL_SCANCODE_NONUSHASH:
        return {VK_OEM_5, 0x2B, false};
    case SDL_SCANCODE_SEMICOLON:
        return {VK_OEM_1, 0x27, false};
    case SDL_SCANCODE_APOSTROPHE:
        return {VK_OEM_7, 0x28, false};
    case SDL_SCANCODE_GRAVE:
        return {VK_OEM_3, 0x29, false};
    case SDL_SCANCODE_COMMA:
        return {VK_OEM_COMMA, 0x33, false};
    case SDL_SCANCODE_PERIOD:
        return {VK_OEM_PERIOD, 0x34, false};
    case SDL_SCANCODE_SLASH:
        return {VK_OEM_2, 0x35, false};
    case SDL_SCANCODE_CAPSLOCK:
        return {VK_CAPITAL, 0x3A, false};
    case SDL_SCANCODE_F11:
        return {VK_F1 + 10, 0x57, false};
    case SDL_SCANCODE_F12:
        return {VK_F12, 0x58, false};
    case SDL_SCANCODE_PRINTSCREEN:
        return {VK_SNAPSHOT, 0x37, true};
    case SDL_SCANCODE_SCROLLLOCK:
        return {VK_SCROLL, 0x46, false};
    case SDL_SCANCODE_PAUSE:
        return {VK_PAUSE, 0x45, false};
    case SDL_SCANCODE_INSERT:
        return {VK_INSERT, 0x52, true};
    case SDL_SCANCODE_HOME:
        return {VK_HOME, 0x47, true};
    case SDL_SCANCODE_PAGEUP:
        return {VK_PRIOR, 0x49, true};
    case SDL_SCANCODE_DELETE:
        return {VK_DELETE, 0x53, true};
    case SDL_SCANCODE_END:
        return {VK_END, 0x4F, true};
    case SDL_SCANCODE_PAGEDOWN:
        return {VK_NEXT, 0x51, true};
    case SDL_SCANCODE_RIGHT:
        return {VK_RIGHT, 0x4D, true};
    case SDL_SCANCODE_LEFT:
        return {VK_LEFT, 0x4B, true};
    case SDL_SCANCODE_DOWN:
        return {VK_DOWN, 0x50, true};
    case SDL_SCANCODE_UP:
        return {VK_UP, 0x48, true};
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return {VK_NUMLOCK, 0x45, true};
    case SDL_SCANCODE_KP_DIVIDE:
        return {VK_DIVIDE, 0x35, true};
    case SDL_SCANCODE_KP_MULTIPLY:
        return {VK_MULTIPLY, 0x37, false};
    case SDL_SCANCODE_KP_MINUS:
        return {VK_SUBTRACT, 0x4A, false};
    case SDL_SCANCODE_KP_PLUS:
        return {VK_ADD, 0x4E, false};
    case SDL_SCANCODE_KP_ENTER:
        return {VK_RETURN, 0x1C, true};
    case SDL_SCANCODE_KP_0:
        return {VK_NUMPAD0, 0x52, false};
    case SDL_SCANCODE_KP_PERIOD:
        return {VK_DECIMAL, 0x53, false};
    case SDL_SCANCODE_NONUSBACKSLASH:
        return {VK_OEM_102, 0x56, false};
    case SDL_SCANCODE_APPLICATION:
        return {VK_APPS, 0x5D, true};
    case SDL_SCANCODE_LCTRL:
        return {VK_CONTROL, 0x1D, false};
    case SDL_SCANCODE_RCTRL:
        return {VK_CONTROL, 0x1D, true};
    case SDL_SCANCODE_LSHIFT:
        return {VK_SHIFT, 0x2A, false};
    case SDL_SCANCODE_RSHIFT:
        return {VK_SHIFT, 0x36, false};
    case SDL_SCANCODE_LALT:
        return {VK_LMENU, 0x38, false};
    case SDL_SCANCODE_RALT:
        return {VK_RMENU, 0x38, true};
    case SDL_SCANCODE_LGUI:
        return {VK_LWIN, 0x5B, true};
    case SDL_SCANCODE_RGUI:
        return {VK_RWIN, 0x5C, true};
    default:
        return {};
    }
}

uint32_t modifiersOf(Uint16 mod) {
    uint32_t modifiers = 0;
    if (mod & KMOD_SHIFT) modifiers |= kModShift;
    if (mod & KMOD_CTRL) modifiers |= kModControl;
    if (mod & KMOD_ALT) modifiers |= kModAlt;
    return modifiers;
}

uint64_t mouseKeys(uint32_t buttons, Uint16 mod) {
    uint64_t keys = 0;
    if (buttons & SDL_BUTTON_LMASK) keys |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK) keys |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK) keys |= MK_MBUTTON;
    if (mod & KMOD_SHIFT) keys |= MK_SHIFT;
    if (mod & KMOD_CTRL) keys |= MK_CONTROL;
    return keys;
}
} // namespace

bool KWindowSystemSDL::asyncKeyDown(int32_t virtualKey) {
    if (!videoStarted) return false;
    uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
    switch (virtualKey) {
    case VK_LBUTTON:
        return (buttons & SDL_BUTTON_LMASK) != 0;
    case VK_RBUTTON:
        return (buttons & SDL_BUTTON_RMASK) != 0;
    case VK_MBUTTON:
        return (buttons & SDL_BUTTON_MMASK) != 0;
    default:
        break;
    }
    const Uint8 *state = SDL_GetKeyboardState(nullptr);
    switch (virtualKey) {
    case VK_LSHIFT:
        return state[SDL_SCANCODE_LSHIFT];
    case VK_RSHIFT:
        return state[SDL_SCANCODE_RSHIFT];
    case VK_LCONTROL:
        return state[SDL_SCANCODE_LCTRL];
    case VK_RCONTROL:
        return state[SDL_SCANCODE_RCTRL];
    case VK_MENU:
        return state[SDL_SCANCODE_LALT] || state[SDL_SCANCODE_RALT];
    default:
        break;
    }
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        if (state[code] && keyInfo(SDL_Scancode(code)).virtualKey == virtualKey) return true;
    }
    return false;
}

// [SECTION] Translation

void KWindowSystemSDL::translate(const SDL_Event &event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        translateMouse(event);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        translateKey(event);
        break;
    case SDL_TEXTINPUT:
        translateText(event);
        break;
    case SDL_WINDOWEVENT:
        translateWindow(event);
        break;
    case SDL_SYSWMEVENT:
        KXlibGuard::noteEvent(event);
        break;
    case SDL_QUIT:
        // A quit request (the last window closed, or a terminating signal)
        // closes the game window unless its close came with it.
        if (!closeTranslated && firstWindow()) postInput({firstWindow(), WM_CLOSE, 0, 0}, 0);
        break;
    default:
        break;
    }
}

void KWindowSystemSDL::translateMouse(const SDL_Event &event) {
    Uint16 mod = Uint16(SDL_GetModState());
    uint32_t modifiers = modifiersOf(mod);
    // With a renderer, positions in mouse events are already back-buffer
    // pixels: its logical size converts them as they are queued. Without
    // one they are window pixels, converted here.
    auto backPoint = [this](KWindowHandle window, int32_t x, int32_t y) {
        const Native *at = native(window);
        const KPoint point = at && !at->renderer ? windowToClient(*at, x, y) : KPoint{x, y};
        return kPackPoint(point.x, point.y);
    };
    switch (event.type) {
    case SDL_MOUSEMOTION: {
        KWindowHandle window = handleFor(event.motion.windowID);
        if (!window) window = firstWindow();
        if (!window) return;
        postInput({window, WM_MOUSEMOVE, mouseKeys(event.motion.state, mod),
                   backPoint(window, event.motion.x, event.motion.y)},
                  modifiers);
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        KWindowHandle window = handleFor(event.button.windowID);
        if (!window) window = firstWindow();
        if (!window) return;
        uint32_t mask = SDL_BUTTON(event.button.button);
        uint32_t base;
        switch (event.button.button) {
        case SDL_BUTTON_LEFT:
            base = WM_LBUTTONDOWN;
            break;
        case SDL_BUTTON_RIGHT:
            base = WM_RBUTTONDOWN;
            break;
        case SDL_BUTTON_MIDDLE:
            base = WM_MBUTTONDOWN;
            break;
        default:
            return;
        }
        uint32_t message;
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            mouseButtons |= mask;
            // The second, fourth ... press of a series is a double click.
            message = (event.button.clicks >= 2 && event.button.clicks % 2 == 0) ? base + 2 : base;
        } else {
            mouseButtons &= ~mask;
            message = base + 1;
        }
        postInput({window, message, mouseKeys(mouseButtons, mod),
                   backPoint(window, event.button.x, event.button.y)},
                  modifiers);
        return;
    }
    default: {
        KWindowHandle window = handleFor(event.wheel.windowID);
        if (!window) window = firstWindow();
        if (!window || event.wheel.y == 0) return;
        int64_t steps = event.wheel.y;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        int64_t delta = std::clamp<int64_t>(steps * WHEEL_DELTA, -32768, 32767);
        KPoint at;
        cursorPos(&at);
        uint64_t wParam = uint64_t(uint16_t(int16_t(delta))) << 16 | mouseKeys(mouseButtons, mod);
        postInput({window, WM_MOUSEWHEEL, wParam, kPackPoint(at.x, at.y)}, modifiers);
        return;
    }
    }
}

void KWindowSystemSDL::translateKey(const SDL_Event &event) {
    KWindowHandle window = handleFor(event.key.windowID);
    if (!window) window = firstWindow();
    KeyInfo key = keyInfo(event.key.keysym.scancode);
    if (!window || key.virtualKey == 0) return;
    Uint16 mod = event.key.keysym.mod;
    bool release = event.type == SDL_KEYUP;
    bool alt = (mod & KMOD_ALT) != 0;
    bool control = (mod & KMOD_CTRL) != 0;
    bool altKey = key.virtualKey == VK_LMENU || key.virtualKey == VK_RMENU;
    // System keys: with Alt held (not as part of Ctrl+Alt), F10, and Alt.
    bool system = key.virtualKey == VK_F10 || ((alt || altKey) && !control);
    uint32_t message = system ? (release ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (release ? WM_KEYUP : WM_KEYDOWN);
    int64_t lParam = 1 | int64_t(key.scan) << 16;
    if (key.extended) lParam |= int64_t(1) << 24;
    if (system && (alt || altKey)) lParam |= int64_t(1) << 29;
    if (event.key.repeat || release) lParam |= int64_t(1) << 30;
    if (release) lParam |= int64_t(1) << 31;
    uint32_t modifiers = modifiersOf(mod);
    postInput({window, message, uint64_t(key.virtualKey), lParam}, modifiers);
    if (release || system) return;
    // Keys that bring no text event still type a control character.
    uint64_t character = 0;
    if (control && !alt && key.virtualKey >= 'A' && key.virtualKey <= 'Z') {
        character = uint64_t(key.virtualKey - 'A' + 1);
    } else if (!control) {
        switch (key.virtualKey) {
        case VK_BACK:
        case VK_TAB:
        case VK_RETURN:
        case VK_ESCAPE:
            character = uint64_t(key.virtualKey);
            break;
        default:
            break;
        }
    }
    if (character) postInput({window, WM_CHAR, character, lParam}, modifiers);
}

void KWindowSystemSDL::translateText(const SDL_Event &event) {
    KWindowHandle window = handleFor(event.text.windowID);
    if (!window) window = firstWindow();
    if (!window) return;
    Uint16 mod = Uint16(SDL_GetModState());
    // Left Alt types system characters; right Alt may be AltGr, which types
    // ordinary ones.
    bool system = (mod & KMOD_LALT) && !(mod & KMOD_CTRL) && !(mod & KMOD_MODE);
    uint32_t message = system ? WM_SYSCHAR : WM_CHAR;
    uint32_t modifiers = modifiersOf(mod);
    char text[sizeof(event.text.text) + 1] = {};
    std::memcpy(text, event.text.text, sizeof(event.text.text));
    int64_t index = 0;
    while (uint32_t codePoint = decodeTextChar(K_TEXT_UTF8, text, index, true)) {
        if (codePoint >= 0x10000 && codePoint < 0x110000) {
            uint32_t rest = codePoint - 0x10000;
            postInput({window, message, 0xD800 + (rest >> 10), 1}, modifiers);
            postInput({window, message, 0xDC00 + (rest & 0x3FF), 1}, modifiers);
        } else {
            postInput({window, message, codePoint < 0x110000 ? codePoint : 0xFFFD, 1}, modifiers);
        }
    }
}

void KWindowSystemSDL::translateWindow(const SDL_Event &event) {
    KWindowHandle window = handleFor(event.window.windowID);
    Native *at = native(window);
    if (!at) return;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        at->focused = true;
        postInput({window, WM_ACTIVATE, WA_ACTIVE, 0}, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        at->focused = false;
        postInput({window, WM_ACTIVATE, WA_INACTIVE, 0}, 0);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        at->minimized = true;
        postInput({window, WM_SIZE, SIZE_MINIMIZED, 0}, 0);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        at->minimized = false;
        postInput({window, WM_SIZE, SIZE_RESTORED, kPackPoint(at->backWidth, at->backHeight)}, 0);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        at->minimized = false;
        postInput({window, WM_SIZE, SIZE_MAXIMIZED, kPackPoint(at->backWidth, at->backHeight)}, 0);
        break;
    case SDL_WINDOWEVENT_LEAVE:
        postInput({window, WM_MOUSELEAVE, 0, 0}, 0);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        // What the display showed of the window is gone: the next frame on
        // the surface is sent whole.
        at->painted = nullptr;
        break;
    case SDL_WINDOWEVENT_CLOSE:
        closeTranslated = true;
        postInput({window, WM_CLOSE, 0, 0}, 0);
        break;
    default:
        break;
    }
}

// [SECTION] Pending input

void KWindowSystemSDL::translatePending() {
    if (!videoStarted || KXlibGuard::lost()) return;
    closeTranslated = false;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        translate(event);
    // A window destroyed from outside (a "close window" tool) is closed as
    // its close button would close it.
    for (auto &[handle, at] : natives) {
        if (at.gone || !KXlibGuard::takeGone(at.window)) continue;
        at.gone = true;
        KMiscTools::logLine("System: the X server destroyed the game window; closing the game");
        postInput({handle, WM_CLOSE, 0, 0}, 0);
    }
}

bool KWindowSystemSDL::waitForInput(int32_t milliseconds) {
    if (!startVideo() || KXlibGuard::lost()) return false;
    // Woken by input; a message posted from another thread is seen at the
    // next look, at most `milliseconds` later. On X the wait is on the
    // game's own connection: SDL's wait is woken by an event SDL sends to
    // the game window over a second connection, and once another client
    // has destroyed that window the send fails with an error that ends
    // the process when SDL shuts down.
    const int connection = KXlibGuard::connectionFd();
    if (connection < 0) {
        SDL_WaitEventTimeout(nullptr, milliseconds);
        return true;
    }
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
    pollfd input{connection, POLLIN, 0};
    poll(&input, 1, milliseconds);
    return true;
}
