// BasicAnimation: a frame-counted tween of one element. A duration in
// milliseconds becomes a number of frames at 30 a second (at least 1) when
// the animation is made; the process-wide animation list steps every running
// animation once per frame and deletes the finished ones. A finished
// animation raises its completion event ("EVENT_ANIMATION_COMPLETE" with the
// element, unless its owner put another event in its place).
//
// For now the base alone: no easing curves of its own beyond the linear one,
// no follow-up chains and no subclasses; the GUI toolkit work completes it.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

class EEvent;
class KUIElement;

// An easing curve: progress t (0..1) to eased progress.
class BasicBias {
public:
    BasicBias() = default;
    virtual ~BasicBias() = default;
    // The linear curve.
    virtual float Evaluate(float t) const { return t; }
};

class BasicAnimation {
public:
    // A null easing selects the shared linear curve; the element is not
    // owned and may be null for an animation that only waits.
    BasicAnimation(bool loop, KUIElement *element, int32_t durationMs, BasicBias *bias = nullptr);
    virtual ~BasicAnimation();
    BasicAnimation(const BasicAnimation &) = delete;
    BasicAnimation &operator=(const BasicAnimation &) = delete;

    // Back to the first frame, with a new completion event.
    virtual void Reset();
    // Deletes the completion event unless it was sent.
    virtual void Release();
    // Takes the starting state from the element; the base takes none.
    virtual void Begin() {}
    // Sets the element to the state at eased progress e; the base sets none.
    virtual void Apply(float) {}
    // One frame: Apply, then on the last frame restart (looping) or finish.
    virtual void Step();

    // Puts the event in place of the completion event and owns it until it
    // is sent; the old one is deleted.
    void SetCompleteEvent(EEvent *event);

    // [SECTION] The animation list (owns every animation in it)
    // Runs Begin and queues the animation; it takes its first step in the
    // next update. Null is ignored.
    static void AddAnimation(BasicAnimation *animation);
    // The per-frame step: purge the finished, start the queued, step every
    // running one, purge again.
    static void UpdateAnimations();
    // Stops the animation: a queued one is deleted at once, a running one is
    // marked done and deleted by the next purge. A pointer that is in neither
    // list (already deleted, or never added) is ignored, so an owner may stop
    // an animation that shut-down has released already.
    static void RemoveAnimation(BasicAnimation *animation);
    // At shut-down: deletes every animation, queued or running, without
    // sending their completion events.
    static void ReleaseAnimations();
    // The number of animations in the list, queued ones included.
    static size_t CountAnimations();

    bool loop;
    // At least 1.
    int32_t frames;
    BasicBias *bias;
    KUIElement *element;
    bool done = false;
    EEvent *completeEvent = nullptr;
    bool eventSent = false;
    int32_t frame = 0;
};
