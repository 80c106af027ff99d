#include "engine/platform/rendering/KWindowD3D9.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/core/KImage.h"
#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KBatch.h"
#include "engine/platform/rendering/KBatchD3D9.h"
#include "engine/platform/rendering/KDisplay.h"
#include "engine/platform/rendering/KGraphicD3D9.h"
#include "engine/platform/rendering/KInputDevice.h"
#include "engine/platform/rendering/KPixelShaderD3D9.h"
#include "engine/platform/rendering/KRenderer.h"
#include "engine/core/KTextEncoding.h"
#include "engine/platform/rendering/KWindowEvent.h"
#include "engine/platform/d3d9sw/Device.h"
#include "engine/platform/d3d9sw/Direct3D9.h"
#include "engine/platform/os/KWindowSystem.h"

using namespace d3d9sw;

KWindowD3D9 *KWindowD3D9::drawingWindow = nullptr;
D3DPRESENT_PARAMETERS KWindowD3D9::presentParameters;
D3DFORMAT KWindowD3D9::desktopFormat = D3DFMT_UNKNOWN;
KMatrix4x4 KWindowD3D9::viewMatrix;

namespace {

// [SECTION] Tables and helpers

struct NamedFormat {
    D3DFORMAT format;
    const char *name;
};

// The order of textureFormatSupported and renderTargetFormatSupported.
constexpr NamedFormat kFormats[7] = {
    {D3DFMT_X1R5G5B5, "X1R5G5B5"}, {D3DFMT_R5G6B5, "R5G6B5"}, {D3DFMT_A1R5G5B5, "A1R5G5B5"},
    {D3DFMT_A4R4G4B4, "A4R4G4B4"}, {D3DFMT_R8G8B8, "R8G8B8"}, {D3DFMT_X8R8G8B8, "X8R8G8B8"},
    {D3DFMT_A8R8G8B8, "A8R8G8B8"},
};

struct DepthCandidate {
    D3DFORMAT format;
    int32_t depthBits;
    int32_t stencilBits;
};

constexpr DepthCandidate kDepthFormats[6] = {
    {D3DFMT_D16, 16, 0}, {D3DFMT_D15S1, 15, 1}, {D3DFMT_D24X8, 24, 0},
    {D3DFMT_D32, 32, 0}, {D3DFMT_D24S8, 24, 8}, {D3DFMT_D24X4S4, 24, 4},
};

constexpr const char *kDefaultClassName = "__tessaly_default_wclass_";
// Degrees to radians, in single precision.
constexpr float kDegreesToRadians = 3.1415927f / 180.0f;

const char *supported(bool yes) {
    return yes ? "supported" : "NOT supported";
}

uint32_t megabytesRoundedUp(uint64_t bytes) {
    return uint32_t((bytes + 1048575) / 1048576);
}

uint32_t kilobytesRoundedUp(uint64_t bytes) {
    return uint32_t((bytes + 1023) / 1024);
}

// The procedure of a window the engine let go: the object behind it may be
// gone, so only the default handling is left.
int64_t detachedProc(KWindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam) {
    return KWindowSystem::get()->defWindowProc(window, message, wParam, lParam);
}

} // namespace

// [SECTION] Construction and destruction

KWindowD3D9::KWindowD3D9() {
    KWindowSystem *ws = KWindowSystem::get();
    desktopWidth = ws->screenWidth();
    desktopHeight = ws->screenHeight();
}

KWindowD3D9::~KWindowD3D9() {
    messageHook = nullptr;
    eventCallback = nullptr;
    cleanUp();
    if (KDisplay::gameWindow == this) KDisplay::gameWindow = nullptr;
    // The statics must not outlive the object they point at.
    if (drawingWindow == this) drawingWindow = nullptr;
}

// [SECTION] Open

bool KWindowD3D9::openGameWindow(int32_t width, int32_t height, int32_t depthBits, bool windowed,
                                 const char *text, uint32_t) {
    KWindowSystem *ws = KWindowSystem::get();
    bool quitAtEntry = quitRequested;
    bool registeredHere = false;
    auto fail = [&]() {
        cleanUp();
        if (registeredHere && classRegistered) {
            ws->unregisterClass(className.c_str());
            classRegistered = false;
        }
        quitRequested = quitAtEntry;
        return false;
    };

    // The class name that activateRunningInstance formed, else the default
    // one; whatever an earlier window left is released first.
    const char *instanceName = KDisplay::getInstanceClassName();
    std::string name = instanceName && instanceName[0] ? instanceName : kDefaultClassName;
    cleanUp();
    KMiscTools::logLine("D3D9: creating %dx%d game window (%s mode)", width, height,
                        windowed ? "windowed" : "fullscreen");

    // The Direct3D object, then the window class under that name. An
    // external window keeps its own class and is always windowed.
    direct3d = Direct3D9::create(*ws);
    if (!direct3d) {
        KMiscTools::logLine("D3D9: failed to initialize Direct3D9 interface, ERROR");
        return fail();
    }
    if (externalWindow) {
        windowed = true;
    } else {
        ws->unregisterClass(name.c_str());
        if (!ws->registerClass(name.c_str(), handleWindowMessage)) {
            KMiscTools::logLine("D3D9: RegisterClassEx ERROR");
            return fail();
        }
        className = name;
        classRegistered = true;
        registeredHere = true;
    }

    // The game's size, the desktop's size and refresh rate, and the aspect
    // correction that fits the game into the desktop.
    aspectScale = 1.0f;
    gameWidth = actualWidth = width;
    gameHeight = actualHeight = height;
    offsetX = offsetY = 0;
    aspectCorrected = false;
    fullScreen = !windowed;
    returnToFullScreen = skipBackgroundWait = false;
    requestedDepth = depth = depthBits;
    desktopWidth = ws->screenWidth();
    desktopHeight = ws->screenHeight();
    computeAspectCorrection(desktopWidth, desktopHeight, &width, &height);
    displayFrequency = ws->currentMode().refresh;

    // Window style, the Alt+Enter and F10 accelerators, the title, and the
    // window itself (or the external one, which the game does not own).
    uint32_t style = fullScreen ? WS_POPUP : WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    acceleratorTable[0] = {uint8_t(FVIRTKEY | FALT | FNOINVERT), uint16_t(VK_RETURN), kAcceleratorCommand};
    acceleratorTable[1] = {FVIRTKEY, uint16_t(VK_F10), kAcceleratorCommand};
    accelerators = acceleratorTable;
    storeTitle(text);
    if (externalWindow) {
        if (!ws->isWindow(externalWindow)) {
            KMiscTools::logLine("D3D9: CreateWindowEx ERROR");
            return fail();
        }
        window = externalWindow;
        ws->setWindowProc(window, handleWindowMessage);
        ownsWindow = false;
    } else {
        window = ws->createWindow(className.c_str(), title, style, actualWidth, actualHeight);
        if (!window) {
            KMiscTools::logLine("D3D9: CreateWindowEx ERROR");
            return fail();
        }
        ownsWindow = true;
    }
    ws->setUserData(window, this);

    // The back buffer's presentation parameters; the adapter's name and
    // driver go to the log.
    D3DDISPLAYMODE desktopMode;
    direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktopMode);
    desktopFormat = desktopMode.Format;
    presentParameters = D3DPRESENT_PARAMETERS();
    presentParameters.BackBufferWidth = uint32_t(width);
    presentParameters.BackBufferHeight = uint32_t(height);
    presentParameters.BackBufferFormat = desktopFormat;
    presentParameters.BackBufferCount = 1;
    presentParameters.MultiSampleType = D3DMULTISAMPLE_NONE;
    presentParameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    presentParameters.Windowed = !fullScreen;
    presentParameters.EnableAutoDepthStencil = 0;
    presentParameters.FullScreen_RefreshRateInHz = 0;
    presentParameters.PresentationInterval =
        maxFrameRate < 0 ? D3DPRESENT_INTERVAL_IMMEDIATE : D3DPRESENT_INTERVAL_ONE;

    D3DADAPTER_IDENTIFIER9 identifier;
    direct3d->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &identifier);
    KMiscTools::logLine("D3D9: display adapter is '%s': vendor 0x%04X, device 0x%04X, subsystem 0x%08X",
                        identifier.Description, identifier.VendorId, identifier.DeviceId,
                        identifier.SubSysId);
    std::strncpy(adapterName, identifier.Description, sizeof adapterName - 1);
    adapterName[sizeof adapterName - 1] = '\0';
    KMiscTools::logLine("D3D9: display driver is '%s'", identifier.Driver);

    // Full screen picks its own back-buffer format; a depth or stencil
    // buffer asked for needs a format that goes with it.
    if (fullScreen) presentParameters.BackBufferFormat = chooseFullScreenFormat();
    int32_t depthBufferBits = 0, stencilBufferBits = 0;
    if ((wantDepthBuffer || wantStencilBuffer) &&
        !chooseDepthStencilFormat(&depthBufferBits, &stencilBufferBits)) {
        if (wantDepthBuffer) {
            KMiscTools::logLine(
                "D3D9: couldn't find suitable depth buffer format for backbuffer format 0x%X, ERROR",
                uint32_t(presentParameters.BackBufferFormat));
        }
        if (wantStencilBuffer) {
            KMiscTools::logLine(
                "D3D9: couldn't find suitable stencil buffer format for backbuffer format 0x%X, ERROR",
                uint32_t(presentParameters.BackBufferFormat));
        }
        return fail();
    }

    // The device: hardware vertex processing where the adapter offers it,
    // retried with software vertex processing when that fails.
    D3DCAPS9 caps;
    HRESULT result = direct3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps);
    if (FAILED(result)) {
        KMiscTools::logLine("D3D9: GetDeviceCaps returned 0x%X, ERROR", uint32_t(result));
        return fail();
    }
    bool hardware = caps.VertexProcessingCaps != 0 || (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT);
    if (std::strstr(adapterName, "Mobile Intel(R) 965")) hardware = false;
    result = direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                    hardware ? D3DCREATE_HARDWARE_VERTEXPROCESSING
                                             : D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                    &presentParameters, &device);
    if (FAILED(result) && hardware) {
        result = direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                        D3DCREATE_SOFTWARE_VERTEXPROCESSING, &presentParameters, &device);
    }
    if (FAILED(result)) {
        device = nullptr;
        KMiscTools::logLine("D3D9: CreateDevice returned 0x%08X, ERROR", uint32_t(result));
        return fail();
    }
    KMiscTools::logLine("D3D9: device created successfully");

    D3DFORMAT backFormat = presentParameters.BackBufferFormat;
    depth = backFormat == D3DFMT_R8G8B8 || backFormat == D3DFMT_X8R8G8B8 ? 32 : 16;
    if (fullScreen) KMiscTools::logLine("D3D9: switched to fullscreen mode, %dx%dx%d", width, height, depth);
    if (presentParameters.EnableAutoDepthStencil) {
        if (depthBufferBits) KMiscTools::logLine("D3D9: created %d bits depth buffer", depthBufferBits);
        if (stencilBufferBits) KMiscTools::logLine("D3D9: created %d bits stencil buffer", stencilBufferBits);
    }
    D3DDEVICE_CREATION_PARAMETERS creation;
    device->GetCreationParameters(&creation);
    KMiscTools::logLine(creation.BehaviorFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING
                            ? "D3D9: display adapter uses hardware vertex processing"
                            : "D3D9: display adapter uses software vertex processing");

    // What the device can do, each logged: non-square textures, texture
    // size, video memory, and the texture and render-target formats.
    result = device->GetDeviceCaps(&caps);
    if (FAILED(result)) {
        KMiscTools::logLine("D3D9: GetDeviceCaps returned 0x%X, ERROR", uint32_t(result));
        return fail();
    }
    nonSquareTextures = !(caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY);
    KMiscTools::logLine("D3D9: non-square textures are %s", supported(nonSquareTextures));
    maxTextureWidth = int32_t(caps.MaxTextureWidth);
    maxTextureHeight = int32_t(caps.MaxTextureHeight);
    KMiscTools::logLine("D3D9: display adapter supports %dx%d textures", maxTextureWidth, maxTextureHeight);
    videoMemory = device->GetAvailableTextureMem();
    KMiscTools::logLine("D3D9: %u bytes (%u MB) of VRAM available", videoMemory,
                        megabytesRoundedUp(videoMemory));
    for (int i = 0; i < 7; ++i) {
        textureFormatSupported[i] = SUCCEEDED(direct3d->CheckDeviceFormat(
            D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, backFormat, 0, D3DRTYPE_TEXTURE, kFormats[i].format));
        KMiscTools::logLine("D3D9: %s textures are %s", kFormats[i].name,
                            supported(textureFormatSupported[i]));
    }
    for (int i = 0; i < 7; ++i) {
        renderTargetFormatSupported[i] = SUCCEEDED(
            direct3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, backFormat, D3DUSAGE_RENDERTARGET,
                                        D3DRTYPE_TEXTURE, kFormats[i].format));
        KMiscTools::logLine("D3D9: %s render targets are %s", kFormats[i].name,
                            supported(renderTargetFormatSupported[i]));
    }

    // In full screen the window covers the emulated screen; it is shown and
    // focused.
    if (fullScreen) ws->moveWindow(window, KRect{0, 0, width, height});
    ws->show(window, SW_SHOWNORMAL);
    ws->setForegroundWindow(window);

    // Default render states, both buffers cleared, the viewport on the
    // game's area and the default world view.
    setDefaultRenderStates();
    viewWidth = targetTextureWidth = gameWidth;
    viewHeight = targetTextureHeight = gameHeight;
    renderingToTarget = false;
    clearBothBuffers();
    D3DVIEWPORT9 viewport{
        uint32_t(offsetX), uint32_t(offsetY), uint32_t(actualWidth), uint32_t(actualHeight), 0.0f, 1.0f};
    result = device->SetViewport(&viewport);
    if (FAILED(result)) {
        KMiscTools::logLine("D3D9: SetViewport returned 0x%X, ERROR", uint32_t(result));
        return fail();
    }
    resetWorldView();

    // The pointer is let free; graphics, batches, input and KMiscTools are
    // told of the new window, and full screen confines the pointer to it.
    ws->clipCursor(nullptr);
    KGraphicD3D9::attachWindow(this);
    KBatchD3D9::attachWindow(this);
    drawingWindow = this;
    KInputDevice::initialize(this);
    if (fullScreen && confinePointer(false))
        KInputDevice::setWindowScale(float(gameHeight) / float(actualHeight), offsetX, offsetY);
    KDisplay::gameWindow = this;

    // The game's minimum requirements: texture size, video memory and, when
    // asked for, render targets.
    if (maxTextureWidth > 0 && maxTextureHeight > 0 &&
        (maxTextureWidth < minTextureSize || maxTextureHeight < minTextureSize)) {
        KMiscTools::logLine("D3D9: minimum requirement of %dx%d textures not met, ERROR", minTextureSize,
                            minTextureSize);
        return fail();
    }
    if (videoMemory != 0 && videoMemory < minVideoMemory) {
        KMiscTools::logLine("D3D9: minimum requirement of %d MB of VRAM not met, ERROR",
                            int32_t(megabytesRoundedUp(minVideoMemory)));
        return fail();
    }
    if (requirementFlags & 1) {
        KGraphic *probe = KRenderer::newGraphicForRenderer();
        bool targets = probe && probe->makeRenderTarget(256, 256, true, true, false);
        delete probe;
        KMiscTools::logLine("D3D9: render targets are %s", supported(targets));
        if (!targets) {
            KMiscTools::logLine("D3D9: minimum requirement of render targets support not met, ERROR");
            return fail();
        }
    }

    // Open for drawing: the frame clock starts, waiting messages are handled
    // and the first scene begins.
    KMiscTools::logLine("D3D9: game window successfully created, actual size is %dx%d", actualWidth,
                        actualHeight);
    resetFrameTime();
    pumpMessages();
    sceneOpen = true;
    device->BeginScene();
    return true;
}

void KWindowD3D9::storeTitle(const char *text) {
    int64_t in = 0, out = 0;
    while (text) {
        uint32_t c = decodeTextChar(K_TEXT_UTF8, text, in, true);
        if (c == 0) break;
        int64_t units = c > 0xFFFF ? 2 : 1;
        if (out + units > 255) break;
        encodeTextChar(c, K_TEXT_UTF16, out, title);
    }
    title[out] = u'\0';
}

bool KWindowD3D9::chooseDepthStencilFormat(int32_t *depthBits, int32_t *stencilBits) {
    if (!direct3d) return false;
    D3DFORMAT backFormat = presentParameters.BackBufferFormat;
    int start = wantStencilBuffer ? 2 : 0;
    for (int step = 0; step < 6; ++step) {
        const DepthCandidate &candidate = kDepthFormats[(start + step) % 6];
        if (wantStencilBuffer && candidate.stencilBits == 0) continue;
        if (FAILED(direct3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, backFormat,
                                               D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, candidate.format)) ||
            FAILED(direct3d->CheckDepthStencilMatch(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, backFormat,
                                                    backFormat, candidate.format))) {
            continue;
        }
        presentParameters.EnableAutoDepthStencil = 1;
        presentParameters.AutoDepthStencilFormat = candidate.format;
        if (depthBits) *depthBits = candidate.depthBits;
        if (stencilBits) *stencilBits = candidate.stencilBits;
        return true;
    }
    return false;
}

void KWindowD3D9::setDefaultRenderStates() {
    if (!device) return;
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    device->SetRenderState(D3DRS_DITHERENABLE, 0);
    device->SetRenderState(D3DRS_SPECULARENABLE, 0);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_COLORVERTEX, 1);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    device->SetPixelShader(nullptr);
}

void KWindowD3D9::clearBothBuffers() {
    barsPainted = {};
    for (int buffer = 0; buffer < 2; ++buffer) {
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        device->EndScene();
        device->Present(nullptr, nullptr, 0, nullptr);
    }
}

// [SECTION] Device reset and clean-up

void KWindowD3D9::releaseDeviceResources(bool all) {
    KPixelShaderD3D9::releaseAll();
    KBatchD3D9::releaseAllVertexBuffers();
    KGraphicD3D9::releaseDeviceResources(all);
}

void KWindowD3D9::restoreDeviceResources() {
    KGraphicD3D9::restoreRenderTargets();
    KBatchD3D9::createAllVertexBuffers();
    KPixelShaderD3D9::restoreAll();
    KGraphicD3D9::attachWindow(this);
    KBatchD3D9::attachWindow(this);
    drawingWindow = this;
}

void KWindowD3D9::resetDevice(const char *caller) {
    if (!device) return;
    deviceBusy = true;
    if (sceneOpen) {
        device->EndScene();
        sceneOpen = false;
    }
    releaseDeviceResources(false);
    waitForDevice(caller);
    resetUntilDone(caller);
    deviceBusy = false;
    setDefaultRenderStates();
    restoreDeviceResources();
}

void KWindowD3D9::waitForDevice(const char *caller) {
    bool logged = false;
    HRESULT result;
    while (FAILED(result = device->TestCooperativeLevel()) && result != D3DERR_DEVICENOTRESET) {
        if (!logged) {
            KMiscTools::logLine("D3D9: waiting for device in %s, TestCooperativeLevel returned 0x%X", caller,
                                uint32_t(result));
            logged = true;
        }
        pumpMessages();
        KMiscTools::sleepMs(3);
    }
}

void KWindowD3D9::resetUntilDone(const char *caller) {
    bool logged = false;
    HRESULT result;
    barsPainted = {};
    while (FAILED(result = device->Reset(&presentParameters))) {
        if (!logged) {
            KMiscTools::logLine("D3D9: waiting for device in %s, Reset returned 0x%X", caller,
                                uint32_t(result));
            logged = true;
        }
        pumpMessages();
        KMiscTools::sleepMs(3);
    }
}

void KWindowD3D9::cleanUp() {
    KWindowSystem *ws = KWindowSystem::get();
    ws->clipCursor(nullptr);
    delete livePreviewImage;
    livePreviewImage = nullptr;
    dwmLibrary = nullptr;
    KRenderer::windowClosing(KRendererKind::Direct3D9);
    delete KInputDevice::cursorGraphic;
    KInputDevice::cursorGraphic = nullptr;
    KInputDevice::inputWindow = nullptr;
    releaseDeviceResources(true);
    // The modules keep the device between attaches; it goes now.
    if (KGraphicD3D9::window == this) KGraphicD3D9::attachWindow(nullptr);
    if (KBatchD3D9::window == this) KBatchD3D9::attachWindow(nullptr);
    if (device) {
        device->Release();
        device = nullptr;
    }
    if (direct3d) {
        direct3d->Release();
        direct3d = nullptr;
    }
    sceneOpen = false;
    deviceBusy = false;
    d3d9Library = nullptr;
    accelerators = nullptr;
    if (window && ws->isWindow(window)) {
        ws->setWindowProc(window, detachedProc);
        ws->setUserData(window, nullptr);
        if (ownsWindow) {
            ws->destroyWindow(window);
            ws->removeQuit();
        }
        window = 0;
        ownsWindow = false;
        if (classRegistered) {
            ws->unregisterClass(className.c_str());
            classRegistered = false;
        }
        KMiscTools::logLine("D3D9: cleaned up");
    }
}

// [SECTION] Messages

void KWindowD3D9::pumpMessages() {
    // A later start of the game may have asked for the window.
    KDisplay::pollInstanceRequests();
    KWindowSystem *ws = KWindowSystem::get();
    KWindowMessage message;
    while (window && ws->isWindow(window) && ws->peekMessage(window, &message)) {
        if (!ws->translateAccelerator(window, accelerators, accelerators ? 2 : 0, message))
            ws->dispatch(message);
    }
}

namespace {

// Moves the system's display count without touching the cursor-hidden
// switch: the switch says what the game wants, these follow it over the
// client area and the frame.
void hideSystemCursor(KWindowSystem *ws) {
    while (ws->hideCursor() >= 0) {
    }
}

void showSystemCursor(KWindowSystem *ws) {
    while (ws->showCursor() < 0) {
    }
}

// The button of a mouse-button message: 1 left, 2 right, 3 middle.
int32_t buttonOf(uint32_t message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        return 1;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return 2;
    default:
        return 3;
    }
}

} // namespace

void KWindowD3D9::makeEvent(uint32_t message, uint64_t wParam, int64_t lParam, KWindowEvent &event) {
    KWindowSystem *ws = KWindowSystem::get();
    event.keyCode = KInputDevice::kNoKey;
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
        // A pointer that left moves off every element: the hovered one
        // loses its hover.
        event.type = KWindowEvent::kMouseMove;
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        event.type = KWindowEvent::kButtonUp;
        event.button = buttonOf(message);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        event.type = KWindowEvent::kButtonDown;
        event.button = buttonOf(message);
        break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        event.type = KWindowEvent::kDoubleClick;
        event.button = buttonOf(message);
        break;
    case WM_MOUSEWHEEL:
        event.type = KWindowEvent::kWheel;
        event.wheelDelta = int16_t(kHiWord(wParam));
        break;
    case WM_CONTEXTMENU:
        event.type = KWindowEvent::kContextMenu;
        break;
    case WM_KEYDOWN:
        event.type = KWindowEvent::kKeyDown;
        event.virtualKey = int32_t(wParam);
        event.keyCode = KInputDevice::getKeyCode(wParam);
        event.keyByte = uint8_t(lParam >> 16);
        break;
    case WM_KEYUP:
        event.type = KWindowEvent::kKeyUp;
        event.virtualKey = int32_t(wParam);
        event.keyCode = KInputDevice::getKeyCode(wParam);
        event.keyByte = uint8_t(wParam);
        break;
    case WM_CHAR:
        // A character that fits a byte also goes out at once as type 5.
        if (wParam < 256 && eventCallback) {
            KWindowEvent byte = event;
            byte.type = KWindowEvent::kCharacterByte;
            byte.keyByte = uint8_t(wParam);
            eventCallback(&byte);
        }
        event.type = KWindowEvent::kCharacter;
        event.character = int32_t(wParam);
        break;
    case WM_SIZE:
    case WM_ACTIVATE: {
        uint64_t kind = message == WM_SIZE ? wParam : kLoWord(wParam);
        bool shown = message == WM_SIZE ? kind == SIZE_RESTORED || kind == SIZE_MAXIMIZED
                                        : kind == WA_ACTIVE || kind == WA_CLICKACTIVE;
        if (shown) {
            event.type = KWindowEvent::kActivated;
            if (!fullScreen) {
                if (KDisplay::cursorHidden) hideSystemCursor(ws);
            } else {
                ws->show(window, SW_SHOWNORMAL);
                ws->setForegroundWindow(window);
            }
        } else if (message == WM_SIZE || kind == WA_INACTIVE) {
            event.type = KWindowEvent::kDeactivated;
            ws->clipCursor(nullptr);
            if (!fullScreen) {
                if (KDisplay::cursorHidden) showSystemCursor(ws);
                skipBackgroundWait = true;
            }
        }
        break;
    }
    default:
        break;
    }
    event.message = message;
    // Positions travel as 16-bit values.
    event.x = int16_t(KInputDevice::getRawMouseX());
    event.y = int16_t(KInputDevice::getRawMouseY());
    event.lParam = int32_t(lParam);
}

bool KWindowD3D9::deliverEvent(uint32_t message, uint64_t wParam, KWindowEvent &event) {
    if (mouseFilter) {
        KInputDevice::MouseFilterState &state = KInputDevice::mouseFilter;
        if (message == WM_LBUTTONDOWN) {
            state.leftDownInWindow = true;
        } else if (message == WM_LBUTTONUP) {
            state.leftDownInWindow = false;
        } else if (message == WM_MOUSEMOVE && !(wParam & MK_LBUTTON) && state.leftDownInWindow) {
            // The button came up outside the window.
            event.type = KWindowEvent::kButtonUp;
            event.button = 1;
            state.leftDownInWindow = false;
        }
        filterMouseEvent(eventCallback, event);
        if (event.type == KWindowEvent::kFiltered) {
            KInputDevice::filteredX = event.filterX;
            KInputDevice::filteredY = event.filterY;
            if (event.phase == KWindowEvent::kPress) KInputDevice::filteredLeftDown = true;
            if (event.phase == KWindowEvent::kRelease) KInputDevice::filteredLeftDown = false;
        }
    }
    if (event.type == KWindowEvent::kNone) return true;
    if (event.type == KWindowEvent::kDoubleClick) {
        KWindowEvent down = event;
        down.type = KWindowEvent::kButtonDown;
        eventCallback(&down);
    }
    if (!eventCallback(&event)) return false;
    if (mouseFilter) emitFilteredMouseEvents(eventCallback, event);
    return true;
}

int64_t KWindowD3D9::handleWindowMessage(KWindowHandle handle, uint32_t message, uint64_t wParam,
                                         int64_t lParam) {
    KWindowSystem *ws = KWindowSystem::get();
    auto *self = static_cast<KWindowD3D9 *>(ws->userData(handle));
    if (!self) return ws->defWindowProc(handle, message, wParam, lParam);

    // The hook may keep a message from making an event; the system handling
    // below runs either way.
    switch (message) {
    case WM_MOUSELEAVE:
        KInputDevice::pointerAway = true;
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        KInputDevice::pointerAway = false;
        break;
    default:
        break;
    }
    if (!self->messageHook || self->messageHook(handle, message, wParam, lParam)) {
        KWindowEvent event;
        self->makeEvent(message, wParam, lParam, event);
        // A consumed event ends the message here.
        if (self->eventCallback && !self->deliverEvent(message, wParam, event)) return 0;
    }

    switch (message) {
    case WM_CLOSE:
    case WM_DESTROY:
        // Closing asks the game to quit; the window stays until it cleans up.
        // The game takes a close as a stop request and saves on its way out.
        self->quitRequested = true;
        self->closed = true;
        ws->postQuit(0);
        return 1;
    case WM_SYSCOMMAND:
        if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER) {
            if (self->fullScreen) return 0;
            KMiscTools::logLine(wParam == SC_SCREENSAVE ? "D3D9: allowing screensaver"
                                                        : "D3D9: allowing monitor power-off");
        }
        break;
    case WM_NCMOUSEMOVE:
        if (!self->fullScreen && !self->pointerOverFrame) {
            if (KDisplay::cursorHidden) showSystemCursor(ws);
            self->pointerOverFrame = true;
        }
        break;
    case WM_MOUSEMOVE:
        if (!self->fullScreen && self->pointerOverFrame && self->hasFocus()) {
            if (KDisplay::cursorHidden) hideSystemCursor(ws);
            self->pointerOverFrame = false;
        }
        break;
    default:
        break;
    }
    return ws->defWindowProc(handle, message, wParam, lParam);
}

// [SECTION] Camera

void KWindowD3D9::setWorldView(float x, float y, float angle, float zoom, bool clear) {
    if (!device) return;
    if (clipRectActive) {
        // On the screen the whole shown area comes back: with letterbox bars
        // it is larger than the view.
        changeViewport(renderingToTarget
                           ? D3DVIEWPORT9{0, 0, uint32_t(actualWidth), uint32_t(actualHeight), 0.0f, 1.0f}
                           : shownViewport());
        clipRectActive = false;
    }

    KMatrix4x4 projection;
    KMatrix4x4::makeOrthographic(&projection, float(viewWidth), float(viewHeight), 0.0f, 1.0f);

    KMatrix4x4 step;
    KMatrix4x4::makeTranslation(&viewMatrix, float(-(gameWidth / 2)), float(gameHeight / 2), 0.0f);
    KMatrix4x4::makeRotationZ(&step, angle * kDegreesToRadians);
    KMatrix4x4::concatenate(&viewMatrix, &viewMatrix, &step);
    KMatrix4x4::makeScale(&step, zoom, zoom, 1.0f);
    KMatrix4x4::concatenate(&viewMatrix, &viewMatrix, &step);
    KMatrix4x4::makeTranslation(&step, x, y, 0.0f);
    KMatrix4x4::concatenate(&viewMatrix, &viewMatrix, &step);

    KMatrix4x4 view, centring, world;
    KMatrix4x4::makeTranslation(&centring, float(gameWidth / 2 - viewWidth / 2),
                                float(viewHeight / 2 - gameHeight / 2), 0.0f);
    KMatrix4x4::concatenate(&view, &viewMatrix, &centring);

    D3DMATRIX deviceProjection = toDeviceMatrix(projection), deviceView = toDeviceMatrix(view),
              deviceWorld = toDeviceMatrix(world);
    device->SetTransform(D3DTS_PROJECTION, &deviceProjection);
    device->SetTransform(D3DTS_VIEW, &deviceView);
    KGraphicD3D9::viewChanged(view.m);
    device->SetTransform(D3DTS_WORLD, &deviceWorld);
    if (clear) device->Clear(0, nullptr, D3DCLEAR_TARGET, clearColor, 1.0f, 0);
}

void KWindowD3D9::resetWorldView() {
    setWorldView(0.0f, 0.0f, 0.0f, 1.0f, false);
}

// [SECTION] Settings and queries

void KWindowD3D9::setAspectCorrection(bool allowed) {
    aspectCorrection = allowed;
}

void KWindowD3D9::setMinimumRequirements(int32_t textureSize, uint32_t videoMemoryBytes, uint32_t flags) {
    minTextureSize = textureSize;
    minVideoMemory = videoMemoryBytes;
    requirementFlags = flags;
}

int32_t KWindowD3D9::getDesktopWidth() {
    return KWindowSystem::get()->screenWidth();
}

int32_t KWindowD3D9::getDesktopHeight() {
    return KWindowSystem::get()->screenHeight();
}

void KWindowD3D9::setExternalWindow(KWindowHandle handle) {
    externalWindow = handle;
}

void KWindowD3D9::setTitle(const char *text) {
    KWindowSystem *ws = KWindowSystem::get();
    if (!window || !ws->isWindow(window)) return;
    storeTitle(text);
    ws->setTitle(window, title);
}

bool KWindowD3D9::isQuitRequested() {
    return quitRequested;
}

void KWindowD3D9::setQuitRequested(bool requested) {
    quitRequested = requested;
    if (!requested) closed = false;
}

bool KWindowD3D9::wasClosed() const {
    return closed;
}

void KWindowD3D9::terminate() {
    setQuitRequested(true);
    KWindowSystem::get()->postQuit(0);
}

bool KWindowD3D9::hasFocus() {
    return window != 0 && KWindowSystem::get()->foregroundWindow() == window;
}

KWindowHandle KWindowD3D9::getWindowHandle() {
    return window;
}

bool KWindowD3D9::isWidescreen() {
    return widescreen;
}

void KWindowD3D9::minimize() {
    KWindowSystem *ws = KWindowSystem::get();
    if (window && ws->isWindow(window)) ws->show(window, SW_MINIMIZE);
}

void KWindowD3D9::restore() {
    KWindowSystem *ws = KWindowSystem::get();
    if (window && ws->isWindow(window)) ws->show(window, SW_SHOWNORMAL);
}

int32_t KWindowD3D9::getWidth() {
    return gameWidth;
}

int32_t KWindowD3D9::getHeight() {
    return gameHeight;
}

int32_t KWindowD3D9::getActualWidth() {
    return actualWidth;
}

int32_t KWindowD3D9::getActualHeight() {
    return actualHeight;
}

int32_t KWindowD3D9::getDepth() {
    return depth;
}

uint32_t KWindowD3D9::getTotalVramKB() {
    return kilobytesRoundedUp(videoMemory);
}

uint32_t KWindowD3D9::getFreeTextureMemKB() {
    return device ? kilobytesRoundedUp(device->GetAvailableTextureMem()) : 0;
}

void KWindowD3D9::getAdapterName(char *buffer, int32_t size) {
    if (!buffer || size < 1) return;
    std::strncpy(buffer, adapterName, size_t(size));
    buffer[size - 1] = '\0';
}

bool KWindowD3D9::getMaxTextureSize(int32_t *width, int32_t *height) {
    if (width) *width = maxTextureWidth;
    if (height) *height = maxTextureHeight;
    return true;
}

bool KWindowD3D9::supportsNonSquareTextures() {
    return nonSquareTextures;
}

void KWindowD3D9::setMessageHook(KWindowMessageHook hook) {
    messageHook = hook;
}

void KWindowD3D9::setEventCallback(KWindowEventCallback callback) {
    eventCallback = callback;
}

void KWindowD3D9::setSoftwareCursor(bool on) {
    softwareCursor = on;
}

bool KWindowD3D9::hasSoftwareCursor() {
    return softwareCursor;
}

bool KWindowD3D9::isPointerActive() {
    return !pointerOverFrame && hasFocus();
}

void KWindowD3D9::setPixelShader(KPixelShaderD3D9 *shader) {
    pixelShader = shader;
    if (!device) return;
    if (!shader) {
        device->SetPixelShader(nullptr);
    } else if (shader->deviceShader) {
        device->SetPixelShader(shader->deviceShader);
    }
}

void KWindowD3D9::setPixelShaderConstant(int32_t reg, float x, float y, float z, float w) {
    if (!device || reg < 0) return;
    const float values[4] = {x, y, z, w};
    device->SetPixelShaderConstantF(uint32_t(reg), values, 1);
}

void KWindowD3D9::setLivePreviewImage(KImage *image) {
    if (!ownsWindow) return;
    delete livePreviewImage;
    livePreviewImage = nullptr;
    if (image) {
        uint32_t *pixels = KImage::allocatePixels(image->width, image->height);
        if (pixels) {
            if (image->pixels)
                std::memcpy(pixels, image->pixels, size_t(image->width) * size_t(image->height) * 4);
            livePreviewImage = new (std::nothrow) KImage();
            if (livePreviewImage) {
                livePreviewImage->setPixels(pixels, image->width, image->height, false, image->hasAlpha);
            } else {
                std::free(pixels);
            }
        }
    }
    // The taskbar's iconic thumbnail has no counterpart on Linux: the copy is
    // kept for whoever asks, nothing else happens.
}

bool KWindowD3D9::isMouseFilterOn() {
    return mouseFilter;
}

void KWindowD3D9::setMouseFilter(bool on) {
    mouseFilter = on;
    KInputDevice::filterOn = on;
}
