#include "game/ui/screens/milestones/ViewNewspaper.h"

#include "game/ui/screens/milestones/LeastScreen.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiText.h"

namespace {

GuiText *NewspaperText(View *view, const char *name) {
    auto found = view->namedElements.find(name);
    return found == view->namedElements.end() ? nullptr : dynamic_cast<GuiText *>(found->second);
}

} // namespace

void ViewNewspaper::init() {
    LoadTemplate("NEWSPAPER");
    // The page's button takes the click before the screen hears it, so the
    // button itself must close the page.
    LeastScreen::ArmContinueButton(this, "EVENT_NEWSPAPER_CONTINUE");
    AddListener("EVENT_NEWSPAPER_CONTINUE", this, &ViewNewspaper::OnContinue);
    if (GuiText *line = NewspaperText(this, "TXT_PRIZE")) line->setVisible(false, false);
}

void ViewNewspaper::OnContinue(EEvent *) {
    LeastScreen::Close(this);
}

void ViewNewspaper::SetHeadline(const std::string &key, bool prize, const std::vector<std::string> &values) {
    headline = key;
    prizeHeadline = prize;
    headlineValues = values;
    // A prize page's key is the research topic and its value the
    // researcher: the prize headline names both.
    const std::string text = FontSystem::GetString(key, values);
    headlineText = prize ? FontSystem::GetString("NEWSPAPER_PRIZE_HEADLINE",
                                                 {values.empty() ? std::string() : values.front(), text})
                         : text;
    if (GuiText *shown = NewspaperText(this, "TXT_HEADLINE")) shown->SetStringID("NEWSPAPER_HEADLINE", {headlineText});
    if (GuiText *line = NewspaperText(this, "TXT_PRIZE")) line->setVisible(prize, false);
}

void ViewNewspaper::OnKey(int32_t keyCode, bool released) {
    if (LeastScreen::IsDismissKey(keyCode, released)) LeastScreen::Close(this);
}

void ViewNewspaper::OnMouseButton(int32_t, bool released) {
    if (released) LeastScreen::Close(this);
}
