#include "game/hud/GuiAntic.h"

GuiAntic::GuiAntic(KUIElement *parentElement) : GuiSprite(parentElement, 1, true) {
    addClassTag("GuiAntic");
}

void GuiAntic::Start() {
    Play();
}

void GuiAntic::StopAll() {
    Stop();
}
