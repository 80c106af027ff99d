#include "game/ui/screens/milestones/ViewNewspaper.h"

#include "game/ui/screens/milestones/LeastScreen.h"

void ViewNewspaper::init() {
    LoadTemplate("NEWSPAPER");
    // The page's button takes the click before the screen hears it, so the
    // button itself must close the page.
    LeastScreen::ArmContinueButton(this, "EVENT_NEWSPAPER_CONTINUE");
    AddListener("EVENT_NEWSPAPER_CONTINUE", this, &ViewNewspaper::OnContinue);
}

void ViewNewspaper::OnContinue(EEvent *) {
    LeastScreen::Close(this);
}

void ViewNewspaper::SetHeadline(const std::string &key, bool prize, const std::vector<std::string> &values) {
    headline = key;
    prizeHeadline = prize;
    headlineValues = values;
}

void ViewNewspaper::OnKey(int32_t keyCode, bool released) {
    if (LeastScreen::IsCloseKey(keyCode, released)) LeastScreen::Close(this);
}

void ViewNewspaper::OnMouseButton(int32_t, bool released) {
    if (released) LeastScreen::Close(this);
}
