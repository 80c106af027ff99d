// ViewCompletedOrvanta: the goal-completion screen, shown when the player has
// completed every challenge of the pie. It sets the final-screen flag, which
// also holds every tutorial tip back, raises "EVENT_DO_PIE_UNLOCKS" (true)
// for the challenge pie as it opens, and its continue button (or Escape or Return)
// closes it and raises "EVENT_PAUSE_THEN_END_GAME" once: the map ends the
// game there.
//  - OnQuestComplete, subscribed to "EVENT_QUEST_COMPLETE" once the data is
//    loaded, notes that the completed quest was the last open one and, a
//    second later (the building screen of the visit that did it has opened
//    by then), raises "EVENT_SHOW_COMPLETED_ORVANTA". OnShowGoal answers it
//    over the map; until the map is on top, with no popup and no challenge
//    victory under way, the event waits in the popup queue, which brings it
//    back each time a view closes. A game already ended, or a goal screen
//    already on the stack, opens none.
// Main thread only.
#pragma once

#include "game/ui/screens/milestones/MilestoneScreen.h"

class ViewCompletedOrvanta : public MilestoneScreen {
public:
    ViewCompletedOrvanta();

    void OnKey(int32_t keyCode, bool released) override;
    // "EVENT_COMPLETED_ORVANTA_CONTINUE": closes and ends the game.
    void OnContinue(EEvent *event) override;

    // "EVENT_QUEST_COMPLETE" (`EEventQuest`).
    static void OnQuestComplete(EEvent *event);
    // "EVENT_SHOW_COMPLETED_ORVANTA": the screen, or the event queued.
    static void OnShowGoal(EEvent *event);
    // Every quest complete, the game not ended, no goal screen up.
    static bool IsGoalDue();
    // Subscribes OnQuestComplete, replacing an earlier subscription; the
    // loading calls it with the data.
    static void Subscribe();
    // Every quest of the challenge manager complete (false without one or
    // without quests).
    static bool EveryQuestComplete();

    bool endRaised = false;
};
