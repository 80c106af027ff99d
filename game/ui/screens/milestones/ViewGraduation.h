// ViewGraduation: the graduation screen of a degree course. The character
// that completes a degree pushes it on the view stack; the screen announces
// the completion itself, once, when it first becomes the active view. For
// now it holds only that; the milestone screens build its picture and text.
#pragma once

#include <string>

#include "game/ui/screens/View.h"

class ViewGraduation : public View {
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
