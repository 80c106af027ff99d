// KTrueText measuring, drawing and layout. Every operation rebuilds the
// glyph pages first when they are marked dirty, and measures 0, draws
// nothing or finds nothing without a font. The pen moves by each
// character's own advance plus the spacing; no pair kerning is applied.
// Glyphs go through the shared batch: consecutive glyphs on one page share a
// run, a page change flushes it, and every draw flushes at its end.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/platform/rendering/KBatch.h"
#include "engine/platform/rendering/KGraphic.h"
#include "engine/platform/rendering/KGraphicD3D9.h"
#include "engine/core/KTextEncoding.h"
#include "engine/platform/text/KTrueText.h"

namespace {

float roundHalfUp(float value) {
    const float whole = std::floor(value);
    return value - whole >= 0.5f ? whole + 1.0f : whole;
}

// The paragraph being laid out, shared by every face: 4094 code points and a
// terminator.
uint32_t layoutBuffer[KTrueText::kLayoutBufferSize];

} // namespace

// [SECTION] Widths

float KTrueText::getStringWidth(const void *text, float spacing, float scale, int32_t enc) {
    if (!ready() || !text) return 0.0f;
    enc = resolveEncoding(enc);
    float width = 0.0f;
    int64_t unit = 0;
    for (uint32_t c; (c = decodeTextChar(enc, text, unit, true)) != 0;) {
        const int32_t r = findGlyph(c);
        if (r >= 0) width += glyphs[size_t(r)].advance + spacing;
    }
    return width * scale;
}

float KTrueText::getSubstringWidth(const void *text, int32_t count, float spacing, float scale) {
    if (!ready() || !text) return 0.0f;
    float width = 0.0f;
    int64_t unit = 0;
    uint32_t c;
    for (int32_t i = 0; i < count && (c = decodeTextChar(textEncoding, text, unit, true)) != 0; ++i) {
        const int32_t r = findGlyph(c);
        if (r >= 0) width += glyphs[size_t(r)].advance + spacing;
    }
    return width * scale;
}

float KTrueText::getCharWidth(uint32_t codePoint, float spacing) {
    if (!ready() || codePoint == 0) return 0.0f;
    const int32_t r = findGlyph(codePoint);
    return r >= 0 ? glyphs[size_t(r)].advance + spacing : 0.0f;
}

float KTrueText::getCharOverhang(uint32_t) {
    return 0.0f;
}

// [SECTION] Glyphs through the shared batch

void KTrueText::drawPart(const Glyph &g, float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                         int32_t &boundPage) {
    if (recording) {
        if (sharedBatch && g.page >= 0 && g.page < kMaxPages && pages[g.page])
            recording->quads.push_back(
                KTextGlyphQuad{g.page, sx1, sy1, sx2, sy2, dx, dy, int32_t(&g - glyphs.data())});
        return;
    }
    drawQuad(g.page, sx1, sy1, sx2, sy2, dx, dy, boundPage);
}

void KTrueText::drawQuad(int32_t page, float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                         int32_t &boundPage) {
    if (!sharedBatch || page < 0 || page >= kMaxPages || !pages[page]) return;
    if (page != boundPage) {
        sharedBatch->flush();
        sharedBatch->setGraphic(pages[page]);
        boundPage = page;
    }
    sharedBatch->addSpriteScale(sx1, sy1, sx2, sy2, dx, dy, 1.0f, blendFactor, 0.0f, 0.0f);
}

// [SECTION] Glyph runs

bool KTrueText::beginGlyphRun(KTextGlyphRun *run) {
    if (!run || !ready()) return false;
    run->quads.clear();
    run->generation = glyphGeneration;
    run->wordSpacing = wordSpacing;
    recording = run;
    return true;
}

void KTrueText::endGlyphRun() {
    recording = nullptr;
}

bool KTrueText::glyphRunCurrent(const KTextGlyphRun &run) {
    return ready() && run.generation == glyphGeneration && run.wordSpacing == wordSpacing;
}

// The quads go through the batch as the recorded draws put them: one run
// while the page stays the same, so the copies of an outline that share a
// page are one draw of the device, in the same order.
void KTrueText::drawGlyphRun(const KTextGlyphRun &run, const KTextShift *shifts, size_t count) {
    if (!ready() || !shifts || recording) return;
    int32_t bound = -1;
    for (size_t i = 0; i < count; ++i) {
        const float x = float(shifts[i].x), y = float(shifts[i].y);
        for (const KTextGlyphQuad &q : run.quads)
            drawQuad(q.page, q.sx1, q.sy1, q.sx2, q.sy2, q.dx + x, q.dy + y, bound);
    }
    finishDraw(bound);
}

// Blending n copies of one colour over a pixel leaves of the pixel the
// product of what each copy leaves uncovered: one blend of the combined
// coverage, in the colour made opaque, gives the same picture (to the
// rounding of the blends). That holds in the usual blend and where each
// quad is a whole glyph at a whole pixel, so that its combined cell lines
// up with the copies' texels.
bool KTrueText::drawGlyphRunCombined(const KTextGlyphRun &run, const KTextShift *shifts, size_t count) {
    if (!shifts || count == 0 || recording || !sharedBatch || !glyphRunCurrent(run)) return false;
    const float alpha = color[3] * blendFactor;
    if (alphaMode != 1 || !(alpha > 0.0f && alpha <= 1.0f)) return false;
    for (const KTextGlyphQuad &q : run.quads) {
        if (q.glyph < 0 || q.glyph >= glyphCount) return false;
        const Glyph &g = glyphs[size_t(q.glyph)];
        if (q.page != g.page || q.sx1 != g.left || q.sy1 != g.top || q.sx2 != g.right + 1.0f ||
            q.sy2 != g.bottom + 1.0f || q.dx != std::floor(q.dx) || q.dy != std::floor(q.dy))
            return false;
    }
    const CombinedCopies *copies = combinedFor(shifts, count, KGraphicD3D9::packColour(0, 0, 0, alpha) >> 24);
    if (!copies) return false;
    for (const KTextGlyphQuad &q : run.quads)
        if (!copies->cells[size_t(q.glyph)].usable) return false;

    for (const std::unique_ptr<KGraphic> &page : copies->pages) {
        if (!page) continue;
        page->setBlendColor(color[0], color[1], color[2], 1.0f);
        page->setAlphaMode(alphaMode);
    }
    int32_t bound = -1;
    for (const KTextGlyphQuad &q : run.quads) {
        const CombinedCell &cell = copies->cells[size_t(q.glyph)];
        if (cell.empty) continue;
        if (cell.page != bound) {
            sharedBatch->flush();
            sharedBatch->setGraphic(copies->pages[size_t(cell.page)].get());
            bound = cell.page;
        }
        sharedBatch->addSpriteScale(float(cell.x), float(cell.y), float(cell.x + cell.width),
                                    float(cell.y + cell.height), q.dx + float(copies->minX),
                                    q.dy + float(copies->minY), 1.0f, 1.0f, 0.0f, 0.0f);
    }
    finishDraw(bound);
    return true;
}

void KTrueText::drawGlyph(const Glyph &g, float x, float y, int32_t &boundPage) {
    drawPart(g, g.left, g.top, g.right + 1.0f, g.bottom + 1.0f, x + g.bearingX, y + g.offsetY, boundPage);
}

void KTrueText::finishDraw(int32_t &boundPage) {
    if (sharedBatch) sharedBatch->flush();
    boundPage = -1;
}

// [SECTION] Single-line draws

void KTrueText::drawStringFromLeft(const void *text, int32_t x, int32_t y, float spacing, int32_t enc) {
    if (!ready() || !text) return;
    enc = resolveEncoding(enc);
    float pen = float(x);
    int32_t bound = -1;
    int64_t unit = 0;
    for (uint32_t c; (c = decodeTextChar(enc, text, unit, true)) != 0;) {
        const int32_t r = findGlyph(c);
        if (r < 0) continue;
        const Glyph &g = glyphs[size_t(r)];
        drawGlyph(g, roundHalfUp(pen), float(y), bound);
        pen += g.advance + spacing;
        if (c == 0x20) pen += wordSpacing;
    }
    finishDraw(bound);
}

void KTrueText::drawStringFromLeftF(const void *text, float x, float y, float spacing, float scale,
                                    int32_t enc) {
    if (!ready() || !text) return;
    enc = resolveEncoding(enc);
    float pen = x;
    int32_t bound = -1;
    int64_t unit = 0;
    for (uint32_t c; (c = decodeTextChar(enc, text, unit, true)) != 0;) {
        const int32_t r = findGlyph(c);
        if (r < 0) continue;
        const Glyph &g = glyphs[size_t(r)];
        drawGlyph(g, pen, y, bound);
        pen += scale * (g.advance + spacing);
        if (c == 0x20) pen += scale * wordSpacing;
    }
    finishDraw(bound);
}

void KTrueText::drawStringFromRightF(const void *text, float x, float y, float spacing) {
    if (!ready() || !text) return;
    const int32_t count = countTextChars(textEncoding, text);
    int64_t unit = getTextUnitCount(text, textEncoding);
    float pen = x;
    int32_t bound = -1;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t c = decodeTextChar(textEncoding, text, unit, false);
        const int32_t r = findGlyph(c);
        if (c == 0 || r < 0) continue;
        const Glyph &g = glyphs[size_t(r)];
        pen -= g.advance + spacing;
        drawGlyph(g, std::floor(pen), y, bound);
    }
    finishDraw(bound);
}

void KTrueText::drawStringFromRight(const void *text, int32_t x, int32_t y, float spacing) {
    drawStringFromRightF(text, float(x), float(y), spacing);
}

void KTrueText::drawStringCentered(const void *text, int32_t x1, int32_t x2, int32_t y, float spacing) {
    if (!ready() || !text) return;
    const int32_t w = int32_t(getStringWidth(text, spacing, 1.0f, -1));
    drawStringFromLeft(text, x1 + (x2 - x1 - w) / 2, y, spacing, -1);
}

void KTrueText::drawStringCenteredF(const void *text, float x1, float x2, float y, float spacing) {
    if (!ready() || !text) return;
    const float width = getStringWidth(text, spacing, 1.0f, -1);
    drawStringFromLeftF(text, x1 + (x2 - x1 - width) * 0.5f, y, spacing, 1.0f, -1);
}

// [SECTION] Numbers

void KTrueText::formatNumber(int32_t number, uint32_t *buffer) const {
    char digits[15];
    std::snprintf(digits, sizeof digits, "%ld", long(number));
    std::memset(buffer, 0, 16 * sizeof(uint32_t));
    int64_t unit = 0;
    for (const char *d = digits; *d; ++d)
        encodeTextChar(uint32_t(uint8_t(*d)), textEncoding, unit, buffer);
}

void KTrueText::drawNumberFromLeft(int32_t number, int32_t x, int32_t y, float spacing) {
    uint32_t text[16];
    formatNumber(number, text);
    drawStringFromLeft(text, x, y, spacing, -1);
}

void KTrueText::drawNumberFromRight(int32_t number, int32_t x, int32_t y, float spacing) {
    uint32_t text[16];
    formatNumber(number, text);
    drawStringFromRight(text, x, y, spacing);
}

void KTrueText::drawNumberCentered(int32_t number, int32_t x1, int32_t x2, int32_t y, float spacing) {
    uint32_t text[16];
    formatNumber(number, text);
    drawStringCentered(text, x1, x2, y, spacing);
}

void KTrueText::drawNumberFromLeftF(int32_t number, float x, float y, float spacing, float scale) {
    uint32_t text[16];
    formatNumber(number, text);
    drawStringFromLeftF(text, x, y, spacing, scale, -1);
}

void KTrueText::drawNumberFromRightF(int32_t number, float x, float y, float spacing) {
    uint32_t text[16];
    formatNumber(number, text);
    drawStringFromRightF(text, x, y, spacing);
}

void KTrueText::drawNumberCenteredF(int32_t number, float x1, float x2, float y, float spacing) {
    uint32_t text[16];
    formatNumber(number, text);
    drawStringCenteredF(text, x1, x2, y, spacing);
}

// [SECTION] Clipped draw with a caret

void KTrueText::drawInBox(const void *text, float x1, float y1, float x2, float y2, float offsetX,
                          float offsetY, float spacing, int32_t caretIndex, KTextCaretCallback callback,
                          void *user, int32_t enc, bool whole) {
    if (!ready() || !text) return;
    enc = resolveEncoding(enc);
    if (x2 < x1) x2 = x1;
    if (y2 < y1) y2 = y1;
    float pen = x1 + offsetX;
    const float lineTop = y1 + offsetY;
    const float lineBottom = lineTop + float(getLineHeight());
    int32_t bound = -1;
    bool called = false;
    float cell[4] = {};
    int64_t unit = 0;
    for (int32_t index = 0;; ++index) {
        const uint32_t c = decodeTextChar(enc, text, unit, true);
        // The terminator is a space that is never drawn, so that a caret can
        // sit after the last character.
        const bool terminator = c == 0;
        const uint32_t codePoint = terminator ? 0x20 : c;
        const int32_t r = findGlyph(codePoint);
        if (r < 0) {
            if (terminator) break;
            continue;
        }
        const Glyph &g = glyphs[size_t(r)];
        float gx = pen + g.bearingX;
        if (whole) gx = roundHalfUp(gx);
        float gy = lineTop + g.offsetY;
        if (gx >= x2) break;

        float sourceWidth = g.right - g.left + 1.0f, sourceHeight = g.bottom - g.top + 1.0f;
        float cellAdvance = g.advance;
        float sx = g.left, sy = g.top;
        if (gy + sourceHeight > y2) sourceHeight = y2 - gy;
        const bool visible = gy < y2 && gy + sourceHeight > y1 && gx + g.advance > x1;
        if (visible) {
            if (gx + sourceWidth > x2) sourceWidth = x2 - gx;
            if (gx + cellAdvance > x2) cellAdvance = x2 - gx;
            if (gy < y1) {
                sy += y1 - gy;
                sourceHeight -= y1 - gy;
                gy = y1;
            }
            if (gx < x1) {
                sx += x1 - gx;
                sourceWidth -= x1 - gx;
                cellAdvance -= x1 - gx;
                gx = x1;
            }
            const bool atCaret = index == caretIndex && callback;
            if (atCaret) {
                cell[0] = gx;
                cell[1] = std::max(y1, lineTop);
                cell[2] = gx + std::max(sourceWidth, cellAdvance);
                cell[3] = std::min(y2, lineBottom);
                finishDraw(bound);
                callback(this, user, 0, cell[0], cell[1], cell[2], cell[3]);
                called = true;
            }
            if (!terminator && sourceWidth > 0.0f && sourceHeight > 0.0f)
                drawPart(g, sx, sy, sx + sourceWidth, sy + sourceHeight, gx, gy, bound);
            if (atCaret) {
                finishDraw(bound);
                callback(this, user, 1, cell[0], cell[1], cell[2], cell[3]);
            }
        }
        if (terminator) break;
        pen += g.advance + spacing;
        if (codePoint == 0x20) pen += wordSpacing;
    }
    finishDraw(bound);
    if (called) callback(this, user, 2, cell[0], cell[1], cell[2], cell[3]);
}

void KTrueText::drawStringInBox(const void *text, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                int32_t offsetX, int32_t offsetY, float spacing, int32_t caretIndex,
                                KTextCaretCallback callback, void *user, int32_t enc) {
    drawInBox(text, float(x1), float(y1), float(x2), float(y2), float(offsetX), float(offsetY), spacing,
              caretIndex, callback, user, enc, true);
}

void KTrueText::drawStringInBoxF(const void *text, float x1, float y1, float x2, float y2, float offsetX,
                                 float offsetY, float spacing, int32_t caretIndex,
                                 KTextCaretCallback callback, void *user, int32_t enc) {
    drawInBox(text, x1, y1, x2, y2, offsetX, offsetY, spacing, caretIndex, callback, user, enc, false);
}

// [SECTION] Caret and hit test on one line

bool KTrueText::getCaretPositionF(const void *text, float x1, float, float offsetX, float spacing,
                                  int32_t index, float *left, float *right, int32_t enc) {
    if (ready() && text) {
        enc = resolveEncoding(enc);
        float pen = x1 + offsetX;
        int64_t unit = 0;
        for (int32_t i = 0;; ++i) {
            const uint32_t c = decodeTextChar(enc, text, unit, true);
            const uint32_t codePoint = c == 0 ? 0x20 : c;
            const int32_t r = findGlyph(codePoint);
            if (r >= 0) {
                const Glyph &g = glyphs[size_t(r)];
                if (i == index) {
                    if (left) *left = pen;
                    if (right) *right = pen + g.advance;
                    return true;
                }
                pen += g.advance + spacing;
                if (codePoint == 0x20) pen += wordSpacing;
            }
            if (c == 0) break;
        }
    }
    if (left) *left = x1;
    if (right) *right = x1;
    return false;
}

bool KTrueText::getCaretPosition(const void *text, int32_t x1, int32_t x2, int32_t offsetX, float spacing,
                                 int32_t index, int32_t *left, int32_t *right, int32_t enc) {
    float l = 0.0f, r = 0.0f;
    const bool found =
        getCaretPositionF(text, float(x1), float(x2), float(offsetX), spacing, index, &l, &r, enc);
    if (left) *left = found ? int32_t(roundHalfUp(l)) : x1;
    if (right) *right = found ? int32_t(r) : x1;
    return found;
}

int32_t KTrueText::getCharIndexAtF(const void *text, float x1, float, float offsetX, float spacing,
                                   float pointX, bool clamp, int32_t enc) {
    if (!ready() || !text) return -1;
    enc = resolveEncoding(enc);
    float pen = x1 + offsetX;
    if (clamp && pointX < pen) return 0;
    const float cellSpacing = std::max(spacing, 0.0f), cellWordSpacing = std::max(wordSpacing, 0.0f);
    int32_t index = 0;
    int64_t unit = 0;
    for (uint32_t c; (c = decodeTextChar(enc, text, unit, true)) != 0; ++index) {
        const int32_t r = findGlyph(c);
        if (r < 0) continue;
        const Glyph &g = glyphs[size_t(r)];
        const float end = pen + g.advance + cellSpacing + (c == 0x20 ? cellWordSpacing : 0.0f);
        if (pointX >= pen && pointX < end) return index;
        pen += g.advance + spacing;
        if (c == 0x20) pen += wordSpacing;
    }
    const int32_t space = findGlyph(0x20);
    if (space >= 0) {
        const float end = pen + glyphs[size_t(space)].advance + cellSpacing + cellWordSpacing;
        if (pointX >= pen && pointX < end) return index;
    }
    return clamp ? index : -1;
}

int32_t KTrueText::getCharIndexAt(const void *text, int32_t x1, int32_t x2, int32_t offsetX, float spacing,
                                  int32_t pointX, bool clamp, int32_t enc) {
    return getCharIndexAtF(text, float(x1), float(x2), float(offsetX), spacing, float(pointX), clamp, enc);
}

// [SECTION] Multi-line layout

float KTrueText::layoutText(LayoutRequest &q) {
    const float lineHeight = q.lineHeight < 0.0f ? float(getLineHeight()) : q.lineHeight;
    const float spacingBetween = lineSpacing;
    const float W = q.x2 - q.x1;
    const bool justified = q.alignment == 3 || q.alignment == 4 || q.alignment == 5;
    float lineTop = q.y;
    float widest = 0.0f;
    int32_t decoded = 0; // every character read so far, dropped ones too
    int64_t unit = 0;
    bool ended = false;
    bool done = false;

    while (!ended && !done) {
        // A paragraph: up to a line feed or the end of the text.
        const int32_t paragraphFirst = decoded;
        int32_t n = 0;
        for (;;) {
            const uint32_t c = decodeTextChar(textEncoding, q.text, unit, true);
            if (c == 0) {
                ended = true;
                break;
            }
            ++decoded;
            if (c == 0x0A) break;
            if (c < 0x20 || c == 0xFEFF) continue;
            if (n < kLayoutBufferSize - 1) layoutBuffer[n++] = c;
        }
        layoutBuffer[n] = 0;

        bool breakAnywhere = q.alignment == 4 || q.alignment == 5;
        int32_t lineStart = 0;
        do {
            // The line: as many characters as fit, up to the last break.
            float width = -getCharOverhang(layoutBuffer[lineStart]);
            int32_t i = lineStart, breakAt = -1;
            while (i < n && width <= W) {
                const uint32_t c = layoutBuffer[i];
                if (c == 0x20 || breakAnywhere)
                    breakAt = i;
                else if (c == '-' && i > lineStart && layoutBuffer[i - 1] != 0x20)
                    breakAt = i + 1; // a hyphen inside a word; a leading one is a minus sign
                if (c >= 0x1000 && c <= 0xFFFF && c != 0xFEFF) breakAnywhere = true;
                width += getCharWidth(c, q.spacing);
                ++i;
            }
            int32_t end = width <= W || breakAt < 0 ? n : breakAt;
            if (end <= lineStart) end = std::min(lineStart + 1, n);

            int32_t keptEnd = end, next = end;
            if (q.alignment != 5) {
                while (keptEnd > lineStart && layoutBuffer[keptEnd - 1] == 0x20)
                    --keptEnd;
                while (next < n && layoutBuffer[next] == 0x20)
                    ++next;
            }
            const int32_t kept = keptEnd - lineStart;
            const bool lastLine = next >= n;
            const uint32_t saved = layoutBuffer[keptEnd];
            layoutBuffer[keptEnd] = 0;
            const uint32_t *line = layoutBuffer + lineStart;

            // Justification spreads the room left over the characters or the
            // spaces of every line but a paragraph's last.
            float extra = 0.0f;
            if (justified) {
                setWordSpacing(0.0f);
                if (n - end >= 2) {
                    const float natural = getStringWidth(line, q.spacing, 1.0f, K_TEXT_UTF32);
                    if (breakAnywhere) {
                        if (kept > 1) extra = (W - natural) / float(kept - 1);
                    } else {
                        const int32_t spaces = int32_t(std::count(line, line + kept, 0x20u));
                        if (spaces > 0) setWordSpacing((W - natural) / float(spaces));
                    }
                }
            }

            const float w = getStringWidth(line, q.spacing + extra, 1.0f, K_TEXT_UTF32);
            float x = q.x1;
            if (q.alignment == 1)
                x = q.x2 - w;
            else if (q.alignment == 2)
                x = q.x1 + (W - w) * 0.5f;
            x = roundHalfUp(x);
            if (q.alignment == 1 || q.alignment == 2 || q.mode == 5) widest = std::max(widest, w);

            // The caret's place on this line, -1 when it is elsewhere.
            int32_t caretOnLine = -1;
            const int32_t relative = q.caretIndex - paragraphFirst;
            if ((relative >= lineStart && relative < end) || (lastLine && relative == n))
                caretOnLine = relative - lineStart;

            const float top = std::trunc(lineTop);
            if (q.mode == 1) {
                drawStringFromLeft(line, int32_t(x), int32_t(top), q.spacing + extra, K_TEXT_UTF32);
            } else if (q.mode == 2) {
                const float bandTop = top + q.offsetY;
                if (bandTop < q.y2 && bandTop + lineHeight > q.y1)
                    drawStringInBox(line, int32_t(q.x1), int32_t(q.y1), int32_t(q.x2), int32_t(q.y2),
                                    int32_t(x - std::trunc(q.x1) + q.offsetX),
                                    int32_t(bandTop - std::trunc(q.y1)), q.spacing + extra, caretOnLine,
                                    q.callback, q.user, K_TEXT_UTF32);
            } else if (q.mode == 3) {
                if (caretOnLine >= 0) {
                    getCaretPositionF(line, x, q.x2, q.offsetX, q.spacing + extra, caretOnLine, &q.caretLeft,
                                      &q.caretRight, K_TEXT_UTF32);
                    q.caretTop = top - std::trunc(q.y1) + q.offsetY;
                    q.caretBottom = q.caretTop + lineHeight;
                    q.found = done = true;
                }
            } else if (q.mode == 4) {
                const float bandTop = top - std::trunc(q.y1) + q.offsetY;
                if (q.pointY >= bandTop && q.pointY < bandTop + lineHeight + spacingBetween) {
                    const int32_t k = getCharIndexAtF(line, x, q.x2, q.offsetX, q.spacing + extra, q.pointX,
                                                      true, K_TEXT_UTF32);
                    q.hitIndex = k >= 0 ? paragraphFirst + lineStart + k : -1;
                    q.found = done = true;
                }
            }
            layoutBuffer[keptEnd] = saved;

            lineTop += lineHeight + spacingBetween;
            lineStart = next;
        } while (lineStart < n && !done);
    }
    setWordSpacing(0.0f);
    return q.mode == 5 ? widest : lineTop - spacingBetween;
}

namespace {

// A request for the lines between x1 and x2 from y down, without a box.
KTrueText::LayoutRequest lineRequest(const void *text, int32_t x1, int32_t x2, int32_t y, int32_t alignment,
                                     float spacing, float lineHeight, int32_t mode) {
    KTrueText::LayoutRequest q;
    q.text = text;
    q.x1 = float(x1);
    q.x2 = float(x2);
    q.y = q.y1 = q.y2 = float(y);
    q.alignment = alignment;
    q.spacing = spacing;
    q.lineHeight = lineHeight;
    q.mode = mode;
    return q;
}

// A request for the lines in the box (x1, y1)-(x2, y2), scrolled by the offsets.
KTrueText::LayoutRequest boxRequest(const void *text, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                    int32_t alignment, int32_t offsetX, int32_t offsetY, float spacing,
                                    float lineHeight, int32_t mode) {
    KTrueText::LayoutRequest q;
    q.text = text;
    q.x1 = float(x1);
    q.x2 = float(x2);
    q.y = q.y1 = float(y1);
    q.y2 = float(y2);
    q.offsetX = float(offsetX);
    q.offsetY = float(offsetY);
    q.alignment = alignment;
    q.spacing = spacing;
    q.lineHeight = lineHeight;
    q.mode = mode;
    return q;
}

} // namespace

void KTrueText::drawMultiline(const void *text, int32_t x1, int32_t x2, int32_t y, int32_t alignment,
                              float spacing, float lineHeight) {
    if (!ready() || glyphCount <= 0 || !text) return;
    LayoutRequest q = lineRequest(text, x1, x2, y, alignment, spacing, lineHeight, 1);
    layoutText(q);
}

int32_t KTrueText::getMultilineWidth(const void *text, int32_t x1, int32_t x2, int32_t y, int32_t alignment,
                                     float spacing, float lineHeight) {
    if (!ready() || glyphCount <= 0 || !text) return 0;
    LayoutRequest q = lineRequest(text, x1, x2, y, alignment, spacing, lineHeight, 5);
    return int32_t(layoutText(q));
}

int32_t KTrueText::getMultilineHeight(const void *text, int32_t x1, int32_t x2, int32_t y, int32_t alignment,
                                      float spacing, float lineHeight) {
    if (!ready() || glyphCount <= 0 || !text) return 0;
    LayoutRequest q = lineRequest(text, x1, x2, y, alignment, spacing, lineHeight, 0);
    return int32_t(layoutText(q)) - y;
}

void KTrueText::drawMultilineInBox(const void *text, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                   int32_t alignment, int32_t offsetX, int32_t offsetY, float spacing,
                                   int32_t caretIndex, KTextCaretCallback callback, void *user,
                                   float lineHeight) {
    if (!ready() || glyphCount <= 0 || !text) return;
    LayoutRequest q = boxRequest(text, x1, y1, x2, y2, alignment, offsetX, offsetY, spacing, lineHeight, 2);
    q.caretIndex = caretIndex;
    q.callback = callback;
    q.user = user;
    layoutText(q);
}

bool KTrueText::getMultilineCaretRect(const void *text, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                      int32_t alignment, int32_t offsetX, int32_t offsetY, float spacing,
                                      int32_t caretIndex, int32_t *left, int32_t *top, int32_t *right,
                                      int32_t *bottom, float lineHeight) {
    if (!ready() || glyphCount <= 0 || !text) return false;
    LayoutRequest q = boxRequest(text, x1, y1, x2, y2, alignment, offsetX, offsetY, spacing, lineHeight, 3);
    q.caretIndex = caretIndex;
    layoutText(q);
    if (!q.found) return false;
    if (left) *left = int32_t(q.caretLeft);
    if (top) *top = int32_t(q.caretTop);
    if (right) *right = int32_t(q.caretRight);
    if (bottom) *bottom = int32_t(q.caretBottom);
    return true;
}

int32_t KTrueText::getMultilineCharIndexAt(const void *text, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                           int32_t alignment, int32_t offsetX, int32_t offsetY, float spacing,
                                           int32_t pointX, int32_t pointY, float lineHeight) {
    if (!ready() || glyphCount <= 0 || !text) return -1;
    LayoutRequest q = boxRequest(text, x1, y1, x2, y2, alignment, offsetX, offsetY, spacing, lineHeight, 4);
    q.pointX = float(pointX);
    q.pointY = float(pointY);
    layoutText(q);
    return q.found ? q.hitIndex : -1;
}
