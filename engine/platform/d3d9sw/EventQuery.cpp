#include "engine/platform/d3d9sw/EventQuery.h"

#include <cstring>

namespace d3d9sw {

EventQuery::EventQuery(std::shared_ptr<DeviceCore> deviceCore)
    : Resource(std::move(deviceCore), D3DPOOL_DEFAULT, 0) {}

std::string EventQuery::describe() const {
    return "event query";
}

HRESULT EventQuery::Issue(uint32_t flags) {
    return flags == D3DISSUE_END ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT EventQuery::GetData(void *data, uint32_t size, uint32_t) {
    if (data && size >= sizeof(int32_t)) {
        int32_t done = 1;
        std::memcpy(data, &done, sizeof done);
    }
    return S_OK;
}

} // namespace d3d9sw
