// ViewNewspaper: the newspaper with one headline. It builds its "NEWSPAPER"
// template and shows the headline it is given in "TXT_HEADLINE": the text
// of the key with its values, or for a prize page (research that may win
// the Knobel Prize) the prize headline around that text, with the prize
// line "TXT_PRIZE" over it. Escape, Return, a click or its continue button close
// it, returning to the screen under it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/screens/View.h"

class EEvent;

class ViewNewspaper : public View {
public:
    ViewNewspaper() : View("ViewNewspaper") {}

    // Builds "NEWSPAPER" and arms its "BTN_CONTINUE".
    void init();
    // The headline's string key, whether it announces a prize, and the
    // values of its placeholders; shown at once when the page is built.
    void SetHeadline(const std::string &key, bool prize, const std::vector<std::string> &values);

    void OnKey(int32_t keyCode, bool released) override;
    void OnMouseButton(int32_t button, bool released) override;
    // "EVENT_NEWSPAPER_CONTINUE", raised by the continue button.
    void OnContinue(EEvent *event);

    const std::string &GetHeadline() const { return headline; }
    bool IsPrize() const { return prizeHeadline; }
    const std::vector<std::string> &GetValues() const { return headlineValues; }
    // The headline as the page shows it.
    const std::string &GetHeadlineText() const { return headlineText; }

private:
    std::string headline;
    bool prizeHeadline = false;
    std::vector<std::string> headlineValues;
    std::string headlineText;
};
