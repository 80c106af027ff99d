// KBatchD3D9: the Direct3D 9 sprite batch. For now the module state and the
// hooks the window calls around device creation, resets and clean-up: every
// live batch is listed so that its vertex buffer can be released before a
// reset and made again after it. The batch work adds the drawing.
#pragma once

#include <cstdint>

#include "engine/platform/KBatch.h"

class KWindowD3D9;

namespace d3d9sw {
class Device;
class VertexBuffer;
} // namespace d3d9sw

class KBatchD3D9 : public KBatch {
public:
    KBatchD3D9();
    ~KBatchD3D9() override;
    KBatchD3D9(const KBatchD3D9 &) = delete;
    KBatchD3D9 &operator=(const KBatchD3D9 &) = delete;

    // After device creation and every reset: the window and its device.
    static void attachWindow(KWindowD3D9 *window);
    // Before a reset and at clean-up: every batch loses its vertex buffer.
    static void releaseAllVertexBuffers();
    // Makes the batch's vertex buffer again; true when there is nothing to
    // make (no vertices allocated yet).
    static bool createVertexBuffer(KBatchD3D9 *batch);
    // createVertexBuffer for every live batch, in the order they were made.
    static void createAllVertexBuffers();

    d3d9sw::VertexBuffer *vertexBuffer = nullptr;
    int32_t capacity = 0;
    bool lost = false;

    static KWindowD3D9 *window;
    static d3d9sw::Device *device;
};
