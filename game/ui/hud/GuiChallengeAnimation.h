// GuiChallengeAnimation: the burst of light behind a won challenge's badge.
// An expanding ring that fades, ten pulsing rays, a gleam and sixty small
// spinning stars twinkling at random places (these only while the player's
// "effects" setting was on at construction). Start loops the badge and
// raises "EVENT_ANIMATION_DONE" (with the animation) 45 frames later, with
// effects or without; StartSwoop sends the badge away with a sound while
// the light fades. The rays and stars loop through "EVENT_LOOP_THIS_LINE" and
// "EVENT_LOOP_CHALLENGE_STAR"; every animation hears both, so each acts only
// on pieces of its own. The badge belongs to the screen; the pieces are
// children of the animation. Main thread only.
#pragma once

#include <vector>

#include "engine/ui/KUIElement.h"

class EEvent;
class GuiSprite;

class GuiChallengeAnimation : public KUIElement {
public:
    GuiChallengeAnimation(KUIElement *parentElement, GuiSprite *badgeSprite);
    // Stops every tween of its pieces and of itself and drops its listeners.
    ~GuiChallengeAnimation() override;
    GuiChallengeAnimation(const GuiChallengeAnimation &) = delete;
    GuiChallengeAnimation &operator=(const GuiChallengeAnimation &) = delete;

    void Start();
    void StartSwoop();
    void OnLoopThisLine(EEvent *event);
    void OnLoopChallengeStar(EEvent *event);

    // Null where the effects are off or a template is missing.
    GuiSprite *ring = nullptr;
    GuiSprite *gleam = nullptr;
    std::vector<GuiSprite *> lines;
    std::vector<GuiSprite *> stars;
    GuiSprite *badge = nullptr;
    std::vector<KUIElement *> animated;
    bool effectsOn = true;
};
