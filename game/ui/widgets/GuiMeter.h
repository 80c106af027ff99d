// GuiMeter: a bar meter. A fill sprite grows to the right (or upwards) with
// a value between 0 and 1, over an optional background and under an
// optional frame, with an optional value text, a tip element riding on the
// edge of the fill, markers and an indicator placed at value heights.
//  - The shown value glides to the target: each frame a share ("rate") of
//    the rest, at least the minimum step, landing on the target once within
//    the minimum step.
//  - Every frame that moves (or refreshes) the value and ends at 1 or more
//    raises "EVENT_METER_COMPLETED" with the meter.
//  - All parts but the tip are owned children; the tip is only moved.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/KUIElement.h"

class EEvent;
class GuiSprite;
class GuiText;
class XMLData;

class GuiMeter : public KUIElement {
public:
    GuiMeter(KUIElement *parentElement, XMLData *node);
    ~GuiMeter() override;

    void InitWithXML(XMLData *node);

    // Sets the target (target true) or the shown value; snapping shows the
    // target at once.
    void SetValue(float value, bool target, bool snap);
    float GetValue(bool target) const { return target ? targetValue : shownValue; }

    void SetMinStep(float step) { minStep = step; }
    void SetRate(float newRate) { rate = newRate; }
    void SetOrientation(int32_t newOrientation) { orientation = newOrientation; }
    void SetMeterWidth(float w) { meterWidth = w; }
    void SetMeterHeight(float h) { meterHeight = h; }
    void SetMultiplier(float m) { multiplier = m; }
    void SetTipElement(KUIElement *element) { tip = element; }
    // The meter owns the event; a copy is raised each time.
    void SetRolloverEvent(EEvent *event);
    void SetRolloutEvent(EEvent *event);

    void SetBackground(const char *fileName, float atX, float atY);
    void SetFrame(const char *fileName, float atX, float atY);
    void SetMeterFrames(const char *prefix, int32_t first, int32_t last, const char *suffix);
    void SetIndicator(float value, GuiSprite *sprite);
    // The meter takes the marker (a sprite or a text) as an owned child.
    void AddMarker(KUIElement *marker, float atX, float value);
    // Moves the first marker; nothing without markers.
    void SetMarkerPosition(float atX, float value);

    void ReleaseParts();

    GuiSprite *GetFill() const { return fill; }
    GuiText *GetValueText() const { return valueText; }
    float GetMeterWidth() const { return meterWidth; }
    float GetMeterHeight() const { return meterHeight; }
    int32_t GetOrientation() const { return orientation; }

    void onMouseOver() override;
    void onMouseLeave() override;
    void update() override;

private:
    GuiSprite *MakeSingleImage(const char *fileName, float atX, float atY);
    void GrowToContain(const KUIElement *part);
    void SetEmptyFill();
    void PlaceAtValue(KUIElement *part, float atX, float value, float heightShare);

    GuiSprite *background = nullptr;
    GuiSprite *frame = nullptr;
    GuiSprite *fill = nullptr;
    GuiSprite *indicator = nullptr;
    KUIElement *tip = nullptr;
    GuiText *valueText = nullptr;
    std::vector<KUIElement *> markers;
    float minStep = 0.001f;
    float rate = 0.1f;
    float meterWidth = 0.0f;
    float meterHeight = 0.0f;
    int32_t orientation = 0;
    EEvent *rolloverEvent = nullptr;
    EEvent *rolloutEvent = nullptr;
    bool refresh = false;
    float shownValue = 0.0f;
    float targetValue = 0.0f;
    float multiplier = 100.0f;
};
