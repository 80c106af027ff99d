#include "game/gui/GuiButton.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<GuiButton *> &Buttons() {
    static std::vector<GuiButton *> buttons;
    return buttons;
}
} // namespace

GuiButton::GuiButton() {
    Buttons().push_back(this);
}

GuiButton::~GuiButton() {
    auto &buttons = Buttons();
    buttons.erase(std::remove(buttons.begin(), buttons.end(), this), buttons.end());
}

void GuiButton::SetAllActive(bool isActive) {
    for (GuiButton *button : Buttons())
        button->active = isActive;
}
