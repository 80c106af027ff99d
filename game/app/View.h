// View: a screen on the view stack. For now it holds only the tutorial
// trigger that the game's rules call; the view framework builds the views,
// the stack and the tutorial pop-up.
#pragma once

#include <string>

class View {
public:
    // Shows the tutorial tip of the id over the top view unless it was
    // shown before, and marks it shown unless it is repeatable. For now
    // nothing is shown: the tip is only marked.
    static void TriggerTutorial(const std::string &id);
};
