#include "engine/platform/KBatchD3D9.h"

#include <algorithm>
#include <vector>

#include "engine/platform/KWindowD3D9.h"
#include "engine/platform/d3d9sw/Device.h"

KWindowD3D9 *KBatchD3D9::window = nullptr;
d3d9sw::Device *KBatchD3D9::device = nullptr;

namespace {
std::vector<KBatchD3D9 *> &batches() {
    static std::vector<KBatchD3D9 *> live;
    return live;
}
} // namespace

KBatchD3D9::KBatchD3D9() {
    batches().push_back(this);
}

KBatchD3D9::~KBatchD3D9() {
    if (vertexBuffer) vertexBuffer->Release();
    auto &live = batches();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void KBatchD3D9::attachWindow(KWindowD3D9 *to) {
    window = to;
    device = to ? to->device : nullptr;
}

void KBatchD3D9::releaseAllVertexBuffers() {
    for (KBatchD3D9 *batch : batches()) {
        batch->lost = true;
        if (batch->vertexBuffer) {
            batch->vertexBuffer->Release();
            batch->vertexBuffer = nullptr;
        }
    }
}

bool KBatchD3D9::createVertexBuffer(KBatchD3D9 *batch) {
    return batch && batch->capacity == 0;
}

void KBatchD3D9::createAllVertexBuffers() {
    for (KBatchD3D9 *batch : batches())
        createVertexBuffer(batch);
}
