// The software device: Direct3D 9's device operations as the engine's window
// and renderer call them, with the same names, arguments and results.
//  - Lifecycle: TestCooperativeLevel, Reset (refused while the caller still
//    holds a DEFAULT-pool resource or a back-buffer or depth-stencil
//    reference, naming it in the log), BeginScene / EndScene, Present (copies
//    the back buffer to the window's present target and leaves it as it is;
//    a frame that repeats the one before is not drawn again, and one that
//    changes some rows is drawn in those rows, FrameRepeat.h).
//  - Resources: textures, depth-stencil surfaces, vertex buffers, pixel
//    shaders, event queries; DEFAULT and MANAGED bytes count against the
//    video memory (MANAGED ones only while they fit, when the configuration
//    pages them).
//  - State: render, sampler and texture-stage states, transforms, viewport,
//    lights and material (stored only), bindings, targets.
//  - Drawing: DrawPrimitive and DrawPrimitiveUP are checked and counted here
//    and drawn by the Rasterizer.
// Seams that are not Direct3D 9: injectLoss, setVideoMemory, stats,
// genericDrawsLastFrame, keepFrontBuffer and frontBuffer, state.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/d3d9sw/D3D9Types.h"
#include "engine/platform/d3d9sw/DeviceState.h"
#include "engine/platform/d3d9sw/Direct3D9.h"
#include "engine/platform/d3d9sw/EventQuery.h"
#include "engine/platform/d3d9sw/FrameRepeat.h"
#include "engine/platform/d3d9sw/PixelShader.h"
#include "engine/platform/d3d9sw/Rasterizer.h"
#include "engine/platform/d3d9sw/Surface.h"
#include "engine/platform/d3d9sw/Texture.h"
#include "engine/platform/d3d9sw/VertexBuffer.h"

class KWindowSystem;

namespace d3d9sw {

class Device : public Unknown {
public:
    // [SECTION] Device state and presentation
    // D3D_OK; after injectLoss(n): DEVICELOST n times, then DEVICENOTRESET
    // until a Reset succeeds.
    HRESULT TestCooperativeLevel();
    HRESULT Reset(D3DPRESENT_PARAMETERS *parameters);
    HRESULT BeginScene();
    HRESULT EndScene();
    // Clears the viewport (intersected with each rectangle when given): the
    // target to `colour` (ARGB), depth to `z`, stencil to `stencil`.
    HRESULT Clear(uint32_t count, const D3DRECT *rects, uint32_t flags, uint32_t colour, float z,
                  uint32_t stencil);
    // Shows the back buffer; only null rectangles, window and region are taken.
    HRESULT Present(const RECT *sourceRect, const RECT *destRect, KWindowHandle overrideWindow,
                    const void *dirtyRegion);
    HRESULT SetViewport(const D3DVIEWPORT9 *viewport);
    HRESULT GetViewport(D3DVIEWPORT9 *viewport);
    // Bytes of video memory not taken by DEFAULT and MANAGED resources.
    uint32_t GetAvailableTextureMem();
    HRESULT GetDeviceCaps(D3DCAPS9 *caps);
    HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS *parameters);
    // Only D3DQUERYTYPE_EVENT; a null `query` asks whether the type exists.
    HRESULT CreateQuery(D3DQUERYTYPE type, EventQuery **query);

    // [SECTION] States
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value);
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t *value);
    HRESULT SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value);
    HRESULT GetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t *value);
    HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value);
    HRESULT GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t *value);
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX *matrix);
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX *matrix);
    // A SYSTEMMEM texture cannot be bound; null unbinds.
    HRESULT SetTexture(uint32_t stage, Texture *texture);
    HRESULT GetTexture(uint32_t stage, Texture **texture);
    HRESULT SetPixelShader(PixelShader *shader);
    HRESULT GetPixelShader(PixelShader **shader);
    HRESULT SetPixelShaderConstantF(uint32_t startRegister, const float *data, uint32_t vector4fCount);
    HRESULT SetLight(uint32_t index, const D3DLIGHT9 *light);
    HRESULT GetLight(uint32_t index, D3DLIGHT9 *light);
    HRESULT LightEnable(uint32_t index, int32_t enable);
    HRESULT GetLightEnable(uint32_t index, int32_t *enable);
    HRESULT SetMaterial(const D3DMATERIAL9 *material);
    HRESULT GetMaterial(D3DMATERIAL9 *material);

    // [SECTION] Resources
    // Levels 0 make a full chain. Formats follow the adapter's texture (or,
    // with RENDERTARGET usage, render-target) support in DEFAULT and MANAGED;
    // SYSTEMMEM takes any colour format.
    HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFORMAT format,
                          D3DPOOL pool, Texture **texture, void *sharedHandle = nullptr);
    HRESULT CreateDepthStencilSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                      D3DMULTISAMPLE_TYPE multiSample, uint32_t multisampleQuality,
                                      int32_t discard, Surface **surface, void *sharedHandle = nullptr);
    HRESULT CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                               VertexBuffer **buffer, void *sharedHandle = nullptr);
    HRESULT CreatePixelShader(const uint32_t *function, PixelShader **shader);

    // [SECTION] Drawing
    HRESULT SetFVF(uint32_t fvf);
    HRESULT GetFVF(uint32_t *fvf);
    HRESULT SetStreamSource(uint32_t stream, VertexBuffer *buffer, uint32_t offsetInBytes, uint32_t stride);
    HRESULT GetStreamSource(uint32_t stream, VertexBuffer **buffer, uint32_t *offsetInBytes,
                            uint32_t *stride);
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex, uint32_t primitiveCount);
    // Draws from the caller's memory; stream 0 is unbound afterwards.
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const void *vertices,
                            uint32_t stride);

    // [SECTION] Targets and read-back
    HRESULT GetBackBuffer(uint32_t swapChain, uint32_t index, D3DBACKBUFFER_TYPE type, Surface **surface);
    HRESULT GetRenderTarget(uint32_t index, Surface **surface);
    // Also sets the viewport to the whole target.
    HRESULT SetRenderTarget(uint32_t index, Surface *surface);
    // NOTFOUND (and null) when no depth-stencil surface is set.
    HRESULT GetDepthStencilSurface(Surface **surface);
    HRESULT SetDepthStencilSurface(Surface *surface);
    // Copies a render target into a SYSTEMMEM surface of its size and format.
    HRESULT GetRenderTargetData(Surface *renderTarget, Surface *destination);

    // [SECTION] Seams
    // The device is lost: TestCooperativeLevel answers DEVICELOST `times`
    // times, then DEVICENOTRESET until Reset; Present shows nothing meanwhile.
    void injectLoss(uint32_t times);
    // A new video-memory budget (what is taken already stays taken).
    void setVideoMemory(uint64_t bytes);
    const DeviceStats &stats() const { return counters; }
    // Draws of the last presented frame that the reference pipeline drew,
    // whole or in part (stats().genericDraws over that frame). A frame left
    // undrawn as a repeat of the one before draws nothing and counts 0.
    uint64_t genericDrawsLastFrame() const { return lastFrameGeneric; }
    // Whether frames that repeat the one before are left undrawn, from the
    // next frame on (the configuration's setting until changed).
    void setRepeatFrames(bool on) { repeat.setEnabled(on); }
    // What the last successful Present showed (X8R8G8B8, packed rows), kept
    // only once asked for: a copy of every frame costs a game a full-screen
    // copy per frame that nothing of it reads.
    void keepFrontBuffer(bool keep) { keepingFront = keep; }
    struct Frame {
        uint32_t width = 0;
        uint32_t height = 0;
        std::vector<uint32_t> pixels;
    };
    const Frame &frontBuffer() const { return shown; }
    const DeviceState &state() const { return current; }
    const D3DPRESENT_PARAMETERS &presentParameters() const { return parameters; }
    bool inScene() const { return sceneOpen; }

    std::string describe() const override;

private:
    friend class Direct3D9;
    friend class FrameRepeat;

    Device(Direct3D9 *direct3d, KWindowHandle focusWindow, uint32_t behaviorFlags);
    ~Device() override;

    // Checks and completes presentation parameters for this device's window.
    HRESULT checkParameters(D3DPRESENT_PARAMETERS *wanted);
    // Makes the back buffer and automatic depth buffer of `parameters`, puts
    // the window in the matching mode and sets every state to its default.
    HRESULT setUp(const D3DPRESENT_PARAMETERS &wanted, bool changeWindow);
    // Drops every binding and the device's own surfaces.
    void tearDown();
    // Names what the caller still holds that Reset needs released; empty when
    // nothing is.
    std::vector<std::string> heldForReset() const;
    // Checks a draw and hands it to the pipeline.
    HRESULT draw(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const uint8_t *vertices, uint64_t available,
                 uint32_t stride);
    // A checked draw or clear done in `state`, now (within the target's rows
    // `limit`, [first, second), alone when given; its kinds marked in
    // `kinds` when given, else counted, Rasterizer::draw).
    // Pixels within `hidden` may be left undrawn (Rasterizer::draw).
    void drawNow(const DeviceState &state, const DrawCall &call,
                 const std::pair<int32_t, int32_t> *limit = nullptr, DrawKinds *kinds = nullptr,
                 const PixelRect *hidden = nullptr, size_t hiddenCount = 0);
    // The pixels a checked draw in `state` is sure to replace, and whether
    // it marks the stencil in one whole rectangle (Rasterizer::cover and
    // marksWhole).
    PixelRect coverOf(const DeviceState &state, const DrawCall &call, const PixelRect *known, uint8_t value) {
        return rasterizer.cover(state, call, known, value);
    }
    bool marksWhole(const DeviceState &state, const DrawCall &call, uint8_t before, PixelRect *box, uint8_t *after) {
        return rasterizer.marksWhole(state, call, before, box, after);
    }
    void clearNow(const DeviceState &state, uint32_t count, const D3DRECT *rects, uint32_t flags,
                  uint32_t colour, float z, uint32_t stencil, const std::pair<int32_t, int32_t> *limit = nullptr);
    // `field` of the current state was set.
    template <class T> void changed(const T &field) { repeat.patch(current, &field, sizeof field); }
    void streamChanged() {
        changed(current.streamSource);
        changed(current.streamOffset);
        changed(current.streamStride);
    }

    template <class T> void bind(T *&slot, T *value) {
        if (slot == value) return;
        if (value) value->deviceHold();
        if (slot) slot->deviceDrop();
        slot = value;
    }

    Ref<Direct3D9> direct3d;
    KWindowSystem &windows;
    SoftDeviceConfig config;
    D3DDEVICE_CREATION_PARAMETERS creation;
    std::shared_ptr<DeviceCore> core;
    D3DPRESENT_PARAMETERS parameters;
    Surface *backBuffer = nullptr; // held by the device
    Surface *autoDepth = nullptr;  // held by the device, or null
    DeviceState current;
    Rasterizer rasterizer;
    FrameRepeat repeat{*this};
    DeviceStats counters;
    uint64_t genericAtFrameStart = 0, lastFrameGeneric = 0;
    Frame shown;
    bool keepingFront = false;
    bool sceneOpen = false;
    bool lost = false;        // lost until Reset
    uint32_t lossReports = 0; // DEVICELOST answers still to give
};

} // namespace d3d9sw
