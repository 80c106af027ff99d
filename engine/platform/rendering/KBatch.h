// KBatch: the engine's abstract sprite batch. It gathers many small textured
// quads and triangles drawn from one graphic (such as the glyphs of a line of
// text) and sends them to the device in one draw call; it can also hold a
// static buffer of 3D triangles that is filled once and drawn many times.
// Its 21 operations keep a fixed order (the destructor first), which every
// renderer's batch follows.
//
// Coordinates are floats in pixels of the current target, x right and y
// down; colours are floats 0..1; source rectangles and points are in pixels
// of the graphic's picture.
//
// A dynamic batch: allocateSprites or allocateVertices once, then per use
// setGraphic, any number of additions, flush. A static batch:
// allocateVertices(count, 2), beginBatch, setStaticVertex for each vertex,
// endBatch, then drawStatic as often as needed. After a device reset the
// owner asks wasLost and fills a static batch again.
#pragma once

#include <cstdint>

#include "engine/core/KObjectBase.h"

class KGraphic;

class KBatch : public KObjectListable {
public:
    // Frees the buffer and leaves the batch list.
    ~KBatch() override = default;
    // Room for `count` quads of world-space vertices (kind 1).
    virtual bool allocateSprites(int32_t count) = 0;
    // Kind 0 screen-space dynamic, 1 world-space dynamic, 2 static 3D; any
    // other kind is refused.
    virtual bool allocateVertices(int32_t count, int32_t kind) = 0;
    virtual void freeBuffer() = 0;
    // Opens the batch on the graphic's first texture; vertices not yet
    // flushed are dropped.
    virtual void setGraphic(KGraphic *graphic) = 0;
    virtual void flush() = 0;
    // (x1, y1, x2, y2, x3, y3, r, g, b, a): untextured.
    virtual void addTriangle(float x1, float y1, float x2, float y2, float x3, float y3, float r, float g,
                             float b, float a) = 0;
    // (x1, y1, x2, y2, r, g, b, a): untextured.
    virtual void addRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) = 0;
    virtual void addSprite(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                           bool flipY) = 0;
    // Turned by `angle` degrees counter-clockwise and scaled by `zoom` about
    // the centre moved by (cx, cy).
    virtual void addSpriteRotateScale(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                      float angle, float zoom, float alpha, bool flipX, bool flipY, float cx,
                                      float cy) = 0;
    virtual void addSpriteScale(float sx1, float sy1, float sx2, float sy2, float dx, float dy, float zoom,
                                float alpha, float cx, float cy) = 0;
    // Source points s1-s4 onto destination points d1-d4, as (x, y) pairs.
    virtual void addQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4,
                         float sy4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                         float dx4, float dy4) = 0;
    // As addQuad, then r, g, b, a for each of d1-d4.
    virtual void addQuadColors(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float sx4,
                               float sy4, float dx1, float dy1, float dx2, float dy2, float dx3, float dy3,
                               float dx4, float dy4, float r1, float g1, float b1, float a1, float r2,
                               float g2, float b2, float a2, float r3, float g3, float b3, float a3, float r4,
                               float g4, float b4, float a4) = 0;
    // Source points s1-s3, then x, y, z, w for each vertex (screen-space
    // batches only).
    virtual void addTriangle3D(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3, float x1,
                               float y1, float z1, float w1, float x2, float y2, float z2, float w2, float x3,
                               float y3, float z3, float w3) = 0;
    // As addTriangle3D with a shade after each vertex's w.
    virtual void addTriangle3DShaded(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3,
                                     float x1, float y1, float z1, float w1, float shade1, float x2, float y2,
                                     float z2, float w2, float shade2, float x3, float y3, float z3, float w3,
                                     float shade3) = 0;
    // As addTriangle3D with r, g, b after each vertex's w.
    virtual void addTriangle3DColors(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3,
                                     float x1, float y1, float z1, float w1, float r1, float g1, float b1,
                                     float x2, float y2, float z2, float w2, float r2, float g2, float b2,
                                     float x3, float y3, float z3, float w3, float r3, float g3,
                                     float b3) = 0;
    // Static batches: open the buffer for filling.
    virtual void beginBatch() = 0;
    // (index, x, y, z, nx, ny, nz, u, v)
    virtual void setStaticVertex(int32_t index, float x, float y, float z, float nx, float ny, float nz,
                                 float u, float v) = 0;
    virtual void endBatch() = 0;
    // (first vertex, vertex count, graphic whose first texture is drawn)
    virtual void drawStatic(int32_t first, int32_t count, KGraphic *graphic) = 0;
    // True once after the device dropped the batch's buffer.
    virtual bool wasLost() = 0;
};
