#include "engine/platform/d3d9sw/VertexBuffer.h"

#include <cstdio>

namespace d3d9sw {

VertexBuffer::VertexBuffer(std::shared_ptr<DeviceCore> deviceCore, uint32_t length, uint32_t usage,
                           uint32_t fvf, D3DPOOL pool, uint64_t videoBytes)
    : Resource(std::move(deviceCore), pool, videoBytes), bytes(length, 0) {
    bufferDesc.Usage = usage;
    bufferDesc.Pool = pool;
    bufferDesc.Size = length;
    bufferDesc.FVF = fvf;
}

std::string VertexBuffer::describe() const {
    const char *pools[] = {"DEFAULT", "MANAGED", "SYSTEMMEM", "SCRATCH"};
    char text[96];
    std::snprintf(text, sizeof text, "vertex buffer %u bytes %s", bufferDesc.Size, pools[pool() & 3]);
    return text;
}

HRESULT VertexBuffer::Lock(uint32_t offset, uint32_t length, void **data, uint32_t flags) {
    if (!data) return D3DERR_INVALIDCALL;
    *data = nullptr;
    if (locked || offset > bytes.size()) return D3DERR_INVALIDCALL;
    if (length == 0) length = uint32_t(bytes.size()) - offset;
    if (length > bytes.size() - offset) return D3DERR_INVALIDCALL;
    locked = true;
    lockFlags = flags;
    *data = bytes.data() + offset;
    return D3D_OK;
}

HRESULT VertexBuffer::Unlock() {
    if (!locked) return D3DERR_INVALIDCALL;
    locked = false;
    return D3D_OK;
}

HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC *desc) {
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = bufferDesc;
    return D3D_OK;
}

} // namespace d3d9sw
