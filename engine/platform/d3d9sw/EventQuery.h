// An event query. The software device finishes every call before it returns,
// so the event has always happened: GetData answers S_OK (and TRUE) at once.
#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/d3d9sw/Resource.h"

namespace d3d9sw {

class EventQuery : public Resource {
public:
    // D3DISSUE_END marks the event; D3DISSUE_BEGIN is refused, as for any
    // event query.
    HRESULT Issue(uint32_t flags);
    // S_OK, with TRUE written when `data` holds at least 4 bytes.
    HRESULT GetData(void *data, uint32_t size, uint32_t flags);
    D3DQUERYTYPE GetType() const { return D3DQUERYTYPE_EVENT; }

    std::string describe() const override;

protected:
    friend class Device;
    explicit EventQuery(std::shared_ptr<DeviceCore> core);
    // No draw reads a query: one going away leaves held-back work held, so
    // the full-screen flip's query each frame does not stop frame repeats.
    void beforeDelete() override {}
};

} // namespace d3d9sw
