// GuiIconFlightAnimation: the flight both the challenge and the trophy
// animations make. An alert icon leaps from a menu-bar button to the middle
// of the screen, grows, holds, then spins back into the button, where it
// bursts into stars (with the "effects" setting) and fades.
//  - It aims 140 units lower while the other flight is in flight.
//  - The hold's end raises "EVENT_CHALLENGE_UPDATE_ZOOMED" and the landing
//    "EVENT_CHALLENGE_UPDATE_SPLASH", each carrying this widget; both
//    flights raise the same names, so each acts on its own events only.
//  - Without the button the flight starts and ends at the screen's centre.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/ui/KUIElement.h"

class EEvent;
class GuiSprite;
class KSound;

class GuiIconFlightAnimation : public KUIElement {
public:
    static constexpr const char *kSound = "sounds/sfx/sfxBuildingRollover.ogg";

    // Stops the tweens, drops the listeners, releases the sound.
    ~GuiIconFlightAnimation() override;
    GuiIconFlightAnimation(const GuiIconFlightAnimation &) = delete;
    GuiIconFlightAnimation &operator=(const GuiIconFlightAnimation &) = delete;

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

protected:
    // Builds the icon of the alert id at the button and starts the flight.
    GuiIconFlightAnimation(KUIElement *parentElement, const char *classTag, KUIElement *homeButton,
                           int32_t alertId, bool otherInFlight);

private:
    void AddListener(const char *eventName, void (GuiIconFlightAnimation::*handler)(EEvent *));
};
