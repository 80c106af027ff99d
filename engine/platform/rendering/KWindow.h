// KWindow: the engine's abstract game window. It declares every operation of
// the window in its fixed order; KWindowD3D9 implements them. The records
// that pass through it (events, lights, display modes) come with it.
#pragma once

#include <cstdint>

#include "engine/platform/rendering/KWindowEvent.h"
#include "engine/platform/os/KWindowSystemTypes.h"

class KImage;
class KPixelShaderD3D9;

// A light for the fixed-function 3D states: type 1 directional, any other
// value a point light.
struct KWindowLight {
    int32_t type = 1;
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float directionX = 0.0f, directionY = 0.0f, directionZ = 1.0f;
    float attenuation0 = 1.0f, attenuation1 = 0.0f, attenuation2 = 0.0f;
};

// Called first with every raw message of the window; false keeps the message
// from making an event (the system handling still runs).
using KWindowMessageHook = bool (*)(KWindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam);
// Receives every event of the window.
using KWindowEventCallback = bool (*)(KWindowEvent *event);
// Receives one display mode; false stops the walk.
using KDisplayModeCallback = bool (*)(KDisplayMode *mode);

class KWindow {
public:
    virtual ~KWindow() = default;
    virtual void setAspectCorrection(bool allowed) = 0;
    virtual void setMinimumRequirements(int32_t textureSize, uint32_t videoMemoryBytes, uint32_t flags) = 0;
    virtual int32_t getDesktopWidth() = 0;
    virtual int32_t getDesktopHeight() = 0;
    virtual int32_t getDisplayFrequency() = 0;
    virtual bool fitsDesktop(int32_t clientWidth, int32_t clientHeight) = 0;
    virtual void setExternalWindow(KWindowHandle window) = 0;
    virtual bool openGameWindow(int32_t width, int32_t height, int32_t depth, bool windowed,
                                const char *title, uint32_t unused = 0) = 0;
    virtual bool setFullScreen(bool on) = 0;
    virtual bool toggleFullScreen(bool on, int32_t width, int32_t height) = 0;
    virtual void resizeGameWindow(int32_t width, int32_t height) = 0;
    virtual void setTitle(const char *title) = 0;
    virtual void setBrightness(float brightness) = 0;
    virtual void reserved14() = 0;
    virtual void reserved15() = 0;
    virtual bool isQuitRequested() = 0;
    virtual void setQuitRequested(bool requested) = 0;
    virtual void terminate() = 0;
    virtual bool hasFocus() = 0;
    virtual KWindowHandle getWindowHandle() = 0;
    virtual bool reserved21() = 0;
    virtual bool isWidescreen() = 0;
    virtual void minimize() = 0;
    virtual void restore() = 0;
    virtual int32_t getWidth() = 0;
    virtual int32_t getHeight() = 0;
    virtual int32_t getActualWidth() = 0;
    virtual int32_t getActualHeight() = 0;
    virtual int32_t getDepth() = 0;
    virtual uint32_t getTotalVramKB() = 0;
    virtual uint32_t getFreeTextureMemKB() = 0;
    virtual void getAdapterName(char *buffer, int32_t size) = 0;
    virtual bool getMaxTextureSize(int32_t *width, int32_t *height) = 0;
    virtual bool supportsNonSquareTextures() = 0;
    virtual void reserved35() = 0;
    virtual void setMaxFrameRate(int32_t rate) = 0;
    virtual void resetFrameTime() = 0;
    virtual double getFrameTime() = 0;
    virtual void setClearColor(float r, float g, float b, float a) = 0;
    virtual void setWorldView(float x, float y, float angle, float zoom, bool clear) = 0;
    virtual void resetWorldView() = 0;
    virtual void setProjectionMatrix(const float *matrix) = 0;
    virtual void setWorldMatrix(const float *matrix) = 0;
    virtual void setClipRect(bool on, float x1, float y1, float x2, float y2) = 0;
    virtual void setStencilClip(bool clearStencil, bool writeMask, float referenceAlpha, bool outside) = 0;
    virtual void endStencilClip() = 0;
    virtual void begin3D(bool clearDepth, bool writeDepth, int32_t cullMode) = 0;
    virtual void setTransform(int32_t which, const float *matrix) = 0;
    virtual void setAmbientLight(float r, float g, float b, float a) = 0;
    virtual void setLight(int32_t index, const KWindowLight *light) = 0;
    virtual void setMaterialColor(float r, float g, float b, float a) = 0;
    virtual void end3D() = 0;
    virtual void pumpMessages() = 0;
    virtual void flipBackBuffer(bool waitWhileInBackground, bool pump) = 0;
    virtual void setMessageHook(KWindowMessageHook hook) = 0;
    virtual void setEventCallback(KWindowEventCallback callback) = 0;
    virtual void setSoftwareCursor(bool on) = 0;
    virtual bool hasSoftwareCursor() = 0;
    virtual bool isPointerActive() = 0;
    virtual bool saveBackBuffer(const char *path, int32_t imageFormat, int32_t width, int32_t height) = 0;
    virtual void setPixelShader(KPixelShaderD3D9 *shader) = 0;
    virtual void setPixelShaderConstant(int32_t reg, float x, float y, float z, float w) = 0;
    virtual void enumerateDisplayModes(KDisplayModeCallback callback) = 0;
    virtual void setLivePreviewImage(KImage *image) = 0;
    virtual bool isMouseFilterOn() = 0;
    virtual void setMouseFilter(bool on) = 0;
    virtual void leaveFullScreen() = 0;
    virtual float reserved68() = 0;
};
