// KUIText: the engine's text label. It holds one text and draws it through a
// text face, wrapped into the element's rectangle.
//  - The face lays the lines out (breaking, horizontal alignment, glyphs);
//    the label adds vertical alignment, a faint drop shadow, an outline
//    drawn as displaced copies, colour runs painted over parts of the text
//    and inline objects (child elements) kept at character positions.
//  - Layout is measured again eagerly by the setters of font, text,
//    alignment and spacings; colours, outline, shadow and vertical
//    alignment take effect at the next draw.
// The face is not owned. A font recorded in cachedFontName is released
// through the game's font cache when the label goes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/text/KTextFace.h"
#include "engine/ui/KUIElement.h"

class KUIText : public KUIElement {
public:
    // Painted over the text from the character at `first` to the byte before
    // `end`; indices are byte positions, which match characters in
    // single-byte text.
    struct ColorRun {
        int32_t first = 0;
        int32_t end = 0;
        float r = 1.0f, g = 1.0f, b = 1.0f;
    };
    struct InlineObject {
        int32_t charIndex = 0;
        KUIElement *element = nullptr;
    };

    explicit KUIText(KUIElement *parent = nullptr);

    // [SECTION] Virtual operations
    ~KUIText() override;
    void copyFrom(KUIElement *other) override;
    // Measures again only when the size changes.
    void setSize(float newWidth, float newHeight) override;
    void draw(float drawAlpha, const KMatrix4x4 *world) override;

    // [SECTION] Setters that lay the text out again
    // A line height of 0 or less takes the face's own.
    void setFont(KTextFace *newFont, float newLineHeight = -1.0f);
    // A zero-terminated text in the face's encoding (ANSI without a face).
    void setText(const char *newText);
    // 0 left, 1 right, 2 centre, 3 justified, 4 wrap; others lay out as 0.
    void setAlignment(int32_t code);
    void setCharSpacing(float spacing);
    void setLineSpacing(float spacing);

    // [SECTION] Setters that only store
    // 0 top, 1 bottom, 2 centre; other non-zero values act as bottom.
    void setVerticalAlignment(int32_t code) { verticalAlignment = code; }
    void setTextColor(float r, float g, float b, float a);
    void setOutlineThickness(float pixels) { outlineThickness = pixels; }
    void setOutlineColor(float r, float g, float b, float a);
    void setShadowOffset(float offsetX, float offsetY);

    // [SECTION] Measuring (0 without a face)
    void updateLayout();
    // The face's width of `someText` laid out in the label's box, plus the
    // outline on both sides.
    float measureTextWidth(const char *someText);
    float getLayoutWidth();
    float getTextHeight();

    // [SECTION] Colour runs and inline objects
    void addColorRun(int32_t first, int32_t end, float r, float g, float b);
    void clearColorRuns() { colourRuns.clear(); }
    void addInlineObject(int32_t charIndex, KUIElement *element);
    // Deletes every inline element.
    void clearInlineObjects();

    KTextFace *getFont() const { return font; }
    const char *getText() const { return text.get(); }

    // [SECTION] Record
    KTextFace *font = nullptr;
    float lineHeight = -1.0f;
    int32_t alignment = 0;
    float charSpacing = 0.0f;
    int32_t verticalAlignment = 0;
    float lineSpacing = 2.0f;
    float textColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float outlineThickness = 0.0f;
    float outlineColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<ColorRun> colourRuns;
    std::vector<InlineObject> inlineObjects;
    std::unique_ptr<char[]> text;
    uint32_t textCapacity = 0;
    int32_t layoutAlignment = 0;
    float layoutHeight = 0.0f;
    std::string cachedFontName;
    int32_t cachedFontSize = 0;
    float shadowOffsetX = 0.0f, shadowOffsetY = 0.0f;

private:
    // The line height handed to the face: negative for its own.
    float faceLineHeight() const { return lineHeight > 0.0f ? lineHeight : -1.0f; }
    // One draw of the whole text in the box (x1, y1)-(x2, y2) moved by the
    // offset.
    void drawText(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t offsetX, int32_t offsetY);
    void placeInlineObjects(int32_t offsetX, int32_t offsetY);
    void drawColorRuns(int32_t offsetX, int32_t offsetY);

    // The outline's copies are the text's glyphs moved by whole pixels, box
    // and all, so the glyph quads of one draw serve every copy: they are
    // recorded once and drawn again until the text, the face, the box or
    // the layout changes. Where the face can, the outline's copies go as
    // one draw of their combined coverage. A face without glyph runs, or a
    // layout whose copies are not exact displacements of the text, draws
    // each copy.
    struct OutlineRun {
        KTextFace *face = nullptr;
        std::string textBytes;
        int32_t encoding = 0;
        int32_t boxW = 0, boxH = 0, layoutAlignment = 0, offsetX = 0, offsetY = 0;
        float charSpacing = 0.0f, lineHeight = 0.0f, lineSpacing = 0.0f;
        float thickness = 0.0f, shadowX = 0.0f, shadowY = 0.0f;
        KTextGlyphRun glyphs;
        // The outline's shifts, and the same with the shadow's offset.
        std::vector<KTextShift> shifts, shadowShifts;
        bool usable = false; // every copy is the text moved
    };
    // The run for this draw, recorded again when anything it rests on
    // changed; null when the copies must be drawn one by one.
    const OutlineRun *outlineRun(int32_t boxW, int32_t boxH, int32_t offsetX, int32_t offsetY);
    // The displacements of the outline's copies, the centre left out; with
    // the shadow's offset added when `shadowed`.
    std::vector<KTextShift> outlineShifts(bool shadowed) const;
    std::unique_ptr<OutlineRun> outlineGlyphRun;
};
