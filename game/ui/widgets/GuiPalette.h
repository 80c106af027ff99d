// GuiPalette: a colour chooser. While the mouse button is held on its
// picture, the pixel under the pointer is read from the picture's own raw
// pixels, a marker (outline and a fill tinted with the colour) moves to
// that point, and "EVENT_PALETTE_PICK" announces the colour, once a frame.
//  - Built from a "palette" template: sprites "colors" (whose file must be
//    a private copy so that its pixels are kept) and "colorChoiceFrame",
//    and the "spritecolor" "frameColor".
//  - A palette missing a part, or whose picture has no pixels, ignores
//    presses.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/ui/KUIElement.h"
#include "game/framework/RGB.h"

class GuiSprite;
class GuiSpriteColor;
class XMLData;

class GuiPalette : public KUIElement {
public:
    GuiPalette(KUIElement *parentElement, XMLData *node);
    ~GuiPalette() override = default;

    void InitWithXML(XMLData *node);
    // Picks the colour at a point of the picture: marks it and tells
    // EVENT_PALETTE_PICK.
    void PickColor(int32_t atX, int32_t atY);
    // Only marks the point, as a chooser opening on a colour chosen
    // before does: nothing is picked until the player clicks. False for a
    // point outside the picture or without its pixels.
    bool MarkColor(int32_t atX, int32_t atY);
    RGB GetPickedColor() const { return pickedColor; }

    GuiSprite *GetColors() const { return colors; }
    GuiSprite *GetChoiceFrame() const { return colorChoiceFrame; }
    GuiSpriteColor *GetFrameColor() const { return frameColor; }

    // A press picks at once: a quick click is down and up again before
    // the frame in which a held button is read.
    void onDown() override;
    void onCurrentlyDown() override;

    static KUIElement *Construct(KUIElement *parent, XMLData *node);
    // Files "palette" with the GUI factory.
    static void RegisterFactoryRow();

private:
    RGB pickedColor;
    GuiSprite *colors = nullptr;
    GuiSprite *colorChoiceFrame = nullptr;
    GuiSpriteColor *frameColor = nullptr;
};
