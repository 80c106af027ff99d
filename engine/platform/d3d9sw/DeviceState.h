// The state a draw reads, as the device keeps it: render, sampler and
// texture-stage states (Direct3D 9's defaults after creation and Reset),
// transforms, viewport, bound textures and targets, the vertex format and
// stream, lights and material (stored, never evaluated), the pixel shader
// (stored, never run). The device owns the references behind the pointers;
// the pipeline reads them during a draw without taking any.
// Also the draw record handed to the pipeline and the device's counters.
#pragma once

#include <array>
#include <cstdint>

#include "engine/platform/d3d9sw/D3D9Types.h"

namespace d3d9sw {

class Surface;
class Texture;
class VertexBuffer;
class PixelShader;

struct DeviceState {
    std::array<uint32_t, kRenderStateCount> renderStates{};
    std::array<std::array<uint32_t, kSamplerStateCount>, kMaxTextureStages> samplerStates{};
    std::array<std::array<uint32_t, kStageStateCount>, kMaxTextureStages> stageStates{};

    D3DMATRIX world;
    D3DMATRIX view;
    D3DMATRIX projection;
    std::array<D3DMATRIX, kMaxTextureStages> textureTransforms{};

    D3DVIEWPORT9 viewport; // inside the render target; may be empty
    std::array<Texture *, kMaxTextureStages> textures{};
    Surface *renderTarget = nullptr;
    Surface *depthStencil = nullptr;

    uint32_t fvf = 0;
    VertexBuffer *streamSource = nullptr;
    uint32_t streamOffset = 0;
    uint32_t streamStride = 0;

    std::array<D3DLIGHT9, kMaxLights> lights{};
    std::array<bool, kMaxLights> lightEnabled{};
    D3DMATERIAL9 material;

    PixelShader *pixelShader = nullptr;
    std::array<std::array<float, 4>, kPixelShaderConstants> pixelShaderConstants{};

    // Direct3D 9's defaults; `depthOn`: an automatic depth buffer exists (it
    // decides D3DRS_ZENABLE). Bindings are left to the device.
    void setDefaults(bool depthOn);
    uint32_t renderState(D3DRENDERSTATETYPE state) const { return renderStates[state]; }
    uint32_t samplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type) const {
        return samplerStates[sampler][type];
    }
    uint32_t stageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type) const {
        return stageStates[stage][type];
    }
};

// One validated draw: `vertexCount` vertices of `stride` bytes at `vertices`
// (already offset to the first vertex), laid out by `fvf`.
struct DrawCall {
    D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
    uint32_t primitiveCount = 0;
    uint32_t vertexCount = 0;
    const uint8_t *vertices = nullptr;
    uint32_t stride = 0;
    uint32_t fvf = 0;
};

// What the device has done since it was made (Reset keeps counting).
struct DeviceStats {
    uint64_t drawCalls = 0;      // draws that reached the pipeline
    uint64_t primitives = 0;     // their primitives
    uint64_t stateCalls = 0;     // Set* calls of state, transforms, bindings and lights
    uint64_t resets = 0;         // successful Resets
    uint64_t presents = 0;       // frames shown
    uint64_t clears = 0;         // Clear calls that cleared something
    uint64_t pixels = 0;         // pixels the pipeline wrote
    uint64_t spanPixels = 0;     // of those, the pixels the fast paths wrote
    uint64_t keptDraws = 0;      // draws whose rectangles were kept from a draw before
    uint64_t genericDraws = 0;   // draws the reference pipeline drew, whole or in part
    // Of those, the draws whose every part the reference pipeline drew was a
    // turned picture (SpanDraw::leftOnlyTurned).
    uint64_t turnedDraws = 0;
    // Draws the fast paths drew but for strips of pixels whose texel
    // coordinates lay too close to a rounding step for their tables, which
    // the reference pipeline drew (not counted in genericDraws).
    uint64_t stripDraws = 0;
    uint64_t repeatedFrames = 0; // frames not drawn: the back buffer held them already
    uint64_t rowsOnlyFrames = 0; // presented frames the device drew in their changed rows alone
    uint64_t bandedFrames = 0;   // presented frames the device drew band of rows by band
    uint64_t presentNanos = 0;   // processor time spent handing frames to the window
};

} // namespace d3d9sw
