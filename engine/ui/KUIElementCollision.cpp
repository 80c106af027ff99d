// KUIElement: the per-frame collision test of an element whose collision
// flag is on. Candidates come from the grid cells that the element's own box
// covers on every level, plus the cell of large elements; a candidate is
// reported when the own boxes overlap and the bounds agree (world shapes,
// then the children of either side).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/ui/KUIElement.h"

using KUIGeometry::Rect;
using KUIGeometry::rectsOverlap;

namespace {
constexpr int32_t kLevelStart[5] = {0, 1024, 1280, 1344, 1360};

// trunc(v / c) as the grid takes it; values too far out to convert count as 0.
int64_t gridIndex(float v, int32_t c) {
    float q = v / static_cast<float>(c);
    if (!(q > -2147483520.0f && q < 2147483520.0f)) return 0;
    return static_cast<int64_t>(static_cast<int32_t>(q));
}
} // namespace

void KUIElement::testCollisions() {
    if (!(width > 0 && height > 0)) return;
    KUIBounds *mine = bounds ? bounds : &defaultBounds;
    const Rect myBox{ownBox[0], ownBox[1], ownBox[2], ownBox[3]};

    // The cells this box covers on each level, then the cell of the large
    // elements. A span is cut to one turn of the grid, so no cell is visited
    // twice and a huge box costs no more than the whole level.
    std::vector<int32_t> cells;
    for (int32_t level = 0; level < 5; level++) {
        int32_t c = 64 << level;
        int64_t m = 32 >> level;
        int64_t col0 = gridIndex(ownBox[0], c), col1 = gridIndex(ownBox[2], c);
        int64_t row0 = gridIndex(ownBox[1], c), row1 = gridIndex(ownBox[3], c);
        int64_t cols = std::min(std::max<int64_t>(col1 - col0 + 1, 0), m);
        int64_t rows = std::min(std::max<int64_t>(row1 - row0 + 1, 0), m);
        for (int64_t r = 0; r < rows; r++)
            for (int64_t k = 0; k < cols; k++)
                cells.push_back(kLevelStart[level] + static_cast<int32_t>(((row0 + r) & (m - 1)) * m) +
                                static_cast<int32_t>((col0 + k) & (m - 1)));
    }
    cells.push_back(kGridLarge);

    // The shapes are tested first, with no call-out; the hooks may then
    // delete any element, so the notifications test the dead set.
    std::vector<KUIElement *> hits;
    for (int32_t cell : cells) {
        for (KUIElement *other = s_collisionGrid[cell].first; other; other = other->gridNext) {
            if (other == this || other->destroying) continue;
            if (!(other->effectiveAlpha > 0) || !other->visible) continue;
            if (!rectsOverlap(myBox,
                              Rect{other->ownBox[0], other->ownBox[1], other->ownBox[2], other->ownBox[3]}))
                continue;
            KUIBounds *theirs = other->bounds ? other->bounds : &other->defaultBounds;
            if (!KUIShape::intersect(mine->worldShape, theirs->worldShape)) continue;
            if (theirs->children.head) {
                bool any = false;
                for (KUIBounds *child = theirs->children.head; child && !any;
                     child = KList<KUIBounds>::nextOf(child))
                    any = child->overlapsShape(mine);
                if (!any) continue;
            }
            if (mine->children.head) {
                bool any = false;
                for (KUIBounds *child = mine->children.head; child && !any;
                     child = KList<KUIBounds>::nextOf(child))
                    any = child->collidesWith(theirs);
                if (!any) continue;
            }
            hits.push_back(other);
        }
    }
    if (hits.empty()) return;

    // Deletions made by the hooks are held until the test ends, outside a
    // pass too.
    PassScope scope;
    for (KUIElement *other : hits) {
        if (isDead(this) || destroying) return;
        if (isDead(other) || other->destroying) continue;
        onCollisionWith(other);
        if (isDead(this) || destroying) return;
        if (isDead(other)) continue;
        sendMessageCode(this, KUIMessage::kel(11), 0, 0, 0, 0, reinterpret_cast<intptr_t>(other), 0);
    }
}
