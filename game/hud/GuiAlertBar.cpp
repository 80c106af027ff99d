#include "game/hud/GuiAlertBar.h"

#include "game/app/Orvanta2.h"

GuiAlertBar *g_alertBar = nullptr;

GuiAlertBar::GuiAlertBar(KUIElement *parentElement) : KUIElement(parentElement), homeParent(parentElement) {
    addClassTag("GuiAlertBar");
    setName("GuiAlertBar");
    setPosition(0.0f, 0.0f);
    setSize(static_cast<float>(Orvanta2::LogicalWidth()), static_cast<float>(Orvanta2::kLogicalHeight));
}

void GuiAlertBar::ReturnHome() {
    if (homeParent && getParent() != homeParent) setParent(homeParent);
    setPosition(0.0f, 0.0f);
}
