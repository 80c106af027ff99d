// ViewOutro: the end of a finished game, over the hidden map. It plays the
// picture sequence of its "OUTRO" template's "outro" node beside that
// sequence's caption ("TXT_CAPTION"); its continue button or Escape shuts the
// view stack down to the main menu (or closes the outro when there is none).
// The milestone screens build the rest.
#pragma once

#include <cstdint>

#include "game/ui/screens/View.h"

class EEvent;
class GuiOutro;

class ViewOutro : public View {
public:
    ViewOutro();

    void OnKey(int32_t keyCode, bool released) override;
    // "EVENT_OUTRO_CONTINUE", raised by the continue button.
    void OnContinue(EEvent *event);

    // Null when the template has no "outro" node.
    GuiOutro *outro = nullptr;
};
