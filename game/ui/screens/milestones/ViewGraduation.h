// ViewGraduation: the graduation screen of a degree course. The character
// that completes a degree pushes it on the view stack; the screen announces
// the completion itself, once, when it first becomes the active view. It
// shows the player's portrait and a line naming the degree, and closes on
// its continue button or Escape. While it is on top the map holds its
// challenge announcements (it looks for the class tag "ViewGraduation").
// Main thread only.
#pragma once

#include <string>

#include "game/ui/screens/milestones/MilestoneScreen.h"

class ViewGraduation : public MilestoneScreen {
public:
    explicit ViewGraduation(std::string courseID);

    std::string GetCourseID() const { return course; }

protected:
    // Raises "EVENT_COURSE_COMPLETED" for the player with the course id and
    // 1, the first time only.
    void OnActivated() override;

private:
    std::string course;
    bool announced = false;
};
