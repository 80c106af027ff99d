// ViewWedding: the wedding screen, pushed by the friends screen when the
// player marries. It shows the couple's avatars and a line naming the
// spouse, and closes on its continue button or Escape. While it is on top
// the map holds its challenge announcements (it looks for the class tag
// "ViewWedding"). Main thread only.
#pragma once

#include "game/ui/screens/milestones/MilestoneScreen.h"

class ViewWedding : public MilestoneScreen {
public:
    ViewWedding();
};
