// KWindowD3D9: the game window, one window of the window system with one
// software Direct3D 9 device whose back buffer is the game's drawing surface.
//  - Open (openGameWindow): class registration, window, device with the
//    first depth-stencil format that fits, capability and format logs, both
//    buffers cleared, the camera, the hooks of the graphics, batches and
//    input, the minimum requirements; every failure cleans up and leaves the
//    object ready for another try. Full screen is the window system's
//    emulated mode: the back buffer keeps the chosen size.
//  - The device reset sequence and its wait loops, the default render
//    states, clean-up, the message pump and the 2D camera.
//  - The window procedure: messages become KWindowEvent records for the
//    event callback, through the mouse filter of KInputDevice when it is on.
//  - Three statics point at the window: KDisplay::gameWindow (message
//    boxes), drawingWindow (graphics, batches, pixel shaders) and the input
//    window of KInputDevice.
//  - KWindowD3D9Frame.cpp: the flip (overlays, presentation, device loss,
//    background wait, frame limit and frame clock), the camera and clip
//    states, the fixed-function 3D states and the back-buffer capture.
//  - KWindowD3D9Modes.cpp: aspect correction, full screen and windowed
//    switches, resizing an adopted window, the desktop and its modes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/KObjectBase.h"
#include "engine/platform/rendering/KMatrix4x4.h"
#include "engine/platform/rendering/KWindow.h"
#include "engine/platform/d3d9sw/D3D9Types.h"

namespace d3d9sw {
class Device;
class Direct3D9;
} // namespace d3d9sw

class KWindowD3D9 : public KWindow, public KObjectBase {
public:
    KWindowD3D9();
    ~KWindowD3D9() override;
    KWindowD3D9(const KWindowD3D9 &) = delete;
    KWindowD3D9 &operator=(const KWindowD3D9 &) = delete;

    void setAspectCorrection(bool allowed) override;
    void setMinimumRequirements(int32_t textureSize, uint32_t videoMemoryBytes, uint32_t flags) override;
    int32_t getDesktopWidth() override;
    int32_t getDesktopHeight() override;
    int32_t getDisplayFrequency() override;
    bool fitsDesktop(int32_t clientWidth, int32_t clientHeight) override;
    void setExternalWindow(KWindowHandle handle) override;
    bool openGameWindow(int32_t width, int32_t height, int32_t depthBits, bool windowed, const char *text,
                        uint32_t unused = 0) override;
    bool setFullScreen(bool on) override;
    bool toggleFullScreen(bool on, int32_t width, int32_t height) override;
    void resizeGameWindow(int32_t width, int32_t height) override;
    void setTitle(const char *text) override;
    void setBrightness(float value) override;
    void reserved14() override {}
    void reserved15() override {}
    bool isQuitRequested() override;
    void setQuitRequested(bool requested) override;
    // The window system closed the window (its close button, a window
    // destroyed from outside, a stop request): the quit came from outside
    // the game. Cleared with the quit request.
    bool wasClosed() const;
    void terminate() override;
    bool hasFocus() override;
    KWindowHandle getWindowHandle() override;
    bool reserved21() override { return true; }
    bool isWidescreen() override;
    void minimize() override;
    void restore() override;
    int32_t getWidth() override;
    int32_t getHeight() override;
    int32_t getActualWidth() override;
    int32_t getActualHeight() override;
    int32_t getDepth() override;
    uint32_t getTotalVramKB() override;
    uint32_t getFreeTextureMemKB() override;
    void getAdapterName(char *buffer, int32_t size) override;
    bool getMaxTextureSize(int32_t *width, int32_t *height) override;
    bool supportsNonSquareTextures() override;
    void reserved35() override {}
    void setMaxFrameRate(int32_t rate) override;
    void resetFrameTime() override;
    double getFrameTime() override;
    void setClearColor(float r, float g, float b, float a) override;
    void setWorldView(float x, float y, float angle, float zoom, bool clear) override;
    void resetWorldView() override;
    void setProjectionMatrix(const float *matrix) override;
    void setWorldMatrix(const float *matrix) override;
    void setClipRect(bool on, float x1, float y1, float x2, float y2) override;
    void setStencilClip(bool clearStencil, bool writeMask, float referenceAlpha, bool outside) override;
    void endStencilClip() override;
    void begin3D(bool clearDepth, bool writeDepth, int32_t cullMode) override;
    void setTransform(int32_t which, const float *matrix) override;
    void setAmbientLight(float r, float g, float b, float a) override;
    void setLight(int32_t index, const KWindowLight *light) override;
    void setMaterialColor(float r, float g, float b, float a) override;
    void end3D() override;
    void pumpMessages() override;
    void flipBackBuffer(bool waitWhileInBackground, bool pump) override;
    void setMessageHook(KWindowMessageHook hook) override;
    void setEventCallback(KWindowEventCallback callback) override;
    void setSoftwareCursor(bool on) override;
    bool hasSoftwareCursor() override;
    bool isPointerActive() override;
    bool saveBackBuffer(const char *path, int32_t imageFormat, int32_t width, int32_t height) override;
    void setPixelShader(KPixelShaderD3D9 *shader) override;
    void setPixelShaderConstant(int32_t reg, float x, float y, float z, float w) override;
    void enumerateDisplayModes(KDisplayModeCallback callback) override;
    void setLivePreviewImage(KImage *image) override;
    bool isMouseFilterOn() override;
    void setMouseFilter(bool on) override;
    void leaveFullScreen() override;
    float reserved68() override { return 1.0f; }

    // Draws of the last presented frame that the device's reference
    // pipeline drew rather than its fast paths (0 without a device, and for
    // a frame the device left undrawn as a repeat).
    uint64_t genericDrawsLastFrame() const;

    // Releases everything open made; logs "D3D9: cleaned up" when the window
    // still existed.
    void cleanUp();
    // Picks the automatic depth-stencil format for the back-buffer format of
    // the presentation parameters and turns it on there; false when none fits.
    bool chooseDepthStencilFormat(int32_t *depthBits, int32_t *stencilBits);
    void setDefaultRenderStates();
    // The reset sequence: releases the device resources, waits for the device
    // (logging the first failure of each loop as "D3D9: waiting for device in
    // <caller>, ... returned 0x%X", pumping and sleeping 3 ms between tries),
    // resets it with the presentation parameters, sets the default states and
    // restores the resources. The scene is left closed.
    void resetDevice(const char *caller);
    // The engine's window procedure, registered with the class: the hook, the
    // message's event (through the mouse filter when it is on) for the event
    // callback, then closing, screen-saver and power requests and the system
    // cursor over the frame.
    static int64_t handleWindowMessage(KWindowHandle handle, uint32_t message, uint64_t wParam,
                                       int64_t lParam);
    // Fits a game of w x h onto a desktop of desktopW x desktopH: sets the
    // shown area, offsets, scale and flags; in full screen with the
    // correction allowed and a fitting shape, w and h become the desktop size.
    void computeAspectCorrection(int32_t desktopW, int32_t desktopH, int32_t *w, int32_t *h);
    // The back-buffer format for full screen, by the requested depth.
    d3d9sw::D3DFORMAT chooseFullScreenFormat();
    // The shown area of the back buffer as RGBA pixels, resized to
    // width x height; false (logged) when it cannot be read.
    bool getBackBufferAsImage(int32_t width, int32_t height, KImage *out);
    // Reads a w x h block at (x, y) of locked back-buffer rows into RGBA
    // pixels (alpha 255); false for a format it cannot read.
    static bool readBackBufferPixels(const uint8_t *bits, int32_t pitch, d3d9sw::D3DFORMAT format, int32_t x,
                                     int32_t y, int32_t w, int32_t h, uint32_t *out);

    bool wantDepthBuffer = true;
    bool wantStencilBuffer = true;
    bool aspectCorrection = false;
    int32_t minTextureSize = 512;
    uint32_t minVideoMemory = 4194304;
    uint32_t requirementFlags = 0;
    // The device library and the desktop-window-manager library have no
    // counterpart here: the software device is linked in and there is no
    // taskbar thumbnail service, so both stay null.
    void *d3d9Library = nullptr;
    d3d9sw::Direct3D9 *direct3d = nullptr;
    d3d9sw::Device *device = nullptr;
    bool deviceBusy = false;
    bool sceneOpen = false;
    KWindowHandle externalWindow = 0;
    bool ownsWindow = false;
    KWindowHandle window = 0;
    const KAccelerator *accelerators = nullptr;
    int32_t gameWidth = 0, gameHeight = 0;
    int32_t actualWidth = 0, actualHeight = 0;
    int32_t offsetX = 0, offsetY = 0;
    int32_t viewWidth = 0, viewHeight = 0;
    int32_t targetTextureWidth = 0, targetTextureHeight = 0;
    int32_t requestedDepth = -1;
    int32_t depth = -1;
    int32_t desktopWidth = 0, desktopHeight = 0;
    int32_t displayFrequency = 60;
    bool widescreen = false;
    bool aspectCorrected = false;
    float aspectScale = 1.0f;
    bool fullScreen = false;
    bool returnToFullScreen = false;
    bool skipBackgroundWait = false;
    int32_t maxFrameRate = 0;
    int32_t lastFrameTime = -1;
    float frameRateCarry = 0.0f;
    double frameTimeHistory[8] = {};
    int32_t frameTimeCount = 0;
    double averageFrameTime = 0.0;
    int32_t lastFrameCountAt = -1; // when the frame count was last logged
    bool renderingToTarget = false;
    bool quitRequested = false;
    bool closed = false;
    float brightness = 1.0f;
    bool clipRectActive = false;
    float clipRect[4] = {};
    uint32_t clearColor = 0;
    KWindowMessageHook messageHook = nullptr;
    KWindowEventCallback eventCallback = nullptr;
    void *dwmLibrary = nullptr;
    char16_t title[256] = {};
    char adapterName[256] = {};
    int32_t maxTextureWidth = 0, maxTextureHeight = 0;
    uint32_t videoMemory = 0;
    bool nonSquareTextures = false;
    bool textureFormatSupported[7] = {};
    bool renderTargetFormatSupported[7] = {};
    bool softwareCursor = false;
    bool pointerOverFrame = false;
    // The shown area and buffer size the letterbox bars in the back buffer
    // were painted for; all zero when they must be painted again.
    struct BarsPainted {
        int32_t x = 0, y = 0, width = 0, height = 0, bufferWidth = 0, bufferHeight = 0;
        bool operator==(const BarsPainted &) const = default;
    };
    BarsPainted barsPainted;
    KPixelShaderD3D9 *pixelShader = nullptr;
    bool mouseFilter = false;
    KImage *livePreviewImage = nullptr;

    // The window the graphics, batches and pixel shaders draw through.
    static KWindowD3D9 *drawingWindow;
    // The presentation parameters shared by open and every reset, and the
    // desktop format read at open for windowed resets.
    static d3d9sw::D3DPRESENT_PARAMETERS presentParameters;
    static d3d9sw::D3DFORMAT desktopFormat;
    // The game camera of setWorldView.
    static KMatrix4x4 viewMatrix;

    // The command both accelerator entries send; nothing handles it, so the
    // keys only vanish.
    static constexpr uint16_t kAcceleratorCommand = 1024;

private:
    // The event of a message (type 0 for none) with its side effects on the
    // cursor, the clip and the focus; sends the type 5 of a byte character.
    void makeEvent(uint32_t message, uint64_t wParam, int64_t lParam, KWindowEvent &event);
    // Runs the mouse filter and hands the event to the callback; false when
    // the callback consumed it.
    bool deliverEvent(uint32_t message, uint64_t wParam, KWindowEvent &event);
    // Converts UTF-8 into `title` (at most 255 units, terminated).
    void storeTitle(const char *text);
    // Releases the pixel shaders, the batches' vertex buffers and the
    // graphics' device surfaces (`all`: every graphic's, for clean-up).
    void releaseDeviceResources(bool all);
    // Restores them after a reset, in the opposite order, and points the
    // drawing window here.
    void restoreDeviceResources();
    // Clears the back buffer and the one behind it to black.
    void clearBothBuffers();
    // After a Reset: the default states, both buffers cleared over the whole
    // back buffer, the shown viewport, the camera, and the graphics' device
    // resources restored.
    void restoreAfterReset();
    // The two waits of a reset: for a device that can be reset, then for a
    // Reset that succeeds; the first failure of each is logged for `caller`.
    void waitForDevice(const char *caller);
    void resetUntilDone(const char *caller);
    // A viewport change, closing and reopening the scene around it when open.
    void changeViewport(const d3d9sw::D3DVIEWPORT9 &viewport);
    d3d9sw::D3DVIEWPORT9 shownViewport() const;
    d3d9sw::D3DVIEWPORT9 wholeViewport() const;
    // The device view: the camera, then `extra`, then the centring of a view
    // of viewWidth x viewHeight (or of the clip's size) on the game.
    void setDeviceView(const KMatrix4x4 &extra, int32_t width, int32_t height);
    // The letterbox bars, the type 107 event and the brightness overlay.
    void drawOverlays();
    // In full screen: holds the pointer inside the picture and keeps its
    // game position when the input scale changes. True for the shown area.
    bool confinePointer(bool keepPosition);
    // The frame limit and the frame clock of a good flip.
    void countFrame();
    // With ORVANTA_FRAME_COUNT set in the environment, logs twice a second
    // the frames shown since the device was made, how many repeated the one
    // before, the processor time spent handing them to the window, and the
    // clock (for measuring the game in a window from outside).
    void logFrameCount();

    KAccelerator acceleratorTable[2];
    std::string className;
    bool classRegistered = false;
};

// An engine matrix as the device takes it: the same sixteen values (see
// KMatrix4x4).
inline d3d9sw::D3DMATRIX toDeviceMatrix(const KMatrix4x4 &matrix) {
    d3d9sw::D3DMATRIX result;
    std::memcpy(result.m, matrix.m, sizeof matrix.m);
    return result;
}
