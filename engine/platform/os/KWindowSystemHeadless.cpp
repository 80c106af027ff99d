#include "engine/platform/os/KWindowSystemHeadless.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace {
std::string text(const char *s) {
    return s ? s : "";
}
} // namespace

int KWindowSystemHeadless::nextAnswer(int fallback) {
    if (answers.empty()) return fallback;
    int answer = answers.front();
    answers.pop_front();
    return answer;
}

int KWindowSystemHeadless::messageBox(const char *caption, const char *message) {
    calls.push_back({"messageBox", text(caption), text(message), "", ""});
    return nextAnswer(1);
}

int KWindowSystemHeadless::reportDialog(const char *message, const char *firstButton, const char *caption,
                                        const char *secondButton) {
    calls.push_back({"reportDialog", text(caption), text(message), text(firstButton), text(secondButton)});
    return nextAnswer(0);
}

void KWindowSystemHeadless::bringToFront() {
    calls.push_back({"bringToFront", "", "", "", ""});
}

// [SECTION] Screen

namespace {
const std::vector<KDisplayMode> defaultModes = {
    {1920, 1080, 32, 60}, {1600, 900, 32, 60}, {1280, 1024, 32, 60}, {1280, 720, 32, 60},
    {1200, 900, 32, 60},  {1024, 768, 32, 60}, {800, 600, 32, 60},   {1024, 768, 16, 60},
};

KRect centred(int32_t width, int32_t height, int32_t areaWidth, int32_t areaHeight) {
    int32_t left = (areaWidth - width) / 2;
    int32_t top = (areaHeight - height) / 2;
    return {left, top, left + width, top + height};
}

// VK_SHIFT, VK_CONTROL and VK_MENU stand for either key of their pair.
bool heldIn(const std::set<int32_t> &keys, int32_t key) {
    if (keys.count(key)) return true;
    switch (key) {
    case VK_SHIFT:
        return keys.count(VK_LSHIFT) || keys.count(VK_RSHIFT);
    case VK_CONTROL:
        return keys.count(VK_LCONTROL) || keys.count(VK_RCONTROL);
    case VK_MENU:
        return keys.count(VK_LMENU) || keys.count(VK_RMENU);
    default:
        return false;
    }
}
} // namespace

void KWindowSystemHeadless::reset() {
    resetWindows();
    places.clear();
    targets.clear();
    foreground = 0;
    calls.clear();
    answers.clear();
    cursorCount = 0;
    desktopWidth = 1920;
    desktopHeight = 1080;
    panelHeight = 40;
    titleHeight = 30;
    modes = defaultModes;
    focused = true;
    cursor = {};
    cursorClip.reset();
    keysDown.clear();
    messageTimeoutMs = 20;
    frames.clear();
    keptFrames = 8;
    framesPresented = 0;
}

const KWindowSystemHeadless::Place *KWindowSystemHeadless::fullScreenPlace() const {
    for (const auto &[handle, at] : places) {
        if (at.fullScreen) return &at;
    }
    return nullptr;
}

int32_t KWindowSystemHeadless::screenWidth() {
    const Place *full = fullScreenPlace();
    return full ? full->client.width() : desktopWidth;
}

int32_t KWindowSystemHeadless::screenHeight() {
    const Place *full = fullScreenPlace();
    return full ? full->client.height() : desktopHeight;
}

KDisplayMode KWindowSystemHeadless::currentMode() {
    return {screenWidth(), screenHeight(), 32, 60};
}

bool KWindowSystemHeadless::modeAt(int32_t index, KDisplayMode *mode) {
    if (index < 0 || size_t(index) >= modes.size()) return false;
    if (mode) *mode = modes[size_t(index)];
    return true;
}

KRect KWindowSystemHeadless::outerRect(const KRect &client, uint32_t windowStyle) {
    KRect outer = client;
    if ((windowStyle & WS_CAPTION) && !(windowStyle & WS_POPUP)) outer.top -= titleHeight;
    return outer;
}

// [SECTION] Windows

KWindowSystemHeadless::Place *KWindowSystemHeadless::place(KWindowHandle window) {
    auto found = places.find(window);
    return found == places.end() ? nullptr : &found->second;
}

bool KWindowSystemHeadless::createNative(KWindowHandle window, uint32_t, int32_t clientWidth,
                                         int32_t clientHeight) {
    places[window].client = centred(clientWidth, clientHeight, desktopWidth, desktopHeight);
    targets.emplace(std::piecewise_construct, std::forward_as_tuple(window),
                    std::forward_as_tuple(this, window));
    return true;
}

void KWindowSystemHeadless::destroyNative(KWindowHandle window) {
    places.erase(window);
    targets.erase(window);
    if (foreground == window) foreground = 0;
}

bool KWindowSystemHeadless::setStyle(KWindowHandle window, uint32_t windowStyle) {
    auto found = windows.find(window);
    if (found == windows.end()) return false;
    found->second.style = windowStyle;
    return true;
}

bool KWindowSystemHeadless::windowRect(KWindowHandle window, KRect *rect) {
    Place *at = place(window);
    if (!at) return false;
    if (rect) *rect = at->fullScreen ? at->client : outerRect(at->client, style(window));
    return true;
}

bool KWindowSystemHeadless::moveWindow(KWindowHandle window, const KRect &outer) {
    Place *at = place(window);
    if (!at || outer.width() < 0 || outer.height() < 0) return false;
    // The client area is what is left inside the frame of the style.
    KRect frame = outerRect(KRect{}, style(window));
    at->client = {outer.left - frame.left, outer.top - frame.top, outer.right - frame.right,
                  outer.bottom - frame.bottom};
    if (at->client.right < at->client.left) at->client.right = at->client.left;
    if (at->client.bottom < at->client.top) at->client.bottom = at->client.top;
    return true;
}

bool KWindowSystemHeadless::show(KWindowHandle window, int32_t command) {
    Place *at = place(window);
    if (!at) return false;
    bool wasVisible = at->visible;
    switch (command) {
    case SW_HIDE:
        at->visible = false;
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        at->visible = true;
        at->minimized = true;
        break;
    default:
        at->visible = true;
        at->minimized = false;
        break;
    }
    return wasVisible;
}

bool KWindowSystemHeadless::isVisible(KWindowHandle window) {
    Place *at = place(window);
    return at && at->visible;
}

bool KWindowSystemHeadless::isMinimized(KWindowHandle window) {
    Place *at = place(window);
    return at && at->minimized;
}

KWindowHandle KWindowSystemHeadless::foregroundWindow() {
    if (!focused) return 0;
    return isWindow(foreground) ? foreground : firstWindow();
}

bool KWindowSystemHeadless::setForegroundWindow(KWindowHandle window) {
    if (!isWindow(window)) return false;
    foreground = window;
    focused = true;
    return true;
}

bool KWindowSystemHeadless::clientRect(KWindowHandle window, KRect *rect) {
    Place *at = place(window);
    if (!at) return false;
    if (rect) *rect = {0, 0, at->client.width(), at->client.height()};
    return true;
}

bool KWindowSystemHeadless::setFullScreen(KWindowHandle window, int32_t width, int32_t height, bool on) {
    Place *at = place(window);
    if (!at || width <= 0 || height <= 0) return false;
    at->fullScreen = on;
    at->client = on ? KRect{0, 0, width, height} : centred(width, height, desktopWidth, desktopHeight);
    return true;
}

KPresentTarget &KWindowSystemHeadless::presentTarget(KWindowHandle window) {
    auto found = targets.find(window);
    if (found != targets.end()) return found->second;
    static Target none(nullptr, 0);
    return none;
}

bool KWindowSystemHeadless::Target::present(const void *xrgb, int32_t width, int32_t height, int32_t pitch,
                                            bool vsync, int32_t changedTop, int32_t changedBottom,
                                            const std::vector<std::pair<int32_t, int32_t>> *redrawn,
                                            int32_t changedLeft, int32_t changedRight) {
    if (!owner || !xrgb || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        int64_t(pitch) < int64_t(width) * 4) {
        return false;
    }
    Place *at = owner->place(window);
    if (!at) return false;
    if (at->minimized) {
        held = false;
        return true;
    }
    Frame frame{window, width, height, vsync, {}, changedTop, changedBottom, changedLeft, changedRight,
                redrawn != nullptr, {}};
    if (redrawn) frame.redrawn = *redrawn;
    std::vector<Frame> &kept = owner->frames;
    // Kept to one frame, the window's last frame is the one taken over, and
    // it holds this window's frame before when nothing else was presented
    // since: only the rows the presenter says may differ are looked at, as
    // a window on the screen does.
    const bool overLast = held && owner->keptFrames == 1 && kept.size() == 1 &&
                          kept.front().window == window && kept.front().width == width &&
                          kept.front().height == height;
    // The frame about to be dropped lends its pixels: a long run presents
    // into the same few buffers instead of fresh memory every frame.
    if (!kept.empty() && kept.size() >= owner->keptFrames) {
        frame.pixels = std::move(kept.front().pixels);
        kept.erase(kept.begin());
    }
    const auto *rows = static_cast<const unsigned char *>(xrgb);
    const int64_t rowBytes = int64_t(width) * 4;
    if (overLast && frame.pixels.size() == size_t(width) * size_t(height)) {
        const int32_t top = std::clamp(changedTop, 0, height);
        const int32_t bottom = std::clamp(changedBottom, top, height);
        // The columns left alone hold the frame before too.
        const int32_t left = std::clamp(changedLeft, 0, width);
        const int32_t right = std::clamp(changedRight, left, width);
        kCopyRedrawnRows(rows + int64_t(left) * 4, pitch,
                         reinterpret_cast<uint8_t *>(frame.pixels.data()) + int64_t(left) * 4, rowBytes,
                         int64_t(right - left) * 4, top, bottom, redrawn, shown, changedRows);
    } else {
        frame.pixels.resize(size_t(width) * size_t(height));
        for (int32_t y = 0; y < height; ++y) {
            std::memcpy(&frame.pixels[size_t(y) * size_t(width)], rows + size_t(y) * size_t(pitch),
                        size_t(rowBytes));
        }
        shown = KShownRows{};
    }
    held = true;
    owner->frames.push_back(std::move(frame));
    ++owner->framesPresented;
    while (owner->frames.size() > owner->keptFrames && !owner->frames.empty()) {
        owner->frames.erase(owner->frames.begin());
    }
    return true;
}

// [SECTION] Messages and input

bool KWindowSystemHeadless::waitForInput(int32_t) {
    return waitForPost(messageTimeoutMs);
}

bool KWindowSystemHeadless::clipCursor(const KRect *screen) {
    if (screen) {
        cursorClip = *screen;
        cursor.x = std::clamp(cursor.x, screen->left, std::max(screen->left, screen->right - 1));
        cursor.y = std::clamp(cursor.y, screen->top, std::max(screen->top, screen->bottom - 1));
    } else {
        cursorClip.reset();
    }
    return true;
}

bool KWindowSystemHeadless::cursorPos(KPoint *screen) {
    if (screen) *screen = cursor;
    return true;
}

bool KWindowSystemHeadless::setCursorPos(int32_t x, int32_t y) {
    cursor = {x, y};
    if (cursorClip) {
        KRect clip = *cursorClip;
        clipCursor(&clip);
    }
    return true;
}

bool KWindowSystemHeadless::screenToClient(KWindowHandle window, KPoint *point) {
    Place *at = place(window);
    if (!at || !point) return false;
    point->x -= at->client.left;
    point->y -= at->client.top;
    return true;
}

bool KWindowSystemHeadless::clientToScreen(KWindowHandle window, KPoint *point) {
    Place *at = place(window);
    if (!at || !point) return false;
    point->x += at->client.left;
    point->y += at->client.top;
    return true;
}

bool KWindowSystemHeadless::asyncKeyDown(int32_t virtualKey) {
    return heldIn(keysDown, virtualKey);
}
