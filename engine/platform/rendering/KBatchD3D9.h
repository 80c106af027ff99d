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
    bool allocateSprites(int32_t count) override;
    // True also when the device buffer could not be made (that is logged).
    bool allocateVertices(int32_t count, int32_t kind) override;
    void freeBuffer() override;
    void setGraphic(KGraphic *graphic) override;
    void flush() override;
    void addTriangle(float x1, float y1, float x2, float y2, float x3, float y3, float r, float g, float b,
                     float a) override;
    void addRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;
    void addSprite(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                   bool flipY) override;
    void addSpriteRotateScale(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,
                              float zoom, float alpha, bool flipX, bool flipY, float cx, float cy) override;
    void addSpriteScale(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float zoom,
                        float alpha, float cx, float cy) override;
    void addQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4,
                 float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4,
                 float dy4) override;
    void addQuadColors(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4,
                       float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4, float dy4,
                       float r1, float g1, float b1, float a1, float r2, float g2, float b2, float a2,
                       float r3, float g3, float b3, float a3, float r4, float g4, float b4,
                       float a4) override;
    void addTriangle3D(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float x1, float y1,
                       float z1, float w1, float x2, float y2, float z2, float w2, float x3, float y3,
                       float z3, float w3) override;
    void addTriangle3DShaded(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float x1,
                             float y1, float z1, float w1, float shade1, float x2, float y2, float z2,
                             float w2, float shade2, float x3, float y3, float z3, float w3,
                             float shade3) override;
    void addTriangle3DColors(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float x1,
                             float y1, float z1, float w1, float r1, float g1, float b1, float x2, float y2,
                             float z2, float w2, float r2, float g2, float b2, float x3, float y3, float z3,
                             float w3, float r3, float g3, float b3) override;
    void beginBatch() override;
    void setStaticVertex(int32_t index, float x, float y, float z, float nx, float ny, float nz, float u,
                         float v) override;
    void endBatch() override;
    void drawStatic(int32_t first, int32_t count, KGraphic *graphic) override;
    bool wasLost() override;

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
    bool lost = false;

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
