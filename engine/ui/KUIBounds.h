// KUIBounds: the shape an element is hit and collides with.
//  - KUIShape: one shape record (none, rectangle, circle, ring, polygon) and
//    its bounding box.
//  - KUIBounds: a local shape in the element's space, its window-space copy
//    made by transform, and owned child bounds that refine it: a point or a
//    shape must meet the parent's shape and, when there are children, at
//    least one child's.
//  - KUIGeometry: the 2D predicates behind hit tests and collisions.
// Elements default to the rectangle (0, 0, width, height); the collision
// test that walks the element grid is KUIElementCollision.cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/KList.h"
#include "engine/core/KObjectBase.h"
#include "engine/platform/rendering/KMatrix4x4.h"

struct KUIShape {
    enum Type : int32_t { kNone = 0, kRectangle = 1, kCircle = 2, kRing = 3, kPolygon = 4 };

    int32_t type = kNone;
    // Rectangle.
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    // Circle (radius only) and ring (outer radius, inner radius).
    float centreX = 0.0f, centreY = 0.0f, radius = 0.0f, innerRadius = 0.0f;
    // Polygon vertices; edges join consecutive points, the last to the first.
    std::vector<KVector2> points;

    void setNone();
    void setRectangle(float left, float top, float right, float bottom);
    void setCircle(float x, float y, float r);
    void setRing(float x, float y, float outer, float inner);
    void setPolygon(int32_t count, const KVector2 *vertices);
    int32_t pointCount() const { return static_cast<int32_t>(points.size()); }

    // Rectangle: itself; circle and ring: centre -/+ the (outer) radius;
    // polygon: its extremes; empty polygon or no type: all 0.
    void boundingBox(float *outX1, float *outY1, float *outX2, float *outY2) const;
    bool containsPoint(float x, float y) const;
    // This shape under a world matrix (y-up, so y is negated in and out): a
    // rectangle becomes a four-point polygon.
    void transformInto(const KMatrix4x4 *world, KUIShape *out) const;
    // Whether two shapes meet, by the pair of their types.
    static bool intersect(const KUIShape &a, const KUIShape &b);
};

class KUIBounds : public KObjectListable {
public:
    KUIShape localShape;
    KUIShape worldShape;
    KUIBounds *parent = nullptr;
    KList<KUIBounds> children;

    KUIBounds() = default;
    KUIBounds(const KUIBounds &) = delete;
    KUIBounds &operator=(const KUIBounds &) = delete;
    ~KUIBounds() override;

    void setRectangle(float left, float top, float right, float bottom) {
        localShape.setRectangle(left, top, right, bottom);
    }
    void setCircle(float x, float y, float r) { localShape.setCircle(x, y, r); }
    void setRing(float x, float y, float outer, float inner) { localShape.setRing(x, y, outer, inner); }
    void setPolygon(int32_t count, const KVector2 *vertices) { localShape.setPolygon(count, vertices); }
    // Takes ownership of the child; a child of other bounds is moved here.
    void addChild(KUIBounds *child);

    bool containsPoint(float x, float y) const;
    // World shapes of the children, then this one's.
    void transform(const KMatrix4x4 *world);
    bool overlapsShape(const KUIBounds *other) const;
    bool collidesWith(const KUIBounds *other) const;
    // Outlines of the children, then of the local shape, drawn with the
    // toolkit's debug graphic in the current world matrix.
    void draw(float r, float g, float b, float a) const;
    // Window-space box of the world shape.
    void boundingBox(float *outX1, float *outY1, float *outX2, float *outY2) const {
        worldShape.boundingBox(outX1, outY1, outX2, outY2);
    }
};

namespace KUIGeometry {
struct Rect {
    float x1, y1, x2, y2;
};

// Element boxes and rectangle shapes: the left and top edges are inside, the
// right and bottom ones are not.
bool rectContainsPoint(const float box[4], float x, float y);
bool pointInRect(const Rect &r, float x, float y);
bool rectsOverlap(const Rect &a, const Rect &b);
bool pointInCircle(float cx, float cy, float r, float x, float y);
bool pointInRing(float cx, float cy, float outer, float inner, float x, float y);
bool circlesOverlap(float x1, float y1, float r1, float x2, float y2, float r2);
bool circleOverlapsRing(float cx, float cy, float r, float ringX, float ringY, float outer, float inner);
// Fills the crossing point when the segments meet.
bool segmentsIntersect(KVector2 a1, KVector2 a2, KVector2 b1, KVector2 b2, KVector2 *crossing);
bool rectOverlapsCircle(const Rect &r, float cx, float cy, float radius);
bool segmentOverlapsCircle(KVector2 a, KVector2 b, float cx, float cy, float radius);
bool rectOverlapsRing(const Rect &r, float cx, float cy, float outer, float inner);
bool segmentOverlapsRing(KVector2 a, KVector2 b, float cx, float cy, float outer, float inner);
bool pointInPolygon(const std::vector<KVector2> &polygon, float x, float y);
bool polygonContainsVertexOf(const std::vector<KVector2> &polygon, const std::vector<KVector2> &other);
bool polygonsOverlap(const std::vector<KVector2> &a, const std::vector<KVector2> &b);
bool polygonOverlapsRect(const std::vector<KVector2> &polygon, const Rect &r);
bool polygonOverlapsCircle(const std::vector<KVector2> &polygon, float cx, float cy, float radius);
bool polygonOverlapsRing(const std::vector<KVector2> &polygon, float cx, float cy, float outer, float inner);
} // namespace KUIGeometry
