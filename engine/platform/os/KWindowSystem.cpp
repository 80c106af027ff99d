#include "engine/platform/os/KWindowSystem.h"

#include "engine/platform/os/KWindowSystemSDL.h"

#include "engine/core/KMiscTools.h"
#include "engine/platform/os/KProcessStop.h"

#include <algorithm>
#include <chrono>

namespace {
KWindowSystem *installed = nullptr;
}

KWindowSystem *KWindowSystem::get() {
    if (installed) return installed;
    static KWindowSystemSDL sdl;
    return &sdl;
}

void KWindowSystem::set(KWindowSystem *backend) {
    installed = backend;
}

// [SECTION] Windows and classes

bool KWindowSystem::registerClass(const char *name, KWindowProc proc) {
    if (!name || !proc) return false;
    return classes.emplace(name, proc).second;
}

bool KWindowSystem::unregisterClass(const char *name) {
    return name && classes.erase(name) > 0;
}

KWindowHandle KWindowSystem::createWindow(const char *className, const char16_t *title, uint32_t style,
                                          int32_t clientWidth, int32_t clientHeight) {
    if (!className || clientWidth < 0 || clientHeight < 0) return 0;
    auto found = classes.find(className);
    if (found == classes.end()) return 0;
    KWindowHandle handle = ++lastHandle;
    Window &window = windows[handle];
    window.className = className;
    window.proc = found->second;
    window.style = style;
    if (title) window.title = title;
    if (!createNative(handle, style, clientWidth, clientHeight)) {
        windows.erase(handle);
        return 0;
    }
    return handle;
}

bool KWindowSystem::destroyWindow(KWindowHandle handle) {
    auto found = windows.find(handle);
    if (found == windows.end() || found->second.destroying) return false;
    found->second.destroying = true;
    KWindowProc proc = found->second.proc;
    if (proc) proc(handle, WM_DESTROY, 0, 0);
    destroyNative(handle);
    windows.erase(handle);
    std::lock_guard<std::mutex> hold(queueLock);
    std::erase_if(queue, [handle](const Queued &entry) { return entry.message.window == handle; });
    return true;
}

bool KWindowSystem::isWindow(KWindowHandle handle) const {
    return findWindow(handle) != nullptr;
}

void KWindowSystem::setUserData(KWindowHandle handle, void *data) {
    auto found = windows.find(handle);
    if (found != windows.end()) found->second.userData = data;
}

void *KWindowSystem::userData(KWindowHandle handle) const {
    const Window *window = findWindow(handle);
    return window ? window->userData : nullptr;
}

KWindowProc KWindowSystem::setWindowProc(KWindowHandle handle, KWindowProc proc) {
    auto found = windows.find(handle);
    if (found == windows.end()) return nullptr;
    KWindowProc previous = found->second.proc;
    found->second.proc = proc;
    return previous;
}

uint32_t KWindowSystem::style(KWindowHandle handle) const {
    const Window *window = findWindow(handle);
    return window ? window->style : 0;
}

bool KWindowSystem::setTitle(KWindowHandle handle, const char16_t *text) {
    auto found = windows.find(handle);
    if (found == windows.end()) return false;
    found->second.title = text ? text : u"";
    return true;
}

std::u16string KWindowSystem::title(KWindowHandle handle) const {
    const Window *window = findWindow(handle);
    return window ? window->title : std::u16string();
}

const KWindowSystem::Window *KWindowSystem::findWindow(KWindowHandle handle) const {
    auto found = windows.find(handle);
    return found == windows.end() ? nullptr : &found->second;
}

KWindowHandle KWindowSystem::firstWindow() const {
    return windows.empty() ? 0 : windows.begin()->first;
}

void KWindowSystem::resetWindows() {
    windows.clear();
    classes.clear();
    std::lock_guard<std::mutex> hold(queueLock);
    queue.clear();
    quitPending = false;
    quitCode = 0;
    messageModifiers = 0;
    stopClosed = false;
}

// [SECTION] Messages

uint32_t KWindowSystem::currentModifiers() {
    uint32_t modifiers = 0;
    if (asyncKeyDown(VK_SHIFT)) modifiers |= kModShift;
    if (asyncKeyDown(VK_CONTROL)) modifiers |= kModControl;
    if (asyncKeyDown(VK_MENU)) modifiers |= kModAlt;
    return modifiers;
}

bool KWindowSystem::postMessage(KWindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam) {
    if (window != 0 && !isWindow(window)) return false;
    uint32_t modifiers = currentModifiers();
    {
        std::lock_guard<std::mutex> hold(queueLock);
        queue.push_back({{window, message, wParam, lParam}, modifiers});
    }
    posted.notify_all();
    return true;
}

void KWindowSystem::postInput(const KWindowMessage &message, uint32_t modifiers) {
    {
        std::lock_guard<std::mutex> hold(queueLock);
        queue.push_back({message, modifiers});
    }
    posted.notify_all();
}

void KWindowSystem::postQuit(int32_t exitCode) {
    {
        std::lock_guard<std::mutex> hold(queueLock);
        quitPending = true;
        quitCode = exitCode;
    }
    posted.notify_all();
}

bool KWindowSystem::removeQuit() {
    std::lock_guard<std::mutex> hold(queueLock);
    bool was = quitPending;
    quitPending = false;
    return was;
}

bool KWindowSystem::waitForPost(int32_t milliseconds) {
    std::unique_lock<std::mutex> hold(queueLock);
    return posted.wait_for(hold, std::chrono::milliseconds(milliseconds),
                           [this] { return !queue.empty() || quitPending; });
}

void KWindowSystem::closeOnStopRequest() {
    if (stopClosed || !KProcessStop::requested()) return;
    const KWindowHandle first = firstWindow();
    if (!first) return;
    stopClosed = true;
    KMiscTools::logLine("System: stop request (%s); closing the game", KProcessStop::reason());
    postInput({first, WM_CLOSE, 0, 0}, 0);
}

bool KWindowSystem::peekMessage(KWindowHandle window, KWindowMessage *message) {
    closeOnStopRequest();
    translatePending();
    std::lock_guard<std::mutex> hold(queueLock);
    for (auto entry = queue.begin(); entry != queue.end(); ++entry) {
        if (window != 0 && entry->message.window != window) continue;
        if (message) *message = entry->message;
        messageModifiers = entry->modifiers;
        queue.erase(entry);
        return true;
    }
    // Like the thread's own messages, WM_QUIT is only seen without a filter.
    if (window == 0 && quitPending) {
        quitPending = false;
        if (message) *message = {0, WM_QUIT, uint64_t(int64_t(quitCode)), 0};
        return true;
    }
    return false;
}

int KWindowSystem::getMessage(KWindowHandle window, KWindowMessage *message) {
    KWindowMessage taken;
    while (!peekMessage(window, &taken)) {
        // A window that is gone would never get a message.
        if ((window != 0 && !isWindow(window)) || !waitForInput(100)) {
            if (message) *message = {};
            return -1;
        }
    }
    if (message) *message = taken;
    return taken.message == WM_QUIT ? 0 : 1;
}

int64_t KWindowSystem::dispatch(const KWindowMessage &message) {
    const Window *window = findWindow(message.window);
    if (!window || !window->proc) return 0;
    return window->proc(message.window, message.message, message.wParam, message.lParam);
}

int64_t KWindowSystem::defWindowProc(KWindowHandle window, uint32_t message, uint64_t, int64_t lParam) {
    switch (message) {
    case WM_CLOSE:
        destroyWindow(window);
        break;
    case WM_RBUTTONUP: {
        KPoint point{kPointX(lParam), kPointY(lParam)};
        clientToScreen(window, &point);
        postMessage(window, WM_CONTEXTMENU, window, kPackPoint(point.x, point.y));
        break;
    }
    default:
        break;
    }
    return 0;
}

bool KWindowSystem::translateAccelerator(KWindowHandle window, const KAccelerator *table, int32_t count,
                                         const KWindowMessage &message) {
    if (!table || count <= 0 || !isWindow(window)) return false;
    bool keyDown = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    bool character = message.message == WM_CHAR || message.message == WM_SYSCHAR;
    if (!keyDown && !character) return false;
    uint32_t modifiers;
    {
        std::lock_guard<std::mutex> hold(queueLock);
        modifiers = messageModifiers;
    }
    for (int32_t i = 0; i < count; ++i) {
        const KAccelerator &entry = table[i];
        bool matches;
        if (entry.flags & FVIRTKEY) {
            uint32_t wanted = 0;
            if (entry.flags & FSHIFT) wanted |= kModShift;
            if (entry.flags & FCONTROL) wanted |= kModControl;
            if (entry.flags & FALT) wanted |= kModAlt;
            matches = keyDown && message.wParam == entry.key && modifiers == wanted;
        } else {
            bool wantAlt = (entry.flags & FALT) != 0;
            matches = character && message.wParam == entry.key && (message.message == WM_SYSCHAR) == wantAlt;
        }
        if (matches) {
            postMessage(window, WM_COMMAND, uint64_t(entry.command) | uint64_t(1) << 16, 0);
            return true;
        }
    }
    return false;
}
