// ViewAmountSelect: the view in which the bank screen asks for an amount. It
// holds one quantity selector, made by the screen as a child of the view,
// and closes on "EVENT_CLOSE" like every view; the panel that receives the
// chosen amount raises that event. Main thread only.
#pragma once

#include "game/ui/screens/View.h"

class GuiQuantitySelector;

class ViewAmountSelect : public View {
public:
    ViewAmountSelect();
    ~ViewAmountSelect() override;

    // Not owned: a child of the view.
    GuiQuantitySelector *selector = nullptr;
};
