#include "engine/platform/rendering/KInputDevice.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KDisplay.h"
#include "engine/platform/rendering/KGraphic.h"
#include "engine/platform/rendering/KRenderer.h"
#include "engine/platform/rendering/KWindowD3D9.h"
#include "engine/platform/rendering/KWindowEvent.h"
#include "engine/platform/os/KWindowSystem.h"

// [SECTION] Tables

const int32_t KInputDevice::keyTable[kKeyCount] = {
    VK_LEFT, VK_UP, VK_DOWN, VK_RIGHT, VK_SPACE, VK_SHIFT, VK_SHIFT, VK_RETURN, VK_CONTROL, VK_CONTROL,
    // F1 .. F12
    VK_F1, VK_F1 + 1, VK_F1 + 2, VK_F1 + 3, VK_F1 + 4, VK_F1 + 5, VK_F1 + 6, VK_F1 + 7, VK_F1 + 8, VK_F1 + 9,
    VK_F1 + 10, VK_F1 + 11, VK_BACK, VK_TAB, VK_ESCAPE,
    // A .. Z
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U',
    'V', 'W', 'X', 'Y', 'Z',
    // 0 .. 9 and the numeric pad
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', VK_NUMPAD0, VK_NUMPAD0 + 1, VK_NUMPAD0 + 2,
    VK_NUMPAD0 + 3, VK_NUMPAD0 + 4, VK_NUMPAD0 + 5, VK_NUMPAD0 + 6, VK_NUMPAD0 + 7, VK_NUMPAD0 + 8,
    VK_NUMPAD0 + 9, VK_MULTIPLY, VK_ADD, VK_SUBTRACT, VK_DECIMAL, VK_DIVIDE, VK_CLEAR, VK_MENU, VK_LWIN,
    VK_RWIN, VK_NUMLOCK, VK_SCROLL, VK_OEM_1, VK_OEM_PLUS, VK_OEM_COMMA, VK_OEM_MINUS, VK_OEM_PERIOD,
    VK_OEM_2, VK_OEM_3, VK_OEM_4, VK_OEM_5, VK_OEM_6, VK_OEM_7, VK_END, VK_HOME, VK_DELETE, VK_INSERT,
    VK_SNAPSHOT, VK_PRIOR, VK_NEXT, VK_LMENU, VK_RMENU, -1};

// A black-edged white pointer, its tip at the top-left pixel.
const unsigned char KInputDevice::cursorImage[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x17, 0x08, 0x06, 0x00, 0x00, 0x00, 0x02, 0xF6, 0xCF,
    0xD9, 0x00, 0x00, 0x00, 0x63, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0xCD, 0xD4, 0xDB, 0x0A, 0x80,
    0x20, 0x10, 0x45, 0xD1, 0xF3, 0xFF, 0x3F, 0xBD, 0xA3, 0x07, 0x21, 0x64, 0x9C, 0x2B, 0x42, 0x1B,
    0x7A, 0x1B, 0x57, 0x81, 0x9A, 0x24, 0xA1, 0x61, 0x4C, 0x11, 0xDE, 0x26, 0x08, 0xAB, 0x2E, 0xC2,
    0xB7, 0x0E, 0xC2, 0x5E, 0x15, 0xC1, 0xAA, 0x82, 0x70, 0x2A, 0x8B, 0xE0, 0x95, 0x41, 0x88, 0x8A,
    0x10, 0x32, 0x79, 0x08, 0xD9, 0x4E, 0x08, 0x95, 0x2C, 0x24, 0x1A, 0xB6, 0x1E, 0xFF, 0x24, 0xB6,
    0xB7, 0x71, 0xBD, 0xA1, 0x05, 0x6C, 0xC3, 0xB5, 0x73, 0x60, 0x0C, 0x95, 0x81, 0xBB, 0xD7, 0xFC,
    0x1F, 0x3F, 0x9B, 0xD1, 0x57, 0x78, 0x8B, 0x1F, 0xC8, 0x76, 0xB0, 0x5E, 0xB5, 0xDC, 0x15, 0xAB,
    0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82,
};
const size_t KInputDevice::cursorImageSize = sizeof cursorImage;

// [SECTION] Module state

namespace {

// In code order, so that a later code for the same key wins.
std::array<int32_t, 256> buildKeyMap() {
    std::array<int32_t, 256> map;
    map.fill(KInputDevice::kNoKey);
    for (int32_t code = 0; code < KInputDevice::kKeyCount; ++code) {
        int32_t key = KInputDevice::keyTable[code];
        if (key >= 0 && key < 256) map[size_t(key)] = code;
    }
    return map;
}

// Truncates toward zero; a value an int cannot hold gives its nearest end,
// not a meaningless one (a scale of 0 makes infinities).
int32_t truncated(double value) {
    if (std::isnan(value)) return 0;
    if (value <= -2147483648.0) return INT32_MIN;
    if (value >= 2147483647.0) return INT32_MAX;
    return int32_t(value);
}

// The real pointer in the input window's client pixels.
bool clientCursor(KPoint *point) {
    KWindowSystem *ws = KWindowSystem::get();
    if (!ws->cursorPos(point)) return false;
    return ws->screenToClient(KInputDevice::inputWindow->getWindowHandle(), point);
}

KWindowEvent pointerEvent(int32_t type, int32_t x, int32_t y, int32_t button) {
    KWindowEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    event.button = button;
    return event;
}

// The delayed button-up of the last release, then a move that takes the
// pointer off every element.
void sendRelease(KWindowEventCallback callback) {
    const KInputDevice::MouseFilterState &state = KInputDevice::mouseFilter;
    KWindowEvent up = pointerEvent(KWindowEvent::kButtonUp, state.releaseX, state.releaseY, 1);
    callback(&up);
    KWindowEvent away = pointerEvent(KWindowEvent::kMouseMove, -1000, -1000, 1);
    callback(&away);
}

} // namespace

KWindowD3D9 *KInputDevice::inputWindow = nullptr;
KGraphic *KInputDevice::cursorGraphic = nullptr;
std::array<int32_t, 256> KInputDevice::keyMap = buildKeyMap();
float KInputDevice::windowScale = 1.0f;
int32_t KInputDevice::windowOffsetX = 0;
int32_t KInputDevice::windowOffsetY = 0;
bool KInputDevice::filterOn = false;
int32_t KInputDevice::filteredX = 0;
int32_t KInputDevice::filteredY = 0;
bool KInputDevice::filteredLeftDown = false;
bool KInputDevice::pointerAway = false;
KInputDevice::MouseFilterState KInputDevice::mouseFilter;

// [SECTION] Binding

void KInputDevice::initialize(KWindowD3D9 *window) {
    keyMap = buildKeyMap();
    windowScale = 1.0f;
    windowOffsetX = windowOffsetY = 0;
    inputWindow = window;
    pointerAway = false;

    delete cursorGraphic;
    cursorGraphic = KRenderer::newGraphicForRenderer();
    if (!cursorGraphic) return;
    cursorGraphic->setSmoothFilter(true);
    // A graphic that cannot hold the picture would draw nothing; without one
    // drawCursor does nothing at all.
    if (!cursorGraphic->loadPictureFromMemory(".png", cursorImage, cursorImageSize, true, true, false, 0,
                                              nullptr)) {
        delete cursorGraphic;
        cursorGraphic = nullptr;
    }
}

bool KInputDevice::setWindowScale(float scale, int32_t offsetX, int32_t offsetY) {
    bool changed = scale != windowScale || offsetX != windowOffsetX || offsetY != windowOffsetY;
    windowScale = scale;
    windowOffsetX = offsetX;
    windowOffsetY = offsetY;
    return changed;
}

// [SECTION] Pointer

int KInputDevice::getMouseX() {
    if (!inputWindow) return 0;
    if (filterOn) return filteredX;
    if (pointerAway) return kPointerAway;
    KPoint point;
    if (!clientCursor(&point)) return 0;
    return truncated(float(point.x - windowOffsetX) * windowScale);
}

int KInputDevice::getMouseY() {
    if (!inputWindow) return 0;
    if (filterOn) return filteredY;
    if (pointerAway) return kPointerAway;
    KPoint point;
    if (!clientCursor(&point)) return 0;
    return truncated(float(point.y - windowOffsetY) * windowScale);
}

int KInputDevice::getRawMouseX() {
    if (!inputWindow) return 0;
    if (pointerAway) return kPointerAway;
    KPoint point;
    if (!clientCursor(&point)) return 0;
    return truncated((point.x + 0.5 - windowOffsetX) * windowScale);
}

int KInputDevice::getRawMouseY() {
    if (!inputWindow) return 0;
    if (pointerAway) return kPointerAway;
    KPoint point;
    if (!clientCursor(&point)) return 0;
    return truncated((point.y + 0.5 - windowOffsetY) * windowScale);
}

void KInputDevice::setMousePosition(int gameX, int gameY) {
    if (!inputWindow) return;
    // Far beyond any screen, yet room for the window system to add the
    // window's place (a scale of 0 would ask for infinity).
    constexpr double kLimit = 1 << 24;
    KPoint point;
    point.x =
        truncated(std::clamp<double>(float(gameX) / windowScale + float(windowOffsetX), -kLimit, kLimit));
    point.y =
        truncated(std::clamp<double>(float(gameY) / windowScale + float(windowOffsetY), -kLimit, kLimit));
    KWindowSystem *ws = KWindowSystem::get();
    if (!ws->clientToScreen(inputWindow->getWindowHandle(), &point)) return;
    ws->setCursorPos(point.x, point.y);
}

bool KInputDevice::isLeftButtonDown() {
    if (!inputWindow) return false;
    if (filterOn) return filteredLeftDown;
    KWindowSystem *ws = KWindowSystem::get();
    return ws->asyncKeyDown(ws->buttonsSwapped() ? VK_RBUTTON : VK_LBUTTON);
}

// [SECTION] Cursor and keys

void KInputDevice::showCursor() {
    KDisplay::cursorHidden = false;
    while (KWindowSystem::get()->showCursor() < 0) {
    }
}

void KInputDevice::hideCursor() {
    KDisplay::cursorHidden = true;
    while (KWindowSystem::get()->hideCursor() >= 0) {
    }
}

int32_t KInputDevice::getKeyCode(uint64_t virtualKey) {
    if (virtualKey > 255) return kNoKey;
    return keyMap[virtualKey];
}

void KInputDevice::drawCursor() {
    if (!cursorGraphic || !inputWindow || pointerAway) return;
    inputWindow->resetWorldView();
    cursorGraphic->blitAlpha(0.0f, 0.0f, cursorGraphic->getWidth(), cursorGraphic->getHeight(),
                             int16_t(getRawMouseX() - 1), int16_t(getRawMouseY() - 1));
}

// [SECTION] Mouse filter

void filterMouseEvent(KWindowEventCallback callback, KWindowEvent &event) {
    KInputDevice::MouseFilterState &state = KInputDevice::mouseFilter;
    switch (event.type) {
    case KWindowEvent::kButtonDown:
    case KWindowEvent::kDoubleClick: {
        if (event.button != 1) {
            event.type = KWindowEvent::kNone;
            return;
        }
        int32_t now = KMiscTools::readClockMs();
        if (state.pressActive || state.releaseCountdown >= 0) {
            state.releaseCountdown = -1;
            state.pressActive = false;
            state.lastX = state.lastY = -1;
            if (callback) sendRelease(callback);
        }
        event.type = KWindowEvent::kFiltered;
        event.phase = KWindowEvent::kPress;
        event.filterWordA = 1;
        event.filterWordB = 0;
        event.filterWordC = 1;
        event.filterX = event.x;
        event.filterY = event.y;
        event.previousX = event.previousY = -1;
        event.x = event.y = 0;
        state.pressActive = true;
        state.lastX = event.filterX;
        state.lastY = event.filterY;
        if (state.lastPressTime != -1 && now - state.lastPressTime < 500) {
            KWindowEvent second;
            second.type = KWindowEvent::kFilteredDoublePress;
            second.filterX = event.filterX;
            second.filterY = event.filterY;
            if (callback) callback(&second);
            state.lastPressTime = -1;
            ++state.pendingDoubleClicks;
        } else {
            state.lastPressTime = now;
        }
        return;
    }
    case KWindowEvent::kMouseMove:
        if (!state.pressActive) {
            event.type = KWindowEvent::kNone;
            return;
        }
        event.type = KWindowEvent::kFiltered;
        event.phase = KWindowEvent::kDrag;
        event.filterX = event.x;
        event.filterY = event.y;
        event.previousX = state.lastX;
        event.previousY = state.lastY;
        event.x = event.y = 0;
        state.lastX = event.filterX;
        state.lastY = event.filterY;
        return;
    case KWindowEvent::kButtonUp:
    case KWindowEvent::kDeactivated:
        if (state.pressActive && (event.type == KWindowEvent::kDeactivated || event.button == 1)) {
            event.type = KWindowEvent::kFiltered;
            event.phase = KWindowEvent::kRelease;
            event.filterX = event.x;
            event.filterY = event.y;
            event.previousX = state.lastX;
            event.previousY = state.lastY;
            event.x = event.y = 0;
            state.pressActive = false;
            state.lastX = state.lastY = -1;
        } else if (event.type == KWindowEvent::kButtonUp) {
            event.type = KWindowEvent::kNone;
        }
        return;
    default:
        return;
    }
}

void emitFilteredMouseEvents(KWindowEventCallback callback, const KWindowEvent &event) {
    KInputDevice::MouseFilterState &state = KInputDevice::mouseFilter;
    if (event.type == KWindowEvent::kFiltered) {
        if (event.phase == KWindowEvent::kPress) {
            KWindowEvent down = pointerEvent(KWindowEvent::kButtonDown, event.filterX, event.filterY, 1);
            if (callback) callback(&down);
        }
        if (event.phase == KWindowEvent::kPress || event.phase == KWindowEvent::kDrag) {
            KWindowEvent move = pointerEvent(KWindowEvent::kMouseMove, event.filterX, event.filterY, 0);
            if (callback) callback(&move);
        } else if (event.phase == KWindowEvent::kRelease) {
            state.releaseX = event.filterX;
            state.releaseY = event.filterY;
            state.releaseCountdown = 20;
        }
    }
    while (state.pendingDoubleClicks > 0) {
        KWindowEvent twice = pointerEvent(KWindowEvent::kDoubleClick, event.filterX, event.filterY, 1);
        if (callback) callback(&twice);
        --state.pendingDoubleClicks;
    }
}

void tickMouseFilter(int32_t elapsedMs, KWindowEventCallback callback) {
    KInputDevice::MouseFilterState &state = KInputDevice::mouseFilter;
    if (state.releaseCountdown < 0) return;
    if (state.releaseCountdown > elapsedMs) {
        state.releaseCountdown -= elapsedMs;
        return;
    }
    state.releaseCountdown = -1;
    if (callback) sendRelease(callback);
}
