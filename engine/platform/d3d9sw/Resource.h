// The common part of the device's resources (textures, surfaces, vertex
// buffers, shaders, queries): the pool they live in, the video memory they
// take, and the device bookkeeping they share. The bookkeeping (`DeviceCore`)
// outlives the device while any resource does, so a resource released after
// its device still gives its memory back safely.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/d3d9sw/D3D9Types.h"
#include "engine/platform/d3d9sw/Unknown.h"

namespace d3d9sw {

class Resource;

// Work the device holds back and does later (see FrameRepeat): done before
// anything it reads changes or goes.
class HeldWork {
public:
    virtual void finish() = 0;

protected:
    virtual ~HeldWork() = default;
};

struct DeviceCore {
    uint64_t videoMemory = 0;          // the budget
    uint64_t used = 0;                 // bytes of DEFAULT and MANAGED resources alive
    std::vector<Resource *> resources; // live resources, oldest first
    HeldWork *held = nullptr;          // the device's held-back work, while it lives

    // Does the held-back work: a resource is about to change or go.
    void finishHeld() {
        if (held) held->finish();
    }

    // Takes `bytes` from the budget; false when they do not fit.
    bool allocate(uint64_t bytes);
    void free(uint64_t bytes);
};

class Resource : public Unknown {
public:
    D3DPOOL pool() const { return resourcePool; }
    // Made by the device that keeps `owner`.
    bool belongsTo(const DeviceCore *owner) const { return core.get() == owner; }

protected:
    // A resource of `core` in `pool`; `videoBytes` were already allocated from
    // the core (0 for resources that take no video memory).
    Resource(std::shared_ptr<DeviceCore> core, D3DPOOL pool, uint64_t videoBytes, bool listed = true);
    ~Resource() override;
    void beforeDelete() override {
        if (core) core->finishHeld();
    }

    std::shared_ptr<DeviceCore> core;

private:
    D3DPOOL resourcePool;
    uint64_t takenBytes;
};

} // namespace d3d9sw
