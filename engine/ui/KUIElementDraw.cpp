// KUIElement: drawing one layer of the tree.
//
// Depth first in child order, each element with its world matrix and
// effective alpha. A clipping element's drawing only writes the stencil mask
// and its children are drawn through it; nested clipping elements add to one
// mask, which only the outermost clears. Draw hooks may delete elements: the
// children of each element are taken before they are drawn, and the dead
// set is tested before each.
// An element is not drawn where nothing of it can show: when its box lies
// outside the window, or, inside a clip, outside every box the clip's mask
// was marked in (the rows of a scrolled list beyond its mask). Its children
// are still visited, since they may lie elsewhere.
#include <algorithm>
#include <limits>
#include <vector>

#include "engine/platform/rendering/KGraphic.h"
#include "engine/platform/rendering/KWindow.h"
#include "engine/ui/KUIElement.h"
#include "engine/ui/KUIImage.h"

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

// Where the open clip's mask can have been marked: the union of the boxes
// of the clipping pictures drawn since the outermost clip began. Unbounded
// once an inverted clip, or a clipping element that is not a picture, takes
// part: what passes is then not known.
struct ClipBound {
    bool bounded = false;
    bool empty = true;
    float box[4] = {};
};
ClipBound s_clipBound;

// Marks are blended at their edges, and a text's outline may pass its box by
// a pixel: the bound is widened by this much before it culls.
constexpr float kClipSlack = 2.0f;

void widenClipBound(const KUIElement *element) {
    ClipBound &bound = s_clipBound;
    if (!bound.bounded) return;
    float marks[4];
    if (element->clipInverted || !element->hasClassTag("KUIImage")) {
        bound.bounded = false;
        return;
    }
    if (!static_cast<const KUIImage *>(element)->clipMarkBox(marks)) return;
    if (bound.empty) {
        std::copy(marks, marks + 4, bound.box);
        bound.empty = false;
        return;
    }
    bound.box[0] = std::min(bound.box[0], marks[0]);
    bound.box[1] = std::min(bound.box[1], marks[1]);
    bound.box[2] = std::max(bound.box[2], marks[2]);
    bound.box[3] = std::max(bound.box[3], marks[3]);
}

// Whether nothing of a box can pass the open clip.
bool clippedAway(const float *box) {
    const ClipBound &bound = s_clipBound;
    if (!bound.bounded) return false;
    if (bound.empty) return true;
    const float widened[4] = {bound.box[0] - kClipSlack, bound.box[1] - kClipSlack, bound.box[2] + kClipSlack,
                              bound.box[3] + kClipSlack};
    return !boxesOverlap(box, widened);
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
bool KUIElement::s_skipHidden = true;

namespace {

// While the layer is drawn: the opaque picture over the whole window that
// is still to come, whose pixels replace what the elements before it draw.
KUIElement *s_coverAhead = nullptr;

// An element drawn on top, met in the tree and put off to the end of the
// layer with what its parent would have handed it.
struct OnTop {
    KUIElement *element;
    KUIElement *parent;
    bool parentChanged;
    float parentAlpha;
};
std::vector<OnTop> &onTopQueue() {
    static std::vector<OnTop> queue;
    return queue;
}

} // namespace

KUIElement *KUIElement::lastOpaqueCover(int32_t drawnLayer, float windowWidth, float windowHeight) {
    // Children drawn later are looked at first: the first cover found is
    // the last drawn. A subtree is left out where drawing would skip it,
    // dim it, clip it or place it anew.
    for (KUIElement *child = children.tail; child; child = static_cast<KUIElement *>(child->prev)) {
        if (isDead(child) || child->destroying || child->layer != drawnLayer || !child->visible ||
            child->clipping || !(child->alpha >= 1.0f) || !(child->width > 0) || !(child->height > 0) ||
            child->needsPrepare || child->worldStale)
            continue;
        if (KUIElement *found = child->lastOpaqueCover(drawnLayer, windowWidth, windowHeight)) return found;
    }
    return drawsOpaqueOver(windowWidth, windowHeight) ? this : nullptr;
}

void KUIElement::drawLayer(int32_t drawnLayer) {
    if (!s_window || !s_root) return;
    PassScope scope;
    KUIElement *root = s_root;
    root->setSize(static_cast<float>(s_window->getWidth()), static_cast<float>(s_window->getHeight()));
    s_clipDepth = 0;
    s_clipBound = ClipBound{};
    KMatrix4x4 identity;
    s_coverAhead = nullptr;
    if (s_skipHidden && !isDead(root) && root->visible && root->alpha >= 1.0f && !root->clipping &&
        !root->needsPrepare && !root->worldStale)
        s_coverAhead = root->lastOpaqueCover(drawnLayer, root->width, root->height);
    std::vector<OnTop> &onTop = onTopQueue();
    onTop.clear();
    if (!isDead(root)) root->drawRecursive(drawnLayer, false, 1.0f, &identity);
    s_coverAhead = nullptr;
    // A clipping element deleted while its children were drawn leaves its
    // clip open.
    auto closeClips = [] {
        if (s_clipDepth > 0) {
            s_clipDepth = 0;
            s_window->endStencilClip();
        }
        s_clipBound = ClipBound{};
    };
    closeClips();
    drawOnTopFrom(0, drawnLayer);
    closeClips();
    if (s_drawProbe) s_drawProbe(nullptr);
    s_window->setWorldMatrix(identity.m);
}

void KUIElement::drawOnTopFrom(size_t start, int32_t drawnLayer) {
    // In the order they were met; one met while these are drawn comes after
    // them.
    std::vector<OnTop> &onTop = onTopQueue();
    for (size_t i = start; i < onTop.size(); ++i) {
        const OnTop entry = onTop[i];
        if (isDead(entry.element) || isDead(entry.parent) || entry.element->destroying) continue;
        entry.element->drawRecursive(drawnLayer, entry.parentChanged, entry.parentAlpha,
                                     &entry.parent->worldMatrix);
    }
    if (onTop.size() > start) onTop.resize(start);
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
    const size_t onTopStart = onTopQueue().size();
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
            if (child->drawnOnTop) {
                onTopQueue().push_back(OnTop{child, this, changed, effectiveAlpha});
                continue;
            }
            child->drawRecursive(drawnLayer, changed, effectiveAlpha, &worldMatrix);
            if (isDead(this)) return false;
        }
        return true;
    };

    KUIElement *root = s_root;
    // Up to the cover, elements draw nothing it would not replace; a clip's
    // marks are still made, for what it clips.
    if (this == s_coverAhead) s_coverAhead = nullptr;
    const bool hidden = s_coverAhead && !clipping;
    // A clipping element is drawn wherever it lies: its marks open the
    // mask for what follows.
    if (!root || !boxesOverlap(ownBox, root->ownBox) || (s_clipDepth > 0 && !clipping && clippedAway(ownBox))) {
        if (drawChildren() && onTopScope) drawOnTopFrom(onTopStart, drawnLayer);
        return;
    }
    if (clipping) {
        s_window->setStencilClip(s_clipDepth == 0, true, clipReferenceAlpha, false);
        if (s_clipDepth == 0) s_clipBound = ClipBound{true, true, {}};
        s_clipDepth++;
        widenClipBound(this);
    }
    s_window->setWorldMatrix(worldMatrix.m);
    if (!hidden) draw(effectiveAlpha, &worldMatrix);
    if (isDead(this)) return;
    if (s_drawProbe) s_drawProbe(this);
    if (clipping) s_window->setStencilClip(false, false, 0.0f, clipInverted);
    if (!drawChildren()) return;
    if (end > mark.start) s_window->setWorldMatrix(worldMatrix.m);
    // Still before the cover: the subtree did not hold it.
    if (!(s_coverAhead && !clipping)) drawOverlay(effectiveAlpha, &worldMatrix);
    if (isDead(this)) return;
    if (clipping && s_clipDepth > 0 && --s_clipDepth == 0) {
        s_window->endStencilClip();
        s_clipBound = ClipBound{};
    }
    // The outline of the bounds (custom, else default), in the element's space.
    if (colorOn) (bounds ? bounds : &defaultBounds)->draw(colorR, colorG, colorB, colorA);
    if (onTopScope) drawOnTopFrom(onTopStart, drawnLayer);
}
