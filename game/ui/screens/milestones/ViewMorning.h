// ViewMorning: the morning screen, also the progress screen of the menu bar.
// Made, it hides the map's heads-up display and shows the race of the
// active challenge: the player's marker on its lane at the share of the
// challenge done, the opponent's (when the challenge has one) on the lane
// under it at the share of its days gone. Both markers are portraits that
// take no input, at fixed spots worked out once. Its continue button or
// Escape or Return closes it ("EVENT_CLOSE"); a morning that advances the day then
// advances it and asks for the rent check; both then turn the map to day.
// Deleted, an advancing morning that was continued raises
// "EVENT_CLOSE_MORNING" (the map's end-of-game check and save), and the
// heads-up display comes back.
// Main thread only.
#pragma once

#include <cstdint>

#include "game/ui/screens/milestones/MilestoneScreen.h"

class Challenge;
class Character;
class EEvent;
class GuiMarker;

class ViewMorning : public MilestoneScreen {
public:
    explicit ViewMorning(bool advanceDay);
    ~ViewMorning() override;

    void OnKey(int32_t keyCode, bool released) override;
    // "EVENT_MORNING_CONTINUE", raised by the continue button: the close
    // and the day's advance, once, while this is the active view.
    void OnContinue(EEvent *event) override;

    bool advance;
    // The markers, owned by the screen; the opponent's is null without an
    // active challenge that has one.
    GuiMarker *playerMarker = nullptr;
    GuiMarker *opponentMarker = nullptr;
    // The shares of the lanes the markers stand at, 0 to 1.
    float playerShare = 0.0f;
    float opponentShare = 0.0f;

private:
    void ShowChallenge(Challenge *challenge);
    // A marker of the character on the named lane at the share of its
    // length, anchored there; null when the layout has no such lane.
    GuiMarker *PlaceMarker(Character *character, const char *lane, float share);

    bool closed = false;
};
