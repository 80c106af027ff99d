#include "game/ui/hud/GuiChallengeAnimation.h"

#include <algorithm>
#include <string>

#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/Settings.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiSprite.h"

namespace {

constexpr int32_t kRayCount = 10;
constexpr float kRayStepDegrees = 36.0f;
constexpr int32_t kStarCount = 60;
constexpr int32_t kSpinMs = 1000;
constexpr int32_t kRingFrames = 75;
constexpr int32_t kRayPulseFrames = 60;
constexpr int32_t kDoneFrames = 45;
constexpr int32_t kSoundWaitFrames = 12;
constexpr float kRayLarge = 1.5f;
constexpr float kRaySmall = 0.5f;

// A sprite of the named template's "sprite" node; null without one.
GuiSprite *FromTemplate(const char *name, KUIElement *parent) {
    XMLData *shape = GuiFactory::GetTemplate(name);
    XMLData *sprite = shape ? shape->GetChild("sprite") : nullptr;
    if (!sprite) return nullptr;
    KUIElement *built = GuiFactory::Create(sprite, parent, nullptr);
    auto *result = dynamic_cast<GuiSprite *>(built);
    if (!result) delete built;
    return result;
}

// A tween counted in frames rather than milliseconds.
template <class T> T *WithFrames(T *animation, int32_t frames) {
    animation->frames = frames;
    return animation;
}

KUIElement *Carried(EEvent *event) {
    auto *carrier = dynamic_cast<EEventElement *>(event);
    return carrier ? carrier->GetElement() : nullptr;
}

template <class List> bool Holds(const List &list, KUIElement *element) {
    return element && std::find(list.begin(), list.end(), element) != list.end();
}

} // namespace

GuiChallengeAnimation::GuiChallengeAnimation(KUIElement *parentElement, GuiSprite *badgeSprite)
    : KUIElement(parentElement), badge(badgeSprite) {
    addClassTag("GuiChallengeAnimation");
    effectsOn = Settings::current ? Settings::current->effects : true;
    EventHandler::appendMemberCallback("EVENT_LOOP_THIS_LINE", this, &GuiChallengeAnimation::OnLoopThisLine);
    EventHandler::appendMemberCallback("EVENT_LOOP_CHALLENGE_STAR", this,
                                       &GuiChallengeAnimation::OnLoopChallengeStar);
    if (effectsOn) {
        ring = FromTemplate("VICTORY_RING", this);
        gleam = FromTemplate("STAR_GLEAM", this);
        for (int32_t k = 1; k <= kRayCount; ++k) {
            GuiSprite *ray = FromTemplate("VICTORY_LINE", this);
            if (!ray) continue;
            ray->setRotation(kRayStepDegrees * static_cast<float>(k));
            lines.push_back(ray);
        }
        for (int32_t i = 0; i < kStarCount; ++i) {
            GuiSprite *star = FromTemplate("VICTORY_STAR", this);
            if (!star) continue;
            star->setScale(TessalyExtensions::RandomFloat(0.05f, 0.5f));
            star->setCenter(star->getWidth() / 2.0f, star->getHeight() / 2.0f);
            BasicAnimation::AddAnimation(new AnimationRotation(star, kSpinMs, 360.0f, nullptr, true));
            stars.push_back(star);
        }
    }
    setSize(100.0f, 100.0f);
}

GuiChallengeAnimation::~GuiChallengeAnimation() {
    // The stars spin from construction on, before Start lists them, so every
    // piece is stopped, not only the listed ones.
    for (KUIElement *element : animated)
        BasicAnimation::StopAnimationsOfElement(element);
    for (KUIElement *piece : {static_cast<KUIElement *>(ring), static_cast<KUIElement *>(gleam)})
        if (piece) BasicAnimation::StopAnimationsOfElement(piece);
    for (GuiSprite *ray : lines)
        BasicAnimation::StopAnimationsOfElement(ray);
    for (GuiSprite *star : stars)
        BasicAnimation::StopAnimationsOfElement(star);
    BasicAnimation::StopAnimationsOfElement(this);
    EventHandler::RemoveEventsRelatedTo(this);
    animated.clear();
    lines.clear();
    stars.clear();
}

void GuiChallengeAnimation::Start() {
    using TessalyExtensions::RandomInt;
    if (effectsOn) {
        if (ring) {
            ring->setPosition(-ring->getWidth() / 2.0f, -ring->getHeight() / 2.0f);
            ring->setCenter(ring->getWidth() / 2.0f, ring->getHeight() / 2.0f);
            ring->setScaleXY(-0.75f, -0.75f);
            auto *grow = WithFrames(new AnimationScale(ring, 0, 1.5f, 1.5f), kRingFrames);
            grow->nextAnimations.push_back(WithFrames(new AnimationAlpha(ring, 0, 0.0f), kRingFrames));
            BasicAnimation::AddAnimation(grow);
            animated.push_back(ring);
        }
        for (GuiSprite *ray : lines) {
            animated.push_back(ray);
            ray->setScaleXY(kRayLarge, kRayLarge);
            auto *wait = new BasicAnimation(false, ray, RandomInt(1.0f, 1000.0f));
            wait->SetCompleteEvent(new EEventElement("EVENT_LOOP_THIS_LINE", ray));
            BasicAnimation::AddAnimation(wait);
        }
        for (GuiSprite *star : stars) {
            animated.push_back(star);
            EventHandler::TriggerEvents(new EEventElement("EVENT_LOOP_CHALLENGE_STAR", star));
        }
        if (gleam) {
            gleam->SetLoop(true);
            gleam->Rewind();
            gleam->Play();
            gleam->bringToFront();
        }
    }
    if (badge) {
        badge->SetLoop(true);
        badge->Rewind();
        badge->Play();
    }
    bringToFront();
    animated.push_back(this);
    auto *wait = WithFrames(new BasicAnimation(false, this, 0), kDoneFrames);
    wait->SetCompleteEvent(new EEventElement("EVENT_ANIMATION_DONE", this));
    BasicAnimation::AddAnimation(wait);
}

void GuiChallengeAnimation::OnLoopThisLine(EEvent *event) {
    KUIElement *ray = Carried(event);
    if (!Holds(lines, ray)) return;
    auto *shrink = WithFrames(new AnimationScale(ray, 0, kRaySmall, kRaySmall), kRayPulseFrames);
    auto *grow = WithFrames(new AnimationScale(ray, 0, kRayLarge, kRayLarge), kRayPulseFrames);
    grow->SetCompleteEvent(new EEventElement("EVENT_LOOP_THIS_LINE", ray));
    shrink->nextAnimations.push_back(grow);
    BasicAnimation::AddAnimation(shrink);
}

void GuiChallengeAnimation::OnLoopChallengeStar(EEvent *event) {
    using TessalyExtensions::RandomInt;
    KUIElement *star = Carried(event);
    if (!Holds(stars, star)) return;
    // The row is drawn before the column.
    const int32_t row = RandomInt(-400.0f, 200.0f);
    const int32_t column = RandomInt(-400.0f, 200.0f);
    star->setPosition(static_cast<float>(column), static_cast<float>(row));
    star->setAlpha(0.0f);
    auto *wait = new BasicAnimation(false, star, RandomInt(0.0f, 2000.0f));
    auto *show = new AnimationAlpha(star, RandomInt(0.0f, 1000.0f), 1.0f);
    auto *hide = new AnimationAlpha(star, RandomInt(0.0f, 1000.0f), 0.0f);
    hide->SetCompleteEvent(new EEventElement("EVENT_LOOP_CHALLENGE_STAR", star));
    show->nextAnimations.push_back(hide);
    wait->nextAnimations.push_back(show);
    BasicAnimation::AddAnimation(wait);
}

void GuiChallengeAnimation::StartSwoop() {
    bringToFront();
    if (badge) {
        badge->bringToFront();
        badge->animatePositionTo(g_widescreen ? 450.0f : 270.0f, 700.0f, 200.0, 1000.0, kEaseIn);
        badge->animateScaleTo(0.0f, 600.0, 400.0, kEaseIn);
    }
    auto *wait = WithFrames(new BasicAnimation(false, this, 0), kSoundWaitFrames);
    wait->nextAnimations.push_back(new AnimationPlaySound(this, 1000, "sounds/sfx/old/swoopA.ogg"));
    BasicAnimation::AddAnimation(wait);
    animateAlphaTo(0.0f, 0.0, 700.0, kEaseIn);
}
