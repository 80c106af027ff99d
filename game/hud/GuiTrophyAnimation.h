// GuiTrophyAnimation: a trophy was won. The trophy icon leaps from the menu
// bar's trophies button to the middle of the screen, grows, holds, then
// spins back into the button, where it bursts into stars (with the
// "effects" setting) and fades: 52 frames of tweens.
//  - It aims 140 units lower while the sidebar's challenge flight is in
//    flight.
//  - It raises the challenge flight's "EVENT_CHALLENGE_UPDATE_ZOOMED" and
//    "EVENT_CHALLENGE_UPDATE_SPLASH" carrying itself, so the listeners of
//    those names (the menu bar's hint) hear both flights; each flight acts
//    on its own events only.
//  - Without a menu bar the flight starts and ends at the screen's centre.
//  - The sidebar owns it and deletes it when the next one starts.
// Main thread only.
#pragma once

#include "engine/ui/KUIElement.h"

class EEvent;
class GuiSprite;
class KSound;

class GuiTrophyAnimation : public KUIElement {
public:
    static constexpr const char *kSound = "sounds/sfx/sfxBuildingRollover.ogg";

    explicit GuiTrophyAnimation(KUIElement *parentElement);
    // Stops the tweens, drops the listeners, releases the sound.
    ~GuiTrophyAnimation() override;
    GuiTrophyAnimation(const GuiTrophyAnimation &) = delete;
    GuiTrophyAnimation &operator=(const GuiTrophyAnimation &) = delete;

    // The end of the hold: the sound again.
    void OnZoomed(EEvent *event);
    // The landing: the stars, then the flight is over.
    void OnSplash(EEvent *event);

    GuiSprite *icon = nullptr;
    KSound *sound = nullptr;
    float homeX = 0.0f;
    float homeY = 0.0f;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    bool inFlight = false;

private:
    void AddListener(const char *eventName, void (GuiTrophyAnimation::*handler)(EEvent *));
};
