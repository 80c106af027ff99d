#include "game/ui/widgets/BasicAnimation.h"

#include <algorithm>

#include "engine/platform/sound/KSound.h"
#include "engine/ui/KUIElement.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/SoundSystem.h"

namespace {

// Running animations, stepped in order, and those added since the last
// update, which join at the start of the next one.
std::vector<BasicAnimation *> activeAnimations;
std::vector<BasicAnimation *> pendingAnimations;

// The shared easings live as long as the process, so an animation made
// outside CreateBiases .. ReleaseAnimations never holds a freed curve; the
// public pointers say whether they are handed out.
BasicBias linearBias;
BiasIn easeInBias;
BiasOut easeOutBias;

// -1 or +1 with equal chance, from the game's generator.
float RandomSign() {
    return TessalyExtensions::RandomInt(0, 1) == 0 ? -1.0f : 1.0f;
}

// Raised to the minimum, then lowered to the maximum, so the maximum wins
// when the two cross.
float Hold(float value, float minimum, float maximum) {
    if (!(value > minimum)) value = minimum;
    if (!(value < maximum)) value = maximum;
    return value;
}

} // namespace

BasicBias *BasicAnimation::s_biasLinear = nullptr;
BasicBias *BasicAnimation::s_biasIn = nullptr;
BasicBias *BasicAnimation::s_biasOut = nullptr;

// [SECTION] Base

BasicAnimation::BasicAnimation(bool theLoop, KUIElement *theElement, int32_t durationMs, BasicBias *theBias)
    : loop(theLoop), bias(theBias ? theBias : &linearBias), element(theElement) {
    // 0.001 as a float, the product in double precision, as the frame
    // counts of the data were tuned with.
    const double exact = static_cast<double>(durationMs) * 30.0 * static_cast<double>(0.001f);
    frames = exact < 1.0 ? 1 : static_cast<int32_t>(exact);
    BasicAnimation::Reset();
}

BasicAnimation::BasicAnimation(KUIElement *theElement, int32_t durationMs, BasicBias *theBias, bool theLoop)
    : BasicAnimation(theLoop, theElement, durationMs, theBias) {}

BasicAnimation::BasicAnimation(KUIElement *theElement, int32_t durationMs, bool theLoop)
    : BasicAnimation(theLoop, theElement, durationMs, nullptr) {}

BasicAnimation::~BasicAnimation() {
    BasicAnimation::Release();
}

void BasicAnimation::Reset() {
    frame = 0;
    done = false;
    halted = false;
    if (!eventSent) delete completeEvent;
    completeEvent = new EEventElement("EVENT_ANIMATION_COMPLETE", element);
    eventSent = false;
}

void BasicAnimation::Release() {
    for (BasicAnimation *follower : nextAnimations)
        delete follower;
    nextAnimations.clear();
    for (BasicAnimation *follower : loopAnimations) {
        // One that is running now stays with the list, which deletes it
        // when it ends.
        if (follower->listed)
            follower->loopOwner = nullptr;
        else
            delete follower;
    }
    loopAnimations.clear();
    if (!eventSent) delete completeEvent;
    completeEvent = nullptr;
}

void BasicAnimation::SetCompleteEvent(EEvent *event) {
    if (!eventSent) delete completeEvent;
    completeEvent = event;
    eventSent = false;
}

void BasicAnimation::Step() {
    if (halted) return;
    ++frame;
    float t = static_cast<float>(frame) / static_cast<float>(frames);
    if (!(t < 1.0f)) t = 1.0f;
    if (!(t > 0.0f)) t = 0.0f;
    Apply(bias->Evaluate(t));
    if (frame < frames) return;
    if (!loop) {
        Complete();
        return;
    }
    frame = 0;
    for (BasicAnimation *follower : loopAnimations) {
        if (follower->listed) continue;
        // A follower that ran before starts over from its first frame.
        if (follower->done) follower->BasicAnimation::Reset();
        follower->loopOwner = this;
        AddAnimation(follower);
    }
    EventHandler::TriggerEvents(new EEventElement("EVENT_ANIMATION_LOOPING", element));
}

void BasicAnimation::Complete() {
    std::vector<BasicAnimation *> followers;
    followers.swap(nextAnimations);
    for (BasicAnimation *follower : followers)
        AddAnimation(follower);
    if (completeEvent) {
        // The dispatcher deletes the event; a listener may stop this
        // animation meanwhile, which only marks it done.
        EEvent *event = completeEvent;
        eventSent = true;
        completeEvent = nullptr;
        EventHandler::TriggerEvents(event);
    }
    done = true;
}

// [SECTION] The list

void BasicAnimation::CreateBiases() {
    s_biasLinear = &linearBias;
    s_biasIn = &easeInBias;
    s_biasOut = &easeOutBias;
}

// Takes the animation off the list: deleted, unless a loop list owns it.
// One at a time, since deleting an animation may settle the ownership of
// its loop followers.
void BasicAnimation::Discard(BasicAnimation *animation) {
    animation->listed = false;
    if (!animation->loopOwner) delete animation;
}

void BasicAnimation::Purge() {
    std::vector<BasicAnimation *> finished;
    auto kept = std::stable_partition(activeAnimations.begin(), activeAnimations.end(),
                                      [](BasicAnimation *animation) { return !animation->done; });
    finished.assign(kept, activeAnimations.end());
    activeAnimations.erase(kept, activeAnimations.end());
    for (BasicAnimation *animation : finished)
        Discard(animation);
}

void BasicAnimation::AddAnimation(BasicAnimation *animation) {
    if (!animation) return;
    animation->Begin();
    animation->listed = true;
    pendingAnimations.push_back(animation);
}

void BasicAnimation::UpdateAnimations() {
    Purge();
    activeAnimations.insert(activeAnimations.end(), pendingAnimations.begin(),
                              pendingAnimations.end());
    pendingAnimations.clear();
    if (activeAnimations.empty()) return;
    // By index: a step may add animations, which go to the pending list.
    for (size_t i = 0; i < activeAnimations.size(); ++i)
        if (!activeAnimations[i]->done) activeAnimations[i]->Step();
    Purge();
}

void BasicAnimation::RemoveAnimation(BasicAnimation *animation) {
    if (!animation) return;
    auto pending = std::find(pendingAnimations.begin(), pendingAnimations.end(), animation);
    if (pending != pendingAnimations.end()) {
        pendingAnimations.erase(pending);
        animation->done = true;
        Discard(animation);
        return;
    }
    // Compared by address only: the pointer may name freed memory.
    if (std::find(activeAnimations.begin(), activeAnimations.end(), animation) !=
        activeAnimations.end())
        animation->done = true;
}

// Loop followers of the element leave their owners' loop lists, so no later
// loop starts them again: running ones pass to the list (which stops them
// below), idle ones are deleted.
void BasicAnimation::DropLoopFollowers(BasicAnimation *owner, KUIElement *target) {
    std::vector<BasicAnimation *> kept;
    for (BasicAnimation *follower : owner->loopAnimations) {
        DropLoopFollowers(follower, target);
        if (follower->element != target) {
            kept.push_back(follower);
        } else if (follower->listed) {
            follower->loopOwner = nullptr;
        } else {
            delete follower;
        }
    }
    owner->loopAnimations.swap(kept);
}

void BasicAnimation::StopAnimationsOfElement(KUIElement *target) {
    for (BasicAnimation *animation : activeAnimations)
        DropLoopFollowers(animation, target);
    for (BasicAnimation *animation : pendingAnimations)
        DropLoopFollowers(animation, target);
    for (BasicAnimation *animation : activeAnimations)
        if (animation->element == target) animation->done = true;
    std::vector<BasicAnimation *> stopped;
    auto kept =
        std::stable_partition(pendingAnimations.begin(), pendingAnimations.end(),
                              [target](BasicAnimation *animation) { return animation->element != target; });
    stopped.assign(kept, pendingAnimations.end());
    pendingAnimations.erase(kept, pendingAnimations.end());
    for (BasicAnimation *animation : stopped) {
        animation->done = true;
        Discard(animation);
    }
}

void BasicAnimation::ReleaseAnimations() {
    std::vector<BasicAnimation *> all;
    all.swap(activeAnimations);
    all.insert(all.end(), pendingAnimations.begin(), pendingAnimations.end());
    pendingAnimations.clear();
    for (BasicAnimation *animation : all) {
        animation->done = true;
        Discard(animation);
    }
    s_biasLinear = nullptr;
    s_biasIn = nullptr;
    s_biasOut = nullptr;
}

size_t BasicAnimation::CountAnimations() {
    return activeAnimations.size() + pendingAnimations.size();
}

// [SECTION] Kinds

AnimationAlpha::AnimationAlpha(KUIElement *theElement, int32_t durationMs, float target, BasicBias *theBias,
                               bool theLoop)
    : AnimationKind(theLoop, theElement, durationMs, theBias), targetAlpha(target) {}

void AnimationAlpha::Begin() {
    if (!element) return;
    startAlpha = element->alpha;
    deltaAlpha = targetAlpha - startAlpha;
}

void AnimationAlpha::Apply(float e) {
    if (!element) return;
    element->setAlpha(startAlpha + deltaAlpha * e);
}

AnimationPosition::AnimationPosition(KUIElement *theElement, int32_t durationMs, int32_t theTargetX,
                                     int32_t theTargetY, BasicBias *theBias, bool theLoop)
    : AnimationKind(theLoop, theElement, durationMs, theBias), targetX(theTargetX), targetY(theTargetY) {}

void AnimationPosition::Begin() {
    if (!element) return;
    startX = TessalyExtensions::TruncateToInt32(element->x);
    startY = TessalyExtensions::TruncateToInt32(element->y);
    deltaX = targetX - startX;
    deltaY = targetY - startY;
}

void AnimationPosition::Apply(float e) {
    if (!element) return;
    element->setPosition(static_cast<float>(startX) + static_cast<float>(deltaX) * e,
                         static_cast<float>(startY) + static_cast<float>(deltaY) * e);
}

AnimationRotation::AnimationRotation(KUIElement *theElement, int32_t durationMs, float target,
                                     BasicBias *theBias, bool theLoop)
    : AnimationKind(theLoop, theElement, durationMs, theBias), targetRotation(target) {}

void AnimationRotation::Begin() {
    if (!element) return;
    startRotation = element->rotation;
    deltaRotation = targetRotation - startRotation;
}

void AnimationRotation::Apply(float e) {
    if (!element) return;
    element->setRotation(startRotation + deltaRotation * e);
}

AnimationScale::AnimationScale(KUIElement *theElement, int32_t durationMs, float theTargetX, float theTargetY,
                               BasicBias *theBias, bool theLoop)
    : AnimationKind(theLoop, theElement, durationMs, theBias), targetScaleX(theTargetX),
      targetScaleY(theTargetY) {}

void AnimationScale::Begin() {
    if (!element) return;
    startScaleX = element->scaleX;
    startScaleY = element->scaleY;
    deltaScaleX = targetScaleX - startScaleX;
    deltaScaleY = targetScaleY - startScaleY;
}

void AnimationScale::Apply(float e) {
    if (!element) return;
    element->setScaleXY(startScaleX + deltaScaleX * e, startScaleY + deltaScaleY * e);
}

AnimationFluctuating::AnimationFluctuating(KUIElement *theElement, int32_t durationMs, float theMinimum,
                                           float theMaximum, float theStep, BasicBias *theBias, bool theLoop)
    : AnimationKind(theLoop, theElement, durationMs, theBias), minimum(theMinimum), maximum(theMaximum),
      step(theStep) {}

AnimationRotateFluctuating::AnimationRotateFluctuating(KUIElement *theElement, int32_t durationMs,
                                                       float theMinimum, float theMaximum, float theStep,
                                                       BasicBias *theBias, bool theLoop)
    : AnimationFluctuating(theElement, durationMs, theMinimum, theMaximum, theStep, theBias, theLoop) {}

void AnimationRotateFluctuating::Apply(float) {
    if (!element) return;
    element->setRotation(Hold(element->rotation + step * RandomSign(), minimum, maximum));
}

AnimationScaleFluctuating::AnimationScaleFluctuating(KUIElement *theElement, int32_t durationMs,
                                                     float theMinimum, float theMaximum, float theStep,
                                                     BasicBias *theBias, bool theLoop, bool isActive)
    : AnimationFluctuating(theElement, durationMs, theMinimum, theMaximum, theStep, theBias, theLoop),
      active(isActive) {}

void AnimationScaleFluctuating::Apply(float) {
    if (!active || !element) return;
    element->setScale(Hold(element->scaleX + step * RandomSign(), minimum, maximum));
}

AnimationSkewFluctuating::AnimationSkewFluctuating(KUIElement *theElement, int32_t durationMs,
                                                   float theMinimum, float theMaximum, float theStep,
                                                   BasicBias *theBias, bool theLoop)
    : AnimationFluctuating(theElement, durationMs, theMinimum, theMaximum, theStep, theBias, theLoop) {}

void AnimationSkewFluctuating::Apply(float) {
    if (!element) return;
    element->setSkew(Hold(element->skewX + step * RandomSign(), minimum, maximum), 0.0f);
}

AnimationPlaySound::AnimationPlaySound(KUIElement *theElement, int32_t durationMs, const std::string &theFile,
                                       BasicBias *theBias, bool theLoop)
    : AnimationKind(theLoop, theElement, durationMs, theBias), soundFile(theFile),
      sample(SoundSystem::LoadSample(theFile, 100, false, 1)) {}

AnimationPlaySound::~AnimationPlaySound() {
    AnimationPlaySound::Release();
}

void AnimationPlaySound::Release() {
    SoundSystem::ReleaseSample(sample);
    sample = nullptr;
}

void AnimationPlaySound::Apply(float) {
    if (played) return;
    played = true;
    if (sample) sample->playSample();
}
