#include "engine/platform/d3d9sw/Unknown.h"

#include <algorithm>
#include <mutex>

#include "engine/platform/d3d9sw/Resource.h"

namespace d3d9sw {

namespace {

struct LiveList {
    std::mutex lock;
    std::vector<const Unknown *> objects;
};

// Never destroyed: objects held by other statics (the game's image cache)
// leave this list during the process's exit, after any function-local
// static would be gone.
LiveList &live() {
    static LiveList *list = new LiveList();
    return *list;
}

} // namespace

Unknown::Unknown(bool listedObject) : listed(listedObject) {
    if (!listed) return;
    LiveList &list = live();
    std::lock_guard<std::mutex> hold(list.lock);
    list.objects.push_back(this);
}

Unknown::~Unknown() {
    if (!listed) return;
    LiveList &list = live();
    std::lock_guard<std::mutex> hold(list.lock);
    auto found = std::find(list.objects.begin(), list.objects.end(), this);
    if (found != list.objects.end()) list.objects.erase(found);
}

uint32_t Unknown::AddRef() {
    Unknown *self = counted();
    return ++self->references;
}

uint32_t Unknown::Release() {
    Unknown *self = counted();
    uint32_t left = --self->references;
    if (left == 0) {
        self->beforeDelete();
        delete self;
    }
    return left;
}

uint32_t Unknown::callerReferences() const {
    const Unknown *self = const_cast<Unknown *>(this)->counted();
    return self->references - self->deviceReferences;
}

void Unknown::deviceHold() {
    Unknown *self = counted();
    ++self->references;
    ++self->deviceReferences;
}

void Unknown::deviceDrop() {
    Unknown *self = counted();
    --self->deviceReferences;
    self->Release();
}

std::vector<std::string> liveObjects() {
    LiveList &list = live();
    std::lock_guard<std::mutex> hold(list.lock);
    std::vector<std::string> names;
    names.reserve(list.objects.size());
    for (const Unknown *object : list.objects)
        names.push_back(object->describe());
    return names;
}

bool DeviceCore::allocate(uint64_t bytes) {
    if (bytes > videoMemory || used > videoMemory - bytes) return false;
    used += bytes;
    return true;
}

void DeviceCore::free(uint64_t bytes) {
    used = bytes > used ? 0 : used - bytes;
}

Resource::Resource(std::shared_ptr<DeviceCore> deviceCore, D3DPOOL pool, uint64_t bytes, bool listedResource)
    : Unknown(listedResource), core(std::move(deviceCore)), resourcePool(pool), takenBytes(bytes) {
    if (core && listedResource) core->resources.push_back(this);
}

Resource::~Resource() {
    if (!core) return;
    core->free(takenBytes);
    auto found = std::find(core->resources.begin(), core->resources.end(), this);
    if (found != core->resources.end()) core->resources.erase(found);
}

} // namespace d3d9sw
