// A text face with fixed metrics for the UI tests: every byte is 6 pixels
// wide, a line is 10 pixels high, the laid-out height is settable, and every
// box draw is recorded with the colour and line spacing in force.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/text/KTextFace.h"

namespace uitest {

class RecordingTextFace : public KTextFace {
public:
    static constexpr int32_t kCharWidth = 6;
    static constexpr int32_t kLineHeight = 10;

    struct Draw {
        std::string text;
        int32_t x1, y1, x2, y2;
        int32_t alignment;
        int32_t offsetX, offsetY;
        float spacing;
        float lineHeight;
        float colour[4];
        float lineSpacing;
    };

    std::vector<Draw> draws;
    int32_t measuredHeight = kLineHeight;
    int32_t heightQueries = 0;
    int32_t encoding = 0;
    float lineSpacing = 0.0f;
    float colour[4] = {1, 1, 1, 1};
    // The arguments of the last measure.
    int32_t lastX2 = 0, lastAlignment = 0;
    float lastSpacing = 0, lastLineHeight = 0;

    int32_t getEncoding() override { return encoding; }
    int32_t getLineHeight() override { return kLineHeight; }
    void setColor(float r, float g, float b, float a) override {
        colour[0] = r;
        colour[1] = g;
        colour[2] = b;
        colour[3] = a;
    }
    float getLineSpacing() override { return lineSpacing; }
    void setLineSpacing(float spacing) override { lineSpacing = spacing; }

    int32_t getMultilineWidth(const void *text, int32_t, int32_t x2, int32_t, int32_t alignment,
                              float spacing, float lineHeight) override {
        remember(x2, alignment, spacing, lineHeight);
        return int32_t(std::strlen(static_cast<const char *>(text))) * kCharWidth;
    }
    int32_t getMultilineHeight(const void *, int32_t, int32_t x2, int32_t, int32_t alignment, float spacing,
                               float lineHeight) override {
        remember(x2, alignment, spacing, lineHeight);
        heightQueries++;
        return measuredHeight;
    }
    void drawMultilineInBox(const void *text, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                            int32_t alignment, int32_t offsetX, int32_t offsetY, float spacing, int32_t,
                            KTextCaretCallback, void *, float lineHeight) override {
        draws.push_back(Draw{static_cast<const char *>(text),
                             x1,
                             y1,
                             x2,
                             y2,
                             alignment,
                             offsetX,
                             offsetY,
                             spacing,
                             lineHeight,
                             {colour[0], colour[1], colour[2], colour[3]},
                             lineSpacing});
    }
    // One line: a character's cell starts kCharWidth pixels after the
    // previous one.
    bool getMultilineCaretRect(const void *text, int32_t x1, int32_t y1, int32_t, int32_t, int32_t,
                               int32_t offsetX, int32_t offsetY, float, int32_t caretIndex, int32_t *left,
                               int32_t *top, int32_t *right, int32_t *bottom, float) override {
        int32_t length = int32_t(std::strlen(static_cast<const char *>(text)));
        if (caretIndex < 0 || caretIndex > length) return false;
        *left = x1 + offsetX + caretIndex * kCharWidth;
        *right = *left + kCharWidth;
        *top = offsetY - y1;
        *bottom = *top + kLineHeight;
        return true;
    }

    // Unused by the label.
    float getStringWidth(const void *, float, float, int32_t) override { return 0; }
    float getSubstringWidth(const void *, int32_t, float, float) override { return 0; }
    float getCharWidth(uint32_t, float) override { return kCharWidth; }
    float getCharOverhang(uint32_t) override { return 0; }
    void setBlendFactor(float) override {}
    void setAlphaMode(int32_t) override {}
    void drawNumberFromLeft(int32_t, int32_t, int32_t, float) override {}
    void drawStringFromLeft(const void *, int32_t, int32_t, float, int32_t) override {}
    void drawNumberFromRight(int32_t, int32_t, int32_t, float) override {}
    void drawStringFromRight(const void *, int32_t, int32_t, float) override {}
    void drawNumberCentered(int32_t, int32_t, int32_t, int32_t, float) override {}
    void drawStringCentered(const void *, int32_t, int32_t, int32_t, float) override {}
    void drawStringInBox(const void *, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, float, int32_t,
                         KTextCaretCallback, void *, int32_t) override {}
    bool getCaretPosition(const void *, int32_t, int32_t, int32_t, float, int32_t, int32_t *, int32_t *,
                          int32_t) override {
        return false;
    }
    int32_t getCharIndexAt(const void *, int32_t, int32_t, int32_t, float, int32_t, bool, int32_t) override {
        return -1;
    }
    void drawNumberFromLeftF(int32_t, float, float, float, float) override {}
    void drawStringFromLeftF(const void *, float, float, float, float, int32_t) override {}
    void drawNumberFromRightF(int32_t, float, float, float) override {}
    void drawStringFromRightF(const void *, float, float, float) override {}
    void drawNumberCenteredF(int32_t, float, float, float, float) override {}
    void drawStringCenteredF(const void *, float, float, float, float) override {}
    void drawStringInBoxF(const void *, float, float, float, float, float, float, float, int32_t,
                          KTextCaretCallback, void *, int32_t) override {}
    bool getCaretPositionF(const void *, float, float, float, float, int32_t, float *, float *,
                           int32_t) override {
        return false;
    }
    int32_t getCharIndexAtF(const void *, float, float, float, float, float, bool, int32_t) override {
        return -1;
    }
    bool hasGlyph(uint32_t) override { return true; }
    void setWordSpacing(float) override {}
    void drawMultiline(const void *, int32_t, int32_t, int32_t, int32_t, float, float) override {}
    int32_t getMultilineCharIndexAt(const void *, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                    int32_t, float, int32_t, int32_t, float) override {
        return -1;
    }

private:
    void remember(int32_t x2, int32_t alignment, float spacing, float lineHeight) {
        lastX2 = x2;
        lastAlignment = alignment;
        lastSpacing = spacing;
        lastLineHeight = lineHeight;
    }
};

} // namespace uitest
