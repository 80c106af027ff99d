// A vertex buffer: bytes the application fills through Lock and the device
// draws from (SetStreamSource, DrawPrimitive). One lock at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/d3d9sw/Resource.h"

namespace d3d9sw {

class VertexBuffer : public Resource {
public:
    // Locks `size` bytes from `offset` (size 0: to the end). DISCARD and
    // NOOVERWRITE keep the bytes as they are (the device never draws ahead).
    HRESULT Lock(uint32_t offset, uint32_t size, void **data, uint32_t flags);
    HRESULT Unlock();
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC *desc);

    std::string describe() const override;

    // [SECTION] Access for the device and the pipeline
    const uint8_t *data() const { return bytes.data(); }
    uint32_t size() const { return uint32_t(bytes.size()); }
    bool isLocked() const { return locked; }
    // Seam for tests: the flags of the last granted Lock.
    uint32_t lastLockFlags() const { return lockFlags; }

protected:
    friend class Device;

    VertexBuffer(std::shared_ptr<DeviceCore> core, uint32_t length, uint32_t usage, uint32_t fvf,
                 D3DPOOL pool, uint64_t videoBytes);

private:
    D3DVERTEXBUFFER_DESC bufferDesc;
    std::vector<uint8_t> bytes;
    bool locked = false;
    uint32_t lockFlags = 0;
};

} // namespace d3d9sw
