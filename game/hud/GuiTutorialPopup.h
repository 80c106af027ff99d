// GuiTutorialPopup: the tutorial pop-up of a view. For now only the widget
// itself, so that views can hold and discard one; the tutorial hooks of
// views build its contents, buttons and voice-over.
#pragma once

#include "game/gui/GuiSprite.h"

class GuiTutorialPopup : public GuiSprite {
public:
    explicit GuiTutorialPopup(KUIElement *parentElement);
};
