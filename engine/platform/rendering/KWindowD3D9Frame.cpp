// The per-frame part of KWindowD3D9: the flip (overlays, presentation, device
// loss, the background wait, the frame limit and the frame clock), the frame
// rate and clear colour settings, the camera matrices and clip states, the
// fixed-function 3D states and the capture of the back buffer.
#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/KImage.h"
#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KBatchD3D9.h"
#include "engine/platform/rendering/KDisplay.h"
#include "engine/platform/rendering/KGraphicD3D9.h"
#include "engine/platform/rendering/KInputDevice.h"
#include "engine/platform/rendering/KWindowD3D9.h"
#include "engine/platform/d3d9sw/Device.h"
#include "engine/platform/os/KWindowSystem.h"

using namespace d3d9sw;

namespace {

// A colour channel as a byte: times 255, truncated, low 8 bits kept.
uint32_t channelByte(float channel) {
    float value = channel * 255.0f;
    if (!(value > -2147483648.0f && value < 2147483647.0f)) return 0;
    return uint32_t(int32_t(value)) & 0xFF;
}

uint32_t packColour(float r, float g, float b, float a) {
    return channelByte(a) << 24 | channelByte(r) << 16 | channelByte(g) << 8 | channelByte(b);
}

KMatrix4x4 fromArray(const float *values) {
    KMatrix4x4 matrix;
    if (values) std::memcpy(matrix.m, values, sizeof matrix.m);
    return matrix;
}

// How often the frame count is logged when asked for.
constexpr int32_t kFrameCountEveryMs = 500;

// Milliseconds between two readings of the 32-bit clock, wrapping as it does.
int32_t clockDifference(int32_t later, int32_t earlier) {
    return int32_t(uint32_t(later) - uint32_t(earlier));
}

D3DCOLORVALUE colourValue(float r, float g, float b, float a) {
    return D3DCOLORVALUE{r, g, b, a};
}

D3DMATERIAL9 whiteMaterial() {
    D3DMATERIAL9 material;
    material.Diffuse = material.Ambient = material.Specular = colourValue(1.0f, 1.0f, 1.0f, 1.0f);
    return material;
}

constexpr uint32_t kAllColourWrites = D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN |
                                      D3DCOLORWRITEENABLE_BLUE | D3DCOLORWRITEENABLE_ALPHA;

} // namespace

// [SECTION] Viewports and the device view

D3DVIEWPORT9 KWindowD3D9::shownViewport() const {
    return D3DVIEWPORT9{
        uint32_t(offsetX), uint32_t(offsetY), uint32_t(actualWidth), uint32_t(actualHeight), 0.0f, 1.0f};
}

D3DVIEWPORT9 KWindowD3D9::wholeViewport() const {
    return D3DVIEWPORT9{0,    0,   presentParameters.BackBufferWidth, presentParameters.BackBufferHeight,
                        0.0f, 1.0f};
}

void KWindowD3D9::changeViewport(const D3DVIEWPORT9 &viewport) {
    if (sceneOpen) device->EndScene();
    device->SetViewport(&viewport);
    if (sceneOpen) sceneOpen = SUCCEEDED(device->BeginScene());
}

void KWindowD3D9::setDeviceView(const KMatrix4x4 &extra, int32_t width, int32_t height) {
    KMatrix4x4 view, centring;
    KMatrix4x4::concatenate(&view, &viewMatrix, &extra);
    KMatrix4x4::makeTranslation(&centring, float(gameWidth / 2 - width / 2),
                                float(height / 2 - gameHeight / 2), 0.0f);
    KMatrix4x4::concatenate(&view, &view, &centring);
    D3DMATRIX deviceView = toDeviceMatrix(view);
    device->SetTransform(D3DTS_VIEW, &deviceView);
    KGraphicD3D9::viewChanged(view.m);
}

// [SECTION] Flip

void KWindowD3D9::drawOverlays() {
    auto brightnessOverlay = [this](float width, float height) {
        if (brightness < 1.0f)
            KGraphicD3D9::fillRect(-1.0f, -1.0f, width + 1, height + 1, 0, 0, 0, 1 - brightness);
    };
    if (!aspectCorrected) {
        brightnessOverlay(float(gameWidth), float(gameHeight));
        return;
    }
    // The scaled picture may spill half a pixel past its right and bottom
    // edges; these strips keep the bars clean.
    float w = float(gameWidth), h = float(gameHeight);
    KGraphicD3D9::fillRect(w - 0.5f, -1.0f, w + 2, h + 1, 0, 0, 0, 1);
    KGraphicD3D9::fillRect(-1.0f, h - 0.5f, w + 1, h + 2, 0, 0, 0, 1);
    if (offsetX <= 0 && offsetY <= 0) {
        brightnessOverlay(w, h);
        return;
    }

    // The bars are drawn in back-buffer pixels over the whole buffer. Draws
    // are bounded by the shown viewport, so nothing else writes there: bars
    // painted once stay in the back buffer until its size, the shown area or
    // the buffer itself (a reset) changes. A dimmed picture dims them too
    // each frame, so they are painted again under it.
    int32_t bufferWidth = int32_t(presentParameters.BackBufferWidth);
    int32_t bufferHeight = int32_t(presentParameters.BackBufferHeight);
    const BarsPainted wanted{offsetX, offsetY, actualWidth, actualHeight, bufferWidth, bufferHeight};
    if (barsPainted == wanted && brightness >= 1.0f) return;
    barsPainted = wanted;
    changeViewport(wholeViewport());
    KMatrix4x4 projection, view, world;
    KMatrix4x4::makeOrthographic(&projection, float(bufferWidth), float(bufferHeight), 0.0f, 1.0f);
    KMatrix4x4::makeTranslation(&view, float(-(bufferWidth / 2)), float(bufferHeight / 2), 0.0f);
    D3DMATRIX deviceProjection = toDeviceMatrix(projection), deviceView = toDeviceMatrix(view),
              deviceWorld = toDeviceMatrix(world);
    device->SetTransform(D3DTS_PROJECTION, &deviceProjection);
    device->SetTransform(D3DTS_VIEW, &deviceView);
    KGraphicD3D9::viewChanged(view.m);
    device->SetTransform(D3DTS_WORLD, &deviceWorld);

    float ox = float(offsetX), oy = float(offsetY), aw = float(actualWidth), ah = float(actualHeight);
    if (offsetX > 0) {
        KGraphicD3D9::fillRect(-1.0f, -1.0f, ox, ah + 1, 0, 0, 0, 1);
        KGraphicD3D9::fillRect(aw + ox, -1.0f, aw + 2 * ox + 1, ah + 1, 0, 0, 0, 1);
    } else {
        KGraphicD3D9::fillRect(-1.0f, -1.0f, aw + 1, oy, 0, 0, 0, 1);
        KGraphicD3D9::fillRect(-1.0f, ah + oy, aw + 1, ah + 2 * oy + 1, 0, 0, 0, 1);
    }
    if (eventCallback) {
        KWindowEvent event;
        event.type = KWindowEvent::kBarsDrawn;
        eventCallback(&event);
    }
    brightnessOverlay(float(bufferWidth), float(bufferHeight));
    changeViewport(shownViewport());
    resetWorldView();
}

bool KWindowD3D9::confinePointer(bool keepPosition) {
    KWindowSystem *ws = KWindowSystem::get();
    int32_t gameX = KInputDevice::getRawMouseX(), gameY = KInputDevice::getRawMouseY();
    bool shownArea = aspectCorrected && (!KDisplay::cursorHidden || actualHeight < gameHeight);
    KRect area = shownArea ? KRect{offsetX, offsetY, offsetX + actualWidth, offsetY + actualHeight}
                           : KRect{0, 0, gameWidth, gameHeight};
    ws->clipCursor(&area);
    if (!keepPosition) return shownArea;
    bool changed =
        shownArea ? KInputDevice::setWindowScale(float(gameHeight) / float(actualHeight), offsetX, offsetY)
                  : KInputDevice::setWindowScale(1.0f, 0, 0);
    if (changed) KInputDevice::setMousePosition(gameX, gameY);
    return shownArea;
}

void KWindowD3D9::countFrame() {
    int32_t now = KMiscTools::readClockMs();
    if (mouseFilter && eventCallback) tickMouseFilter(clockDifference(now, lastFrameTime), eventCallback);

    if (maxFrameRate > 0 && ownsWindow && lastFrameTime != -1) {
        float target = 1000.0f / float(maxFrameRate);
        int32_t wait = int32_t(target + frameRateCarry);
        int32_t elapsed = std::max(clockDifference(now, lastFrameTime), 1);
        // One sleep to the frame's deadline: the kernel wakes the game once a
        // frame, not once a millisecond. Only a clock that reads short of
        // the deadline after it (a sleep cut short) sleeps again.
        while (elapsed < wait) {
            KMiscTools::sleepMs(wait - elapsed);
            now = KMiscTools::readClockMs();
            elapsed = std::max(clockDifference(now, lastFrameTime), 1);
        }
        // The fraction, or the lateness, of this frame moves the next one.
        frameRateCarry = target - float(elapsed);
    }

    double dt = lastFrameTime == -1 ? 0.0 : double(std::clamp(clockDifference(now, lastFrameTime), 0, 2000));
    lastFrameTime = now;
    std::copy(frameTimeHistory + 1, frameTimeHistory + 8, frameTimeHistory);
    frameTimeHistory[7] = dt;
    frameTimeCount = std::min(frameTimeCount + 1, 8);
    double sum = 0.0;
    for (int32_t i = 8 - frameTimeCount; i < 8; ++i)
        sum += frameTimeHistory[i];
    averageFrameTime = sum / frameTimeCount;
}

uint64_t KWindowD3D9::genericDrawsLastFrame() const {
    return device ? device->genericDrawsLastFrame() : 0;
}

void KWindowD3D9::logFrameCount() {
    static const bool wanted = [] {
        const char *value = std::getenv("ORVANTA_FRAME_COUNT");
        return value && *value;
    }();
    if (!wanted) return;
    const int32_t now = KMiscTools::readClockMs();
    if (lastFrameCountAt != -1 && clockDifference(now, lastFrameCountAt) < kFrameCountEveryMs) return;
    lastFrameCountAt = now;
    const d3d9sw::DeviceStats &stats = device->stats();
    KMiscTools::logLine("Frames: %llu shown, %llu repeated, %llu us handing them over, at %d ms; "
                        "%llu generic draws, %llu in the last frame; %llu drawn in their changed rows alone",
                        static_cast<unsigned long long>(stats.presents),
                        static_cast<unsigned long long>(stats.repeatedFrames),
                        static_cast<unsigned long long>(stats.presentNanos / 1000), now,
                        static_cast<unsigned long long>(stats.genericDraws),
                        static_cast<unsigned long long>(device->genericDrawsLastFrame()),
                        static_cast<unsigned long long>(stats.rowsOnlyFrames));
}

void KWindowD3D9::flipBackBuffer(bool waitWhileInBackground, bool pump) {
    if (!device) return;
    KWindowSystem *ws = KWindowSystem::get();
    if (!ownsWindow) waitWhileInBackground = false;
    if (clipRectActive) setClipRect(false, 0, 0, 0, 0);
    if (softwareCursor && !pointerOverFrame && hasFocus()) KInputDevice::drawCursor();
    resetWorldView();
    drawOverlays();
    if (sceneOpen) {
        device->EndScene();
        sceneOpen = false;
    }
    KGraphicD3D9::checkRenderTargets();
    KBatchD3D9::endFrame();

    HRESULT state = device->TestCooperativeLevel();
    if (FAILED(state)) {
        deviceBusy = true;
        if (state == D3DERR_DEVICENOTRESET) {
            KMiscTools::logLine("D3D9: device lost, resetting");
            releaseDeviceResources(false);
            barsPainted = {};
            HRESULT result = device->Reset(&presentParameters);
            if (FAILED(result))
                KMiscTools::logLine("D3D9: Reset returned 0x%X for flipBackBuffer, ERROR", uint32_t(result));
            deviceBusy = false;
            setDefaultRenderStates();
            D3DVIEWPORT9 whole = wholeViewport(), shown = shownViewport();
            device->SetViewport(&whole);
            device->SetViewport(&shown);
            resetWorldView();
            restoreDeviceResources();
        }
    }
    if (!deviceBusy) {
        device->Present(nullptr, nullptr, 0, nullptr);
        logFrameCount();
    }

    // Keeps the driver from queueing frames ahead of the game.
    if (maxFrameRate >= 0 && fullScreen) {
        EventQuery *query = nullptr;
        if (SUCCEEDED(device->CreateQuery(D3DQUERYTYPE_EVENT, &query)) && query) {
            query->Issue(D3DISSUE_END);
            while (query->GetData(nullptr, 0, D3DGETDATA_FLUSH) == S_FALSE) {
            }
            query->Release();
        }
    }

    if (pump) pumpMessages();

    if (waitWhileInBackground) {
        if (skipBackgroundWait) {
            skipBackgroundWait = false;
        } else {
            // A quit request also ends the wait: the game must get to its
            // loop's end rather than sit behind another window.
            while (ws->isWindow(window) && ws->foregroundWindow() != window && !quitRequested) {
                KWindowMessage message;
                if (ws->getMessage(0, &message) == 1 &&
                    !ws->translateAccelerator(window, accelerators, accelerators ? 2 : 0, message)) {
                    ws->dispatch(message);
                }
                resetFrameTime();
            }
        }
    }

    if (deviceBusy || FAILED(device->TestCooperativeLevel())) return;
    if (fullScreen) confinePointer(true);
    countFrame();
    D3DVIEWPORT9 shown = shownViewport();
    device->SetViewport(&shown);
    if (SUCCEEDED(device->BeginScene())) {
        sceneOpen = true;
        if (returnToFullScreen) {
            setFullScreen(true);
            returnToFullScreen = false;
        }
    }
}

// [SECTION] Frame clock and settings

void KWindowD3D9::resetFrameTime() {
    lastFrameTime = -1;
    averageFrameTime = 0.0;
    frameTimeCount = 0;
    for (double &entry : frameTimeHistory)
        entry = 0.0;
}

double KWindowD3D9::getFrameTime() {
    return averageFrameTime > 0.0 ? averageFrameTime : 16.666666666666668;
}

void KWindowD3D9::restoreAfterReset() {
    setDefaultRenderStates();
    D3DVIEWPORT9 whole = wholeViewport(), shown = shownViewport();
    device->SetViewport(&whole);
    clearBothBuffers();
    device->SetViewport(&shown);
    resetWorldView();
    restoreDeviceResources();
}

void KWindowD3D9::setMaxFrameRate(int32_t rate) {
    bool syncedBefore = maxFrameRate >= 0;
    maxFrameRate = rate;
    if (syncedBefore == (rate >= 0)) return;
    presentParameters.PresentationInterval =
        rate >= 0 ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
    if (!device) return;

    deviceBusy = true;
    if (sceneOpen) {
        device->EndScene();
        sceneOpen = false;
    }
    releaseDeviceResources(false);
    HRESULT result = device->Reset(&presentParameters);
    if (FAILED(result))
        KMiscTools::logLine("D3D9: Reset returned 0x%X for setMaxFrameRate, ERROR", uint32_t(result));
    // The restore may reload pictures, which wait while the device is busy.
    deviceBusy = false;
    restoreAfterReset();
    sceneOpen = SUCCEEDED(device->BeginScene());
}

void KWindowD3D9::setClearColor(float r, float g, float b, float a) {
    clearColor = packColour(r, g, b, a);
}

void KWindowD3D9::setBrightness(float value) {
    brightness = value;
}

// [SECTION] Matrices and clipping

void KWindowD3D9::setWorldMatrix(const float *matrix) {
    if (!device || !matrix) return;
    KMatrix4x4 given = fromArray(matrix), step;
    KMatrix4x4::makeTranslation(&step, float(-(gameWidth / 2)), float(gameHeight / 2), 0.0f);
    KMatrix4x4::concatenate(&viewMatrix, &given, &step);
    KMatrix4x4 clipShift;
    if (clipRectActive) {
        KMatrix4x4::makeTranslation(&clipShift, (float(viewWidth) - clipRect[2]) * 0.5f - clipRect[0] * 0.5f,
                                    clipRect[1] * 0.5f - (float(viewHeight) - clipRect[3]) * 0.5f, 0.0f);
    }
    setDeviceView(clipShift, viewWidth, viewHeight);
}

void KWindowD3D9::setProjectionMatrix(const float *matrix) {
    if (!device || !matrix) return;
    KMatrix4x4 projection = fromArray(matrix);
    projection.m[12] += 1.0f;
    projection.m[13] += 1.0f;
    D3DMATRIX deviceProjection = toDeviceMatrix(projection);
    device->SetTransform(D3DTS_PROJECTION, &deviceProjection);
}

void KWindowD3D9::setTransform(int32_t which, const float *matrix) {
    if (!device || !matrix) return;
    KMatrix4x4 given = fromArray(matrix);
    D3DMATRIX deviceMatrix;
    switch (which) {
    case 0: {
        KMatrix4x4 halfPixel, projection;
        KMatrix4x4::makeTranslation(&halfPixel, -0.5f, 0.5f, 0.0f);
        KMatrix4x4::multiply(&projection, &given, &halfPixel);
        deviceMatrix = toDeviceMatrix(projection);
        device->SetTransform(D3DTS_PROJECTION, &deviceMatrix);
        break;
    }
    case 1:
        deviceMatrix = toDeviceMatrix(given);
        device->SetTransform(D3DTS_VIEW, &deviceMatrix);
        KGraphicD3D9::viewChanged(given.m);
        break;
    case 2:
        deviceMatrix = toDeviceMatrix(given);
        device->SetTransform(D3DTS_WORLD, &deviceMatrix);
        KGraphicD3D9::worldChanged = true;
        break;
    default:
        break;
    }
}

void KWindowD3D9::setClipRect(bool on, float x1, float y1, float x2, float y2) {
    if (!device || deviceBusy) return;
    if (!on) {
        if (!clipRectActive) return;
        changeViewport(renderingToTarget
                           ? D3DVIEWPORT9{0, 0, uint32_t(actualWidth), uint32_t(actualHeight), 0.0f, 1.0f}
                           : shownViewport());
        KMatrix4x4 projection, none;
        KMatrix4x4::makeOrthographic(&projection, float(viewWidth), float(viewHeight), 0.0f, 1.0f);
        D3DMATRIX deviceProjection = toDeviceMatrix(projection);
        device->SetTransform(D3DTS_PROJECTION, &deviceProjection);
        setDeviceView(none, viewWidth, viewHeight);
        clipRectActive = false;
        return;
    }

    float clampedX1 = std::clamp(x1, 0.0f, float(viewWidth)),
          clampedX2 = std::clamp(x2, 0.0f, float(viewWidth));
    float clampedY1 = std::clamp(y1, 0.0f, float(viewHeight));
    float clampedY2 = std::clamp(y2, 0.0f, float(viewHeight));
    int32_t ix1 = int32_t(clampedX1), iy1 = int32_t(clampedY1), ix2 = int32_t(clampedX2),
            iy2 = int32_t(clampedY2);
    int64_t px1 = ix1, py1 = iy1, px2 = ix2, py2 = iy2;
    if (!renderingToTarget && viewWidth > 0 && viewHeight > 0) {
        px1 = int64_t(actualWidth) * ix1 / viewWidth + offsetX;
        px2 = int64_t(actualWidth) * ix2 / viewWidth + offsetX;
        py1 = int64_t(actualHeight) * iy1 / viewHeight + offsetY;
        py2 = int64_t(actualHeight) * iy2 / viewHeight + offsetY;
    }
    // A reversed rectangle clips everything away rather than making a
    // viewport the device refuses.
    D3DVIEWPORT9 viewport{uint32_t(px1),
                          uint32_t(py1),
                          uint32_t(std::max<int64_t>(px2 - px1, 0)),
                          uint32_t(std::max<int64_t>(py2 - py1, 0)),
                          0.0f,
                          1.0f};
    changeViewport(viewport);
    clipRect[0] = clampedX1;
    clipRect[1] = clampedY1;
    clipRect[2] = clampedX2;
    clipRect[3] = clampedY2;

    int32_t width = ix2 - ix1, height = iy2 - iy1;
    KMatrix4x4 projection, shift;
    KMatrix4x4::makeOrthographic(&projection, float(width), float(height), 0.0f, 1.0f);
    D3DMATRIX deviceProjection = toDeviceMatrix(projection);
    device->SetTransform(D3DTS_PROJECTION, &deviceProjection);
    KMatrix4x4::makeTranslation(&shift, float(-ix1), float(iy1), 0.0f);
    setDeviceView(shift, width, height);
    clipRectActive = true;
}

void KWindowD3D9::setStencilClip(bool clearStencil, bool writeMask, float referenceAlpha, bool outside) {
    if (!device) return;
    if (writeMask) {
        float reference = std::clamp(referenceAlpha, 0.0f, 1.0f);
        device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        device->SetRenderState(D3DRS_ALPHAREF, uint32_t(reference * 255.0f));
        device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        device->SetRenderState(D3DRS_STENCILENABLE, 1);
        device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
        device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_INCRSAT);
        device->SetRenderState(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
        device->SetRenderState(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
    } else {
        device->SetRenderState(D3DRS_STENCILENABLE, 1);
        device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
        device->SetRenderState(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
        device->SetRenderState(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
        // Outside passes where nothing was marked, inside where 0 < stencil.
        device->SetRenderState(D3DRS_STENCILFUNC, outside ? D3DCMP_EQUAL : D3DCMP_LESS);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        device->SetRenderState(D3DRS_COLORWRITEENABLE, kAllColourWrites);
    }
    device->SetRenderState(D3DRS_STENCILREF, 0);
    device->SetRenderState(D3DRS_STENCILMASK, 0xFFFFFFFFu);
    device->SetRenderState(D3DRS_STENCILWRITEMASK, 0xFFFFFFFFu);
    if (clearStencil) device->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0);
}

void KWindowD3D9::endStencilClip() {
    if (!device) return;
    device->SetRenderState(D3DRS_STENCILENABLE, 0);
    device->SetRenderState(D3DRS_COLORWRITEENABLE, kAllColourWrites);
}

// [SECTION] Fixed-function 3D states
// The states are kept on the device for whoever draws with them; the
// software device stores lights and materials without lighting anything.

void KWindowD3D9::begin3D(bool clearDepth, bool writeDepth, int32_t cullMode) {
    if (!device) return;
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, writeDepth ? 1 : 0);
    device->SetRenderState(D3DRS_CULLMODE, cullMode == 1   ? D3DCULL_CW
                                           : cullMode == 2 ? D3DCULL_CCW
                                                           : D3DCULL_NONE);
    if (clearDepth) device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
}

void KWindowD3D9::end3D() {
    if (!device) return;
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_AMBIENT, 0);
    D3DMATERIAL9 material = whiteMaterial();
    device->SetMaterial(&material);
}

void KWindowD3D9::setAmbientLight(float r, float g, float b, float a) {
    if (!device) return;
    device->SetRenderState(D3DRS_LIGHTING, 1);
    device->SetRenderState(D3DRS_AMBIENT, packColour(r, g, b, a));
    D3DMATERIAL9 material = whiteMaterial();
    device->SetMaterial(&material);
}

void KWindowD3D9::setLight(int32_t index, const KWindowLight *light) {
    if (!device || index < 0 || index > 7) return;
    if (!light) {
        device->LightEnable(uint32_t(index), 0);
        return;
    }
    D3DLIGHT9 deviceLight;
    deviceLight.Type = light->type == 1 ? D3DLIGHT_DIRECTIONAL : D3DLIGHT_POINT;
    deviceLight.Diffuse = colourValue(light->r, light->g, light->b, light->a);
    deviceLight.Specular = colourValue(1.0f, 1.0f, 1.0f, 1.0f);
    deviceLight.Ambient = colourValue(0.0f, 0.0f, 0.0f, 0.0f);
    deviceLight.Position = D3DVECTOR{light->x, light->y, light->z};
    deviceLight.Direction = D3DVECTOR{-light->directionX, -light->directionY, -light->directionZ};
    deviceLight.Range = std::sqrt(FLT_MAX);
    deviceLight.Falloff = 1.0f;
    deviceLight.Attenuation0 = light->attenuation0;
    deviceLight.Attenuation1 = light->attenuation1;
    deviceLight.Attenuation2 = light->attenuation2;
    device->SetLight(uint32_t(index), &deviceLight);
    device->LightEnable(uint32_t(index), 1);
    device->SetRenderState(D3DRS_LIGHTING, 1);
}

void KWindowD3D9::setMaterialColor(float r, float g, float b, float a) {
    if (!device) return;
    D3DMATERIAL9 material = whiteMaterial();
    material.Diffuse = colourValue(r, g, b, a);
    device->SetMaterial(&material);
}

// [SECTION] Back-buffer capture

bool KWindowD3D9::readBackBufferPixels(const uint8_t *bits, int32_t pitch, D3DFORMAT format, int32_t x,
                                       int32_t y, int32_t w, int32_t h, uint32_t *out) {
    int32_t step;
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        step = 4;
        break;
    case D3DFMT_R8G8B8:
        step = 3;
        break;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
        step = 2;
        break;
    default:
        return false;
    }
    for (int32_t row = 0; row < h; ++row) {
        const uint8_t *in = bits + int64_t(y + row) * pitch + int64_t(x) * step;
        for (int32_t column = 0; column < w; ++column, in += step) {
            uint8_t red, green, blue;
            if (step >= 3) {
                blue = in[0];
                green = in[1];
                red = in[2];
            } else {
                uint32_t value = uint32_t(in[0]) | uint32_t(in[1]) << 8;
                if (format == D3DFMT_R5G6B5) {
                    red = uint8_t((value >> 11 & 0x1F) << 3);
                    green = uint8_t((value >> 5 & 0x3F) << 2);
                } else {
                    red = uint8_t((value >> 10 & 0x1F) << 3);
                    green = uint8_t((value >> 5 & 0x1F) << 3);
                }
                blue = uint8_t((value & 0x1F) << 3);
            }
            *out++ = KImage::packPixel(red, green, blue, 255);
        }
    }
    return true;
}

bool KWindowD3D9::getBackBufferAsImage(int32_t width, int32_t height, KImage *out) {
    if (!device || !out) return false;
    Surface *backBuffer = nullptr;
    HRESULT result = device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    if (FAILED(result)) {
        KMiscTools::logLine("D3D9: GetBackBuffer returned 0x%X for getBackBufferAsImage, ERROR",
                            uint32_t(result));
        return false;
    }
    D3DSURFACE_DESC desc;
    result = backBuffer->GetDesc(&desc);
    if (FAILED(result)) {
        KMiscTools::logLine("D3D9: GetDesc returned 0x%X for getBackBufferAsImage, ERROR", uint32_t(result));
        backBuffer->Release();
        return false;
    }
    Texture *copy = nullptr;
    result = device->CreateTexture(desc.Width, desc.Height, 1, 0, desc.Format, D3DPOOL_SYSTEMMEM, &copy);
    if (FAILED(result)) {
        KMiscTools::logLine("D3D9: CreateTexture returned 0x%X for getBackBufferAsImage, ERROR",
                            uint32_t(result));
        backBuffer->Release();
        return false;
    }
    auto release = [&]() {
        copy->Release();
        backBuffer->Release();
    };
    Surface *copySurface = nullptr;
    copy->GetSurfaceLevel(0, &copySurface);
    result = device->GetRenderTargetData(backBuffer, copySurface);
    if (copySurface) copySurface->Release();
    if (FAILED(result)) {
        KMiscTools::logLine("D3D9: GetRenderTargetData returned 0x%X for getBackBufferAsImage, ERROR",
                            uint32_t(result));
        release();
        return false;
    }
    D3DLOCKED_RECT locked;
    result = copy->LockRect(0, &locked, nullptr, D3DLOCK_READONLY);
    if (FAILED(result)) {
        KMiscTools::logLine("D3D9: LockRect returned 0x%X for getBackBufferAsImage, ERROR", uint32_t(result));
        release();
        return false;
    }

    // Only the shown area, which must lie inside the buffer.
    int32_t areaWidth = actualWidth, areaHeight = actualHeight;
    bool inside = offsetX >= 0 && offsetY >= 0 && areaWidth > 0 && areaHeight > 0 &&
                  int64_t(offsetX) + areaWidth <= int64_t(desc.Width) &&
                  int64_t(offsetY) + areaHeight <= int64_t(desc.Height);
    uint32_t *pixels = inside ? KImage::allocatePixels(areaWidth, areaHeight) : nullptr;
    bool read = pixels && readBackBufferPixels(static_cast<const uint8_t *>(locked.pBits), locked.Pitch,
                                               desc.Format, offsetX, offsetY, areaWidth, areaHeight, pixels);
    copy->UnlockRect(0);
    release();
    if (!read) {
        if (pixels && inside) {
            KMiscTools::logLine("D3D9: unsupported backbuffer format 0x%X in getBackBufferAsImage, ERROR",
                                uint32_t(desc.Format));
        }
        std::free(pixels);
        return false;
    }
    out->setPixels(pixels, areaWidth, areaHeight, false, false);
    out->resize(width, height);
    return true;
}

bool KWindowD3D9::saveBackBuffer(const char *path, int32_t imageFormat, int32_t width, int32_t height) {
    if (width == 0 || height == 0) {
        width = gameWidth;
        height = gameHeight;
    }
    KImage image;
    if (!getBackBufferAsImage(width, height, &image)) return false;
    unsigned char *data = nullptr;
    size_t size = 0;
    if (!image.encodeImage(imageFormat, &data, &size) || !data || size == 0) {
        std::free(data);
        KMiscTools::logLine("D3D9: failed to encode image in format %d for saveBackBuffer", imageFormat);
        return false;
    }
    // A screenshot that did not reach the disk is a failure the caller hears of.
    std::FILE *file = path ? std::fopen(path, "wb") : nullptr;
    bool written = file && std::fwrite(data, 1, size, file) == size;
    if (file && std::fclose(file) != 0) written = false;
    std::free(data);
    if (!written) {
        KMiscTools::logLine("D3D9: failed to write %s for saveBackBuffer, ERROR", path ? path : "(null)");
        if (file) std::remove(path);
        return false;
    }
    return true;
}
