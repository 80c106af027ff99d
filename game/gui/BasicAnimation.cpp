#include "game/gui/BasicAnimation.h"

#include <algorithm>
#include <vector>

#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"

namespace {

// Running animations, stepped in order, and those added since the last
// update, which join at the start of the next one.
std::vector<BasicAnimation *> g_activeAnimations;
std::vector<BasicAnimation *> g_pendingAnimations;

BasicBias *LinearBias() {
    static BasicBias linear;
    return &linear;
}

// Deletes every done animation of the running list, keeping the others'
// order.
void Purge() {
    std::vector<BasicAnimation *> finished;
    auto kept = std::stable_partition(g_activeAnimations.begin(), g_activeAnimations.end(),
                                      [](BasicAnimation *animation) { return !animation->done; });
    finished.assign(kept, g_activeAnimations.end());
    g_activeAnimations.erase(kept, g_activeAnimations.end());
    for (BasicAnimation *animation : finished)
        delete animation;
}

} // namespace

BasicAnimation::BasicAnimation(bool theLoop, KUIElement *theElement, int32_t durationMs, BasicBias *theBias)
    : loop(theLoop), bias(theBias ? theBias : LinearBias()), element(theElement) {
    // 0.001 as a float, the product in double precision, as the frame
    // counts of the data were tuned with.
    const double exact = static_cast<double>(durationMs) * 30.0 * static_cast<double>(0.001f);
    frames = exact < 1.0 ? 1 : static_cast<int32_t>(exact);
    BasicAnimation::Reset();
}

BasicAnimation::~BasicAnimation() {
    BasicAnimation::Release();
}

void BasicAnimation::Reset() {
    frame = 0;
    done = false;
    delete completeEvent;
    completeEvent = new EEventElement("EVENT_ANIMATION_COMPLETE", element);
    eventSent = false;
}

void BasicAnimation::Release() {
    if (!eventSent) delete completeEvent;
    completeEvent = nullptr;
}

void BasicAnimation::SetCompleteEvent(EEvent *event) {
    if (!eventSent) delete completeEvent;
    completeEvent = event;
    eventSent = false;
}

void BasicAnimation::Step() {
    ++frame;
    float t = static_cast<float>(frame) / static_cast<float>(frames);
    if (!(t < 1.0f)) t = 1.0f;
    if (!(t > 0.0f)) t = 0.0f;
    Apply(bias->Evaluate(t));
    if (frame < frames) return;
    if (loop) {
        frame = 0;
        EventHandler::TriggerEvents(new EEventElement("EVENT_ANIMATION_LOOPING", element));
        return;
    }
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

// [SECTION] The animation list

void BasicAnimation::AddAnimation(BasicAnimation *animation) {
    if (!animation) return;
    animation->Begin();
    g_pendingAnimations.push_back(animation);
}

void BasicAnimation::UpdateAnimations() {
    Purge();
    g_activeAnimations.insert(g_activeAnimations.end(), g_pendingAnimations.begin(),
                              g_pendingAnimations.end());
    g_pendingAnimations.clear();
    if (g_activeAnimations.empty()) return;
    // By index: a step may add animations, which go to the pending list.
    for (size_t i = 0; i < g_activeAnimations.size(); ++i)
        if (!g_activeAnimations[i]->done) g_activeAnimations[i]->Step();
    Purge();
}

void BasicAnimation::RemoveAnimation(BasicAnimation *animation) {
    if (!animation) return;
    auto pending = std::find(g_pendingAnimations.begin(), g_pendingAnimations.end(), animation);
    if (pending != g_pendingAnimations.end()) {
        g_pendingAnimations.erase(pending);
        delete animation;
        return;
    }
    // Compared by address only: the pointer may name freed memory.
    if (std::find(g_activeAnimations.begin(), g_activeAnimations.end(), animation) !=
        g_activeAnimations.end())
        animation->done = true;
}

void BasicAnimation::ReleaseAnimations() {
    std::vector<BasicAnimation *> all;
    all.swap(g_activeAnimations);
    all.insert(all.end(), g_pendingAnimations.begin(), g_pendingAnimations.end());
    g_pendingAnimations.clear();
    for (BasicAnimation *animation : all)
        delete animation;
}

size_t BasicAnimation::CountAnimations() {
    return g_activeAnimations.size() + g_pendingAnimations.size();
}
