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
    bool allocateSprites(int32_t count) override;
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
