// KTextFace: the engine's abstract text face, which the UI toolkit measures
// and draws its labels and text entries through. Its operations keep a fixed
// order (the destructor first); KTrueText implements them.
//
// "enc" is a text encoding (KTextEncoding.h) where -1 means the process text
// encoding; operations without one always read the process text encoding.
// "spacing" is an extra advance after every character. Coordinates are
// pixels, y down; a line is drawn from its top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class KTextFace;

// One glyph quad as a draw put it out: the page, the source rectangle and
// where its top-left corner went, and the face's record of the glyph (-1
// where the face keeps none).
struct KTextGlyphQuad {
    int32_t page = 0;
    float sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
    float dx = 0, dy = 0;
    int32_t glyph = -1;
};

// The glyph quads of a draw, kept to be drawn again, displaced, and the
// state of the face they were made with.
struct KTextGlyphRun {
    std::vector<KTextGlyphQuad> quads;
    uint64_t generation = 0; // of the face's glyph records
    float wordSpacing = 0.0f;
};

// A displacement of a glyph run, in whole pixels.
struct KTextShift {
    int32_t x = 0, y = 0;
};

// Called around the character at the caret index of a clipped draw: phase 0
// just before it is drawn, 1 just after, 2 once after the whole text, with
// the caret cell's edges. The face's batch is flushed before each call, so
// the callback may draw.
using KTextCaretCallback = void (*)(KTextFace *face, void *user, int32_t phase, float left, float top,
                                    float right, float bottom);

class KTextFace {
public:
    virtual ~KTextFace() = default;
    virtual int32_t getEncoding() = 0;
    virtual int32_t getLineHeight() = 0;
    virtual float getStringWidth(const void *text, float spacing, float scale, int32_t enc = -1) = 0;
    // The first `count` characters only.
    virtual float getSubstringWidth(const void *text, int32_t count, float spacing, float scale) = 0;
    virtual float getCharWidth(uint32_t codePoint, float spacing) = 0;
    virtual float getCharOverhang(uint32_t codePoint) = 0;
    // Tints the glyphs; this one operation takes both colour places of the
    // order.
    virtual void setColor(float r, float g, float b, float a) = 0;
    virtual void setBlendFactor(float factor) = 0;
    virtual void setAlphaMode(int32_t mode) = 0;
    virtual void drawNumberFromLeft(int32_t number, int32_t x, int32_t y, float spacing) = 0;
    virtual void drawStringFromLeft(const void *text, int32_t x, int32_t y, float spacing,
                                    int32_t enc = -1) = 0;
    // The text ends at x.
    virtual void drawNumberFromRight(int32_t number, int32_t x, int32_t y, float spacing) = 0;
    virtual void drawStringFromRight(const void *text, int32_t x, int32_t y, float spacing) = 0;
    virtual void drawNumberCentered(int32_t number, int32_t x1, int32_t x2, int32_t y, float spacing) = 0;
    virtual void drawStringCentered(const void *text, int32_t x1, int32_t x2, int32_t y, float spacing) = 0;
    // One line clipped to the box (x1, y1)-(x2, y2), moved by the offsets,
    // with the caret callback around the character at caretIndex.
    virtual void drawStringInBox(const void *text, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                 int32_t offsetX, int32_t offsetY, float spacing, int32_t caretIndex,
                                 KTextCaretCallback callback, void *user, int32_t enc = -1) = 0;
    // The cell of the character at `index` (the text's length: just after
    // it); false, with both edges at x1, when there is none.
    virtual bool getCaretPosition(const void *text, int32_t x1, int32_t x2, int32_t offsetX, float spacing,
                                  int32_t index, int32_t *left, int32_t *right, int32_t enc = -1) = 0;
    // The character whose cell holds pointX; with `clamp` 0 left of the text
    // and the length right of it, else -1 outside.
    virtual int32_t getCharIndexAt(const void *text, int32_t x1, int32_t x2, int32_t offsetX, float spacing,
                                   int32_t pointX, bool clamp, int32_t enc = -1) = 0;
    virtual void drawNumberFromLeftF(int32_t number, float x, float y, float spacing, float scale) = 0;
    virtual void drawStringFromLeftF(const void *text, float x, float y, float spacing, float scale,
                                     int32_t enc = -1) = 0;
    virtual void drawNumberFromRightF(int32_t number, float x, float y, float spacing) = 0;
    virtual void drawStringFromRightF(const void *text, float x, float y, float spacing) = 0;
    virtual void drawNumberCenteredF(int32_t number, float x1, float x2, float y, float spacing) = 0;
    virtual void drawStringCenteredF(const void *text, float x1, float x2, float y, float spacing) = 0;
    virtual void drawStringInBoxF(const void *text, float x1, float y1, float x2, float y2, float offsetX,
                                  float offsetY, float spacing, int32_t caretIndex,
                                  KTextCaretCallback callback, void *user, int32_t enc = -1) = 0;
    virtual bool getCaretPositionF(const void *text, float x1, float x2, float offsetX, float spacing,
                                   int32_t index, float *left, float *right, int32_t enc = -1) = 0;
    virtual int32_t getCharIndexAtF(const void *text, float x1, float x2, float offsetX, float spacing,
                                    float pointX, bool clamp, int32_t enc = -1) = 0;
    virtual bool hasGlyph(uint32_t codePoint) = 0;
    virtual float getLineSpacing() = 0;
    virtual void setLineSpacing(float spacing) = 0;
    // Extra advance after every U+0020 when drawing.
    virtual void setWordSpacing(float spacing) = 0;

    // Multi-line text in the process encoding, wrapped to x1..x2. Alignment:
    // 0 left, 1 right, 2 centred, 3 justified at spaces, 4 justified at every
    // character, 5 as 4 keeping trailing spaces. A negative line height
    // takes getLineHeight.
    virtual void drawMultiline(const void *text, int32_t x1, int32_t x2, int32_t y, int32_t alignment,
                               float spacing, float lineHeight = -1.0f) = 0;
    virtual int32_t getMultilineWidth(const void *text, int32_t x1, int32_t x2, int32_t y, int32_t alignment,
                                      float spacing, float lineHeight = -1.0f) = 0;
    virtual int32_t getMultilineHeight(const void *text, int32_t x1, int32_t x2, int32_t y, int32_t alignment,
                                       float spacing, float lineHeight = -1.0f) = 0;
    virtual void drawMultilineInBox(const void *text, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                    int32_t alignment, int32_t offsetX, int32_t offsetY, float spacing,
                                    int32_t caretIndex, KTextCaretCallback callback, void *user,
                                    float lineHeight = -1.0f) = 0;
    // The caret's rectangle: x in pixels, y from the box top y1.
    virtual bool getMultilineCaretRect(const void *text, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                       int32_t alignment, int32_t offsetX, int32_t offsetY, float spacing,
                                       int32_t caretIndex, int32_t *left, int32_t *top, int32_t *right,
                                       int32_t *bottom, float lineHeight = -1.0f) = 0;
    // The character at pointX (in pixels) and pointY (from the box top y1);
    // -1 when no line holds the point.
    virtual int32_t getMultilineCharIndexAt(const void *text, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                            int32_t alignment, int32_t offsetX, int32_t offsetY,
                                            float spacing, int32_t pointX, int32_t pointY,
                                            float lineHeight = -1.0f) = 0;

    // Glyph runs, for a caller that draws the same text many times over (an
    // outline). A face without them answers false and draws as usual.
    // While a run records, draws put their glyph quads into it instead of
    // drawing them, until endGlyphRun.
    virtual bool beginGlyphRun(KTextGlyphRun *) { return false; }
    virtual void endGlyphRun() {}
    // The run was recorded from the face as it is now: the same glyph
    // records and word spacing.
    virtual bool glyphRunCurrent(const KTextGlyphRun &) { return false; }
    // Draws the run once per shift, in order, in the face's colour and blend
    // factor, as the draws it was recorded from would have.
    virtual void drawGlyphRun(const KTextGlyphRun &, const KTextShift *, size_t) {}
    // The copies of drawGlyphRun at every shift drawn at once, one quad per
    // glyph of their combined coverage: the same picture, to the rounding of
    // the blends, where the face blends as usual and each quad is a whole
    // glyph at a whole pixel. What is combined is made once per list of
    // shifts and colour alpha, for a caller whose alpha stays (not for a
    // fade). False when the face cannot, and then nothing is drawn.
    virtual bool drawGlyphRunCombined(const KTextGlyphRun &, const KTextShift *, size_t) { return false; }
};
