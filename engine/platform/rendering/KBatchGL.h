// KBatchGL: the OpenGL sprite batch, for the OpenGL graphic (KGraphicGL).
// Additions go into client-side arrays (positions, texture coordinates,
// colours) and a flush draws them with one glDrawArrays: quads as GL_QUADS
// of 2-component positions, triangles as GL_TRIANGLES of 4-component ones
// (the 3D forms put their depth and w there); adding the other kind draws
// what is pending first. Kinds 0 and 1 are the same here. The static kind
// keeps 3D vertices with normals, uploaded once into a buffer object when
// names can be made, else drawn from the client array.
//  - Screen y becomes OpenGL's H - y as for the graphic's draws; texture
//    coordinates are source pixels over texture 0's size (1 for a
//    rectangle texture), without the atlas offset.
//  - The colour and texture-coordinate arrays are shared with the graphic's
//    single draws: the batch that flushed last owns them
//    (KGraphicGL::colourArrayOwner) until a single draw takes them back.
// All vertex memory is allocated by allocateVertices; additions only write.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/platform/rendering/KBatchCommon.h"

class KGraphicGL;

class KBatchGL : public KBatchCommon<KBatchGL> {
public:
    KBatchGL();
    ~KBatchGL() override;
    KBatchGL(const KBatchGL &) = delete;
    KBatchGL &operator=(const KBatchGL &) = delete;

    // [SECTION] The batch's operations, in the order of KBatch
    KBATCH_RENDERER_OPERATIONS

    // [SECTION] Fields
    std::unique_ptr<float[]> positions;   // capacity x 4
    std::unique_ptr<float[]> texCoords;   // capacity x 2
    std::unique_ptr<float[]> colours;     // capacity x 4
    std::unique_ptr<float[]> staticArray; // capacity x 8: x, y, z, nx, ny, nz, u, v
    bool filling = false;
    int32_t bufferName = -1;
    KGraphicGL *graphic = nullptr;
    int32_t quadCount = 0;
    int32_t triangleCount = 0;

private:
    // Room for one more quad (or triangle): pending vertices of the other
    // kind, or a full array, are drawn first and the batch reopened. False
    // when the batch is closed or still has no room.
    bool makeRoom(bool quad);
    // The graphic's colour: its blend colour when set, else opaque white.
    void graphicColour(float *rgba) const;
    void putQuadVertex(int32_t i, float x, float y, float u, float v, const float *rgba);
    void putTriangleVertex(int32_t i, float x, float y, float z, float w, float u, float v,
                           const float *rgba);
    // The corners of a scaled sprite (addSpriteScale, addSpriteRotateScale).
    static void scaledCorners(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float zoom,
                              float cx, float cy, float *x0, float *y0, float *x1, float *y1);
};
