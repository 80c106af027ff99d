// The Direct3D 9 object of the software device, what Direct3DCreate9(32)
// gives: one adapter (0) whose identifier, display mode, capabilities and
// format support come from the SoftDeviceConfig it was made with, and the
// creation of devices on a window of the window system.
#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/d3d9sw/D3D9Types.h"
#include "engine/platform/d3d9sw/SoftDeviceConfig.h"
#include "engine/platform/d3d9sw/Unknown.h"

class KWindowSystem;

namespace d3d9sw {

class Device;

class Direct3D9 : public Unknown {
public:
    // A new object with one reference, reading the adapter from `config`.
    static Direct3D9 *create(KWindowSystem &windows,
                             const SoftDeviceConfig &config = SoftDeviceConfig::current());

    uint32_t GetAdapterCount() const { return 1; }
    HRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t flags, D3DADAPTER_IDENTIFIER9 *identifier);
    // The desktop mode: the window system's current mode, X8R8G8B8.
    HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE *mode);
    // The display modes of X8R8G8B8 (the window system's 32-bit modes).
    uint32_t GetAdapterModeCount(uint32_t adapter, D3DFORMAT format);
    HRESULT EnumAdapterModes(uint32_t adapter, D3DFORMAT format, uint32_t index, D3DDISPLAYMODE *mode);
    HRESULT GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS9 *caps);
    // Whether `checkFormat` serves as `resourceType` with `usage` on a display
    // of `adapterFormat` (which must be X8R8G8B8): D3D_OK or NOTAVAILABLE.
    HRESULT CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, uint32_t usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat);
    HRESULT CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                   D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat);
    // A device drawing into `focusWindow` (or the parameters' window). The
    // parameters are completed in place (a 0 size or UNKNOWN format of a
    // windowed device takes the window's client size and X8R8G8B8).
    HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, KWindowHandle focusWindow, uint32_t behaviorFlags,
                         D3DPRESENT_PARAMETERS *parameters, Device **device);

    std::string describe() const override;

    const SoftDeviceConfig &config() const { return adapterConfig; }
    KWindowSystem &windowSystem() const { return windows; }

private:
    Direct3D9(KWindowSystem &windows, const SoftDeviceConfig &config);

    KWindowSystem &windows;
    SoftDeviceConfig adapterConfig;
};

} // namespace d3d9sw
