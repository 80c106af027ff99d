// KTrueText: the engine's TrueType text face. A font is rendered once, at one
// pixel height, into at most eight texture pages of pre-rasterised glyphs and
// drawn as textured quads through one sprite batch shared by every face.
//  - KTrueText.cpp: the process-wide character set (registerCharacters: at
//    most 2048 code points, sorted), the face and its font read through the
//    resource layer by FreeType, the pixel height, building the glyph pages,
//    the glyph lookup, and the colour, blend and spacing settings.
//  - KTrueTextLayout.cpp: widths, the single-line draws (left, right,
//    centred, numbers), the clipped draw with its caret callback, caret and
//    hit-test queries, and the multi-line layout with wrapping, alignment
//    and justification.
// A face's glyph records are made from the character list when its pages
// are built, so characters registered after a face exists appear at its
// next rebuild.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/KObjectBase.h"
#include "engine/core/KResource.h"
#include "engine/platform/text/KTextFace.h"

class KBatch;
class KGraphic;
struct FT_FaceRec_;
struct FT_StreamRec_;

class KTrueText : public KTextFace, public KObjectBase {
public:
    static constexpr int32_t kMaxCharacters = 2048;
    static constexpr int32_t kMaxPages = 8;
    static constexpr int32_t kMaxPathLength = 260;
    static constexpr int32_t kLayoutBufferSize = 4095;

    struct Glyph {
        uint32_t codePoint = 0;
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
        float advance = 0.0f;
        int32_t page = 0;
        float bearingX = 0.0f;
        float offsetY = 0.0f;
    };

    // Makes the shared batch and starts FreeType when no face did yet; with
    // no character set registered, takes U+FFFD and U+0020..U+00FF in ANSI.
    // A file name is loaded with loadFont.
    explicit KTrueText(const char *fileName = nullptr);
    ~KTrueText() override;
    KTrueText(const KTrueText &) = delete;
    KTrueText &operator=(const KTrueText &) = delete;

    // [SECTION] Face (KTrueText.cpp)
    // Opens face 0 of the font through the resource layer; false (quietly)
    // when it cannot be read.
    bool loadFont(const char *fileName);
    // Clamped to 1..65535; rebuilds the pages when the line height changes.
    void setHeightPix(int32_t pixels);

    int32_t getEncoding() override;
    int32_t getLineHeight() override;
    void setColor(float r, float g, float b, float a) override;
    void setBlendFactor(float factor) override;
    void setAlphaMode(int32_t mode) override;
    bool hasGlyph(uint32_t codePoint) override;
    float getLineSpacing() override;
    void setLineSpacing(float spacing) override;
    void setWordSpacing(float spacing) override;
    bool beginGlyphRun(KTextGlyphRun *run) override;
    void endGlyphRun() override;
    bool glyphRunCurrent(const KTextGlyphRun &run) override;
    void drawGlyphRun(const KTextGlyphRun &run, const KTextShift *shifts, size_t count) override;
    bool drawGlyphRunCombined(const KTextGlyphRun &run, const KTextShift *shifts, size_t count) override;

    // [SECTION] Measuring and drawing (KTrueTextLayout.cpp)
    float getStringWidth(const void *text, float spacing, float scale, int32_t enc = -1) override;
    float getSubstringWidth(const void *text, int32_t count, float spacing, float scale) override;
    float getCharWidth(uint32_t codePoint, float spacing) override;
    float getCharOverhang(uint32_t codePoint) override;
    void drawNumberFromLeft(int32_t number, int32_t x, int32_t y, float spacing) override;
    void drawStringFromLeft(const void *text, int32_t x, int32_t y, float spacing, int32_t enc = -1) override;
    void drawNumberFromRight(int32_t number, int32_t x, int32_t y, float spacing) override;
    void drawStringFromRight(const void *text, int32_t x, int32_t y, float spacing) override;
    void drawNumberCentered(int32_t number, int32_t x1, int32_t x2, int32_t y, float spacing) override;
    void drawStringCentered(const void *text, int32_t x1, int32_t x2, int32_t y, float spacing) override;
    void drawStringInBox(const void *text, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t offsetX,
                         int32_t offsetY, float spacing, int32_t caretIndex, KTextCaretCallback callback,
                         void *user, int32_t enc = -1) override;
    bool getCaretPosition(const void *text, int32_t x1, int32_t x2, int32_t offsetX, float spacing,
                          int32_t index, int32_t *left, int32_t *right, int32_t enc = -1) override;
    int32_t getCharIndexAt(const void *text, int32_t x1, int32_t x2, int32_t offsetX, float spacing,
                           int32_t pointX, bool clamp, int32_t enc = -1) override;
    void drawNumberFromLeftF(int32_t number, float x, float y, float spacing, float scale) override;
    void drawStringFromLeftF(const void *text, float x, float y, float spacing, float scale,
                             int32_t enc = -1) override;
    void drawNumberFromRightF(int32_t number, float x, float y, float spacing) override;
    void drawStringFromRightF(const void *text, float x, float y, float spacing) override;
    void drawNumberCenteredF(int32_t number, float x1, float x2, float y, float spacing) override;
    void drawStringCenteredF(const void *text, float x1, float x2, float y, float spacing) override;
    void drawStringInBoxF(const void *text, float x1, float y1, float x2, float y2, float offsetX,
                          float offsetY, float spacing, int32_t caretIndex, KTextCaretCallback callback,
                          void *user, int32_t enc = -1) override;
    bool getCaretPositionF(const void *text, float x1, float x2, float offsetX, float spacing, int32_t index,
                           float *left, float *right, int32_t enc = -1) override;
    int32_t getCharIndexAtF(const void *text, float x1, float x2, float offsetX, float spacing, float pointX,
                            bool clamp, int32_t enc = -1) override;
    void drawMultiline(const void *text, int32_t x1, int32_t x2, int32_t y, int32_t alignment, float spacing,
                       float lineHeight = -1.0f) override;
    int32_t getMultilineWidth(const void *text, int32_t x1, int32_t x2, int32_t y, int32_t alignment,
                              float spacing, float lineHeight = -1.0f) override;
    int32_t getMultilineHeight(const void *text, int32_t x1, int32_t x2, int32_t y, int32_t alignment,
                               float spacing, float lineHeight = -1.0f) override;
    void drawMultilineInBox(const void *text, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                            int32_t alignment, int32_t offsetX, int32_t offsetY, float spacing,
                            int32_t caretIndex, KTextCaretCallback callback, void *user,
                            float lineHeight = -1.0f) override;
    bool getMultilineCaretRect(const void *text, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                               int32_t alignment, int32_t offsetX, int32_t offsetY, float spacing,
                               int32_t caretIndex, int32_t *left, int32_t *top, int32_t *right,
                               int32_t *bottom, float lineHeight = -1.0f) override;
    int32_t getMultilineCharIndexAt(const void *text, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                    int32_t alignment, int32_t offsetX, int32_t offsetY, float spacing,
                                    int32_t pointX, int32_t pointY, float lineHeight = -1.0f) override;

    // [SECTION] Character set (KTrueText.cpp)
    // Restarts the character set from U+FFFD and U+0020..U+007F, takes
    // `encoding` as the process text encoding and adds every character of the
    // `count` texts (null texts are skipped). False when characters had to be
    // dropped because the set was full. Existing faces take the new set at
    // their next rebuild.
    static bool registerCharacters(int32_t count, const char *const *texts, int32_t encoding);
    // Back to the state before any registration, so tests start clean.
    static void resetCharacters();

    // [SECTION] Glyph pages and lookup (KTrueText.cpp)
    // Renders the character set into the pages and rebuilds the lookup.
    void buildPages();
    // The record index of a character, the default glyph's for one without a
    // record; -1 for U+FEFF or a face without records.
    int32_t findGlyph(uint32_t codePoint) const;

    // [SECTION] Fields
    std::unique_ptr<FT_StreamRec_> stream;
    FT_FaceRec_ *face = nullptr;
    KResource resource;
    bool fileOpen = false;
    float blendFactor = 1.0f;
    int32_t alphaMode = 1;
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float wordSpacing = 0.0f;
    float lineSpacing = 0.0f;
    bool heightSet = false;
    bool pagesDirty = true;
    // Stamp of the glyph records, new at every rebuild of the pages (unique
    // in the process, so no two faces share one).
    uint64_t glyphGeneration = 0;
    KTextGlyphRun *recording = nullptr; // the glyph run being recorded
    int32_t extraLineHeight = 0;
    int32_t pageCount = 0;
    int32_t pageSide = 0; // of every page
    KGraphic *pages[kMaxPages] = {};
    int32_t glyphCount = 0;
    std::vector<Glyph> glyphs; // glyphCount records, then one with code point 0
    int32_t defaultGlyph = 0;
    int32_t faceBlockCount = 0;
    std::vector<int32_t> blockNumbers;
    std::vector<std::unique_ptr<int32_t[]>> blockTables; // record index + 1 per code point
    char fontPath[kMaxPathLength] = {};

    // Process-wide state shared by every face.
    static uint32_t characterList[kMaxCharacters];
    static int32_t characterCount; // -1 until the first registration or face
    static int32_t &textEncoding;  // encoding of texts given without one (g_textEncoding)
    static int32_t blockCount;     // distinct code point >> 11 values in the list
    static KBatch *sharedBatch;    // made by the first face; null until then

    // The combined coverage of the copies of every glyph at a list of
    // shifts in one colour alpha (drawGlyphRunCombined), made when first
    // asked for; the last few made are kept until the pages are built again.
    struct CombinedCell {
        bool usable = false; // else runs with the glyph draw their copies
        bool empty = true;   // no coverage: nothing to draw
        int32_t page = 0, x = 0, y = 0, width = 0, height = 0;
    };
    struct CombinedCopies {
        std::vector<KTextShift> shifts;
        uint32_t alpha = 0; // of the colour, 0-255 as the device takes it
        int32_t minX = 0, minY = 0;
        std::vector<CombinedCell> cells; // one per glyph record
        std::vector<std::unique_ptr<KGraphic>> pages;
        ~CombinedCopies();
    };
    static constexpr size_t kMaxCombinedCopies = 6;
    std::vector<std::unique_ptr<CombinedCopies>> combinedCopies; // the last used last

private:
    // Rebuilds the pages when marked dirty; false without a face.
    bool ready();
    // Writes the glyphs of page `page` into its side x side texels as the
    // page was made, white with the coverage as alpha.
    void renderPage(int32_t page, uint32_t *texels) const;
    // The combined copies for these shifts in a colour of this alpha, made
    // when missing; null when they cannot be made.
    const CombinedCopies *combinedFor(const KTextShift *shifts, size_t count, uint32_t alpha);
    int32_t resolveEncoding(int32_t enc) const;
    // Draws record g with its pen at (x, y) through the shared batch,
    // flushing and switching pages as needed (`boundPage` tracks the page
    // set on the batch, -1 for none).
    void drawGlyph(const Glyph &g, float x, float y, int32_t &boundPage);
    void drawPart(const Glyph &g, float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                  int32_t &boundPage);
    void drawQuad(int32_t page, float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                  int32_t &boundPage);
    void finishDraw(int32_t &boundPage);
    // The shared core of the clipped draws; `whole` rounds glyph x half up.
    void drawInBox(const void *text, float x1, float y1, float x2, float y2, float offsetX, float offsetY,
                   float spacing, int32_t caretIndex, KTextCaretCallback callback, void *user, int32_t enc,
                   bool whole);
    // Writes a number's digits in the process encoding.
    void formatNumber(int32_t number, uint32_t *buffer) const;

public:
    // One multi-line run; see KTrueTextLayout.cpp.
    struct LayoutRequest {
        const void *text = nullptr;
        float x1 = 0, x2 = 0, y = 0, y1 = 0, y2 = 0;
        float offsetX = 0, offsetY = 0;
        int32_t alignment = 0;
        float spacing = 0, lineHeight = -1.0f;
        int32_t mode = 0; // 1 draw, 5 width, 0 height, 2 draw in box, 3 caret rectangle, 4 hit test
        int32_t caretIndex = -1;
        KTextCaretCallback callback = nullptr;
        void *user = nullptr;
        float pointX = 0, pointY = 0;
        // Results of modes 3 and 4.
        bool found = false;
        float caretLeft = 0, caretTop = 0, caretRight = 0, caretBottom = 0;
        int32_t hitIndex = -1;
    };
    float layoutText(LayoutRequest &request);
};
