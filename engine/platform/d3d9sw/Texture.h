// A texture: a chain of levels, each a Surface in the texture's format, level
// n being max(1, size >> n). DEFAULT and MANAGED textures keep an 8-bit ARGB
// copy of each level for sampling; SYSTEMMEM textures only hold bytes, to read
// render targets back into (GetRenderTargetData).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/d3d9sw/Surface.h"

namespace d3d9sw {

class Texture : public Resource {
public:
    uint32_t GetLevelCount() const { return uint32_t(levels.size()); }
    HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC *desc);
    // The level as a Surface, with a reference (counted with the texture).
    HRESULT GetSurfaceLevel(uint32_t level, Surface **surface);
    HRESULT LockRect(uint32_t level, D3DLOCKED_RECT *out, const RECT *rect, uint32_t flags);
    HRESULT UnlockRect(uint32_t level);

    std::string describe() const override;

    // Before its first use, the texture learns that only texels [0, w) x
    // [0, h) of level 0 (half that, rounded down but at least 1, on each
    // further level) will be written: the rest, zero, is not stored. False
    // when level 0 has storage already.
    bool storeOnly(uint32_t w, uint32_t h);

    // [SECTION] Access for the device and the pipeline
    // The level without a reference; null past the last level.
    Surface *level(uint32_t index) const { return index < levels.size() ? levels[index] : nullptr; }
    D3DFORMAT format() const { return textureFormat; }
    uint32_t usage() const { return textureUsage; }
    uint32_t width() const { return levels[0]->width(); }
    uint32_t height() const { return levels[0]->height(); }

    // Video memory a texture of this shape takes; 0 when it overflows.
    static uint64_t byteSize(uint32_t width, uint32_t height, uint32_t levels, D3DFORMAT format);
    // Levels of a full chain down to 1 x 1.
    static uint32_t fullChain(uint32_t width, uint32_t height);

protected:
    friend class Device;

    Texture(std::shared_ptr<DeviceCore> core, uint32_t width, uint32_t height, uint32_t levels,
            uint32_t usage, D3DFORMAT format, D3DPOOL pool, uint64_t videoBytes);
    ~Texture() override;

private:
    D3DFORMAT textureFormat;
    uint32_t textureUsage;
    std::vector<Surface *> levels; // owned
};

} // namespace d3d9sw
