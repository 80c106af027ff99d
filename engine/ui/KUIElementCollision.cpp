// KUIElement: the per-frame collision test of elements whose collision flag
// is on. Candidates come from the grid cells that the element's own box
// covers at every level, plus the cell of large elements; a candidate is
// reported when the own boxes and the window-space shapes overlap.
//
// The shapes compared are the four window-space corners of each element's
// bounds rectangle (custom bounds, else the default one).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/ui/KUIElement.h"

namespace {

struct Quad {
    float x[4];
    float y[4];
};

Quad quadOf(const KUIBounds *shape) {
    Quad quad;
    std::copy(shape->worldX, shape->worldX + 4, quad.x);
    std::copy(shape->worldY, shape->worldY + 4, quad.y);
    return quad;
}

// Touching boxes do not overlap.
bool rectsOverlap(const float *a, const float *b) {
    return !(b[2] <= a[0] || b[3] <= a[1] || a[2] <= b[0] || a[3] <= b[1]);
}

// Even-odd rule over the edges j -> i.
bool pointInPolygon(const Quad &polygon, float px, float py) {
    bool inside = false;
    for (int i = 0, j = 3; i < 4; j = i++) {
        float xi = polygon.x[i], yi = polygon.y[i], xj = polygon.x[j], yj = polygon.y[j];
        if ((yi < py && py <= yj) || (yj < py && py <= yi)) {
            float edgeX = xi + (py - yi) / (yj - yi) * (xj - xi);
            if (px > edgeX) inside = !inside;
        }
    }
    return inside;
}

// Parametric intersection with both parameters in 0..1; parallel segments
// never intersect.
bool segmentsIntersect(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2,
                       float by2) {
    float dax = ax2 - ax1, day = ay2 - ay1, dbx = bx2 - bx1, dby = by2 - by1;
    float det = dax * dby - day * dbx;
    if (det == 0) return false;
    float s = ((bx1 - ax1) * dby - (by1 - ay1) * dbx) / det;
    float t = ((bx1 - ax1) * day - (by1 - ay1) * dax) / det;
    return s >= 0 && s <= 1 && t >= 0 && t <= 1;
}

bool polygonsOverlap(const Quad &a, const Quad &b) {
    for (int i = 0; i < 4; i++)
        if (pointInPolygon(a, b.x[i], b.y[i]) || pointInPolygon(b, a.x[i], a.y[i])) return true;
    for (int i = 0, j = 3; i < 4; j = i++)
        for (int k = 0, l = 3; k < 4; l = k++)
            if (segmentsIntersect(a.x[j], a.y[j], a.x[i], a.y[i], b.x[l], b.y[l], b.x[k], b.y[k]))
                return true;
    return false;
}

// Cell column or row of a coordinate; far coordinates are held in range
// before the conversion.
int32_t cellCoordinate(float value, int32_t cellSize) {
    float q = value / static_cast<float>(cellSize);
    if (!(q > -1073741824.0f && q < 1073741824.0f)) q = 0.0f;
    return static_cast<int32_t>(q);
}

} // namespace

void KUIElement::testCollisions() {
    if (!(width > 0 && height > 0)) return;
    const KUIBounds *own = bounds ? bounds : &defaultBounds;
    const Quad ownQuad = quadOf(own);

    // Candidates are gathered before any hook runs, since hooks may move
    // elements between cells.
    std::vector<KUIElement *> found;
    auto visit = [&](int32_t cell) {
        for (KUIElement *other = s_collisionGrid[cell].first; other; other = other->gridNext) {
            if (other == this || !(other->effectiveAlpha > 0) || !other->visible) continue;
            if (!rectsOverlap(ownBox, other->ownBox)) continue;
            const KUIBounds *shape = other->bounds ? other->bounds : &other->defaultBounds;
            if (!polygonsOverlap(ownQuad, quadOf(shape))) continue;
            found.push_back(other);
        }
    };
    static const int32_t kLevelStart[5] = {0, 1024, 1280, 1344, 1360};
    // The grid repeats every 2048 pixels; a box spanning many repeats
    // visits a bounded number of them.
    constexpr int32_t kMaxSpan = 256;
    for (int32_t level = 0; level < 5; level++) {
        int32_t c = 64 << level;
        uint32_t mask = static_cast<uint32_t>((32 >> level) - 1);
        int32_t m = 32 >> level;
        int32_t column1 = cellCoordinate(ownBox[0], c), row1 = cellCoordinate(ownBox[1], c);
        int32_t column2 = std::min(cellCoordinate(ownBox[2], c), column1 + kMaxSpan);
        int32_t row2 = std::min(cellCoordinate(ownBox[3], c), row1 + kMaxSpan);
        for (int32_t row = row1; row <= row2; row++)
            for (int32_t column = column1; column <= column2; column++)
                visit(kLevelStart[level] + static_cast<int32_t>(static_cast<uint32_t>(row) & mask) * m +
                      static_cast<int32_t>(static_cast<uint32_t>(column) & mask));
    }
    visit(kGridLarge);

    PassScope scope;
    for (KUIElement *other : found) {
        if (isDead(other)) continue;
        onCollisionWith(other);
        if (isDead(this)) return;
        sendMessageCode(this, KUIMessage::kel(11), 0, 0, 0, 0, reinterpret_cast<intptr_t>(other), 0);
        if (isDead(this)) return;
    }
}
