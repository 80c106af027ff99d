// KBatchCommon: the base of the Direct3D 9 and the OpenGL sprite batch, with
// what both share: the additions that are special cases of others (an
// untinted quad, a 3D triangle untinted or shaded in grey), the lost flag
// and the bookkeeping: the room in vertices, whether the batch is open, the
// divisors that turn source pixels into texture coordinates, and the
// program-wide list of the renderer's live batches (each batch joins it
// when made and leaves it when deleted).
#pragma once

#include <cstdint>

#include "engine/core/KList.h"
#include "engine/platform/rendering/KBatch.h"

// The operations that each renderer's batch implements itself, in the order
// of KBatch: its class body declares them with this one line.
#define KBATCH_RENDERER_OPERATIONS                                                                           \
    bool allocateSprites(int32_t count) override;                                                            \
    bool allocateVertices(int32_t count, int32_t kind) override;                                             \
    void freeBuffer() override;                                                                              \
    void setGraphic(KGraphic *graphic) override;                                                             \
    void flush() override;                                                                                   \
    void addTriangle(float x1, float y1, float x2, float y2, float x3, float y3, float r, float g, float b,  \
                     float a) override;                                                                      \
    void addRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) override;       \
    void addSprite(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX, bool flipY)   \
        override;                                                                                            \
    void addSpriteRotateScale(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float angle,   \
                              float zoom, float alpha, bool flipX, bool flipY, float cx, float cy) override; \
    void addSpriteScale(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float zoom,          \
                        float alpha, float cx, float cy) override;                                           \
    void addQuadColors(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4,          \
                       float sy4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,          \
                       float dx4, float dy4, float r1, float g1, float b1, float a1, float r2, float g2,     \
                       float b2, float a2, float r3, float g3, float b3, float a3, float r4, float g4,       \
                       float b4, float a4) override;                                                         \
    void addTriangle3DColors(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float x1,     \
                             float y1, float z1, float w1, float r1, float g1, float b1, float x2, float y2, \
                             float z2, float w2, float r2, float g2, float b2, float x3, float y3, float z3, \
                             float w3, float r3, float g3, float b3) override;                               \
    void beginBatch() override;                                                                              \
    void setStaticVertex(int32_t index, float x, float y, float z, float nx, float ny, float nz, float u,    \
                         float v) override;                                                                  \
    void endBatch() override;                                                                                \
    void drawStatic(int32_t first, int32_t count, KGraphic *graphic) override;

template <class Batch> class KBatchCommon : public KBatch {
public:
    // [SECTION] The additions that are another one's special case
    // An untinted addQuadColors.
    void addQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4, float sy4,
                 float dx1, float dy1, float dx2, float dy2, float dx3, float dy3, float dx4,
                 float dy4) final {
        addQuadColors(sx1, sy1, sx2, sy2, sx3, sy3, sx4, sy4, dx1, dy1, dx2, dy2, dx3, dy3, dx4, dy4, 1.0f,
                      1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                      1.0f);
    }
    // An untinted addTriangle3DColors.
    void addTriangle3D(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float x1, float y1,
                       float z1, float w1, float x2, float y2, float z2, float w2, float x3, float y3,
                       float z3, float w3) final {
        addTriangle3DColors(sx1, sy1, sx2, sy2, sx3, sy3, x1, y1, z1, w1, 1.0f, 1.0f, 1.0f, x2, y2, z2, w2,
                            1.0f, 1.0f, 1.0f, x3, y3, z3, w3, 1.0f, 1.0f, 1.0f);
    }
    // addTriangle3DColors with each vertex's shade as its grey.
    void addTriangle3DShaded(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float x1,
                             float y1, float z1, float w1, float shade1, float x2, float y2, float z2,
                             float w2, float shade2, float x3, float y3, float z3, float w3,
                             float shade3) final {
        addTriangle3DColors(sx1, sy1, sx2, sy2, sx3, sy3, x1, y1, z1, w1, shade1, shade1, shade1, x2, y2, z2,
                            w2, shade2, shade2, shade2, x3, y3, z3, w3, shade3, shade3, shade3);
    }
    bool wasLost() final {
        const bool was = lost;
        lost = false;
        return was;
    }

    int32_t capacity = 0;
    bool open = false;
    float divisorWidth = 1.0f, divisorHeight = 1.0f;
    // The device dropped the batch's buffer since wasLost last asked.
    bool lost = false;

    // Every live batch of the renderer, oldest first.
    inline static KList<Batch> batchList;
};
