// GuiChallengeUpdateAnimation: a challenge made progress. The challenge
// icon leaps from the menu bar's progress button to the middle of the
// screen, grows, holds, then spins back into the button, where it bursts
// into stars (with the "effects" setting) and fades: 52 frames of tweens.
//  - It aims 140 units lower while the sidebar's trophy flight is in flight.
//  - The hold's end raises "EVENT_CHALLENGE_UPDATE_ZOOMED" and the landing
//    "EVENT_CHALLENGE_UPDATE_SPLASH", each carrying this widget; the trophy
//    flight raises the same names with itself, so each acts on its own only.
//  - Without a menu bar the flight starts and ends at the screen's centre.
//  - The flight itself is GuiIconFlightAnimation's.
//  - The sidebar owns it and deletes it when the next one starts.
// Main thread only.
#pragma once

#include "game/ui/hud/GuiIconFlightAnimation.h"

class GuiChallengeUpdateAnimation : public GuiIconFlightAnimation {
public:
    explicit GuiChallengeUpdateAnimation(KUIElement *parentElement);
};
