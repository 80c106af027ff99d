#include "engine/platform/d3d9sw/Device.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/core/KMiscTools.h"
#include "engine/platform/d3d9sw/Format.h"
#include "engine/platform/os/KWindowSystem.h"

namespace d3d9sw {

namespace {

// Back buffers and depth buffers of at most this many pixels a side.
constexpr uint32_t kMaxSurfaceSide = 16384;
// Vertex buffers of at most this many bytes.
constexpr uint32_t kMaxVertexBufferBytes = 1u << 28;
constexpr uint32_t kMaxPrimitiveCount = 0xFFFFF;

bool validInterval(uint32_t interval) {
    switch (interval) {
    case D3DPRESENT_INTERVAL_DEFAULT:
    case D3DPRESENT_INTERVAL_ONE:
    case D3DPRESENT_INTERVAL_TWO:
    case D3DPRESENT_INTERVAL_THREE:
    case D3DPRESENT_INTERVAL_FOUR:
    case D3DPRESENT_INTERVAL_IMMEDIATE:
        return true;
    default:
        return false;
    }
}

bool isVideoPool(D3DPOOL pool) {
    return pool == D3DPOOL_DEFAULT || pool == D3DPOOL_MANAGED;
}

} // namespace

// [SECTION] Creation and tear-down

Device::Device(Direct3D9 *owner, KWindowHandle focusWindow, uint32_t behaviorFlags)
    : windows(owner->windowSystem()), config(owner->config()), core(std::make_shared<DeviceCore>()),
      rasterizer(config) {
    owner->AddRef();
    direct3d = Ref<Direct3D9>(owner);
    creation.AdapterOrdinal = D3DADAPTER_DEFAULT;
    creation.DeviceType = D3DDEVTYPE_HAL;
    creation.hFocusWindow = focusWindow;
    creation.BehaviorFlags = behaviorFlags;
    core->videoMemory = config.videoMemory;
    core->held = &repeat;
    repeat.setEnabled(config.repeatFrames);
    repeat.setBanded(config.bandedFrames);
    current.setDefaults(false);
}

Device::~Device() {
    // Work held back is not drawn into a device that goes.
    core->held = nullptr;
    tearDown();
}

std::string Device::describe() const {
    char text[64];
    std::snprintf(text, sizeof text, "device %ux%u", parameters.BackBufferWidth, parameters.BackBufferHeight);
    return text;
}

HRESULT Device::checkParameters(D3DPRESENT_PARAMETERS *wanted) {
    if (!wanted) return D3DERR_INVALIDCALL;
    KWindowHandle window = wanted->hDeviceWindow ? wanted->hDeviceWindow : creation.hFocusWindow;
    if (!windows.isWindow(window)) return D3DERR_INVALIDCALL;
    if (wanted->Windowed) {
        KRect client;
        if ((wanted->BackBufferWidth == 0 || wanted->BackBufferHeight == 0) &&
            windows.clientRect(window, &client)) {
            if (wanted->BackBufferWidth == 0) wanted->BackBufferWidth = uint32_t(std::max(client.width(), 0));
            if (wanted->BackBufferHeight == 0)
                wanted->BackBufferHeight = uint32_t(std::max(client.height(), 0));
        }
        if (wanted->BackBufferFormat == D3DFMT_UNKNOWN) wanted->BackBufferFormat = D3DFMT_X8R8G8B8;
    }
    if (wanted->BackBufferFormat != D3DFMT_X8R8G8B8) return D3DERR_INVALIDCALL;
    if (wanted->BackBufferWidth == 0 || wanted->BackBufferHeight == 0 ||
        wanted->BackBufferWidth > kMaxSurfaceSide || wanted->BackBufferHeight > kMaxSurfaceSide) {
        return D3DERR_INVALIDCALL;
    }
    if (wanted->BackBufferCount > 1) return D3DERR_INVALIDCALL;
    if (wanted->BackBufferCount == 0) wanted->BackBufferCount = 1;
    if (wanted->MultiSampleType != D3DMULTISAMPLE_NONE) return D3DERR_INVALIDCALL;
    if (wanted->SwapEffect < D3DSWAPEFFECT_DISCARD || wanted->SwapEffect > D3DSWAPEFFECT_COPY) {
        return D3DERR_INVALIDCALL;
    }
    if (wanted->EnableAutoDepthStencil && !config.supportsDepth(wanted->AutoDepthStencilFormat)) {
        return D3DERR_INVALIDCALL;
    }
    if (!validInterval(wanted->PresentationInterval)) return D3DERR_INVALIDCALL;
    return D3D_OK;
}

HRESULT Device::setUp(const D3DPRESENT_PARAMETERS &wanted, bool changeWindow) {
    parameters = wanted;
    KWindowHandle window = parameters.hDeviceWindow ? parameters.hDeviceWindow : creation.hFocusWindow;
    if (changeWindow) {
        windows.setFullScreen(window, int32_t(parameters.BackBufferWidth),
                              int32_t(parameters.BackBufferHeight), !parameters.Windowed);
    }

    D3DSURFACE_DESC desc;
    desc.Format = D3DFMT_X8R8G8B8;
    desc.Usage = D3DUSAGE_RENDERTARGET;
    desc.Pool = D3DPOOL_DEFAULT;
    desc.Width = parameters.BackBufferWidth;
    desc.Height = parameters.BackBufferHeight;
    backBuffer = new Surface(core, desc, 0, false);
    backBuffer->deviceHold();
    backBuffer->Release();
    if (parameters.EnableAutoDepthStencil) {
        desc.Format = parameters.AutoDepthStencilFormat;
        desc.Usage = D3DUSAGE_DEPTHSTENCIL;
        autoDepth = new Surface(core, desc, 0, false);
        autoDepth->deviceHold();
        autoDepth->Release();
    }

    current.setDefaults(autoDepth != nullptr);
    bind(current.renderTarget, backBuffer);
    bind(current.depthStencil, autoDepth);
    current.viewport = D3DVIEWPORT9{0, 0, desc.Width, desc.Height, 0.0f, 1.0f};
    sceneOpen = false;
    repeat.drop(current, backBuffer);
    return D3D_OK;
}

void Device::tearDown() {
    for (Texture *&texture : current.textures)
        bind(texture, static_cast<Texture *>(nullptr));
    bind(current.renderTarget, static_cast<Surface *>(nullptr));
    bind(current.depthStencil, static_cast<Surface *>(nullptr));
    bind(current.streamSource, static_cast<VertexBuffer *>(nullptr));
    bind(current.pixelShader, static_cast<PixelShader *>(nullptr));
    if (backBuffer) std::exchange(backBuffer, nullptr)->deviceDrop();
    if (autoDepth) std::exchange(autoDepth, nullptr)->deviceDrop();
}

std::vector<std::string> Device::heldForReset() const {
    std::vector<std::string> held;
    for (Resource *resource : core->resources) {
        if (resource->pool() != D3DPOOL_DEFAULT || resource->callerReferences() == 0) continue;
        if (resource == backBuffer) {
            held.push_back("a back-buffer reference");
        } else if (resource == autoDepth) {
            held.push_back("a reference to the automatic depth-stencil surface");
        } else if (dynamic_cast<Texture *>(resource) || dynamic_cast<VertexBuffer *>(resource) ||
                   dynamic_cast<Surface *>(resource)) {
            held.push_back(resource->describe());
        }
    }
    return held;
}

// [SECTION] Device state and presentation

HRESULT Device::TestCooperativeLevel() {
    if (lossReports > 0) {
        --lossReports;
        return D3DERR_DEVICELOST;
    }
    return lost ? D3DERR_DEVICENOTRESET : D3D_OK;
}

HRESULT Device::Reset(D3DPRESENT_PARAMETERS *wanted) {
    if (!wanted) return D3DERR_INVALIDCALL;
    if (lossReports > 0) return D3DERR_DEVICELOST;
    std::vector<std::string> held = heldForReset();
    if (!held.empty()) {
        for (const std::string &name : held) {
            KMiscTools::logLine("d3d9sw: Reset refused, the caller still holds %s", name.c_str());
        }
        return D3DERR_INVALIDCALL;
    }
    D3DPRESENT_PARAMETERS checked = *wanted;
    if (FAILED(checkParameters(&checked))) {
        KMiscTools::logLine("d3d9sw: Reset refused, presentation parameters not supported (%ux%u, format %u)",
                            wanted->BackBufferWidth, wanted->BackBufferHeight,
                            uint32_t(wanted->BackBufferFormat));
        return D3DERR_INVALIDCALL;
    }
    *wanted = checked;
    // The window changes only when the mode or the size does, so a windowed
    // Reset of the same size leaves the window where the player put it.
    bool changeWindow = bool(checked.Windowed) != bool(parameters.Windowed) ||
                        checked.BackBufferWidth != parameters.BackBufferWidth ||
                        checked.BackBufferHeight != parameters.BackBufferHeight ||
                        checked.hDeviceWindow != parameters.hDeviceWindow;
    // Held-back work is not drawn into the buffers that go.
    repeat.drop(current, nullptr);
    tearDown();
    setUp(checked, changeWindow);
    lost = false;
    ++counters.resets;
    return D3D_OK;
}

HRESULT Device::BeginScene() {
    if (sceneOpen) return D3DERR_INVALIDCALL;
    sceneOpen = true;
    return D3D_OK;
}

HRESULT Device::EndScene() {
    if (!sceneOpen) return D3DERR_INVALIDCALL;
    sceneOpen = false;
    return D3D_OK;
}

HRESULT Device::Clear(uint32_t count, const D3DRECT *rects, uint32_t flags, uint32_t colour, float z,
                      uint32_t stencil) {
    if (flags == 0 || (flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)))
        return D3DERR_INVALIDCALL;
    if (count > 0 && !rects) return D3DERR_INVALIDCALL;
    Surface *depthSurface = current.depthStencil;
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !depthSurface) return D3DERR_INVALIDCALL;
    if ((flags & D3DCLEAR_STENCIL) && stencilBits(depthSurface->format()) == 0) return D3DERR_INVALIDCALL;
    if ((flags & D3DCLEAR_ZBUFFER) && !(z >= 0.0f && z <= 1.0f)) return D3DERR_INVALIDCALL;
    if (lost) return D3D_OK;
    repeat.clear(count, rects, flags, colour, z, stencil);
    if (!repeat.holding()) clearNow(current, count, rects, flags, colour, z, stencil);
    ++counters.clears;
    return D3D_OK;
}

void Device::clearNow(const DeviceState &state, uint32_t count, const D3DRECT *rects, uint32_t flags,
                      uint32_t colour, float z, uint32_t stencil, const std::pair<int32_t, int32_t> *limit) {
    Surface *depthSurface = state.depthStencil;
    const D3DVIEWPORT9 &view = state.viewport;
    RECT area{int32_t(view.X), int32_t(view.Y), int32_t(view.X + view.Width), int32_t(view.Y + view.Height)};
    if (limit) {
        area.top = std::max(area.top, limit->first);
        area.bottom = std::min(area.bottom, limit->second);
    }
    int32_t top = 0, bottom = 0;
    auto clearArea = [&](const RECT &rect) {
        if (rect.left >= rect.right || rect.top >= rect.bottom) return;
        top = top < bottom ? std::min(top, rect.top) : rect.top;
        bottom = std::max(bottom, rect.bottom);
        if (flags & D3DCLEAR_TARGET) state.renderTarget->fillColour(rect, colour);
        if (flags & D3DCLEAR_ZBUFFER) depthSurface->fillDepth(rect, z);
        if (flags & D3DCLEAR_STENCIL) depthSurface->fillStencil(rect, stencil);
    };
    if (count == 0) {
        clearArea(area);
    } else {
        for (uint32_t i = 0; i < count; ++i) {
            RECT part{std::max(area.left, rects[i].x1), std::max(area.top, rects[i].y1),
                      std::min(area.right, rects[i].x2), std::min(area.bottom, rects[i].y2)};
            clearArea(part);
        }
    }
    repeat.drawn(top, bottom);
}

HRESULT Device::Present(const RECT *sourceRect, const RECT *destRect, KWindowHandle overrideWindow,
                        const void *dirtyRegion) {
    if (lost) return D3DERR_DEVICELOST;
    if (sourceRect || destRect || overrideWindow || dirtyRegion) return D3DERR_INVALIDCALL;
    KWindowHandle window = parameters.hDeviceWindow ? parameters.hDeviceWindow : creation.hFocusWindow;
    bool vsync = parameters.PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE;
    if (repeat.endFrame(current, backBuffer)) ++counters.repeatedFrames;
    const std::vector<std::pair<int32_t, int32_t>> *drawnRows = nullptr;
    if (repeat.drewRowsOnly(&drawnRows)) ++counters.rowsOnlyFrames;
    lastFrameGeneric = counters.genericDraws - genericAtFrameStart;
    genericAtFrameStart = counters.genericDraws;
    uint32_t width = backBuffer->width(), height = backBuffer->height();
    uint32_t changedTop = 0, changedBottom = 0, changedLeft = 0, changedRight = 0;
    backBuffer->takeWrittenRows(&changedTop, &changedBottom, &changedLeft, &changedRight);
    const std::vector<std::pair<int32_t, int32_t>> *redrawn = nullptr;
    if (!repeat.redrawnRows(&redrawn)) redrawn = nullptr;
    // The processor time of this thread: a wait for the window system is
    // not counted.
    timespec before{}, after{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
    const bool shownNow = windows.presentTarget(window).present(
        backBuffer->bits(), int32_t(width), int32_t(height), int32_t(backBuffer->pitch()), vsync,
        int32_t(changedTop), int32_t(changedBottom), redrawn, int32_t(changedLeft), int32_t(changedRight));
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
    counters.presentNanos += uint64_t((int64_t(after.tv_sec) - int64_t(before.tv_sec)) * 1000000000 +
                                      (after.tv_nsec - before.tv_nsec));
    if (!shownNow) return D3DERR_INVALIDCALL;
    if (keepingFront) {
        shown.width = width;
        shown.height = height;
        shown.pixels.resize(size_t(width) * height);
        std::memcpy(shown.pixels.data(), backBuffer->bits(), shown.pixels.size() * sizeof(uint32_t));
    }
    ++counters.presents;
    return D3D_OK;
}

HRESULT Device::SetViewport(const D3DVIEWPORT9 *viewport) {
    if (!viewport || !current.renderTarget) return D3DERR_INVALIDCALL;
    // An empty viewport is taken: a clip that shrank to nothing draws nothing.
    if (uint64_t(viewport->X) + viewport->Width > current.renderTarget->width() ||
        uint64_t(viewport->Y) + viewport->Height > current.renderTarget->height()) {
        return D3DERR_INVALIDCALL;
    }
    if (!(viewport->MinZ >= 0.0f && viewport->MinZ <= 1.0f && viewport->MaxZ >= 0.0f &&
          viewport->MaxZ <= 1.0f)) {
        return D3DERR_INVALIDCALL;
    }
    current.viewport = *viewport;
    changed(current.viewport);
    ++counters.stateCalls;
    return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT9 *viewport) {
    if (!viewport) return D3DERR_INVALIDCALL;
    *viewport = current.viewport;
    return D3D_OK;
}

uint32_t Device::GetAvailableTextureMem() {
    uint64_t free = core->videoMemory > core->used ? core->videoMemory - core->used : 0;
    return uint32_t(std::min<uint64_t>(free, std::numeric_limits<uint32_t>::max()));
}

HRESULT Device::GetDeviceCaps(D3DCAPS9 *caps) {
    return direct3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, caps);
}

HRESULT Device::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS *out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = creation;
    return D3D_OK;
}

HRESULT Device::CreateQuery(D3DQUERYTYPE type, EventQuery **query) {
    if (type != D3DQUERYTYPE_EVENT) return D3DERR_NOTAVAILABLE;
    if (!query) return D3D_OK;
    *query = new EventQuery(core);
    return D3D_OK;
}

// [SECTION] States

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) {
    if (state >= kRenderStateCount) return D3DERR_INVALIDCALL;
    current.renderStates[state] = value;
    changed(current.renderStates[state]);
    ++counters.stateCalls;
    return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, uint32_t *value) {
    if (state >= kRenderStateCount || !value) return D3DERR_INVALIDCALL;
    *value = current.renderStates[state];
    return D3D_OK;
}

HRESULT Device::SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value) {
    if (sampler >= kMaxTextureStages || type == 0 || type >= kSamplerStateCount) return D3DERR_INVALIDCALL;
    current.samplerStates[sampler][type] = value;
    changed(current.samplerStates[sampler][type]);
    ++counters.stateCalls;
    return D3D_OK;
}

HRESULT Device::GetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t *value) {
    if (sampler >= kMaxTextureStages || type == 0 || type >= kSamplerStateCount || !value) {
        return D3DERR_INVALIDCALL;
    }
    *value = current.samplerStates[sampler][type];
    return D3D_OK;
}

HRESULT Device::SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value) {
    if (stage >= kMaxTextureStages || type == 0 || type >= kStageStateCount) return D3DERR_INVALIDCALL;
    current.stageStates[stage][type] = value;
    changed(current.stageStates[stage][type]);
    ++counters.stateCalls;
    return D3D_OK;
}

HRESULT Device::GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t *value) {
    if (stage >= kMaxTextureStages || type == 0 || type >= kStageStateCount || !value)
        return D3DERR_INVALIDCALL;
    *value = current.stageStates[stage][type];
    return D3D_OK;
}

namespace {

D3DMATRIX *transformSlot(DeviceState &state, D3DTRANSFORMSTATETYPE which) {
    switch (which) {
    case D3DTS_WORLD:
        return &state.world;
    case D3DTS_VIEW:
        return &state.view;
    case D3DTS_PROJECTION:
        return &state.projection;
    default:
        if (which >= D3DTS_TEXTURE0 && which <= D3DTS_TEXTURE7)
            return &state.textureTransforms[which - D3DTS_TEXTURE0];
        return nullptr;
    }
}

} // namespace

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE which, const D3DMATRIX *matrix) {
    D3DMATRIX *slot = transformSlot(current, which);
    if (!slot || !matrix) return D3DERR_INVALIDCALL;
    *slot = *matrix;
    changed(*slot);
    ++counters.stateCalls;
    return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE which, D3DMATRIX *matrix) {
    D3DMATRIX *slot = transformSlot(current, which);
    if (!slot || !matrix) return D3DERR_INVALIDCALL;
    *matrix = *slot;
    return D3D_OK;
}

HRESULT Device::SetTexture(uint32_t stage, Texture *texture) {
    if (stage >= kMaxTextureStages) return D3DERR_INVALIDCALL;
    if (texture && (!texture->belongsTo(core.get()) || !isVideoPool(texture->pool())))
        return D3DERR_INVALIDCALL;
    bind(current.textures[stage], texture);
    changed(current.textures[stage]);
    ++counters.stateCalls;
    return D3D_OK;
}

HRESULT Device::GetTexture(uint32_t stage, Texture **texture) {
    if (stage >= kMaxTextureStages || !texture) return D3DERR_INVALIDCALL;
    *texture = current.textures[stage];
    if (*texture) (*texture)->AddRef();
    return D3D_OK;
}

HRESULT Device::SetPixelShader(PixelShader *shader) {
    if (shader && !shader->belongsTo(core.get())) return D3DERR_INVALIDCALL;
    bind(current.pixelShader, shader);
    changed(current.pixelShader);
    ++counters.stateCalls;
    return D3D_OK;
}

HRESULT Device::GetPixelShader(PixelShader **shader) {
    if (!shader) return D3DERR_INVALIDCALL;
    *shader = current.pixelShader;
    if (*shader) (*shader)->AddRef();
    return D3D_OK;
}

HRESULT Device::SetPixelShaderConstantF(uint32_t startRegister, const float *data, uint32_t vector4fCount) {
    if (!data || startRegister > kPixelShaderConstants ||
        vector4fCount > kPixelShaderConstants - startRegister) {
        return D3DERR_INVALIDCALL;
    }
    for (uint32_t i = 0; i < vector4fCount; ++i) {
        std::memcpy(current.pixelShaderConstants[startRegister + i].data(), data + 4 * i, 4 * sizeof(float));
        changed(current.pixelShaderConstants[startRegister + i]);
    }
    ++counters.stateCalls;
    return D3D_OK;
}

HRESULT Device::SetLight(uint32_t index, const D3DLIGHT9 *light) {
    if (index >= kMaxLights || !light) return D3DERR_INVALIDCALL;
    if (light->Type < D3DLIGHT_POINT || light->Type > D3DLIGHT_DIRECTIONAL) return D3DERR_INVALIDCALL;
    current.lights[index] = *light;
    changed(current.lights[index]);
    ++counters.stateCalls;
    return D3D_OK;
}

HRESULT Device::GetLight(uint32_t index, D3DLIGHT9 *light) {
    if (index >= kMaxLights || !light) return D3DERR_INVALIDCALL;
    *light = current.lights[index];
    return D3D_OK;
}

HRESULT Device::LightEnable(uint32_t index, int32_t enable) {
    if (index >= kMaxLights) return D3DERR_INVALIDCALL;
    current.lightEnabled[index] = enable != 0;
    changed(current.lightEnabled[index]);
    ++counters.stateCalls;
    return D3D_OK;
}

HRESULT Device::GetLightEnable(uint32_t index, int32_t *enable) {
    if (index >= kMaxLights || !enable) return D3DERR_INVALIDCALL;
    *enable = current.lightEnabled[index] ? 1 : 0;
    return D3D_OK;
}

HRESULT Device::SetMaterial(const D3DMATERIAL9 *material) {
    if (!material) return D3DERR_INVALIDCALL;
    current.material = *material;
    changed(current.material);
    ++counters.stateCalls;
    return D3D_OK;
}

HRESULT Device::GetMaterial(D3DMATERIAL9 *material) {
    if (!material) return D3DERR_INVALIDCALL;
    *material = current.material;
    return D3D_OK;
}

// [SECTION] Resources

HRESULT Device::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                              D3DFORMAT format, D3DPOOL pool, Texture **texture, void *sharedHandle) {
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (sharedHandle) return D3DERR_INVALIDCALL;
    if (width == 0 || height == 0 || width > config.maxTextureWidth || height > config.maxTextureHeight) {
        return D3DERR_INVALIDCALL;
    }
    if (config.squareTexturesOnly && width != height) return D3DERR_INVALIDCALL;
    if (usage & ~(D3DUSAGE_RENDERTARGET | D3DUSAGE_DYNAMIC)) return D3DERR_INVALIDCALL;
    bool renderTarget = (usage & D3DUSAGE_RENDERTARGET) != 0;
    switch (pool) {
    case D3DPOOL_DEFAULT:
        if (renderTarget ? !config.supportsRenderTarget(format) : !config.supportsTexture(format)) {
            return D3DERR_INVALIDCALL;
        }
        break;
    case D3DPOOL_MANAGED:
        if (usage != 0 || !config.supportsTexture(format)) return D3DERR_INVALIDCALL;
        break;
    case D3DPOOL_SYSTEMMEM:
        if (renderTarget || !isColourFormat(format)) return D3DERR_INVALIDCALL;
        break;
    default:
        return D3DERR_INVALIDCALL;
    }
    uint32_t chain = Texture::fullChain(width, height);
    if (levels == 0) levels = chain;
    if (levels > chain) return D3DERR_INVALIDCALL;
    uint64_t bytes = Texture::byteSize(width, height, levels, format);
    uint64_t videoBytes = isVideoPool(pool) ? bytes : 0;
    if (videoBytes && !core->allocate(videoBytes)) {
        if (pool != D3DPOOL_MANAGED || !config.managedTexturesPaged) return D3DERR_OUTOFVIDEOMEMORY;
        videoBytes = 0;
    }
    *texture = new Texture(core, width, height, levels, usage, format, pool, videoBytes);
    return D3D_OK;
}

HRESULT Device::CreateDepthStencilSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                          D3DMULTISAMPLE_TYPE multiSample, uint32_t, int32_t,
                                          Surface **surface, void *sharedHandle) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (sharedHandle || multiSample != D3DMULTISAMPLE_NONE || !config.supportsDepth(format)) {
        return D3DERR_INVALIDCALL;
    }
    if (width == 0 || height == 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide)
        return D3DERR_INVALIDCALL;
    uint64_t bytes = uint64_t(width) * height * bytesPerPixel(format);
    if (!core->allocate(bytes)) return D3DERR_OUTOFVIDEOMEMORY;
    D3DSURFACE_DESC desc;
    desc.Format = format;
    desc.Usage = D3DUSAGE_DEPTHSTENCIL;
    desc.Pool = D3DPOOL_DEFAULT;
    desc.Width = width;
    desc.Height = height;
    *surface = new Surface(core, desc, bytes, false);
    return D3D_OK;
}

HRESULT Device::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                                   VertexBuffer **buffer, void *sharedHandle) {
    if (!buffer) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    if (sharedHandle || length == 0 || length > kMaxVertexBufferBytes) return D3DERR_INVALIDCALL;
    if (fvf != 0 && (fvfSize(fvf) == 0 || length < fvfSize(fvf))) return D3DERR_INVALIDCALL;
    if (pool != D3DPOOL_DEFAULT && pool != D3DPOOL_MANAGED && pool != D3DPOOL_SYSTEMMEM)
        return D3DERR_INVALIDCALL;
    if (pool == D3DPOOL_MANAGED && (usage & D3DUSAGE_DYNAMIC)) return D3DERR_INVALIDCALL;
    uint64_t videoBytes = isVideoPool(pool) ? length : 0;
    if (videoBytes && !core->allocate(videoBytes)) return D3DERR_OUTOFVIDEOMEMORY;
    *buffer = new VertexBuffer(core, length, usage, fvf, pool, videoBytes);
    return D3D_OK;
}

HRESULT Device::CreatePixelShader(const uint32_t *function, PixelShader **shader) {
    if (!shader) return D3DERR_INVALIDCALL;
    *shader = nullptr;
    uint32_t tokens = PixelShader::tokenCount(function);
    if (tokens == 0) return D3DERR_INVALIDCALL;
    *shader = new PixelShader(core, function, tokens);
    return D3D_OK;
}

// [SECTION] Drawing

HRESULT Device::SetFVF(uint32_t fvf) {
    if (fvf != 0 && fvfSize(fvf) == 0) return D3DERR_INVALIDCALL;
    current.fvf = fvf;
    changed(current.fvf);
    ++counters.stateCalls;
    return D3D_OK;
}

HRESULT Device::GetFVF(uint32_t *fvf) {
    if (!fvf) return D3DERR_INVALIDCALL;
    *fvf = current.fvf;
    return D3D_OK;
}

HRESULT Device::SetStreamSource(uint32_t stream, VertexBuffer *buffer, uint32_t offsetInBytes,
                                uint32_t stride) {
    if (stream != 0) return D3DERR_INVALIDCALL;
    if (buffer && !buffer->belongsTo(core.get())) return D3DERR_INVALIDCALL;
    bind(current.streamSource, buffer);
    current.streamOffset = buffer ? offsetInBytes : 0;
    current.streamStride = buffer ? stride : 0;
    streamChanged();
    ++counters.stateCalls;
    return D3D_OK;
}

HRESULT Device::GetStreamSource(uint32_t stream, VertexBuffer **buffer, uint32_t *offsetInBytes,
                                uint32_t *stride) {
    if (stream != 0 || !buffer || !offsetInBytes || !stride) return D3DERR_INVALIDCALL;
    *buffer = current.streamSource;
    if (*buffer) (*buffer)->AddRef();
    *offsetInBytes = current.streamOffset;
    *stride = current.streamStride;
    return D3D_OK;
}

HRESULT Device::draw(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const uint8_t *vertices,
                     uint64_t available, uint32_t stride) {
    if (!sceneOpen || primitiveCount == 0 || primitiveCount > kMaxPrimitiveCount) return D3DERR_INVALIDCALL;
    uint32_t count = vertexCount(type, primitiveCount);
    uint32_t size = fvfSize(current.fvf);
    if (count == 0 || size == 0 || stride < size) return D3DERR_INVALIDCALL;
    if (uint64_t(count - 1) * stride + size > available) return D3DERR_INVALIDCALL;
    if (lost) return D3D_OK;
    DrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    call.vertexCount = count;
    call.vertices = vertices;
    call.stride = stride;
    call.fvf = current.fvf;
    ++counters.drawCalls;
    counters.primitives += primitiveCount;
    repeat.draw(current, call);
    if (!repeat.holding()) drawNow(current, call);
    return D3D_OK;
}

void Device::drawNow(const DeviceState &state, const DrawCall &call, const std::pair<int32_t, int32_t> *limit,
                     DrawKinds *kinds, const PixelRect *hidden, size_t hiddenCount) {
    const std::pair<int32_t, int32_t> rows =
        rasterizer.draw(state, call, counters, limit, kinds, hidden, hiddenCount);
    repeat.drawn(rows.first, rows.second);
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex, uint32_t primitiveCount) {
    VertexBuffer *buffer = current.streamSource;
    if (!buffer || buffer->isLocked()) return D3DERR_INVALIDCALL;
    uint64_t first = current.streamOffset + uint64_t(startVertex) * current.streamStride;
    if (first >= buffer->size()) return D3DERR_INVALIDCALL;
    return draw(type, primitiveCount, buffer->data() + first, buffer->size() - first, current.streamStride);
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const void *vertices,
                                uint32_t stride) {
    if (!vertices) return D3DERR_INVALIDCALL;
    HRESULT result = draw(type, primitiveCount, static_cast<const uint8_t *>(vertices),
                          std::numeric_limits<uint64_t>::max(), stride);
    if (SUCCEEDED(result)) {
        bind(current.streamSource, static_cast<VertexBuffer *>(nullptr));
        current.streamOffset = 0;
        current.streamStride = 0;
        streamChanged();
    }
    return result;
}

// [SECTION] Targets and read-back

HRESULT Device::GetBackBuffer(uint32_t swapChain, uint32_t index, D3DBACKBUFFER_TYPE type,
                              Surface **surface) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (swapChain != 0 || index != 0 || type != D3DBACKBUFFER_TYPE_MONO) return D3DERR_INVALIDCALL;
    // The caller may read it: what is held back is drawn first.
    repeat.finish();
    backBuffer->AddRef();
    *surface = backBuffer;
    return D3D_OK;
}

HRESULT Device::GetRenderTarget(uint32_t index, Surface **surface) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (index != 0 || !current.renderTarget) return D3DERR_INVALIDCALL;
    repeat.finish();
    current.renderTarget->AddRef();
    *surface = current.renderTarget;
    return D3D_OK;
}

HRESULT Device::SetRenderTarget(uint32_t index, Surface *surface) {
    if (index != 0 || !surface || !surface->isRenderTarget() || !surface->belongsTo(core.get())) {
        return D3DERR_INVALIDCALL;
    }
    repeat.breakFrame();
    bind(current.renderTarget, surface);
    current.viewport = D3DVIEWPORT9{0, 0, surface->width(), surface->height(), 0.0f, 1.0f};
    ++counters.stateCalls;
    return D3D_OK;
}

HRESULT Device::GetDepthStencilSurface(Surface **surface) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = current.depthStencil;
    if (!*surface) return D3DERR_NOTFOUND;
    repeat.finish();
    (*surface)->AddRef();
    return D3D_OK;
}

HRESULT Device::SetDepthStencilSurface(Surface *surface) {
    if (surface && (!surface->isDepthStencil() || !surface->belongsTo(core.get()))) return D3DERR_INVALIDCALL;
    repeat.breakFrame();
    bind(current.depthStencil, surface);
    ++counters.stateCalls;
    return D3D_OK;
}

HRESULT Device::GetRenderTargetData(Surface *renderTarget, Surface *destination) {
    if (!renderTarget || !destination || !renderTarget->isRenderTarget() ||
        renderTarget->pool() != D3DPOOL_DEFAULT || destination->pool() != D3DPOOL_SYSTEMMEM ||
        !renderTarget->belongsTo(core.get()) || !destination->belongsTo(core.get())) {
        return D3DERR_INVALIDCALL;
    }
    if (renderTarget->width() != destination->width() || renderTarget->height() != destination->height() ||
        renderTarget->format() != destination->format() || destination->isLocked()) {
        return D3DERR_INVALIDCALL;
    }
    if (lost) return D3DERR_DEVICELOST;
    repeat.finish();
    std::memcpy(destination->bits(), renderTarget->bits(),
                size_t(renderTarget->pitch()) * renderTarget->height());
    return D3D_OK;
}

// [SECTION] Seams

void Device::injectLoss(uint32_t times) {
    // What a lost device held back is not drawn.
    repeat.drop(current, backBuffer);
    lost = true;
    lossReports = times;
}

void Device::setVideoMemory(uint64_t bytes) {
    core->videoMemory = bytes;
}

} // namespace d3d9sw
