// ViewNewspaper: the newspaper with one headline. For now it builds its
// "NEWSPAPER" template, keeps the headline it is given and closes on Escape,
// a click or its continue button, returning to the screen under it; the page
// itself comes with the screen's content.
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
    // values of its placeholders.
    void SetHeadline(const std::string &key, bool prize, const std::vector<std::string> &values);

    void OnKey(int32_t keyCode, bool released) override;
    void OnMouseButton(int32_t button, bool released) override;
    // "EVENT_NEWSPAPER_CONTINUE", raised by the continue button.
    void OnContinue(EEvent *event);

    const std::string &GetHeadline() const { return headline; }
    bool IsPrize() const { return prizeHeadline; }
    const std::vector<std::string> &GetValues() const { return headlineValues; }

private:
    std::string headline;
    bool prizeHeadline = false;
    std::vector<std::string> headlineValues;
};
