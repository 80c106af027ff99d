// GuiAntic: an ambient animation of a screen. For now the least the views
// need: the running flag they set or clear, and starting and stopping the
// frame animation. The HUD work builds the antic from its layout node, with
// its random delay.
#pragma once

#include "game/gui/GuiSprite.h"

class GuiAntic : public GuiSprite {
public:
    explicit GuiAntic(KUIElement *parentElement);

    // Plays the frames again from the current one.
    void Start();
    // Stops the frame animation.
    void StopAll();

    bool running = false;
};
