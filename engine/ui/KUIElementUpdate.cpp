// KUIElement: the per-frame update (prepare and animation passes), the
// transform setters, the animation tracks and the world matrices.
//
// The passes never follow a link stored in an element that may have died:
// the prepare pass, which calls out to nothing, records the tree in frame
// order in a snapshot held here; the animation walk goes through that
// snapshot and tests the dead set before touching an element and after
// every call-out, skipping a dead element's whole subtree.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/platform/rendering/KInputDevice.h"
#include "engine/platform/rendering/KWindow.h"
#include "engine/platform/rendering/KWindowEvent.h"
#include "engine/ui/KUIElement.h"
#include "engine/ui/KUIFrameTime.h"

KUIElement::Snapshot &KUIElement::frameSnapshot() {
    static Snapshot snapshot;
    return snapshot;
}

namespace {
constexpr double kPi = 3.141592653589793;

// The snapshot the prepare pass before the last one built. The tree seldom
// changes between passes, so its entry some places ahead of the one being
// built names the element the walk will soon reach; that element is asked
// for from memory early. It may have died: only its address is used, and a
// prefetch reads nothing.
KUIElement::Snapshot &previousSnapshot() {
    static KUIElement::Snapshot previous;
    return previous;
}
constexpr size_t kPrefetchAhead = 6;

// Storage of walk copies no walk is using, kept so that a frame's walks
// reuse it in place of allocating.
std::vector<KUIElement::Snapshot> &spareSnapshotCopies() {
    static std::vector<KUIElement::Snapshot> spare;
    return spare;
}

double frameTimeMs() {
    return uiFrameTimeMs(KUIElement::s_window);
}
} // namespace

KUIElement::SnapshotCopy::SnapshotCopy() {
    std::vector<Snapshot> &spare = spareSnapshotCopies();
    if (!spare.empty()) {
        copy.swap(spare.back());
        spare.pop_back();
    }
    const Snapshot &current = frameSnapshot();
    copy.assign(current.begin(), current.end());
}

KUIElement::SnapshotCopy::~SnapshotCopy() {
    copy.clear();
    spareSnapshotCopies().push_back(std::move(copy));
}

// [SECTION] updateAll and the passes

void KUIElement::updateAll() {
    if (!s_window || !s_root) return;
    {
        PassScope scope;
        prepareRoot();
        // The walk keeps its own copy: a dispatch inside a hook prepares the
        // tree again. An element made during the walk joins the next frame.
        const SnapshotCopy snapshot;
        animateSnapshot(snapshot.entries());
    }
    if (s_refreshPointer && s_window && !s_window->isMouseFilterOn()) dispatchPointerRefresh();
}

void KUIElement::animateSnapshot(const Snapshot &snapshot) {
    for (size_t i = 0; i < snapshot.size();) {
        KUIElement *element = snapshot[i].element;
        // An element a few places on is asked for from memory while this
        // one steps. It may have died: only its address is used, never a
        // member, and a prefetch reads nothing.
        if (i + kPrefetchAhead < snapshot.size()) {
            prefetchPassFields(snapshot[i + kPrefetchAhead].element);
            prefetchWidgetFields(snapshot[i + kPrefetchAhead].element);
        }
        if (isDead(element) || element->destroying) {
            i = snapshot[i].subtreeEnd;
            continue;
        }
        element->animatePass();
        if (isDead(element))
            i = snapshot[i].subtreeEnd;
        else
            i++;
    }
}

void KUIElement::prepareRoot() {
    s_inPass = true;
    if (s_root && s_root == s_preparedRoot && s_treeChanges == s_preparedChanges) return;
    s_preparedRoot = s_root;
    s_preparedChanges = s_treeChanges;
    Snapshot &previous = previousSnapshot();
    previous.swap(frameSnapshot());
    frameSnapshot().clear();
    if (!s_root) return;
    for (size_t i = 0; i < kPrefetchAhead && i < previous.size(); i++)
        prefetchPassFields(previous[i].element);
    KMatrix4x4 identity;
    s_root->frameParent = nullptr;
    s_root->frameNext = s_root->framePrevious = nullptr;
    s_root->preparePass(false, 1.0f, &identity);
}

void KUIElement::preparePass(bool parentChanged, float parentAlpha, const KMatrix4x4 *parentWorld) {
    Snapshot &snapshot = frameSnapshot();
    size_t index = snapshot.size();
    snapshot.push_back({this, 0});
    if (const Snapshot &previous = previousSnapshot(); index + kPrefetchAhead < previous.size())
        prefetchPassFields(previous[index + kPrefetchAhead].element);

    frameIndex = index;
    frameParent = parent;
    frameFirstChild = frameLastChild = nullptr;
    frameNext = nullptr;
    framePrevious = nullptr;
    if (parent && parent->destroying == false) {
        framePrevious = parent->frameLastChild;
        if (parent->frameLastChild)
            parent->frameLastChild->frameNext = this;
        else
            parent->frameFirstChild = this;
        parent->frameLastChild = this;
    }

    effectiveAlpha = alpha * parentAlpha;
    bool childrenChanged = false;
    if (needsPrepare || parentChanged) {
        if (effectiveAlpha > 0 && visible && width > 0 && height > 0) {
            if (worldStale || parentChanged) computeWorldMatrix(parentWorld);
            needsPrepare = false;
            childrenChanged = true;
        }
    }
    for (KUIElement *child = children.head; child; child = KList<KUIElement>::nextOf(child))
        child->preparePass(childrenChanged, effectiveAlpha, &worldMatrix);
    snapshot[index].subtreeEnd = snapshot.size();
}

void KUIElement::updateMatrices(bool parentChanged, float parentAlpha, const KMatrix4x4 *parentWorld) {
    effectiveAlpha = alpha * parentAlpha;
    bool childrenChanged = false;
    if (needsPrepare || parentChanged) {
        if (effectiveAlpha > 0 && visible && width > 0 && height > 0) {
            if (worldStale || parentChanged) computeWorldMatrix(parentWorld);
            needsPrepare = false;
            childrenChanged = true;
        }
    }
    for (KUIElement *child = children.head; child; child = KList<KUIElement>::nextOf(child))
        child->updateMatrices(childrenChanged, effectiveAlpha, &worldMatrix);
}

// Steps this element only; the caller walks the subtree. Every call-out may
// delete the element, so it is tested after each.
void KUIElement::animatePass() {
    int32_t flagsBefore = animationFlags;
    if (flagsBefore) {
        double dt = frameTimeMs();
        for (KUIAnimationTrack &track : tracks)
            stepAnimationTrack(&track, dt);
    }
    if (animationFlags & kAnimPosition) {
        setPosition(tracks[kTrackX].current, tracks[kTrackY].current);
        if (isDead(this)) return;
        if (tracks[kTrackX].done && tracks[kTrackY].done) animationFlags &= ~kAnimPosition;
    }
    if (animationFlags & kAnimAlpha) {
        setAlpha(tracks[kTrackAlpha].current);
        if (isDead(this)) return;
        if (tracks[kTrackAlpha].done) animationFlags &= ~kAnimAlpha;
    }
    if (animationFlags & kAnimScale) {
        setScaleXY(tracks[kTrackScaleX].current, tracks[kTrackScaleY].current);
        if (isDead(this)) return;
        if (tracks[kTrackScaleX].done && tracks[kTrackScaleY].done) animationFlags &= ~kAnimScale;
    }
    if (animationFlags & kAnimRotation) {
        setRotation(tracks[kTrackRotation].current);
        if (isDead(this)) return;
        if (tracks[kTrackRotation].done) animationFlags &= ~kAnimRotation;
    }
    if (animationFlags & kAnimSkew) {
        setSkew(tracks[kTrackSkewX].current, tracks[kTrackSkewY].current);
        if (isDead(this)) return;
        if (tracks[kTrackSkewX].done && tracks[kTrackSkewY].done) animationFlags &= ~kAnimSkew;
    }
    if (flagsBefore && !animationFlags) {
        s_refreshPointer = true;
        onDoneAnimating();
        if (isDead(this)) return;
        sendMessageCode(this, KUIMessage::kel(10), 0, 0, 0, 0, 0, 0);
        if (isDead(this)) return;
    }
    if (destroying) return;
    update();
    if (isDead(this) || destroying) return;
    if (collisionEnabled) {
        testCollisions();
        if (isDead(this) || destroying) return;
    }
    if (state == 3) {
        onCurrentlyDown();
        if (isDead(this)) return;
        sendMessageCode(this, KUIMessage::kel(4), 0, 0, 0, 0, 0, 0);
    }
}

void KUIElement::stepAnimationTrack(KUIAnimationTrack *track, double dt) {
    if (!(dt > 0)) dt = 0;
    if (track->delay > 0 && dt < track->delay) {
        track->delay -= dt;
        return;
    }
    track->delay = 0;
    double sum = track->elapsed + dt;
    if (track->duration <= sum) {
        track->done = true;
        track->elapsed = track->duration;
        track->duration = 0;
    } else {
        track->elapsed = sum;
    }
    if (track->duration <= 0) {
        track->current = track->to;
        return;
    }
    double t = track->elapsed / track->duration;
    double e;
    switch (track->easing) {
    case 1:
        e = 1 - std::sin((1 - t) * kPi / 2);
        break;
    case 2:
        e = std::sin(t * kPi / 2);
        break;
    case 3:
        e = (1 - std::cos(t * kPi)) * 0.5;
        break;
    default:
        e = t;
        break;
    }
    track->current = static_cast<float>(track->from + (track->to - track->from) * e);
}

// [SECTION] World matrices

void KUIElement::computeWorldMatrix(const KMatrix4x4 *parentWorld) {
    float cx = centreX + pivotOffsetX;
    float cy = centreY + pivotOffsetY;
    KMatrix4x4 w, t;
    KMatrix4x4::translate(&w, parentWorld, x + cx, -(y + cy));
    if (scaleX != 1 || scaleY != 1) {
        KMatrix4x4::scale(&t, &w, scaleX, scaleY);
        w = t;
    }
    if (rotation != 0) {
        KMatrix4x4::rotateZ(&t, &w, static_cast<float>(rotation * kPi / 180));
        w = t;
    }
    if (skewX != 0 || skewY != 0) {
        KMatrix4x4::skew(&t, &w, skewX, skewY);
        w = t;
    }
    KMatrix4x4::translate(&worldMatrix, &w, -cx, cy);
    worldStale = false;
    inverseStale = true;

    KUIBounds *shape = bounds ? bounds : &defaultBounds;
    shape->transform(&worldMatrix);
    shape->boundingBox(&ownBox[0], &ownBox[1], &ownBox[2], &ownBox[3]);
    std::copy(ownBox, ownBox + 4, subtreeBox);
    if (parent) {
        parent->subtreeBox[0] = std::min(parent->subtreeBox[0], ownBox[0]);
        parent->subtreeBox[1] = std::min(parent->subtreeBox[1], ownBox[1]);
        parent->subtreeBox[2] = std::max(parent->subtreeBox[2], ownBox[2]);
        parent->subtreeBox[3] = std::max(parent->subtreeBox[3], ownBox[3]);
    }
    fileInGrid();
}

bool KUIElement::refreshParentMatrices() {
    bool result = false;
    if (parent && parent->refreshParentMatrices()) {
        worldStale = true;
        result = true;
    }
    if (worldStale) {
        KMatrix4x4 identity;
        computeWorldMatrix(parent ? &parent->worldMatrix : &identity);
        result = true;
    }
    return result;
}

void KUIElement::localToWindow(float localX, float localY, float *windowX, float *windowY) {
    refreshParentMatrices();
    KVector2 in{localX, -localY};
    KVector2 out;
    KMatrix4x4::transformPoint2D(&worldMatrix, &in, &out);
    if (windowX) *windowX = out.x;
    if (windowY) *windowY = -out.y;
}

void KUIElement::dispatchPointerRefresh() {
    KWindowEvent move;
    move.type = KWindowEvent::kMouseMove;
    move.x = int16_t(KInputDevice::getMouseX());
    move.y = int16_t(KInputDevice::getMouseY());
    dispatchEvent(&move);
}

// [SECTION] Transform setters

namespace {
inline void markDirty(KUIElement *element) {
    element->needsPrepare = true;
    element->worldStale = true;
    KUIElement::noteTreeChange();
}
} // namespace

void KUIElement::setPosition(float newX, float newY) {
    if (newX == x && newY == y) return;
    x = newX;
    y = newY;
    markDirty(this);
}

void KUIElement::setSize(float newWidth, float newHeight) {
    if (newWidth == width && newHeight == height) return;
    markDirty(this);
    width = newWidth;
    height = newHeight;
    defaultBounds.setRectangle(0, 0, newWidth, newHeight);
    if (pivotRelative) {
        pivotOffsetX = pivotFractionX * newWidth;
        pivotOffsetY = pivotFractionY * newHeight;
    }
    if (centreSet && centreRelative) {
        centreX = centreFractionX * newWidth;
        centreY = centreFractionY * newHeight;
    } else if (!centreSet) {
        centreX = newWidth * 0.5f;
        centreY = newHeight * 0.5f;
    }
    if (parent) parent->onChildrenChanged();
}

void KUIElement::setPivotOffset(float offsetX, float offsetY) {
    if (offsetX == pivotOffsetX && offsetY == pivotOffsetY) return;
    pivotRelative = false;
    pivotOffsetX = offsetX;
    pivotOffsetY = offsetY;
    markDirty(this);
}

void KUIElement::setPivotOffsetRelative(float fractionX, float fractionY) {
    if (fractionX == pivotFractionX && fractionY == pivotFractionY) return;
    pivotFractionX = fractionX;
    pivotFractionY = fractionY;
    pivotRelative = true;
    markDirty(this);
    pivotOffsetX = fractionX * width;
    pivotOffsetY = fractionY * height;
}

void KUIElement::setCenter(float newX, float newY) {
    if (centreSet && newX == centreX && newY == centreY) return;
    centreX = newX;
    centreY = newY;
    centreSet = true;
    centreRelative = false;
    markDirty(this);
}

void KUIElement::setCenterRelative(float fractionX, float fractionY) {
    if (centreSet && centreRelative && fractionX == centreFractionX && fractionY == centreFractionY) return;
    centreFractionX = fractionX;
    centreFractionY = fractionY;
    centreSet = true;
    centreRelative = true;
    markDirty(this);
    centreX = fractionX * width;
    centreY = fractionY * height;
}

void KUIElement::setAlpha(float newAlpha) {
    if (newAlpha < 0) newAlpha = 0;
    if (newAlpha > 1) newAlpha = 1;
    if (newAlpha > 0 && alpha <= 0) markDirty(this);
    if (newAlpha != alpha) noteTreeChange();
    alpha = newAlpha;
}

void KUIElement::setVisible(bool on, bool refreshPointer) {
    if (on == visible) return;
    visible = on;
    markDirty(this);
    if (refreshPointer && s_window && !s_window->isMouseFilterOn()) dispatchPointerRefresh();
}

void KUIElement::setScale(float s) {
    if (scaleX == s && scaleY == s) return;
    scaleX = scaleY = s;
    markDirty(this);
}

void KUIElement::setScaleXY(float sx, float sy) {
    if (sx == scaleX && sy == scaleY) return;
    scaleX = sx;
    scaleY = sy;
    markDirty(this);
}

void KUIElement::scaleToSize(float w, float h) {
    setScaleXY(width > 0 ? w / width : 0.0f, height > 0 ? h / height : 0.0f);
}

void KUIElement::scaleToFit(float size) {
    setScale(width > 0 && height > 0 ? size / std::max(width, height) : 0.0f);
}

void KUIElement::setRotation(float degrees) {
    if (degrees == rotation) return;
    rotation = degrees;
    markDirty(this);
}

void KUIElement::setSkew(float kx, float ky) {
    if (kx == skewX && ky == skewY) return;
    skewX = kx;
    skewY = ky;
    markDirty(this);
}

// [SECTION] Animate operations

void KUIElement::startAnimation(int32_t property, int32_t first, std::initializer_list<float> from,
                                std::initializer_list<float> to, double delay, double duration,
                                int32_t easing) {
    int32_t track = first;
    for (auto f = from.begin(), t = to.begin(); f != from.end() && t != to.end(); ++f, ++t, ++track)
        tracks[track] = KUIAnimationTrack{*f, *t, *f, delay, duration, 0.0, easing, false};
    animationFlags |= property;
}

void KUIElement::animatePosition(float fromX, float fromY, float toX, float toY, double delay,
                                 double duration, int32_t easing) {
    startAnimation(kAnimPosition, kTrackX, {fromX, fromY}, {toX, toY}, delay, duration, easing);
}

void KUIElement::animatePositionTo(float toX, float toY, double delay, double duration, int32_t easing) {
    animatePosition(x, y, toX, toY, delay, duration, easing);
}

void KUIElement::animateAlpha(float from, float to, double delay, double duration, int32_t easing) {
    startAnimation(kAnimAlpha, kTrackAlpha, {from}, {to}, delay, duration, easing);
}

void KUIElement::animateAlphaTo(float to, double delay, double duration, int32_t easing) {
    animateAlpha(alpha, to, delay, duration, easing);
}

void KUIElement::animateScale(float from, float to, double delay, double duration, int32_t easing) {
    animateScaleXY(from, from, to, to, delay, duration, easing);
}

void KUIElement::animateScaleTo(float to, double delay, double duration, int32_t easing) {
    animateScaleXY(scaleX, scaleY, to, to, delay, duration, easing);
}

void KUIElement::animateScaleXY(float fromX, float fromY, float toX, float toY, double delay, double duration,
                                int32_t easing) {
    startAnimation(kAnimScale, kTrackScaleX, {fromX, fromY}, {toX, toY}, delay, duration, easing);
}

void KUIElement::animateScaleXYTo(float toX, float toY, double delay, double duration, int32_t easing) {
    animateScaleXY(scaleX, scaleY, toX, toY, delay, duration, easing);
}

void KUIElement::animateRotation(float from, float to, double delay, double duration, int32_t easing) {
    startAnimation(kAnimRotation, kTrackRotation, {from}, {to}, delay, duration, easing);
}

void KUIElement::animateRotationTo(float to, double delay, double duration, int32_t easing) {
    animateRotation(rotation, to, delay, duration, easing);
}

void KUIElement::animateSkew(float fromX, float fromY, float toX, float toY, double delay, double duration,
                             int32_t easing) {
    startAnimation(kAnimSkew, kTrackSkewX, {fromX, fromY}, {toX, toY}, delay, duration, easing);
}

void KUIElement::animateSkewTo(float toX, float toY, double delay, double duration, int32_t easing) {
    animateSkew(skewX, skewY, toX, toY, delay, duration, easing);
}
