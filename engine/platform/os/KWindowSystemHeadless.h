// The headless backend of the window-system interface: nothing is shown.
// Every call is recorded, and the answers of dialogs come from a script of
// queued answers (the default answer when the script is empty).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/platform/os/KWindowSystem.h"

class KWindowSystemHeadless : public KWindowSystem {
public:
    struct Call {
        std::string kind; // "messageBox", "reportDialog", "bringToFront"
        std::string caption;
        std::string text;
        std::string firstButton;
        std::string secondButton;
    };

    int messageBox(const char *caption, const char *text) override;
    int reportDialog(const char *message, const char *firstButton, const char *caption,
                     const char *secondButton) override;
    int showCursor() override { return ++cursorCount; }
    int hideCursor() override { return --cursorCount; }
    void bringToFront() override;

    void queueAnswer(int answer) { answers.push_back(answer); }

    std::vector<Call> calls;
    std::deque<int> answers;
    int cursorCount = 0;

private:
    int nextAnswer(int fallback);
};
