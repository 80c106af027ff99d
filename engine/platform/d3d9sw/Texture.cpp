#include "engine/platform/d3d9sw/Texture.h"

#include <cstdio>

#include "engine/platform/d3d9sw/Format.h"

namespace d3d9sw {

Texture::Texture(std::shared_ptr<DeviceCore> deviceCore, uint32_t width, uint32_t height, uint32_t levelCount,
                 uint32_t usage, D3DFORMAT format, D3DPOOL pool, uint64_t videoBytes)
    : Resource(std::move(deviceCore), pool, videoBytes), textureFormat(format), textureUsage(usage) {
    bool sampled = pool != D3DPOOL_SYSTEMMEM && pool != D3DPOOL_SCRATCH;
    for (uint32_t i = 0; i < levelCount; ++i) {
        D3DSURFACE_DESC desc;
        desc.Format = format;
        desc.Type = D3DRTYPE_SURFACE;
        desc.Usage = usage;
        desc.Pool = pool;
        desc.Width = width >> i ? width >> i : 1;
        desc.Height = height >> i ? height >> i : 1;
        levels.push_back(new Surface(core, this, i, desc, sampled));
    }
}

Texture::~Texture() {
    for (Surface *surface : levels)
        delete surface;
}

bool Texture::storeOnly(uint32_t w, uint32_t h) {
    bool first = false;
    for (size_t i = 0; i < levels.size(); ++i) {
        const bool taken = levels[i]->storeOnly(w, h);
        if (i == 0) first = taken;
        w = w / 2 ? w / 2 : 1;
        h = h / 2 ? h / 2 : 1;
    }
    return first;
}

std::string Texture::describe() const {
    const char *pools[] = {"DEFAULT", "MANAGED", "SYSTEMMEM", "SCRATCH"};
    char text[128];
    std::snprintf(text, sizeof text, "texture %ux%u %s %s%s", width(), height(), formatName(textureFormat),
                  pools[pool() & 3], (textureUsage & D3DUSAGE_RENDERTARGET) ? " render target" : "");
    return text;
}

HRESULT Texture::GetLevelDesc(uint32_t index, D3DSURFACE_DESC *desc) {
    if (index >= levels.size()) return D3DERR_INVALIDCALL;
    return levels[index]->GetDesc(desc);
}

HRESULT Texture::GetSurfaceLevel(uint32_t index, Surface **surface) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (index >= levels.size()) return D3DERR_INVALIDCALL;
    levels[index]->AddRef();
    *surface = levels[index];
    return D3D_OK;
}

HRESULT Texture::LockRect(uint32_t index, D3DLOCKED_RECT *out, const RECT *rect, uint32_t flags) {
    if (index >= levels.size()) return D3DERR_INVALIDCALL;
    return levels[index]->LockRect(out, rect, flags);
}

HRESULT Texture::UnlockRect(uint32_t index) {
    if (index >= levels.size()) return D3DERR_INVALIDCALL;
    return levels[index]->UnlockRect();
}

uint64_t Texture::byteSize(uint32_t width, uint32_t height, uint32_t levelCount, D3DFORMAT format) {
    uint64_t total = 0;
    uint64_t step = bytesPerPixel(format);
    for (uint32_t i = 0; i < levelCount && i < 32; ++i) {
        uint64_t w = width >> i ? width >> i : 1;
        uint64_t h = height >> i ? height >> i : 1;
        total += w * h * step;
    }
    return total;
}

uint32_t Texture::fullChain(uint32_t width, uint32_t height) {
    uint32_t levels = 1;
    while ((width >> levels) > 0 || (height >> levels) > 0)
        ++levels;
    return levels;
}

} // namespace d3d9sw
