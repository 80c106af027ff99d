// GuiChallengeUpdateAnimation: a challenge made progress. The challenge
// icon leaps from the menu bar's progress button to the middle of the
// screen, grows, holds, then spins back into the button, where it bursts
// into stars (with the "effects" setting) and fades: 52 frames of tweens.
//  - It aims 140 units lower while the sidebar's trophy flight is in flight.
//  - The hold's end raises "EVENT_CHALLENGE_UPDATE_ZOOMED" and the landing
//    "EVENT_CHALLENGE_UPDATE_SPLASH", each carrying this widget; the trophy
//    flight raises the same names with itself, so each acts on its own only.
//  - Without a menu bar the flight starts and ends at the screen's centre.
//  - The sidebar owns it and deletes it when the next one starts.
// Main thread only.
#pragma once

#include "engine/ui/KUIElement.h"

class EEvent;
class GuiSprite;
class KSound;

class GuiChallengeUpdateAnimation : public KUIElement {
public:
    static constexpr const char *kSound = "sounds/sfx/sfxBuildingRollover.ogg";

    explicit GuiChallengeUpdateAnimation(KUIElement *parentElement);
    // Stops the tweens, drops the listeners, releases the sound.
    ~GuiChallengeUpdateAnimation() override;
    GuiChallengeUpdateAnimation(const GuiChallengeUpdateAnimation &) = delete;
    GuiChallengeUpdateAnimation &operator=(const GuiChallengeUpdateAnimation &) = delete;

    // The end of the hold: the sound again.
    void OnZoomed(EEvent *event);
    // The landing: the stars, then the flight is over.
    void OnSplash(EEvent *event);

    GuiSprite *sprite = nullptr;
    KSound *sound = nullptr;
    float homeX = 0.0f;
    float homeY = 0.0f;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    bool inFlight = false;

private:
    void AddListener(const char *eventName, void (GuiChallengeUpdateAnimation::*handler)(EEvent *));
};
