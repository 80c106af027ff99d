// GuiTimeAnimation: the player's maximum energy changed. A copy of the time
// meter pops up at the pointer, spins to the middle of the screen, and its
// maximum line climbs (or drops) from the old level to the new one with
// sparkles; fireworks go off (with the "effects" setting), an energy
// attention puller flies to the sidebar, and the meter flies off to the top
// right and fades: about 3.7 s of frame-counted tweens.
//  - The tween chain raises "EVENT_TIMEANIM_TRAIL", "EVENT_TIMEANIM_FIREWORKS"
//    and "EVENT_TIMEANIM_PULLER" carrying this animation; each handler
//    ignores those of another one.
//  - The sidebar owns it and deletes it when the next one starts.
// Main thread only.
#pragma once

#include "engine/ui/KUIElement.h"

class EEvent;
class GuiAttentionPuller;
class GuiFireworks;
class GuiMeter;
class GuiTrail;

class GuiTimeAnimation : public KUIElement {
public:
    GuiTimeAnimation(KUIElement *parentElement, float oldMaximum, float newMaximum);
    // Stops the tweens and the listeners, then deletes the puller, the
    // fireworks, the trail, the line holder and the meter.
    ~GuiTimeAnimation() override;
    GuiTimeAnimation(const GuiTimeAnimation &) = delete;
    GuiTimeAnimation &operator=(const GuiTimeAnimation &) = delete;

    // The line starts to climb: the sparkles run.
    void OnTrail(EEvent *event);
    // The line has arrived: the sparkles stop, the fireworks go off.
    void OnFireworks(EEvent *event);
    // The energy puller from under the meter to the sidebar.
    void OnPuller(EEvent *event);

    // The line's height in the meter for a maximum: (1 - share) x height,
    // the share of 1550 held at 0.98.
    float LineLevel(float maximum) const;
    // From its start until the meter has faded out at the top right.
    bool IsFlying() const;

    GuiMeter *meter = nullptr;
    KUIElement *lineHolder = nullptr;
    GuiTrail *trail = nullptr;
    GuiFireworks *fireworks = nullptr;
    GuiAttentionPuller *puller = nullptr;
    // How far up and left the meter stands of where it shows (see the
    // constructor); 0 for a meter drawn at its own size.
    float insetX = 0.0f;
    float insetY = 0.0f;

private:
    void AddListener(const char *eventName, void (GuiTimeAnimation::*handler)(EEvent *));
    // The event carries this animation.
    bool IsMine(EEvent *event) const;
};
