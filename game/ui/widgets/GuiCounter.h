// GuiCounter: an odometer. A row of digit sprites, each a one-digit window
// onto a vertical strip of twelve cells (0-9, then 0 and 1 again), shows a
// whole number; a new number rolls the windows towards it, a share of the
// remaining pixel distance per frame with a minimum speed, and a digit only
// turns while every digit to its right passes from 9 to 0. However far it
// has to go and however slowly frames come, a roll shows the new number
// once kMostRollMs of frame time have passed since it was asked for.
// Leading zeros are hidden: 0 shows as one digit, at the right of the row.
//  - Made in code (then SetDigits gives it digits) or from a "counter" node.
//  - Without digits or with a digit height of 0 it neither moves nor reads
//    anything but 0.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/KUIElement.h"

class GuiSprite;
class XMLData;

class GuiCounter : public KUIElement {
public:
    static constexpr double kMostRollMs = 600.0;

    GuiCounter(KUIElement *parentElement, XMLData *node);
    ~GuiCounter() override;

    void InitDefaults();
    void InitWithXML(XMLData *node);

    void SetDigits(int32_t count, const char *fileName, int32_t width, int32_t height);
    void SetBackground(const char *fileName, float atX, float atY);
    void SetFrame(const char *fileName, float atX, float atY);
    void SetMinSpeed(int32_t speed) { minSpeed = speed; }
    void SetChangeRate(int32_t newRate) { changeRate = newRate; }

    // Absolute sets the number; otherwise the value is added to it. The
    // result is clamped to what the digits can show.
    void SetValue(float value, bool absolute);
    // The target, or the number the digits show now (rounded down).
    int32_t GetValue(bool target) const;

    void ReleaseParts();

    const std::vector<GuiSprite *> &GetDigitSprites() const { return digits; }
    int64_t GetPosition() const { return position; }

    void update() override;

private:
    GuiSprite *MakeSingleImage(const char *fileName, float atX, float atY);
    // The target set or moved by the value, clamped to what the digits show.
    void SetTarget(float value, bool absolute);

    GuiSprite *background = nullptr;
    GuiSprite *frame = nullptr;
    std::vector<GuiSprite *> digits;
    int32_t digitCount = 0;
    int32_t digitWidth = 0;
    int32_t digitHeight = 0;
    int32_t changeRate = 10;
    int32_t minSpeed = 1;
    // The shown value times the digit height plus the rolled part; 64 bits
    // so that a tall digit strip from the data cannot overflow it.
    int64_t position = -1;
    int32_t target = 0;
    // Where the roll to the target began, and the frame time it has run.
    int64_t rollFrom = 0;
    double rollMs = 0.0;
};
