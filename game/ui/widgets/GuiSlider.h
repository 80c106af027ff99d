// GuiSlider: the game's horizontal slider, an engine slider whose knob and
// background pictures come from the screen description (tag "slider"). While
// the pointer button is held on it, the knob's centre follows the pointer
// every frame, also outside the slider, and ends where the press ends (a
// click on the track puts the knob there; the page fraction only sizes the
// knob). Value changes raise
// "EVENT_SCROLLBAR_SLIDER_CHANGE" and the end of a press
// "EVENT_SCROLLBAR_SLIDER_ON_UP", both carrying the slider; every listener
// hears every slider and compares the element when it cares about one.
// Pictures are references taken from the image cache and returned by
// ReleaseImages.
#pragma once

#include <string>

#include "engine/ui/KUISlider.h"

class KGraphic;
class XMLData;

class GuiSlider : public KUISlider {
public:
    explicit GuiSlider(KUIElement *parent, XMLData *node = nullptr);
    ~GuiSlider() override;

    // The widget factory's constructor for the tag "slider".
    static KUIElement *Construct(KUIElement *parent, XMLData *node);
    static void RegisterFactoryRow();

    // "name", "offsetX", "offsetY", the "active" track and the sprites
    // "knob0", "knob1", "background" (by its "file", at its "offsetX" and
    // "offsetY") and "disable" (each by its "file"). The slider covers its
    // background, track and knob, so that a press anywhere on them is its.
    void InitWithXML(XMLData *node);
    // Knob 0 shows in the normal state (and the disabled one without a
    // disabled image), knob 1 when rolled over and pressed.
    void SetKnobImages(const std::string &knob0, const std::string &knob1);
    // Every state's background; the slider takes the picture's size.
    void SetBackgroundImage(const std::string &fileName);
    void SetDisableImage(const std::string &fileName);
    void ReleaseImages();

    void onDown() override;
    void onUp() override;
    void onPressEnded() override;
    void update() override;
    void onValueChanged() override;

    // [SECTION] Record
    KGraphic *backgroundImage = nullptr;
    KGraphic *knobImage0 = nullptr;
    KGraphic *knobImage1 = nullptr;
    KGraphic *disableImage = nullptr;
    bool pressed = false;

private:
    // Draws the background picture at the offset and grows the slider over
    // the picture, the track and the knob, the picture keeping its size.
    void PlaceBackground(float offsetX, float offsetY);
    // The knob's centre under the pointer, as far as the track goes.
    void FollowPointer();
    // The knob's look and thumb rectangle of one state.
    void SetKnobState(int32_t forState, KGraphic *graphic);
};
