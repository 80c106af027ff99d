// ViewNewBaby: the new-baby screen, pushed by the friends screen after a
// birth. It names the newest kid's sex (the boy's text or the girl's),
// shows the parents' avatars, and closes on its continue button or Escape.
// Main thread only.
#pragma once

#include "game/ui/screens/milestones/MilestoneScreen.h"

class ViewNewBaby : public MilestoneScreen {
public:
    explicit ViewNewBaby(bool boy);

    const bool boy;
};
