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
//  - The flight itself is GuiIconFlightAnimation's.
//  - The sidebar owns it and deletes it when the next one starts.
// Main thread only.
#pragma once

#include "game/ui/hud/GuiIconFlightAnimation.h"

class GuiTrophyAnimation : public GuiIconFlightAnimation {
public:
    explicit GuiTrophyAnimation(KUIElement *parentElement);
};
