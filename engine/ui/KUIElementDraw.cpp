// KUIElement: drawing one layer of the tree.
//
// Depth first in child order, each element with its world matrix and
// effective alpha. A clipping element's drawing only writes the stencil mask
// and its children are drawn through it; nested clipping elements add to one
// mask, which only the outermost clears. Draw hooks may delete elements: the
// children of each element are taken before they are drawn, and the dead
// set is tested before each.
#include <algorithm>
#include <vector>

#include "engine/platform/rendering/KGraphic.h"
#include "engine/platform/rendering/KWindow.h"
#include "engine/ui/KUIElement.h"

namespace {

// Children waiting to be drawn, one stretch per element on the drawing path.
std::vector<KUIElement *> &drawStack() {
    static std::vector<KUIElement *> stack;
    return stack;
}

// Touching boxes do not overlap.
bool boxesOverlap(const float *a, const float *b) {
    return !(b[2] <= a[0] || b[3] <= a[1] || a[2] <= b[0] || a[3] <= b[1]);
}

class StackMark {
public:
    StackMark() : start(drawStack().size()) {}
    ~StackMark() { drawStack().resize(start); }
    StackMark(const StackMark &) = delete;
    StackMark &operator=(const StackMark &) = delete;
    const size_t start;
};

} // namespace

KUIElement::DrawProbe KUIElement::s_drawProbe = nullptr;

void KUIElement::drawLayer(int32_t drawnLayer) {
    if (!s_window || !s_root) return;
    PassScope scope;
    KUIElement *root = s_root;
    root->setSize(static_cast<float>(s_window->getWidth()), static_cast<float>(s_window->getHeight()));
    s_clipDepth = 0;
    KMatrix4x4 identity;
    if (!isDead(root)) root->drawRecursive(drawnLayer, false, 1.0f, &identity);
    if (s_drawProbe) s_drawProbe(nullptr);
    // A clipping element deleted while its children were drawn leaves its
    // clip open.
    if (s_clipDepth > 0) {
        s_clipDepth = 0;
        s_window->endStencilClip();
    }
    s_window->setWorldMatrix(identity.m);
}

void KUIElement::drawRecursive(int32_t drawnLayer, bool parentChanged, float parentAlpha,
                               const KMatrix4x4 *parentWorld) {
    if (this != s_root && layer != drawnLayer) return;
    effectiveAlpha = alpha * parentAlpha;
    if (!(effectiveAlpha > 0) || !visible || !(width > 0) || !(height > 0)) return;
    bool changed = parentChanged;
    if (needsPrepare || parentChanged) {
        if (worldStale || parentChanged) computeWorldMatrix(parentWorld);
        needsPrepare = false;
        changed = true;
    }

    StackMark mark;
    // Following the child list waits on memory for each child in turn. The
    // last prepare pass's snapshot names the children in their order, so
    // they are all asked for first; a snapshot the tree has since moved
    // away from only makes the requests useless.
    const Snapshot &snapshot = frameSnapshot();
    if (frameIndex < snapshot.size() && snapshot[frameIndex].element == this) {
        size_t subtreeEnd = std::min(snapshot[frameIndex].subtreeEnd, snapshot.size());
        for (size_t j = frameIndex + 1; j < subtreeEnd && snapshot[j].subtreeEnd > j;
             j = snapshot[j].subtreeEnd)
            prefetchPassFields(snapshot[j].element);
    }
    for (KUIElement *child = children.head; child; child = KList<KUIElement>::nextOf(child))
        drawStack().push_back(child);
    const size_t end = drawStack().size();
    // False when this element died while its children were drawn.
    auto drawChildren = [&]() {
        for (size_t i = mark.start; i < end; i++) {
            KUIElement *child = drawStack()[i];
            if (isDead(child) || child->destroying || child->layer != drawnLayer) continue;
            child->drawRecursive(drawnLayer, changed, effectiveAlpha, &worldMatrix);
            if (isDead(this)) return false;
        }
        return true;
    };

    KUIElement *root = s_root;
    if (!root || !boxesOverlap(ownBox, root->ownBox)) {
        drawChildren();
        return;
    }
    if (clipping) {
        s_window->setStencilClip(s_clipDepth == 0, true, clipReferenceAlpha, false);
        s_clipDepth++;
    }
    s_window->setWorldMatrix(worldMatrix.m);
    draw(effectiveAlpha, &worldMatrix);
    if (isDead(this)) return;
    if (s_drawProbe) s_drawProbe(this);
    if (clipping) s_window->setStencilClip(false, false, 0.0f, clipInverted);
    if (!drawChildren()) return;
    if (end > mark.start) s_window->setWorldMatrix(worldMatrix.m);
    drawOverlay(effectiveAlpha, &worldMatrix);
    if (isDead(this)) return;
    if (clipping && s_clipDepth > 0 && --s_clipDepth == 0) s_window->endStencilClip();
    // The outline of the bounds (custom, else default), in the element's space.
    if (colorOn) (bounds ? bounds : &defaultBounds)->draw(colorR, colorG, colorB, colorA);
}
