// [SECTION] Geometric predicates
// [SECTION] KUIShape
// [SECTION] KUIBounds
#include "engine/ui/KUIBounds.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/rendering/KGraphic.h"
#include "engine/ui/KUIElement.h"

// [SECTION] Geometric predicates

namespace KUIGeometry {
namespace {
float distanceSquared(float ax, float ay, float bx, float by) {
    float dx = ax - bx;
    float dy = ay - by;
    return dx * dx + dy * dy;
}

// The point of segment a-b nearest (x, y); false for a segment of length 0.
bool nearestOnSegment(KVector2 a, KVector2 b, float x, float y, KVector2 *nearest) {
    float dx = b.x - a.x;
    float dy = b.y - a.y;
    float lengthSquared = dx * dx + dy * dy;
    if (!(lengthSquared > 0)) return false;
    float t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / lengthSquared, 0.0f, 1.0f);
    *nearest = KVector2{a.x + t * dx, a.y + t * dy};
    return true;
}

std::vector<KVector2> rectPolygon(const Rect &r) {
    return {{r.x1, r.y1}, {r.x2, r.y1}, {r.x2, r.y2}, {r.x1, r.y2}};
}

template <class EdgeTest> bool anyEdge(const std::vector<KVector2> &polygon, EdgeTest test) {
    size_t n = polygon.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++)
        if (test(polygon[j], polygon[i])) return true;
    return false;
}
} // namespace

bool rectContainsPoint(const float box[4], float x, float y) {
    return box[0] <= x && x < box[2] && box[1] <= y && y < box[3];
}

bool pointInRect(const Rect &r, float x, float y) {
    return r.x1 <= x && x < r.x2 && r.y1 <= y && y < r.y2;
}

bool rectsOverlap(const Rect &a, const Rect &b) {
    return !(b.x2 <= a.x1 || b.y2 <= a.y1 || a.x2 <= b.x1 || a.y2 <= b.y1);
}

bool pointInCircle(float cx, float cy, float r, float x, float y) {
    float u = (x - cx) / r;
    float v = (y - cy) / r;
    return u * u + v * v <= 1.0f;
}

bool pointInRing(float cx, float cy, float outer, float inner, float x, float y) {
    float d2 = distanceSquared(cx, cy, x, y);
    return inner * inner <= d2 && d2 <= outer * outer;
}

bool circlesOverlap(float x1, float y1, float r1, float x2, float y2, float r2) {
    float sum = r1 + r2;
    return distanceSquared(x1, y1, x2, y2) < sum * sum;
}

bool circleOverlapsRing(float cx, float cy, float r, float ringX, float ringY, float outer, float inner) {
    float d = std::sqrt(distanceSquared(cx, cy, ringX, ringY));
    return d + r > inner && d < outer + r;
}

bool segmentsIntersect(KVector2 a1, KVector2 a2, KVector2 b1, KVector2 b2, KVector2 *crossing) {
    float rx = a2.x - a1.x, ry = a2.y - a1.y;
    float sx = b2.x - b1.x, sy = b2.y - b1.y;
    float det = rx * sy - ry * sx;
    if (det == 0 || !std::isfinite(det)) return false;
    float qx = b1.x - a1.x, qy = b1.y - a1.y;
    float t = (qx * sy - qy * sx) / det;
    float u = (qx * ry - qy * rx) / det;
    if (!(t >= 0 && t <= 1 && u >= 0 && u <= 1)) return false;
    if (crossing) *crossing = KVector2{a1.x + t * rx, a1.y + t * ry};
    return true;
}

bool rectOverlapsCircle(const Rect &r, float cx, float cy, float radius) {
    float nx = std::clamp(cx, std::min(r.x1, r.x2), std::max(r.x1, r.x2));
    float ny = std::clamp(cy, std::min(r.y1, r.y2), std::max(r.y1, r.y2));
    return distanceSquared(nx, ny, cx, cy) <= radius * radius;
}

bool segmentOverlapsCircle(KVector2 a, KVector2 b, float cx, float cy, float radius) {
    KVector2 nearest;
    if (!nearestOnSegment(a, b, cx, cy, &nearest)) return false;
    return distanceSquared(nearest.x, nearest.y, cx, cy) <= radius * radius;
}

bool rectOverlapsRing(const Rect &r, float cx, float cy, float outer, float inner) {
    float inner2 = inner * inner;
    if (distanceSquared(r.x1, r.y1, cx, cy) < inner2 && distanceSquared(r.x2, r.y1, cx, cy) < inner2 &&
        distanceSquared(r.x2, r.y2, cx, cy) < inner2 && distanceSquared(r.x1, r.y2, cx, cy) < inner2)
        return false;
    return rectOverlapsCircle(r, cx, cy, outer);
}

bool segmentOverlapsRing(KVector2 a, KVector2 b, float cx, float cy, float outer, float inner) {
    float inner2 = inner * inner;
    if (distanceSquared(a.x, a.y, cx, cy) < inner2 && distanceSquared(b.x, b.y, cx, cy) < inner2)
        return false;
    return segmentOverlapsCircle(a, b, cx, cy, outer);
}

bool pointInPolygon(const std::vector<KVector2> &polygon, float x, float y) {
    bool inside = false;
    size_t n = polygon.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const KVector2 &pi = polygon[i];
        const KVector2 &pj = polygon[j];
        if ((pi.y < y && pj.y >= y) || (pj.y < y && pi.y >= y)) {
            if (pi.x + (y - pi.y) / (pj.y - pi.y) * (pj.x - pi.x) < x) inside = !inside;
        }
    }
    return inside;
}

bool polygonContainsVertexOf(const std::vector<KVector2> &polygon, const std::vector<KVector2> &other) {
    for (const KVector2 &p : other)
        if (pointInPolygon(polygon, p.x, p.y)) return true;
    return false;
}

bool polygonsOverlap(const std::vector<KVector2> &a, const std::vector<KVector2> &b) {
    if (polygonContainsVertexOf(a, b) || polygonContainsVertexOf(b, a)) return true;
    return anyEdge(a, [&b](KVector2 a1, KVector2 a2) {
        return anyEdge(
            b, [a1, a2](KVector2 b1, KVector2 b2) { return segmentsIntersect(a1, a2, b1, b2, nullptr); });
    });
}

bool polygonOverlapsRect(const std::vector<KVector2> &polygon, const Rect &r) {
    return polygonsOverlap(polygon, rectPolygon(r));
}

bool polygonOverlapsCircle(const std::vector<KVector2> &polygon, float cx, float cy, float radius) {
    if (anyEdge(polygon, [=](KVector2 a, KVector2 b) { return segmentOverlapsCircle(a, b, cx, cy, radius); }))
        return true;
    return pointInPolygon(polygon, cx, cy);
}

bool polygonOverlapsRing(const std::vector<KVector2> &polygon, float cx, float cy, float outer, float inner) {
    if (anyEdge(polygon,
                [=](KVector2 a, KVector2 b) { return segmentOverlapsRing(a, b, cx, cy, outer, inner); }))
        return true;
    // No edge meets the ring, so the ring lies wholly inside or wholly
    // outside the polygon: one point of it decides.
    return pointInPolygon(polygon, cx + (outer + inner) * 0.5f, cy);
}
} // namespace KUIGeometry

// [SECTION] KUIShape

using namespace KUIGeometry;

void KUIShape::setNone() {
    type = kNone;
    points.clear();
    points.shrink_to_fit();
}

void KUIShape::setRectangle(float left, float top, float right, float bottom) {
    setNone();
    type = kRectangle;
    x1 = left;
    y1 = top;
    x2 = right;
    y2 = bottom;
}

void KUIShape::setCircle(float x, float y, float r) {
    setNone();
    type = kCircle;
    centreX = x;
    centreY = y;
    radius = r;
}

void KUIShape::setRing(float x, float y, float outer, float inner) {
    setNone();
    type = kRing;
    centreX = x;
    centreY = y;
    radius = outer;
    innerRadius = inner;
}

void KUIShape::setPolygon(int32_t count, const KVector2 *vertices) {
    setNone();
    type = kPolygon;
    if (count > 0 && vertices) points.assign(vertices, vertices + count);
}

void KUIShape::boundingBox(float *outX1, float *outY1, float *outX2, float *outY2) const {
    float b[4] = {0, 0, 0, 0};
    switch (type) {
    case kRectangle:
        b[0] = x1, b[1] = y1, b[2] = x2, b[3] = y2;
        break;
    case kCircle:
    case kRing:
        b[0] = centreX - radius, b[1] = centreY - radius, b[2] = centreX + radius, b[3] = centreY + radius;
        break;
    case kPolygon:
        if (points.empty()) break;
        b[0] = b[2] = points[0].x;
        b[1] = b[3] = points[0].y;
        for (const KVector2 &p : points) {
            b[0] = std::min(b[0], p.x);
            b[1] = std::min(b[1], p.y);
            b[2] = std::max(b[2], p.x);
            b[3] = std::max(b[3], p.y);
        }
        break;
    default:
        break;
    }
    *outX1 = b[0];
    *outY1 = b[1];
    *outX2 = b[2];
    *outY2 = b[3];
}

bool KUIShape::containsPoint(float x, float y) const {
    switch (type) {
    case kRectangle:
        return pointInRect(Rect{x1, y1, x2, y2}, x, y);
    case kCircle:
        return pointInCircle(centreX, centreY, radius, x, y);
    case kRing:
        return pointInRing(centreX, centreY, radius, innerRadius, x, y);
    case kPolygon:
        return pointInPolygon(points, x, y);
    default:
        return false;
    }
}

void KUIShape::transformInto(const KMatrix4x4 *world, KUIShape *out) const {
    auto apply = [world](float x, float y) {
        KVector2 in{x, -y};
        KVector2 result;
        KMatrix4x4::transformPoint2D(world, &in, &result);
        return KVector2{result.x, -result.y};
    };
    auto distance = [](KVector2 a, KVector2 b) { return std::sqrt(distanceSquared(a.x, a.y, b.x, b.y)); };
    switch (type) {
    case kRectangle: {
        // The point storage is kept while the world shape stays a 4-point
        // polygon, so the default bounds allocate once.
        if (out->type != kPolygon) out->setNone();
        out->type = kPolygon;
        out->points.resize(4);
        out->points[0] = apply(x1, y1);
        out->points[1] = apply(x2, y1);
        out->points[2] = apply(x2, y2);
        out->points[3] = apply(x1, y2);
        break;
    }
    case kCircle:
    case kRing: {
        KVector2 centre = apply(centreX, centreY);
        float outer = distance(centre, apply(centreX + radius, centreY));
        float inner = distance(centre, apply(centreX + innerRadius, centreY));
        if (type == kCircle)
            out->setCircle(centre.x, centre.y, outer);
        else
            out->setRing(centre.x, centre.y, outer, inner);
        break;
    }
    case kPolygon: {
        if (out->type != kPolygon) out->setNone();
        out->type = kPolygon;
        out->points.resize(points.size());
        for (size_t i = 0; i < points.size(); i++)
            out->points[i] = apply(points[i].x, points[i].y);
        break;
    }
    default:
        out->setNone();
        break;
    }
}

bool KUIShape::intersect(const KUIShape &a, const KUIShape &b) {
    auto rect = [](const KUIShape &s) { return Rect{s.x1, s.y1, s.x2, s.y2}; };
    auto circleRing = [](const KUIShape &circle, const KUIShape &ring) {
        return circleOverlapsRing(circle.centreX, circle.centreY, circle.radius, ring.centreX, ring.centreY,
                                  ring.radius, ring.innerRadius);
    };
    switch (a.type) {
    case kRectangle:
        switch (b.type) {
        case kRectangle:
            return rectsOverlap(rect(a), rect(b));
        case kCircle:
            return rectOverlapsCircle(rect(a), b.centreX, b.centreY, b.radius);
        case kRing:
            return rectOverlapsRing(rect(a), b.centreX, b.centreY, b.radius, b.innerRadius);
        case kPolygon:
            return polygonOverlapsRect(b.points, rect(a));
        default:
            return false;
        }
    case kCircle:
        switch (b.type) {
        case kRectangle:
            return rectOverlapsCircle(rect(b), a.centreX, a.centreY, a.radius);
        case kCircle:
            return circlesOverlap(a.centreX, a.centreY, a.radius, b.centreX, b.centreY, b.radius);
        case kRing:
            return circleRing(a, b);
        case kPolygon:
            return polygonOverlapsCircle(b.points, a.centreX, a.centreY, a.radius);
        default:
            return false;
        }
    case kRing:
        switch (b.type) {
        case kRectangle:
            return rectOverlapsRing(rect(b), a.centreX, a.centreY, a.radius, a.innerRadius);
        // The circle meets the ring whichever side it is on, so a circle in
        // the ring's hole is apart from it in both orders.
        case kCircle:
            return circleRing(b, a);
        case kRing: {
            // Two rings are apart when one lies wholly in the other's hole,
            // else when their outer circles are apart.
            float d = std::sqrt(distanceSquared(a.centreX, a.centreY, b.centreX, b.centreY));
            if (d + b.radius <= a.innerRadius || d + a.radius <= b.innerRadius) return false;
            return d < a.radius + b.radius;
        }
        case kPolygon:
            return polygonOverlapsRing(b.points, a.centreX, a.centreY, a.radius, a.innerRadius);
        default:
            return false;
        }
    case kPolygon:
        switch (b.type) {
        case kRectangle:
            return polygonOverlapsRect(a.points, rect(b));
        case kCircle:
            return polygonOverlapsCircle(a.points, b.centreX, b.centreY, b.radius);
        case kRing:
            return polygonOverlapsRing(a.points, b.centreX, b.centreY, b.radius, b.innerRadius);
        case kPolygon:
            return polygonsOverlap(a.points, b.points);
        default:
            return false;
        }
    default:
        return false;
    }
}

// [SECTION] KUIBounds

namespace {
const KUIBounds *nextChild(const KUIBounds *child) {
    return static_cast<const KUIBounds *>(child->next);
}
} // namespace

KUIBounds::~KUIBounds() {
    while (KUIBounds *child = children.head) {
        children.remove(child);
        delete child;
    }
}

void KUIBounds::addChild(KUIBounds *child) {
    if (!child || child == this) return;
    if (child->parent) child->parent->children.remove(child);
    child->parent = this;
    children.append(child);
}

bool KUIBounds::containsPoint(float x, float y) const {
    if (!localShape.containsPoint(x, y)) return false;
    if (!children.head) return true;
    for (const KUIBounds *child = children.head; child; child = nextChild(child))
        if (child->containsPoint(x, y)) return true;
    return false;
}

void KUIBounds::transform(const KMatrix4x4 *world) {
    for (KUIBounds *child = children.head; child; child = KList<KUIBounds>::nextOf(child))
        child->transform(world);
    localShape.transformInto(world, &worldShape);
}

bool KUIBounds::overlapsShape(const KUIBounds *other) const {
    if (!other || !KUIShape::intersect(other->worldShape, worldShape)) return false;
    if (!children.head) return true;
    for (const KUIBounds *child = children.head; child; child = nextChild(child))
        if (child->overlapsShape(other)) return true;
    return false;
}

bool KUIBounds::collidesWith(const KUIBounds *other) const {
    if (!other || !other->overlapsShape(this)) return false;
    if (!children.head) return true;
    for (const KUIBounds *child = children.head; child; child = nextChild(child))
        if (child->collidesWith(other)) return true;
    return false;
}

void KUIBounds::draw(float r, float g, float b, float a) const {
    KGraphic *graphic = KUIElement::s_debugGraphic;
    if (!graphic) return;
    for (const KUIBounds *child = children.head; child; child = nextChild(child))
        child->draw(r, g, b, a);
    const KUIShape &s = localShape;
    auto circle = [graphic](float cx, float cy, float radius, float cr, float cg, float cb, float ca) {
        constexpr float kStep = 0.17453294f;
        for (int32_t i = 0; i < 36; i++) {
            float from = static_cast<float>(i) * kStep;
            float to = static_cast<float>(i + 1) * kStep;
            graphic->drawLine(cx + radius * std::cos(from), cy + radius * std::sin(from),
                              cx + radius * std::cos(to), cy + radius * std::sin(to), cr, cg, cb, ca);
        }
    };
    switch (s.type) {
    case KUIShape::kRectangle:
        graphic->drawLine(s.x1, s.y1, s.x2, s.y1, r, g, b, a);
        graphic->drawLine(s.x2, s.y1, s.x2, s.y2, r, g, b, a);
        graphic->drawLine(s.x2, s.y2, s.x1, s.y2, r, g, b, a);
        graphic->drawLine(s.x1, s.y2, s.x1, s.y1, r, g, b, a);
        break;
    case KUIShape::kCircle:
        circle(s.centreX, s.centreY, s.radius, r, g, b, a);
        break;
    case KUIShape::kRing:
        circle(s.centreX, s.centreY, s.innerRadius, r * 0.5f, g * 0.5f, b * 0.5f, a);
        circle(s.centreX, s.centreY, s.radius, r, g, b, a);
        break;
    case KUIShape::kPolygon: {
        size_t n = s.points.size();
        for (size_t i = 0, j = n - 1; i < n; j = i++)
            graphic->drawLine(s.points[j].x, s.points[j].y, s.points[i].x, s.points[i].y, r, g, b, a);
        break;
    }
    default:
        break;
    }
}
