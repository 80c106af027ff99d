#include "engine/platform/d3d9sw/PixelShader.h"

#include <atomic>
#include <cstring>

namespace d3d9sw {

namespace {

constexpr uint32_t kEndToken = 0x0000FFFF;

} // namespace

PixelShader::PixelShader(std::shared_ptr<DeviceCore> deviceCore, const uint32_t *function, uint32_t tokens)
    : Resource(std::move(deviceCore), D3DPOOL_DEFAULT, 0), code(function, function + tokens) {
    static std::atomic<uint64_t> serials{0};
    ownSerial = ++serials;
}

std::string PixelShader::describe() const {
    return "pixel shader";
}

uint32_t PixelShader::tokenCount(const uint32_t *function) {
    if (!function || (function[0] >> 16) != 0xFFFF) return 0;
    for (uint32_t i = 1; i < kMaxTokens; ++i) {
        if (function[i] == kEndToken) return i + 1;
    }
    return 0;
}

HRESULT PixelShader::GetFunction(void *data, uint32_t *size) {
    if (!size) return D3DERR_INVALIDCALL;
    uint32_t bytes = uint32_t(code.size() * sizeof(uint32_t));
    if (!data) {
        *size = bytes;
        return D3D_OK;
    }
    if (*size < bytes) return D3DERR_INVALIDCALL;
    std::memcpy(data, code.data(), bytes);
    *size = bytes;
    return D3D_OK;
}

} // namespace d3d9sw
