// [SECTION] Colour and blend
// [SECTION] Construction and destruction
// [SECTION] Appearance
// [SECTION] Frames
// [SECTION] Animations
// [SECTION] Copying
// [SECTION] Update
// [SECTION] Drawing
// [SECTION] Hit testing
#include "engine/ui/KUIImage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/platform/KGame.h"
#include "engine/platform/rendering/KGraphic.h"
#include "engine/platform/rendering/KWindow.h"
#include "engine/ui/KUIFrameTime.h"

namespace {

float clampUnit(float v) {
    if (!(v > 0)) return 0.0f; // NaN too
    return v > 1 ? 1.0f : v;
}
} // namespace

// [SECTION] Colour and blend

void KUIColorBlend::setColor(float r, float g, float b, float a) {
    colour[0] = clampUnit(r);
    colour[1] = clampUnit(g);
    colour[2] = clampUnit(b);
    colour[3] = clampUnit(a);
    colourEnabled = true;
}

void KUIColorBlend::setIntensity(float k) {
    intensity = clampUnit(k);
    colourEnabled = true;
}

void KUIColorBlend::setBlendMode(int32_t mode) {
    static const int32_t kPresets[6][2] = {{4, 1}, {4, 5}, {1, 5}, {0, 5}, {4, 1}, {0, 9}};
    if (mode < 0 || mode > 5) return;
    blendSource = kPresets[mode][0];
    blendDestination = kPresets[mode][1];
}

KUIColorBlend::Saved KUIColorBlend::apply(KGraphic *graphic) const {
    Saved saved;
    if (colourEnabled) {
        saved.colour = true;
        graphic->getBlendColor(saved.rgba);
        graphic->setBlendColor(colour[0] * intensity, colour[1] * intensity, colour[2] * intensity,
                               colour[3]);
    }
    if (blendEnabled) {
        saved.blend = true;
        saved.source = graphic->getSourceBlend();
        saved.destination = graphic->getDestBlend();
        graphic->setBlend(blendSource, blendDestination);
    }
    return saved;
}

void KUIColorBlend::restore(KGraphic *graphic, const Saved &saved) {
    if (saved.blend) graphic->setBlend(saved.source, saved.destination);
    if (saved.colour) graphic->setBlendColor(saved.rgba[0], saved.rgba[1], saved.rgba[2], saved.rgba[3]);
}

// [SECTION] Construction and destruction

KUIImage::KUIImage(KUIElement *owner) : KUIElement(owner) {
    addClassTag("KUIImage");
}

KUIImage::~KUIImage() {
    // The bounds belong to the frames; the element must not delete them.
    bounds = nullptr;
    animations.clear();
    for (KUIImageFrame &frame : frames) {
        if (!frame.boundsNotOwned) delete frame.bounds;
        frame.bounds = nullptr;
    }
    frames.clear();
    if (!cachedGraphicName.empty()) {
        if (KGame *game = KGame::getGame()) {
            if (cachedGraphicCount == 0)
                game->graphics.releaseGraphicByName(cachedGraphicName.c_str());
            else
                game->graphics.releaseGraphicSequence(cachedGraphicName.c_str(), cachedGraphicCount);
        }
        cachedGraphicName.clear();
    }
}

// [SECTION] Appearance

// The state resetToDefaultAnimation leaves, already there: one frame, one
// record, and that record the stopped "default" on frame 0 with every field
// (name padding and the doubles' bits too) as the reset writes it, and the
// element's bounds already frame 0's. A sprite that shows its frame every
// update meets this on all but its first.
bool KUIImage::holdsDefaultAnimation() const {
    if (frameCount != 1 || animationCount != 1 || currentAnimation != 0) return false;
    if (frames.empty() || animations.empty() || bounds != frames[0].bounds) return false;
    static const KUIImageAnimation kDefault = [] {
        KUIImageAnimation record;
        record.inUse = true;
        record.currentFrame = 0;
        return record;
    }();
    const KUIImageAnimation &a = animations[0];
    auto sameBits = [](double u, double v) {
        return std::bit_cast<uint64_t>(u) == std::bit_cast<uint64_t>(v);
    };
    return a.inUse == kDefault.inUse && std::memcmp(a.name, kDefault.name, sizeof a.name) == 0 &&
           a.firstFrame == kDefault.firstFrame && a.lastFrame == kDefault.lastFrame &&
           a.currentFrame == kDefault.currentFrame && a.notifyFrame == kDefault.notifyFrame &&
           sameBits(a.frameDuration, kDefault.frameDuration) && sameBits(a.timeLeft, kDefault.timeLeft) &&
           a.forward == kDefault.forward && a.loop == kDefault.loop && a.pingPong == kDefault.pingPong &&
           a.notifyReached == kDefault.notifyReached;
}

void KUIImage::resetToDefaultAnimation() {
    if (holdsDefaultAnimation()) return;
    setFrameCapacity(1);
    setAnimationCount(0);
    int32_t index = addAnimation("default");
    defineAnimationAt(index, 0, 0, 0.0, true, false, false);
    KUIImageAnimation &animation = animations[static_cast<size_t>(index)];
    animation.currentFrame = std::clamp(0, animation.firstFrame, animation.lastFrame);
    currentAnimation = index;
}

void KUIImage::setGraphic(KGraphic *graphic, float x1, float y1, float x2, float y2, const uint8_t *hitMask) {
    resetToDefaultAnimation();
    setFrame(0, graphic, x1, y1, x2, y2, hitMask);
}

void KUIImage::setSlicing(bool hSliced, float hCut1, float hCut2, bool vSliced, float vCut1, float vCut2) {
    resetToDefaultAnimation();
    KUIImageFrame &frame = frames[0];
    frame.hSliced = hSliced;
    frame.hCut1 = hCut1;
    frame.hCut2 = hCut2;
    frame.vSliced = vSliced;
    frame.vCut1 = vCut1;
    frame.vCut2 = vCut2;
    frame.flipX = frame.flipY = false;
    frame.transformed = false;
}

// [SECTION] Frames

KUIImageFrame *KUIImage::frameAt(int32_t index) {
    if (index < 0) return nullptr;
    if (index >= frameCount) setFrameCapacity(index + 1);
    return &frames[static_cast<size_t>(index)];
}

void KUIImage::setFrameCapacity(int32_t n) {
    if (n < 0) return;
    if (frames.size() < static_cast<size_t>(n)) frames.resize(static_cast<size_t>(n));
    for (int32_t i = frameCount; i < n; i++) {
        KUIImageFrame &frame = frames[static_cast<size_t>(i)];
        if (frame.bounds) {
            if (bounds == frame.bounds) bounds = nullptr;
            if (!frame.boundsNotOwned) delete frame.bounds;
        }
        frame = KUIImageFrame{};
    }
    frameCount = n;
    if (n > 0 && animationCount == 0) {
        setAnimationCount(1);
        KUIImageAnimation &animation = animations[0];
        animation.firstFrame = 0;
        animation.lastFrame = n - 1;
        animation.currentFrame = 0;
    }
    pointBoundsAtCurrentFrame();
}

void KUIImage::setFrame(int32_t index, KGraphic *graphic, float x1, float y1, float x2, float y2,
                        const uint8_t *hitMask) {
    KUIImageFrame *frame = frameAt(index);
    if (!frame) return;
    frame->graphic = graphic;
    frame->hitMask = hitMask;
    frame->sourceX1 = x1;
    frame->sourceY1 = y1;
    frame->sourceX2 = x2;
    frame->sourceY2 = y2;
    if (frame->transformed) return;
    float w = x2 - x1, h = y2 - y1;
    frame->sourceQuad[0] = {x1, y1};
    frame->sourceQuad[1] = {x2, y1};
    frame->sourceQuad[2] = {x2, y2};
    frame->sourceQuad[3] = {x1, y2};
    frame->destQuad[0] = {0, 0};
    frame->destQuad[1] = {w, 0};
    frame->destQuad[2] = {w, h};
    frame->destQuad[3] = {0, h};
    frame->center = {x1 + 0.5f * w, y1 + 0.5f * h};
    frame->pivotOffset = {0, 0};
}

void KUIImage::setFrameSourceQuad(int32_t index, const float corners[8]) {
    KUIImageFrame *frame = frameAt(index);
    if (!frame || !corners) return;
    for (int32_t i = 0; i < 4; i++)
        frame->sourceQuad[i] = {corners[2 * i], corners[2 * i + 1]};
    frame->transformed = frame->sourceQuadSet = true;
    frame->hSliced = frame->vSliced = false;
    if (frame->destQuadSet) return;
    for (int32_t i = 0; i < 4; i++)
        frame->destQuad[i] = {frame->sourceQuad[i].x - frame->sourceX1,
                              frame->sourceQuad[i].y - frame->sourceY1};
}

void KUIImage::setFrameDestQuad(int32_t index, const float corners[8]) {
    KUIImageFrame *frame = frameAt(index);
    if (!frame || !corners) return;
    for (int32_t i = 0; i < 4; i++)
        frame->destQuad[i] = {corners[2 * i], corners[2 * i + 1]};
    frame->transformed = frame->destQuadSet = true;
    if (frame->sourceQuadSet) return;
    for (int32_t i = 0; i < 4; i++)
        frame->sourceQuad[i] = {frame->destQuad[i].x + frame->sourceX1,
                                frame->destQuad[i].y + frame->sourceY1};
}

void KUIImage::setFrameCenter(int32_t index, float cx, float cy) {
    if (KUIImageFrame *frame = frameAt(index)) {
        frame->center = {cx, cy};
        frame->centerRelative = false;
        frame->transformed = true;
    }
}

void KUIImage::setFrameCenterRelative(int32_t index, float fx, float fy) {
    if (KUIImageFrame *frame = frameAt(index)) {
        frame->centerFraction = {fx, fy};
        frame->centerRelative = true;
        frame->transformed = true;
    }
}

void KUIImage::setFramePivotOffset(int32_t index, float ox, float oy) {
    if (KUIImageFrame *frame = frameAt(index)) {
        frame->pivotOffset = {ox, oy};
        frame->pivotOffsetRelative = false;
        frame->transformed = true;
    }
}

void KUIImage::setFramePivotOffsetRelative(int32_t index, float fx, float fy) {
    if (KUIImageFrame *frame = frameAt(index)) {
        frame->pivotOffsetFraction = {fx, fy};
        frame->pivotOffsetRelative = true;
        frame->transformed = true;
    }
}

void KUIImage::setFrameScale(int32_t index, float sx, float sy) {
    if (KUIImageFrame *frame = frameAt(index)) {
        frame->xScale = sx;
        frame->yScale = sy;
        frame->transformed = true;
    }
}

void KUIImage::setFrameRotation(int32_t index, float degrees) {
    if (KUIImageFrame *frame = frameAt(index)) {
        frame->rotation = degrees;
        frame->transformed = true;
    }
}

void KUIImage::setFrameFlip(int32_t index, bool flipX, bool flipY) {
    if (KUIImageFrame *frame = frameAt(index)) {
        frame->flipX = flipX;
        frame->flipY = flipY;
    }
}

void KUIImage::setFrameBounds(int32_t index, KUIBounds *newBounds, bool notOwned) {
    KUIImageFrame *frame = frameAt(index);
    if (!frame) return;
    if (frame->bounds && frame->bounds != newBounds && !frame->boundsNotOwned) {
        if (bounds == frame->bounds) bounds = nullptr;
        delete frame->bounds;
    }
    frame->bounds = newBounds;
    frame->boundsNotOwned = notOwned;
    pointBoundsAtCurrentFrame();
}

KUIBounds *KUIImage::getBounds() {
    if (frameCount < 1) setFrameCapacity(1);
    return frames[0].bounds;
}

void KUIImage::setBounds(KUIBounds *newBounds, bool notOwned) {
    if (frameCount < 1) setFrameCapacity(1);
    setFrameBounds(0, newBounds, notOwned);
}

// The shown frame's bounds, else frame 0's; a new shape is transformed in
// the next prepare pass.
void KUIImage::pointBoundsAtCurrentFrame() {
    KUIBounds *shown = nullptr;
    int32_t index = 0;
    if (currentAnimation >= 0 && currentAnimation < animationCount) {
        int32_t f = animations[static_cast<size_t>(currentAnimation)].currentFrame;
        if (f >= 0 && f < frameCount) index = f;
    }
    if (index < frameCount) shown = frames[static_cast<size_t>(index)].bounds;
    if (shown == bounds) return;
    bounds = shown;
    needsPrepare = worldStale = true;
    noteTreeChange();
}

// [SECTION] Animations

void KUIImage::setAnimationCount(int32_t n) {
    if (n < 0) return;
    if (animations.size() < static_cast<size_t>(n)) animations.resize(static_cast<size_t>(n));
    for (int32_t i = animationCount; i < n; i++)
        animations[static_cast<size_t>(i)] = KUIImageAnimation{};
    animationCount = n;
}

int32_t KUIImage::findAnimation(const char *animationName) const {
    if (!animationName) return -1;
    for (int32_t i = 0; i < animationCount; i++) {
        const KUIImageAnimation &animation = animations[static_cast<size_t>(i)];
        if (animation.inUse && std::strcmp(animation.name, animationName) == 0) return i;
    }
    return -1;
}

int32_t KUIImage::addAnimation(const char *animationName) {
    int32_t index = 0;
    while (index < animationCount && animations[static_cast<size_t>(index)].inUse)
        index++;
    if (index == animationCount) setAnimationCount(animationCount + 1);
    KUIImageAnimation &animation = animations[static_cast<size_t>(index)];
    std::strncpy(animation.name, animationName ? animationName : "", KUIImageAnimation::kNameSize - 1);
    animation.name[KUIImageAnimation::kNameSize - 1] = '\0';
    animation.inUse = true;
    return index;
}

int32_t KUIImage::findOrAddAnimation(const char *animationName) {
    int32_t index = findAnimation(animationName);
    return index >= 0 ? index : addAnimation(animationName);
}

void KUIImage::defineAnimationAt(int32_t index, int32_t firstFrame, int32_t lastFrame, double frameDuration,
                                 bool forward, bool loop, bool pingPong) {
    KUIImageAnimation &animation = animations[static_cast<size_t>(index)];
    animation.firstFrame = firstFrame;
    animation.lastFrame = lastFrame;
    if (animation.currentFrame < 0) animation.currentFrame = forward ? firstFrame : lastFrame;
    animation.frameDuration = frameDuration;
    animation.forward = forward;
    animation.loop = loop;
    animation.pingPong = pingPong;
    animation.timeLeft = -1.0;
}

void KUIImage::defineAnimation(const char *animationName, int32_t firstFrame, int32_t lastFrame,
                               double frameDuration, bool forward, bool loop, bool pingPong) {
    defineAnimationAt(findOrAddAnimation(animationName), firstFrame, lastFrame, frameDuration, forward, loop,
                      pingPong);
}

void KUIImage::setAnimationNotifyFrame(const char *animationName, int32_t frame) {
    int32_t index = findAnimation(animationName);
    if (index < 0) return;
    KUIImageAnimation &animation = animations[static_cast<size_t>(index)];
    animation.notifyFrame = frame < 0 ? -1 : frame;
    animation.notifyReached = false;
}

bool KUIImage::playAnimation(const char *animationName, int32_t frame) {
    int32_t index = findAnimation(animationName);
    if (index < 0) return false;
    KUIImageAnimation &animation = animations[static_cast<size_t>(index)];
    int32_t low = std::min(animation.firstFrame, animation.lastFrame);
    int32_t high = std::max(animation.firstFrame, animation.lastFrame);
    if (frame < 0) frame = animation.forward ? animation.firstFrame : animation.lastFrame;
    animation.currentFrame = std::clamp(frame, low, high);
    animation.notifyReached = false;
    animation.timeLeft = animation.frameDuration > 0 ? animation.frameDuration : 0.0;
    currentAnimation = index;
    pointBoundsAtCurrentFrame();
    return true;
}

void KUIImage::onAnimEnded(int32_t animationIndex) {
    sendScriptMessageInt("onAnimEnded", animationIndex);
}

void KUIImage::onFrameReached(int32_t animationIndex) {
    sendScriptMessageInt("onFrameReached", animationIndex);
}

void KUIImage::sendImageMessage(uint32_t code) {
    const char *animationName = "";
    if (currentAnimation >= 0 && currentAnimation < animationCount)
        animationName = animations[static_cast<size_t>(currentAnimation)].name;
    sendMessageCode(this, code, 0, 0, 0, reinterpret_cast<intptr_t>(animationName), 0, 0);
}

// [SECTION] Copying

void KUIImage::copyFrom(KUIElement *other) {
    auto *source = dynamic_cast<KUIImage *>(other);
    if (source && source != this && hasClassTag("KUIImage")) {
        tint.colourEnabled = false;
        if (source->tint.colourEnabled) {
            const float *c = source->tint.colour;
            setColor(c[0], c[1], c[2], c[3]);
            setIntensity(source->tint.intensity);
        }
        setFrameCapacity(source->frameCount);
        for (int32_t i = 0; i < source->frameCount; i++) {
            const KUIImageFrame &from = source->frames[static_cast<size_t>(i)];
            KUIImageFrame &to = frames[static_cast<size_t>(i)];
            to.hSliced = to.vSliced = to.flipX = to.flipY = false;
            to.transformed = to.sourceQuadSet = to.destQuadSet = false;
            to.centerRelative = to.pivotOffsetRelative = false;
            setFrame(i, from.graphic, from.sourceX1, from.sourceY1, from.sourceX2, from.sourceY2,
                     from.hitMask);
            to.hSliced = from.hSliced;
            to.hCut1 = from.hCut1;
            to.hCut2 = from.hCut2;
            to.vSliced = from.vSliced;
            to.vCut1 = from.vCut1;
            to.vCut2 = from.vCut2;
            to.flipX = from.flipX;
            to.flipY = from.flipY;
            if (!from.transformed) continue;
            auto flat = [](const KVector2 quad[4], float out[8]) {
                for (int32_t k = 0; k < 4; k++) {
                    out[2 * k] = quad[k].x;
                    out[2 * k + 1] = quad[k].y;
                }
            };
            float corners[8];
            if (from.sourceQuadSet) {
                flat(from.sourceQuad, corners);
                setFrameSourceQuad(i, corners);
            }
            if (from.centerRelative)
                setFrameCenterRelative(i, from.centerFraction.x, from.centerFraction.y);
            else
                setFrameCenter(i, from.center.x, from.center.y);
            if (from.pivotOffsetRelative)
                setFramePivotOffsetRelative(i, from.pivotOffsetFraction.x, from.pivotOffsetFraction.y);
            else
                setFramePivotOffset(i, from.pivotOffset.x, from.pivotOffset.y);
            setFrameScale(i, from.xScale, from.yScale);
            setFrameRotation(i, from.rotation);
            if (from.destQuadSet) {
                flat(from.destQuad, corners);
                setFrameDestQuad(i, corners);
            }
        }
        for (int32_t i = 0; i < source->animationCount; i++) {
            const KUIImageAnimation &from = source->animations[static_cast<size_t>(i)];
            if (!from.inUse) continue;
            int32_t index = addAnimation(from.name);
            defineAnimationAt(index, from.firstFrame, from.lastFrame, from.frameDuration, from.forward,
                              from.loop, from.pingPong);
            KUIImageAnimation &to = animations[static_cast<size_t>(index)];
            int32_t low = std::min(from.firstFrame, from.lastFrame);
            int32_t high = std::max(from.firstFrame, from.lastFrame);
            to.currentFrame = std::clamp(from.currentFrame, low, high);
            // No notification frame stays none.
            to.notifyFrame = from.notifyFrame < 0 ? -1 : std::clamp(from.notifyFrame, low, high);
        }
        if (source->currentAnimation >= 0 && source->currentAnimation < source->animationCount)
            currentAnimation =
                findOrAddAnimation(source->animations[static_cast<size_t>(source->currentAnimation)].name);
        pointBoundsAtCurrentFrame();
    }
    KUIElement::copyFrom(other);
}

// [SECTION] Update

void KUIImage::update() {
    if (currentAnimation >= 0 && currentAnimation < animationCount) {
        KUIImageAnimation &animation = animations[static_cast<size_t>(currentAnimation)];
        if (animation.timeLeft >= 0) {
            double frameTime = uiFrameTimeMs(s_window);
            if (!std::isfinite(frameTime)) frameTime = 0;
            animation.timeLeft -= frameTime;
            if (!(animation.timeLeft > 0)) {
                // One frame per update however much time was owed.
                if (animation.frameDuration > 0) {
                    double owed = -animation.timeLeft;
                    animation.timeLeft +=
                        (std::floor(owed / animation.frameDuration) + 1) * animation.frameDuration;
                    if (!(animation.timeLeft > 0)) animation.timeLeft = animation.frameDuration;
                } else {
                    animation.timeLeft = 0;
                }
                int32_t before = animation.currentFrame;
                int32_t f = before;
                bool ended = false;
                if (animation.forward) {
                    if (f < animation.lastFrame)
                        f++;
                    else if (!animation.loop)
                        ended = true;
                    else if (!animation.pingPong)
                        f = animation.firstFrame;
                    else if (animation.firstFrame < f) {
                        animation.forward = false;
                        f--;
                    }
                } else {
                    if (animation.firstFrame < f)
                        f--;
                    else if (!animation.loop)
                        ended = true;
                    else if (!animation.pingPong)
                        f = animation.lastFrame;
                    else if (f < animation.lastFrame) {
                        animation.forward = true;
                        f++;
                    }
                }
                animation.currentFrame = f;
                int32_t notifyFrame = animation.notifyFrame;
                int32_t index = currentAnimation;

                // The hooks and handlers may delete this element or change
                // its animations; outside a pass deletions are held too.
                PassScope scope;
                bool alive = true;
                if (ended) {
                    animation.timeLeft = -1.0;
                    onAnimEnded(index);
                    alive = !isDead(this) && !destroying;
                    if (alive) sendImageMessage(kMessageEnded);
                    alive = alive && !isDead(this) && !destroying;
                }
                if (alive && notifyFrame >= 0 && f != before && f == notifyFrame && index < animationCount) {
                    animations[static_cast<size_t>(index)].notifyReached = true;
                    onFrameReached(index);
                    alive = !isDead(this) && !destroying;
                    if (alive) sendImageMessage(kMessageFrameReached);
                    alive = alive && !isDead(this) && !destroying;
                }
                if (!alive) return;
            }
        }
    }
    if (currentAnimation >= 0 && currentAnimation < animationCount) {
        int32_t f = animations[static_cast<size_t>(currentAnimation)].currentFrame;
        if (f >= 0 && f < frameCount) {
            KUIBounds *shown = frames[static_cast<size_t>(f)].bounds;
            if (shown != bounds) {
                bounds = shown;
                needsPrepare = worldStale = true;
                noteTreeChange();
            }
        }
    }
}

// [SECTION] Drawing

const KUIImageFrame *KUIImage::drawableFrame() const {
    if (animationCount < 1 || frameCount < 1) return nullptr;
    if (currentAnimation < 0 || currentAnimation >= animationCount) return nullptr;
    int32_t f = animations[static_cast<size_t>(currentAnimation)].currentFrame;
    if (f < 0 || f >= frameCount) return nullptr;
    const KUIImageFrame &frame = frames[static_cast<size_t>(f)];
    if (!frame.graphic || !(frame.sourceX1 < frame.sourceX2) || !(frame.sourceY1 < frame.sourceY2))
        return nullptr;
    return &frame;
}

bool KUIImage::clipMarkBox(float box[4]) const {
    const KUIImageFrame *shown = drawableFrame();
    if (!shown) return false;
    if (shown->transformed) {
        box[0] = box[1] = -std::numeric_limits<float>::infinity();
        box[2] = box[3] = std::numeric_limits<float>::infinity();
    } else {
        std::copy(ownBox, ownBox + 4, box);
    }
    return true;
}

KUIImage::DrawScaleProbe KUIImage::s_drawScaleProbe = nullptr;

// An untinted picture of the frame, neither sliced nor transformed, whose
// graphic blits opaque, under a world that only scales and moves it, and
// whose drawn part reaches past every edge of the window.
bool KUIImage::drawsOpaqueOver(float windowWidth, float windowHeight) const {
    const KUIImageFrame *shown = drawableFrame();
    if (!shown || shown->hSliced || shown->vSliced || shown->transformed) return false;
    if (tint.colourEnabled || tint.blendEnabled || !shown->graphic->blitsOpaque()) return false;
    const float *m = worldMatrix.m;
    for (int32_t i : {1, 2, 3, 4, 6, 7, 8, 9, 11, 14})
        if (m[i] != 0.0f) return false;
    if (!(m[0] > 0.0f) || !(m[5] > 0.0f) || m[10] != 1.0f || m[15] != 1.0f) return false;
    // The part drawn: cut at the element's size, as draw() cuts it.
    const float w = std::min(shown->sourceX2 - shown->sourceX1, width);
    const float h = std::min(shown->sourceY2 - shown->sourceY1, height);
    return m[12] <= 0.0f && m[13] <= 0.0f && m[12] + m[0] * w >= windowWidth &&
           m[13] + m[5] * h >= windowHeight;
}

void KUIImage::draw(float drawAlpha, const KMatrix4x4 *world) {
    const KUIImageFrame *shown = drawableFrame();
    if (!shown) return;
    const KUIImageFrame &frame = *shown;
    KGraphic *graphic = frame.graphic;
    // The probe's scale: the world's, times the frame's own from the source
    // quad's edges to the destination quad's (worked out below when the
    // frame is transformed).
    float probeX = 1.0f, probeY = 1.0f;
    if (s_drawScaleProbe && world) {
        probeX = std::hypot(world->m[0], world->m[1]);
        probeY = std::hypot(world->m[4], world->m[5]);
    }
    KUIColorBlend::Saved saved = tint.apply(graphic);

    // Cut at the right and bottom, never scaled, where the axis is not sliced.
    float x1 = frame.sourceX1, y1 = frame.sourceY1, x2 = frame.sourceX2, y2 = frame.sourceY2;
    if (!frame.hSliced && width < x2 - x1) x2 = x1 + width;
    if (!frame.vSliced && height < y2 - y1) y2 = y1 + height;

    if (frame.hSliced || frame.vSliced) {
        drawSliced(frame, x1, y1, x2, y2, drawAlpha);
    } else {
        float colour[4] = {1, 1, 1, 1};
        graphic->getBlendColor(colour);
        graphic->setBlendColor(colour[0], colour[1], colour[2], colour[3] * drawAlpha);
        if (!frame.transformed) {
            graphic->blitAlphaF(x1, y1, x2, y2, 0, 0, frame.flipX, frame.flipY);
        } else {
            float gw = graphic->getWidth(), gh = graphic->getHeight();
            KVector2 c = frame.centerRelative
                             ? KVector2{frame.centerFraction.x * gw, frame.centerFraction.y * gh}
                             : frame.center;
            KVector2 o = frame.pivotOffsetRelative
                             ? KVector2{frame.pivotOffsetFraction.x * gw, frame.pivotOffsetFraction.y * gh}
                             : frame.pivotOffset;
            float px = c.x + o.x, py = c.y + o.y;
            // Scaled and turned about the pivot: a point goes to the pivot's
            // frame, is scaled, turned, and comes back.
            KMatrix4x4 identity, m1, m2, m3, m;
            KMatrix4x4::translate(&m1, &identity, px, py);
            if (frame.rotation != 0)
                KMatrix4x4::rotateZ(&m2, &m1, frame.rotation * 3.1415927f / 180.0f);
            else
                m2 = m1;
            KMatrix4x4::scale(&m3, &m2, frame.xScale, frame.yScale);
            KMatrix4x4::translate(&m, &m3, -px, -py);
            KVector2 s[4];
            for (int32_t i = 0; i < 4; i++) {
                KVector2 corner = frame.sourceQuad[i];
                if (frame.flipX) corner.x = x2 - (corner.x - x1);
                if (frame.flipY) corner.y = y2 - (corner.y - y1);
                KMatrix4x4::transformPoint2D(&m, &corner, &s[i]);
            }
            const KVector2 *d = frame.destQuad;
            if (s_drawScaleProbe) {
                auto ratio = [](KVector2 to0, KVector2 to1, KVector2 from0, KVector2 from1) {
                    float from = std::hypot(from1.x - from0.x, from1.y - from0.y);
                    return from > 0 ? std::hypot(to1.x - to0.x, to1.y - to0.y) / from : 1.0f;
                };
                probeX *= ratio(d[0], d[1], s[0], s[1]);
                probeY *= ratio(d[0], d[3], s[0], s[3]);
            }
            graphic->blitPolygon(s[0].x, s[0].y, s[1].x, s[1].y, s[2].x, s[2].y, s[3].x, s[3].y, d[0].x,
                                 d[0].y, d[1].x, d[1].y, d[2].x, d[2].y, d[3].x, d[3].y);
        }
        graphic->setBlendColor(colour[0], colour[1], colour[2], colour[3]);
    }
    KUIColorBlend::restore(graphic, saved);
    if (s_drawScaleProbe) s_drawScaleProbe(this, frame, probeX, probeY);
}

// Up to nine stretched pieces: the corners keep their size, the edges
// stretch along one axis and the middle along both.
void KUIImage::drawSliced(const KUIImageFrame &frame, float x1, float y1, float x2, float y2,
                          float drawAlpha) {
    KGraphic *graphic = frame.graphic;
    float w = frame.hSliced ? width : x2 - x1;
    float h = frame.vSliced ? height : y2 - y1;
    auto cuts = [](bool sliced, float cut1, float cut2, float lo, float hi, float *c1, float *c2) {
        if (!sliced) {
            *c1 = lo;
            *c2 = hi;
            return;
        }
        *c1 = std::clamp(cut1, lo, hi);
        *c2 = std::max(std::clamp(cut2, lo, hi), *c1);
    };
    float c1, c2, r1, r2;
    cuts(frame.hSliced, frame.hCut1, frame.hCut2, x1, x2, &c1, &c2);
    cuts(frame.vSliced, frame.vCut1, frame.vCut2, y1, y2, &r1, &r2);
    float right = (c2 < x2 && x2 - c2 < w) ? w - (x2 - c2) : w;
    float bottom = (r2 < y2 && y2 - r2 < h) ? h - (y2 - r2) : h;
    float left = c1 - x1, top = r1 - y1;

    auto piece = [graphic, drawAlpha](float sx1, float sy1, float sx2, float sy2, float dx1, float dy1,
                                      float dx2, float dy2) {
        graphic->blitStretch(sx1, sy1, sx2, sy2, dx1, dy1, dx2, dy2, drawAlpha, 0.0f, false, false, 0.0f,
                             0.0f);
    };
    if (y1 < r1 && x1 < c1) piece(x1, y1, c1, r1, 0, 0, left, top);
    if (y1 < r1) piece(c1, y1, c2, r1, left, 0, right, top);
    if (y1 < r1 && c2 < x2) piece(c2, y1, x2, r1, right, 0, w, top);
    if (x1 < c1) piece(x1, r1, c1, r2, 0, top, left, bottom);
    piece(c1, r1, c2, r2, left, top, right, bottom);
    if (c2 < x2) piece(c2, r1, x2, r2, right, top, w, bottom);
    if (r2 < y2 && x1 < c1) piece(x1, r2, c1, y2, 0, bottom, left, h);
    if (r2 < y2) piece(c1, r2, c2, y2, left, bottom, right, h);
    if (r2 < y2 && c2 < x2) piece(c2, r2, x2, y2, right, bottom, w, h);
}

// [SECTION] Hit testing

bool KUIImage::onHit(float localX, float localY) {
    if (!KUIElement::onHit(localX, localY)) return false;
    return hitTestPixel(localX, localY);
}

bool KUIImage::hitTestPixel(float localX, float localY) const {
    const KUIImageFrame *shown = drawableFrame();
    if (!shown || !shown->hitMask) return true;
    const KUIImageFrame &f = *shown;
    float sx = localX, sy = localY;
    float sourceW = f.sourceX2 - f.sourceX1, sourceH = f.sourceY2 - f.sourceY1;
    if (f.flipX) sx = sourceW - sx;
    if (f.flipY) sy = sourceH - sy;

    // Back from the element's stretched layout to the source's.
    auto unslice = [](float v, float size, float lo, float hi, float cut1, float cut2) {
        float leftEnd = cut1 - lo;
        float rightStart = size - (hi - cut2);
        if (v >= rightStart) return v - (size - (hi - lo));
        if (v >= leftEnd) return leftEnd + (v - leftEnd) * (cut2 - cut1) / (rightStart - leftEnd);
        return v;
    };
    if (f.hSliced) sx = unslice(sx, width, f.sourceX1, f.sourceX2, f.hCut1, f.hCut2);
    if (f.vSliced) sy = unslice(sy, height, f.sourceY1, f.sourceY2, f.vCut1, f.vCut2);

    sx += f.sourceX1;
    sy += f.sourceY1;
    if (!(sx >= f.sourceX1 && sx < f.sourceX2 && sy >= f.sourceY1 && sy < f.sourceY2)) return false;
    float gw = f.graphic->getWidth(), gh = f.graphic->getHeight();
    if (!(sx >= 0 && sy >= 0 && sx < gw && sy < gh)) return false;
    int64_t px = static_cast<int64_t>(sx), py = static_cast<int64_t>(sy);
    int64_t bit = py * static_cast<int64_t>(gw) + px;
    return (f.hitMask[bit >> 3] >> (bit & 7)) & 1;
}
