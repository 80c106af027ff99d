// GuiAnimatedInfoBackground: the background of an information box that
// unrolls upwards to fit its text ("animatedinfoboxbg"). A fixed bottom cap
// and, above it, a window (the mask, clipping its children) through which a
// tall top image slides into view. The element's origin is the lower edge of
// the cap. SlideElement(amount) shows amount units of the top image above
// the cap and raises "EVENT_INFOBOX_ANIM_DONE" (the slide's number) when the
// slide has ended; a new slide replaces a running one, whose event is never
// raised. An image that does not load leaves its piece 0 x 0 (logged).
// Main thread only; the slide numbers are shared by every background.
#pragma once

#include <cstdint>
#include <string>

#include "game/ui/widgets/GuiSprite.h"

class KGraphic;
class XMLData;

class GuiAnimatedInfoBackground : public GuiSprite {
public:
    GuiAnimatedInfoBackground(KUIElement *parentElement, XMLData *node);
    ~GuiAnimatedInfoBackground() override;
    GuiAnimatedInfoBackground(const GuiAnimatedInfoBackground &) = delete;
    GuiAnimatedInfoBackground &operator=(const GuiAnimatedInfoBackground &) = delete;

    static KUIElement *Construct(KUIElement *parent, XMLData *node);
    static void RegisterFactoryRow();

    void InitWithXML(XMLData *node) override;
    void SlideElement(int32_t amount);
    // Slides far enough that the paper reaches a margin above the top of
    // topmost (the box's first text), so that every text of the box stands
    // on it; nothing for a null element.
    void UnrollBehind(const KUIElement *topmost);
    // The number of the last slide started; 0 after a background is built.
    static int32_t SlideCounter();

    // Milliseconds; the owner may change it before a slide.
    int32_t duration = 0;
    std::string maskPath;
    std::string topPath;
    std::string bottomPath;
    // Null for an image that did not load (no reference held then).
    KGraphic *maskImage = nullptr;
    KGraphic *topImage = nullptr;
    KGraphic *bottomImage = nullptr;
    KUIImage *maskElement = nullptr;
    KUIImage *topElement = nullptr;
    KUIImage *bottomElement = nullptr;

private:
    void BuildPieces();
};
