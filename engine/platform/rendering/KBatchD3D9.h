// KBatchD3D9: the Direct3D 9 sprite batch. Additions are written to a
// system-memory array and copied once per flush into a vertex buffer used as
// a ring: a run from vertex 0 is locked with DISCARD, later runs with
// NOOVERWRITE, so earlier runs can still be drawing while new ones are
// written. The frame's end puts the ring back to its start.
//  - Kind 0 "DYNTL": pre-transformed back-buffer pixels (rhw 1), through the
//    letterbox mapping when the window corrects the aspect; kind 1 "DYNL":
//    (x, -y) in the y-up device space the window's view maps back; kind 2
//    "STAT3D": a static buffer of 3D triangles with normals.
//  - Every screen position is moved by half a pixel so that texel centres
//    fall on pixel centres; quads are two triangles, (left, top),
//    (right, top), (left, bottom) then (right, top), (right, bottom),
//    (left, bottom).
//  - Texture coordinates are source pixels over texture 0's size: a batch
//    samples texture 0 as if the picture sat there whole at (0, 0).
//  - Every live batch is in the program-wide list, so that the window can
//    release and remake the vertex buffers around a device reset and close
//    every batch at the end of a frame.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/platform/rendering/KBatchCommon.h"

class KGraphicD3D9;
class KWindowD3D9;

namespace d3d9sw {
class Device;
class VertexBuffer;
} // namespace d3d9sw

class KBatchD3D9 : public KBatchCommon<KBatchD3D9> {
public:
    struct ScreenVertex {
        float x, y, z, rhw;
        uint32_t colour;
        float u, v;
    };
    struct WorldVertex {
        float x, y, z;
        uint32_t colour;
        float u, v;
    };
    struct StaticVertex {
        float x, y, z, nx, ny, nz, u, v;
    };

    KBatchD3D9();
    ~KBatchD3D9() override;
    KBatchD3D9(const KBatchD3D9 &) = delete;
    KBatchD3D9 &operator=(const KBatchD3D9 &) = delete;

    // [SECTION] The batch's operations, in the order of KBatch
    // allocateVertices answers true also when the device buffer could not be
    // made (that is logged).
    KBATCH_RENDERER_OPERATIONS

    // [SECTION] Window hooks
    // After device creation and every reset: the window and its device.
    static void attachWindow(KWindowD3D9 *window);
    // Before a reset and at clean-up: every batch loses its vertex buffer.
    static void releaseAllVertexBuffers();
    // Makes the batch's vertex buffer again (also the last step of an
    // allocation); true when there is nothing to make.
    static bool createVertexBuffer(KBatchD3D9 *batch);
    // createVertexBuffer for every live batch, in the order they were made.
    static void createAllVertexBuffers();
    // At the end of every frame: every batch back to the ring's start and
    // closed, so a frame's first flush discards the buffer's old contents.
    static void endFrame();

    // [SECTION] Fields
    int32_t kind = -1;
    d3d9sw::VertexBuffer *vertexBuffer = nullptr;
    std::unique_ptr<ScreenVertex[]> screenVertices;
    std::unique_ptr<WorldVertex[]> worldVertices;
    StaticVertex *lockedVertices = nullptr;
    KGraphicD3D9 *graphic = nullptr;
    int32_t start = 0;
    int32_t pending = 0;

    static KWindowD3D9 *window;
    static d3d9sw::Device *device;

private:
    // Room for n more vertices: when the run would pass the ring's end, the
    // run so far is drawn and the ring starts again at 0. False when the
    // batch cannot take them (closed, no array, n above the capacity).
    bool makeRoom(int32_t n);
    // The next vertex of the run at screen position (x, y), already moved by
    // half a pixel; kind 0 maps it through the letterbox.
    void put(float x, float y, uint32_t colour, float u, float v);
    // One quad as two triangles from its corners (left, top), (right, top),
    // (left, bottom), (right, bottom), each (x, y, u, v).
    void putQuad(const float *corners, uint32_t colour);
    void putTriangle3D(const float *s, const float *xyzw, const uint32_t *colours);
    // The graphic's blend colour, its alpha times alphaScale.
    uint32_t blendColour(float alphaScale) const;
    bool deviceBusy() const;
};
