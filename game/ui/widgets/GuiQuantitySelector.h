// GuiQuantitySelector: the small dialog in which the player picks a whole
// amount from 0 to a maximum with a slider, "more" and "less" buttons, and
// "ok" and "back_cancel" buttons. It shows the amount and, when a unit value
// is set, the total. The owner gives the maximum, the optional second line
// and the result event; "ok" raises a copy of that event carrying the
// amount, "back_cancel" one carrying 0. The selector owns the result event.
//
// The button listeners act only for this selector's own buttons; the slider
// listeners hear every slider, so a release anywhere snaps every open
// selector onto its whole amount.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/KUIElement.h"

class EEvent;
class EEventStringFloat;
class GuiButton;
class GuiSlider;
class GuiText;
class XMLData;

class GuiQuantitySelector : public KUIElement {
public:
    GuiQuantitySelector(KUIElement *parentElement, XMLData *node);
    ~GuiQuantitySelector() override;
    GuiQuantitySelector(const GuiQuantitySelector &) = delete;
    GuiQuantitySelector &operator=(const GuiQuantitySelector &) = delete;

    static KUIElement *Construct(KUIElement *parent, XMLData *node);
    static void RegisterFactoryRow();

    // The six listeners; range 0..1, no unit value, no children known.
    void Init();
    // "name", "offsetX", "offsetY" and the named children; then value 0 and
    // size 1 x 1, with or without a node.
    void InitWithXML(XMLData *node);
    // Amounts always start at 0: the minimum is not used. The maximum is
    // taken down to a whole number; below 1 every amount is 0.
    void SetRange(float minimum, float maximum);
    // The second label's text and the unit value (0 shows no total).
    void SetTexts(std::string label, int32_t unit);
    // Clamped to 0..maximum; the slider moves with notification.
    void SetAmount(float amount);
    // Takes ownership; the previous one is deleted.
    void SetResultEvent(EEventStringFloat *event);
    // The maximum times the slider's value, rounded to a whole number.
    float GetAmount() const;
    void UpdateTexts();

    void OnCancel(EEvent *event);
    void OnMore(EEvent *event);
    void OnLess(EEvent *event);
    void OnOk(EEvent *event);
    void OnSliderChanged(EEvent *event);
    void OnSliderReleased(EEvent *event);
    // A + or - held down keeps counting (see the .cpp).
    void update() override;

    // [SECTION] Record (children are owned by the tree)
    KUIElement *title = nullptr;
    KUIElement *amountLabel = nullptr;
    GuiText *currentAmount = nullptr;
    KUIElement *secondLabel = nullptr;
    GuiText *total = nullptr;
    GuiSlider *slider = nullptr;
    GuiButton *moreButton = nullptr;
    GuiButton *lessButton = nullptr;
    GuiButton *okButton = nullptr;
    GuiButton *cancelButton = nullptr;
    int32_t unitValue = 0;
    float maximum = 1.0f;
    EEventStringFloat *resultEvent = nullptr;

    // Frames the + or - has been held, and the steps its hold has made.
    int32_t heldFrames = 0;
    int32_t heldSteps = 0;

private:
    // True when the event's element is the given button.
    static bool From(EEvent *event, const GuiButton *button);
    void Raise(float amount);
};
