#include "game/gui/GuiTip.h"

GuiTip *GuiTip::s_shownTip = nullptr;

GuiTip::GuiTip(KUIElement *parentElement) : KUIElement(parentElement) {
    addClassTag("GuiTip");
    setVisible(false, false);
}

GuiTip::~GuiTip() {
    if (s_shownTip == this) s_shownTip = nullptr;
}

void GuiTip::Show() {
    setVisible(true, false);
    s_shownTip = this;
}

void GuiTip::Hide() {
    setVisible(false, false);
}
