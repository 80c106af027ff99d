#include "engine/platform/os/KWindowSystemHeadless.h"

namespace {
std::string text(const char *s) { return s ? s : ""; }
} // namespace

int KWindowSystemHeadless::nextAnswer(int fallback) {
    if (answers.empty()) return fallback;
    int answer = answers.front();
    answers.pop_front();
    return answer;
}

int KWindowSystemHeadless::messageBox(const char *caption, const char *message) {
    calls.push_back({"messageBox", text(caption), text(message), "", ""});
    return nextAnswer(1);
}

int KWindowSystemHeadless::reportDialog(const char *message, const char *firstButton, const char *caption,
                                        const char *secondButton) {
    calls.push_back({"reportDialog", text(caption), text(message), text(firstButton), text(secondButton)});
    return nextAnswer(0);
}

void KWindowSystemHeadless::bringToFront() { calls.push_back({"bringToFront", "", "", "", ""}); }
