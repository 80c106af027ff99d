// GuiFlyingAnimation: a picture built from a widget template that appears
// at one point, holds still, swells, then flies to another point while it
// shrinks to nothing. The sidebar's rent reminders use it.
//  - Start holds for 700 ms and swells over the next 300 ms; the end of the
//    swelling starts a 1000 ms flight; "EVENT_ANIMATION_DONE" is raised at
//    the end of each, so twice in all, 2 s apart from the start.
//  - The hold and flight times given to the constructor are kept for the
//    caller's reading only: the show always uses 1000 ms for both.
//  - The owner deletes it (the sidebar hands it to PendingGarbage).
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/ui/KUIElement.h"

class XMLData;

class GuiFlyingAnimation : public KUIElement {
public:
    static constexpr int32_t kShowMs = 1000;
    static constexpr int32_t kSwellMs = 300;

    // Placed at (fromX, fromY) with the template's picture; a null template
    // gives an empty element that still runs its show.
    GuiFlyingAnimation(KUIElement *parentElement, XMLData *templateNode, int32_t fromX, int32_t fromY,
                       int32_t toX, int32_t toY, int32_t holdTime, int32_t flightTime, float startScale,
                       float endScale);
    ~GuiFlyingAnimation() override;

    // Builds every child of the template under this element, stacks them by
    // "order", then sizes the element to 100 x 100 and brings it to the front.
    void InitWithXML(XMLData *templateNode);
    // Starts the hold and the swelling; called right after construction.
    void Start();
    void onDoneAnimating() override { OnDoneAnimating(); }
    void OnDoneAnimating();

    bool IsFlying() const { return flying; }

    int32_t fromX;
    int32_t fromY;
    int32_t toX;
    int32_t toY;
    int32_t flightTime = kShowMs;
    int32_t holdTime = kShowMs;
    float startScale;
    float endScale;
    bool flying = false;
};
