// The display-mode part of KWindowD3D9: the 4:3 aspect correction, the
// full-screen back-buffer format, switching between windowed and full
// screen (the window system's emulated full screen: the back buffer keeps
// the chosen size and the display mode stays), resizing an adopted window,
// and the desktop and its display modes.
#include <algorithm>
#include <cmath>

#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KDisplay.h"
#include "engine/platform/rendering/KInputDevice.h"
#include "engine/platform/rendering/KWindowD3D9.h"
#include "engine/platform/d3d9sw/Device.h"
#include "engine/platform/d3d9sw/Direct3D9.h"
#include "engine/platform/os/KWindowSystem.h"

using namespace d3d9sw;

namespace {

constexpr uint32_t kWindowedStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

} // namespace

// [SECTION] Aspect correction and formats

void KWindowD3D9::computeAspectCorrection(int32_t desktopW, int32_t desktopH, int32_t *w, int32_t *h) {
    aspectScale = 1.0f;
    actualWidth = gameWidth;
    actualHeight = gameHeight;
    offsetX = offsetY = 0;
    widescreen = aspectCorrected = false;
    if (!fullScreen) return;
    if (!aspectCorrection) {
        KMiscTools::logLine("D3D9: actual game window: %d x %d", gameWidth, gameHeight);
        return;
    }
    float gameAspect = *h > 0 ? float(*w) / float(*h) : 0.0f;
    float desktopAspect = desktopH > 0 ? float(desktopW) / float(desktopH) : 0.0f;
    float scale;
    if (*w > 0 && *h > 0 && gameAspect <= desktopAspect && desktopAspect < 2.0f) {
        KMiscTools::logLine("D3D9: desktop dimensions are %dx%d: widescreen", desktopW, desktopH);
        widescreen = aspectCorrected = true;
        scale = float(desktopH) / float(*h);
        actualWidth = int32_t(std::floor(float(*w) * scale));
        actualHeight = int32_t(std::floor(scale * float(*h)));
        offsetX = (desktopW - actualWidth) / 2;
        offsetY = 0;
    } else if (*w > 0 && *h > 0 && gameAspect - 0.01f > desktopAspect && desktopAspect > 0.5f) {
        KMiscTools::logLine("D3D9: desktop dimensions are %dx%d: narrow", desktopW, desktopH);
        aspectCorrected = true;
        scale = float(desktopW) / float(*w);
        actualWidth = int32_t(std::floor(float(*w) * scale));
        actualHeight = int32_t(std::floor(float(*h) * scale));
        offsetX = 0;
        offsetY = (desktopH - actualHeight) / 2;
    } else {
        KMiscTools::logLine("D3D9: desktop dimensions are %dx%d: 4:3 screen", desktopW, desktopH);
        return;
    }
    aspectScale = scale;
    *w = desktopW;
    *h = desktopH;
    KMiscTools::logLine("D3D9: enabling 4:3 aspect correction, actual game window resized to %dx%d",
                        actualWidth, actualHeight);
}

D3DFORMAT KWindowD3D9::chooseFullScreenFormat() {
    auto passes = [this](D3DFORMAT format) {
        return direct3d && SUCCEEDED(direct3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, format,
                                                                 0, D3DRTYPE_SURFACE, format));
    };
    if (requestedDepth == 24 || requestedDepth == 32) {
        if (passes(D3DFMT_X8R8G8B8)) return D3DFMT_X8R8G8B8;
        if (passes(D3DFMT_R8G8B8)) return D3DFMT_R8G8B8;
    }
    if (passes(D3DFMT_R5G6B5)) return D3DFMT_R5G6B5;
    return D3DFMT_X1R5G5B5;
}

// [SECTION] Switching

bool KWindowD3D9::setFullScreen(bool on) {
    if (on == fullScreen) return true;
    return toggleFullScreen(on, gameWidth, gameHeight);
}

void KWindowD3D9::leaveFullScreen() {
    if (!fullScreen) return;
    setFullScreen(false);
    returnToFullScreen = true;
}

bool KWindowD3D9::toggleFullScreen(bool on, int32_t width, int32_t height) {
    // A window the engine adopted belongs to its owner's layout.
    if (!ownsWindow) on = false;
    if (on == fullScreen) return true;
    if (!device) {
        // Nothing is shown yet: leaving full screen only records it.
        if (on) return false;
        fullScreen = false;
        return true;
    }
    if (width <= 0 || height <= 0) return false;
    KWindowSystem *ws = KWindowSystem::get();

    // The fields a failed search puts back, so that nothing changes.
    const int32_t oldGameWidth = gameWidth, oldGameHeight = gameHeight;
    const int32_t oldActualWidth = actualWidth, oldActualHeight = actualHeight;
    const int32_t oldOffsetX = offsetX, oldOffsetY = offsetY;
    const float oldScale = aspectScale;
    const bool oldWidescreen = widescreen, oldCorrected = aspectCorrected;

    gameWidth = width;
    gameHeight = height;
    uint32_t style = on ? WS_POPUP : WS_VISIBLE | kWindowedStyle;
    fullScreen = on;

    if (on) {
        // Read while windowed, so this is the desktop and not an emulated mode.
        desktopWidth = ws->screenWidth();
        desktopHeight = ws->screenHeight();
        computeAspectCorrection(desktopWidth, desktopHeight, &width, &height);
        displayFrequency = ws->currentMode().refresh;
        bool found = false;
        KDisplayMode mode;
        for (int32_t index = 0; !found && ws->modeAt(index, &mode); ++index)
            found = mode.bits >= 15 && mode.width == width && mode.height == height;
        if (!found) {
            KMiscTools::logLine("D3D9: failed to switch to fullscreen in toggleFullScreen, %dx%d mode not "
                                "found, desktop is %dx%d",
                                width, height, desktopWidth, desktopHeight);
            fullScreen = false;
            gameWidth = oldGameWidth;
            gameHeight = oldGameHeight;
            actualWidth = oldActualWidth;
            actualHeight = oldActualHeight;
            offsetX = oldOffsetX;
            offsetY = oldOffsetY;
            aspectScale = oldScale;
            widescreen = oldWidescreen;
            aspectCorrected = oldCorrected;
            return false;
        }
    }

    int32_t gameX = KInputDevice::getRawMouseX(), gameY = KInputDevice::getRawMouseY();
    ws->clipCursor(nullptr);
    presentParameters.BackBufferWidth = uint32_t(width);
    presentParameters.BackBufferHeight = uint32_t(height);
    presentParameters.PresentationInterval =
        maxFrameRate < 0 ? D3DPRESENT_INTERVAL_IMMEDIATE : D3DPRESENT_INTERVAL_ONE;
    presentParameters.Windowed = !fullScreen;
    presentParameters.BackBufferFormat = fullScreen ? chooseFullScreenFormat() : desktopFormat;
    if (wantDepthBuffer || wantStencilBuffer) chooseDepthStencilFormat(nullptr, nullptr);

    deviceBusy = true;
    if (sceneOpen) {
        device->EndScene();
        sceneOpen = false;
    }
    releaseDeviceResources(false);
    waitForDevice("toggleFullScreen");
    D3DFORMAT format = presentParameters.BackBufferFormat;
    depth = format == D3DFMT_R8G8B8 || format == D3DFMT_X8R8G8B8 ? 32 : 16;
    KMiscTools::logLine("D3D9: toggling display mode to %s, %dx%d, depth %d",
                        fullScreen ? "fullscreen" : "windowed", width, height, depth);
    resetUntilDone("toggleFullScreen");

    if (fullScreen) {
        KMiscTools::logLine("D3D9: toggled to fullscreen mode, %dx%d, depth %d", width, height, depth);
        ws->setStyle(window, style);
        ws->moveWindow(window, KRect{0, 0, width, height});
        ws->show(window, SW_SHOWNORMAL);
    } else {
        aspectScale = 1.0f;
        actualWidth = gameWidth;
        actualHeight = gameHeight;
        offsetX = offsetY = 0;
        aspectCorrected = false;
        ws->setStyle(window, style);
        KRect outer = ws->outerRect(KRect{0, 0, gameWidth, gameHeight}, style);
        int32_t left = std::max((ws->screenWidth() - outer.width()) / 2, 0);
        int32_t top = (ws->screenHeight() - outer.height()) / 2;
        // The picture stays whole on the usable screen (above the panel):
        // a window too tall for it with its title (a full-screen size left
        // around a message box) lets the title go above the top edge
        // first, and without a window manager the window stays where it is
        // put when full screen comes back.
        const int32_t usableHeight = ws->screenHeight() - ws->taskbarHeight();
        top = std::max(std::min(top, usableHeight - outer.height()), outer.top);
        ws->moveWindow(window, KRect{left, top, left + outer.width(), top + outer.height()});
        ws->setForegroundWindow(window);
        ws->show(window, SW_SHOWNORMAL);
    }

    viewWidth = targetTextureWidth = gameWidth;
    viewHeight = targetTextureHeight = gameHeight;
    renderingToTarget = false;
    deviceBusy = false;
    restoreAfterReset();

    // A corrected full screen sets its scale at the next flip, which also
    // confines the pointer to the picture.
    if (!(fullScreen && aspectCorrected))
        KInputDevice::setWindowScale(float(gameHeight) / float(actualHeight), offsetX, offsetY);
    KInputDevice::setMousePosition(gameX, gameY);
    if (pointerOverFrame) {
        if (KDisplay::cursorHidden) {
            while (ws->hideCursor() >= 0) {
            }
        }
        pointerOverFrame = false;
    }

    resetFrameTime();
    pumpMessages();
    sceneOpen = SUCCEEDED(device->BeginScene());
    return true;
}

void KWindowD3D9::resizeGameWindow(int32_t width, int32_t height) {
    if (ownsWindow || !device || width <= 0 || height <= 0) return;
    if (renderingToTarget) {
        KMiscTools::logLine("D3D9: resizeGameWindow called while rendering to target, ERROR");
        return;
    }
    presentParameters.BackBufferWidth = uint32_t(width);
    presentParameters.BackBufferHeight = uint32_t(height);
    resetDevice("resizeGameWindow");
    gameWidth = actualWidth = viewWidth = targetTextureWidth = width;
    gameHeight = actualHeight = viewHeight = targetTextureHeight = height;
    D3DVIEWPORT9 viewport{
        uint32_t(offsetX), uint32_t(offsetY), uint32_t(width), uint32_t(height), 0.0f, 1.0f};
    device->SetViewport(&viewport);
    sceneOpen = SUCCEEDED(device->BeginScene());
    resetWorldView();
}

// [SECTION] Desktop and display modes

int32_t KWindowD3D9::getDisplayFrequency() {
    return fullScreen ? displayFrequency : KWindowSystem::get()->currentMode().refresh;
}

bool KWindowD3D9::fitsDesktop(int32_t clientWidth, int32_t clientHeight) {
    KWindowSystem *ws = KWindowSystem::get();
    KRect outer = ws->outerRect(KRect{0, 0, clientWidth, clientHeight}, kWindowedStyle);
    return desktopWidth >= outer.width() && desktopHeight - ws->taskbarHeight() >= outer.height();
}

void KWindowD3D9::enumerateDisplayModes(KDisplayModeCallback callback) {
    if (!callback) return;
    KWindowSystem *ws = KWindowSystem::get();
    KDisplayMode mode;
    for (int32_t index = 0; ws->modeAt(index, &mode); ++index) {
        if (mode.bits < 15) continue;
        KDisplayMode record = mode;
        if (!callback(&record)) return;
    }
}
