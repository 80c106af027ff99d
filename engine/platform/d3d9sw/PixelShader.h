// A pixel shader: a copy of its byte code, kept so that it can be set and
// handed back. The pipeline never runs one: draws always go through the
// fixed-function texture stages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/d3d9sw/Resource.h"

namespace d3d9sw {

class PixelShader : public Resource {
public:
    // Copies the byte code (with its end token) into `data` when it is large
    // enough; `size` gives or receives its size in bytes.
    HRESULT GetFunction(void *data, uint32_t *size);

    std::string describe() const override;
    // Tells this shader from every other made in the process, also from one
    // made later at the same address.
    uint64_t serial() const { return ownSerial; }

    // Byte code of at most this many tokens is taken.
    static constexpr uint32_t kMaxTokens = 65536;
    // Tokens up to and including the end token, or 0 when `function` is not
    // a pixel-shader token stream (no ps version token, no end within the limit).
    static uint32_t tokenCount(const uint32_t *function);

protected:
    friend class Device;
    PixelShader(std::shared_ptr<DeviceCore> core, const uint32_t *function, uint32_t tokens);

private:
    std::vector<uint32_t> code;
    uint64_t ownSerial;
};

} // namespace d3d9sw
