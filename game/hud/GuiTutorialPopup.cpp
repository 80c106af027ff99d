#include "game/hud/GuiTutorialPopup.h"

GuiTutorialPopup::GuiTutorialPopup(KUIElement *parentElement) : GuiSprite(parentElement, 0, false) {
    setName("TutorialPopup");
}
