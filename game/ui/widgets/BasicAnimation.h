// BasicAnimation: frame-counted tweens of one element, and the process-wide
// list that steps them.
//  [SECTION] Easing     BasicBias (linear), BiasIn (t²), BiasOut
//                       (1 − (1 − t)²), three shared instances
//  [SECTION] Base       the tween: frames (milliseconds at 30 a second, at
//                       least 1), follow-ups started when it finishes or
//                       loops, its completion event ("EVENT_ANIMATION_COMPLETE"
//                       with the element, unless its owner put another event in
//                       its place)
//  [SECTION] The list   pending and active animations: added ones run Begin
//                       at once and take their first step in the next update;
//                       the finished are deleted by the purges around a step
//  [SECTION] Kinds      alpha, position, rotation, scale, the three random
//                       wobbles and a sound played once
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class EEvent;
class KSound;
class KUIElement;

// [SECTION] Easing

// An easing curve: progress t (0..1) to eased progress.
class BasicBias {
public:
    BasicBias() = default;
    virtual ~BasicBias() = default;
    // The linear curve.
    virtual float Evaluate(float t) const { return t; }
};

class BiasIn : public BasicBias {
public:
    float Evaluate(float t) const override { return t * t; }
};

class BiasOut : public BasicBias {
public:
    float Evaluate(float t) const override { return 1.0f - (1.0f - t) * (1.0f - t); }
};

// [SECTION] Base

class BasicAnimation {
public:
    // A null easing selects the shared linear curve; the element is not
    // owned and may be null for an animation that only waits.
    BasicAnimation(bool loop, KUIElement *element, int32_t durationMs, BasicBias *bias = nullptr);
    BasicAnimation(KUIElement *element, int32_t durationMs, BasicBias *bias, bool loop);
    BasicAnimation(KUIElement *element, int32_t durationMs, bool loop);
    virtual ~BasicAnimation();
    BasicAnimation(const BasicAnimation &) = delete;
    BasicAnimation &operator=(const BasicAnimation &) = delete;

    // Back to the first frame, with a new completion event.
    virtual void Reset();
    // Deletes the unstarted follow-ups and the completion event unless it
    // was sent.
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

    // [SECTION] The list (owns every animation in it)
    // The three shared easings; until CreateBiases and after
    // ReleaseAnimations the pointers are null, which every constructor reads
    // as linear.
    static BasicBias *s_biasLinear;
    static BasicBias *s_biasIn;
    static BasicBias *s_biasOut;
    static void CreateBiases();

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
    // Stops every animation of the element without its completion event:
    // queued ones are deleted at once, running ones at the next purge, and
    // none is stepped again.
    static void StopAnimationsOfElement(KUIElement *target);
    // At shut-down: deletes every animation, queued or running, without
    // sending their completion events, and clears the shared easings.
    static void ReleaseAnimations();
    // The number of animations in the list, queued ones included.
    static size_t CountAnimations();

    bool loop;
    // At least 1.
    int32_t frames;
    BasicBias *bias;
    KUIElement *element;
    // Follow-ups, owned until they start. Next ones start when this one
    // finishes and pass to the list. Loop ones start each time it loops and
    // stay its own; one still running when the next loop comes is skipped
    // rather than started twice.
    std::vector<BasicAnimation *> nextAnimations;
    std::vector<BasicAnimation *> loopAnimations;
    bool done = false;
    bool halted = false;
    EEvent *completeEvent = nullptr;
    bool eventSent = false;
    int32_t frame = 0;

private:
    void Complete();
    static void Discard(BasicAnimation *animation);
    static void DropLoopFollowers(BasicAnimation *owner, KUIElement *target);
    static void Purge();

    // Set while the list holds the animation.
    bool listed = false;
    // The animation whose loop list owns this one; null for the others.
    BasicAnimation *loopOwner = nullptr;
};

// [SECTION] Kinds. Each starts from the element's state when it is added
// and reaches its target on the last frame; with a null element they wait
// like the base.

// What every kind shares: its Reset and Release do nothing.
class AnimationKind : public BasicAnimation {
public:
    using BasicAnimation::BasicAnimation;
    void Reset() override {}
    void Release() override {}
};

class AnimationAlpha : public AnimationKind {
public:
    AnimationAlpha(KUIElement *element, int32_t durationMs, float target, BasicBias *bias = nullptr,
                   bool loop = false);
    void Begin() override;
    void Apply(float e) override;

    float targetAlpha;
    float startAlpha = 0.0f;
    float deltaAlpha = 0.0f;
};

// Whole pixels: the start is the element's position truncated toward zero.
class AnimationPosition : public AnimationKind {
public:
    AnimationPosition(KUIElement *element, int32_t durationMs, int32_t targetX, int32_t targetY,
                      BasicBias *bias = nullptr, bool loop = false);
    void Begin() override;
    void Apply(float e) override;

    int32_t targetX;
    int32_t targetY;
    int32_t startX = 0;
    int32_t startY = 0;
    int32_t deltaX = 0;
    int32_t deltaY = 0;
};

class AnimationRotation : public AnimationKind {
public:
    AnimationRotation(KUIElement *element, int32_t durationMs, float target, BasicBias *bias = nullptr,
                      bool loop = false);
    void Begin() override;
    void Apply(float e) override;

    float targetRotation;
    float startRotation = 0.0f;
    float deltaRotation = 0.0f;
};

class AnimationScale : public AnimationKind {
public:
    AnimationScale(KUIElement *element, int32_t durationMs, float targetX, float targetY,
                   BasicBias *bias = nullptr, bool loop = false);
    void Begin() override;
    void Apply(float e) override;

    float targetScaleX;
    float targetScaleY;
    float startScaleX = 1.0f;
    float startScaleY = 1.0f;
    float deltaScaleX = 0.0f;
    float deltaScaleY = 0.0f;
};

// The wobbles ignore the progress: every frame they move the element's
// current value one step up or down at random (the game's generator) and
// hold it to [minimum, maximum]; the maximum wins when the two cross. They
// run until stopped, so they are made looping.
class AnimationFluctuating : public AnimationKind {
public:
    AnimationFluctuating(KUIElement *element, int32_t durationMs, float minimum, float maximum, float step,
                         BasicBias *bias, bool loop);

    float minimum;
    float maximum;
    float step;
};

class AnimationRotateFluctuating : public AnimationFluctuating {
public:
    AnimationRotateFluctuating(KUIElement *element, int32_t durationMs, float minimum, float maximum,
                               float step, BasicBias *bias = nullptr, bool loop = true);
    void Apply(float e) override;
};

// Uniform scale from the element's scale x; does nothing while not active.
class AnimationScaleFluctuating : public AnimationFluctuating {
public:
    AnimationScaleFluctuating(KUIElement *element, int32_t durationMs, float minimum, float maximum,
                              float step, BasicBias *bias = nullptr, bool loop = true, bool active = true);
    void Apply(float e) override;

    bool active;
};

// Horizontal skew; the vertical skew is set to 0.
class AnimationSkewFluctuating : public AnimationFluctuating {
public:
    AnimationSkewFluctuating(KUIElement *element, int32_t durationMs, float minimum, float maximum,
                             float step, BasicBias *bias = nullptr, bool loop = true);
    void Apply(float e) override;
};

// Plays its sample on its first step only (also when looping); the sample
// comes from the shared cache (volume 100, one voice) and goes back to it
// when the animation is deleted.
class AnimationPlaySound : public AnimationKind {
public:
    AnimationPlaySound(KUIElement *element, int32_t durationMs, const std::string &soundFile,
                       BasicBias *bias = nullptr, bool loop = false);
    ~AnimationPlaySound() override;
    void Release() override;
    void Apply(float e) override;

    std::string soundFile;
    KSound *sample = nullptr;
    bool played = false;
};
