#include "engine/platform/d3d9sw/Direct3D9.h"

#include <cstdio>
#include <cstring>

#include "engine/platform/d3d9sw/Device.h"
#include "engine/platform/d3d9sw/Format.h"
#include "engine/platform/os/KWindowSystem.h"

namespace d3d9sw {

namespace {

void copyText(char *to, size_t size, const std::string &text) {
    std::snprintf(to, size, "%s", text.c_str());
}

} // namespace

Direct3D9 *Direct3D9::create(KWindowSystem &windowSystem, const SoftDeviceConfig &config) {
    return new Direct3D9(windowSystem, config);
}

Direct3D9::Direct3D9(KWindowSystem &windowSystem, const SoftDeviceConfig &config)
    : windows(windowSystem), adapterConfig(config) {}

std::string Direct3D9::describe() const {
    return "Direct3D9";
}

HRESULT Direct3D9::GetAdapterIdentifier(uint32_t adapter, uint32_t, D3DADAPTER_IDENTIFIER9 *identifier) {
    if (adapter != D3DADAPTER_DEFAULT || !identifier) return D3DERR_INVALIDCALL;
    *identifier = D3DADAPTER_IDENTIFIER9();
    copyText(identifier->Driver, sizeof identifier->Driver, adapterConfig.driver);
    copyText(identifier->Description, sizeof identifier->Description, adapterConfig.description);
    copyText(identifier->DeviceName, sizeof identifier->DeviceName, "\\\\.\\DISPLAY1");
    identifier->VendorId = adapterConfig.vendorId;
    identifier->DeviceId = adapterConfig.deviceId;
    identifier->SubSysId = adapterConfig.subSysId;
    return D3D_OK;
}

HRESULT Direct3D9::GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE *mode) {
    if (adapter != D3DADAPTER_DEFAULT || !mode) return D3DERR_INVALIDCALL;
    KDisplayMode desktop = windows.currentMode();
    mode->Width = uint32_t(desktop.width);
    mode->Height = uint32_t(desktop.height);
    mode->RefreshRate = uint32_t(desktop.refresh);
    mode->Format = D3DFMT_X8R8G8B8;
    return D3D_OK;
}

uint32_t Direct3D9::GetAdapterModeCount(uint32_t adapter, D3DFORMAT format) {
    if (adapter != D3DADAPTER_DEFAULT || format != D3DFMT_X8R8G8B8) return 0;
    uint32_t count = 0;
    KDisplayMode mode;
    for (int32_t i = 0; windows.modeAt(i, &mode); ++i) {
        if (mode.bits == 32) ++count;
    }
    return count;
}

HRESULT Direct3D9::EnumAdapterModes(uint32_t adapter, D3DFORMAT format, uint32_t index,
                                    D3DDISPLAYMODE *mode) {
    if (adapter != D3DADAPTER_DEFAULT || !mode) return D3DERR_INVALIDCALL;
    if (format != D3DFMT_X8R8G8B8) return D3DERR_NOTAVAILABLE;
    uint32_t seen = 0;
    KDisplayMode found;
    for (int32_t i = 0; windows.modeAt(i, &found); ++i) {
        if (found.bits != 32) continue;
        if (seen++ == index) {
            mode->Width = uint32_t(found.width);
            mode->Height = uint32_t(found.height);
            mode->RefreshRate = uint32_t(found.refresh);
            mode->Format = D3DFMT_X8R8G8B8;
            return D3D_OK;
        }
    }
    return D3DERR_INVALIDCALL;
}

HRESULT Direct3D9::GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS9 *caps) {
    if (adapter != D3DADAPTER_DEFAULT || !caps) return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    *caps = D3DCAPS9();
    caps->DeviceType = D3DDEVTYPE_HAL;
    caps->AdapterOrdinal = adapter;
    // Vertices are transformed in software: no hardware vertex processing.
    caps->DevCaps = 0;
    caps->VertexProcessingCaps = 0;
    caps->TextureCaps = D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_MIPMAP |
                        (adapterConfig.squareTexturesOnly ? D3DPTEXTURECAPS_SQUAREONLY : 0);
    caps->MaxTextureWidth = adapterConfig.maxTextureWidth;
    caps->MaxTextureHeight = adapterConfig.maxTextureHeight;
    caps->MaxTextureBlendStages = kMaxTextureStages;
    caps->MaxSimultaneousTextures = kMaxTextureStages;
    caps->MaxActiveLights = kMaxLights;
    caps->MaxPrimitiveCount = 0xFFFFF;
    caps->MaxStreams = 1;
    caps->PixelShaderVersion = 0xFFFF0200;
    return D3D_OK;
}

HRESULT Direct3D9::CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                     uint32_t usage, D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) {
    if (adapter != D3DADAPTER_DEFAULT) return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL || adapterFormat != D3DFMT_X8R8G8B8) return D3DERR_NOTAVAILABLE;
    bool supported = false;
    if (usage & D3DUSAGE_DEPTHSTENCIL) {
        supported = resourceType == D3DRTYPE_SURFACE && !(usage & D3DUSAGE_RENDERTARGET) &&
                    adapterConfig.supportsDepth(checkFormat);
    } else if (usage & D3DUSAGE_RENDERTARGET) {
        supported = (resourceType == D3DRTYPE_TEXTURE || resourceType == D3DRTYPE_SURFACE) &&
                    adapterConfig.supportsRenderTarget(checkFormat);
    } else if (resourceType == D3DRTYPE_TEXTURE) {
        supported = adapterConfig.supportsTexture(checkFormat);
    } else if (resourceType == D3DRTYPE_SURFACE) {
        // The display format itself always serves as a plain surface.
        supported = checkFormat == D3DFMT_X8R8G8B8 || adapterConfig.supportsTexture(checkFormat);
    }
    return supported ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D9::CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                          D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) {
    if (adapter != D3DADAPTER_DEFAULT) return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL || adapterFormat != D3DFMT_X8R8G8B8) return D3DERR_NOTAVAILABLE;
    bool target =
        renderTargetFormat == D3DFMT_X8R8G8B8 || adapterConfig.supportsRenderTarget(renderTargetFormat);
    return target && adapterConfig.supportsDepth(depthStencilFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D9::CreateDevice(uint32_t adapter, D3DDEVTYPE type, KWindowHandle focusWindow,
                                uint32_t behaviorFlags, D3DPRESENT_PARAMETERS *parameters, Device **device) {
    if (!device) return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (adapter != D3DADAPTER_DEFAULT || !parameters) return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    uint32_t processing =
        behaviorFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                         D3DCREATE_MIXED_VERTEXPROCESSING);
    // Exactly one kind of vertex processing, and no hardware kind on an
    // adapter without hardware vertex processing.
    if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING) return D3DERR_INVALIDCALL;
    if (!focusWindow && !parameters->hDeviceWindow) return D3DERR_INVALIDCALL;
    Ref<Device> made(new Device(this, focusWindow, behaviorFlags));
    HRESULT result = made->checkParameters(parameters);
    if (FAILED(result)) return result;
    result = made->setUp(*parameters, !parameters->Windowed);
    if (FAILED(result)) return result;
    *device = made.detach();
    return D3D_OK;
}

} // namespace d3d9sw
