#include "engine/ui/KUIText.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/platform/KGame.h"
#include "engine/core/KMiscTools.h"
#include "engine/core/KTextEncoding.h"
#include "engine/platform/text/KTextFace.h"

namespace {
// Bytes of one code unit in a text encoding: 8-bit (ANSI, UTF-8), UTF-16 or
// UTF-32.
size_t unitSize(int32_t encoding) {
    if (encoding >= 2 && encoding <= 4) return 2;
    if (encoding == 5) return 4;
    return 1;
}

constexpr float kShadowAlpha = 0.1f;
constexpr size_t kPadding = 8;
} // namespace

// [SECTION] Construction and destruction

KUIText::KUIText(KUIElement *theParent) : KUIElement(theParent) {
    addClassTag("KUIText");
}

KUIText::~KUIText() {
    text.reset();
    textCapacity = 0;
    if (!cachedFontName.empty()) {
        if (KGame *game = KGame::getGame()) game->fonts.releaseFont(cachedFontName.c_str(), cachedFontSize);
        cachedFontName.clear();
    }
    // The inline elements are children and go with the element tree.
    inlineObjects.clear();
    colourRuns.clear();
}

// [SECTION] Setters

void KUIText::setFont(KTextFace *newFont, float newLineHeight) {
    font = newFont;
    lineHeight = newLineHeight;
    updateLayout();
}

void KUIText::setText(const char *newText) {
    int32_t encoding = 0;
    if (!font)
        KMiscTools::logLine("UI: KUIText::setText() called without a font set");
    else
        encoding = font->getEncoding();
    if (!newText) newText = "";

    const size_t unit = unitSize(encoding);
    const size_t needed = (size_t(getTextUnitCount(newText, encoding)) + 1) * unit;
    if (!text || textCapacity < needed) {
        // Zero bytes past the capacity end the text for a reader of any
        // encoding, even one that takes it in wider units than it was stored.
        text.reset(new char[needed + kPadding]());
        textCapacity = uint32_t(needed);
    }
    std::memcpy(text.get(), newText, needed);
    updateLayout();
}

void KUIText::setAlignment(int32_t code) {
    alignment = code;
    updateLayout();
}

void KUIText::setCharSpacing(float spacing) {
    charSpacing = spacing;
    updateLayout();
}

void KUIText::setLineSpacing(float spacing) {
    lineSpacing = spacing;
    updateLayout();
}

void KUIText::setTextColor(float r, float g, float b, float a) {
    textColour[0] = r;
    textColour[1] = g;
    textColour[2] = b;
    textColour[3] = a;
}

void KUIText::setOutlineColor(float r, float g, float b, float a) {
    outlineColour[0] = r;
    outlineColour[1] = g;
    outlineColour[2] = b;
    outlineColour[3] = a;
}

void KUIText::setShadowOffset(float offsetX, float offsetY) {
    shadowOffsetX = offsetX;
    shadowOffsetY = offsetY;
}

void KUIText::setSize(float newWidth, float newHeight) {
    if (newWidth == width && newHeight == height) return;
    KUIElement::setSize(newWidth, newHeight);
    updateLayout();
}

// [SECTION] Measuring

void KUIText::updateLayout() {
    layoutAlignment = alignment >= 1 && alignment <= 4 ? alignment : 0;
    layoutHeight = 0.0f;
    if (!font || !text) return;
    layoutHeight = float(font->getMultilineHeight(text.get(), 0, int32_t(width), 0, layoutAlignment,
                                                  charSpacing, faceLineHeight()));
}

float KUIText::measureTextWidth(const char *someText) {
    if (!font || !someText) return 0.0f;
    return float(font->getMultilineWidth(someText, 0, int32_t(width), 0, alignment, charSpacing,
                                         faceLineHeight())) +
           2.0f * outlineThickness;
}

float KUIText::getLayoutWidth() {
    return measureTextWidth(text.get());
}

float KUIText::getTextHeight() {
    if (!font || !text) return 0.0f;
    return float(font->getMultilineHeight(text.get(), 0, int32_t(width), 0, alignment, charSpacing,
                                          faceLineHeight())) +
           2.0f * outlineThickness;
}

// [SECTION] Colour runs and inline objects

void KUIText::addColorRun(int32_t first, int32_t end, float r, float g, float b) {
    colourRuns.push_back(ColorRun{first, end, r, g, b});
}

void KUIText::addInlineObject(int32_t charIndex, KUIElement *element) {
    inlineObjects.push_back(InlineObject{charIndex, element});
}

void KUIText::clearInlineObjects() {
    std::vector<InlineObject> objects;
    objects.swap(inlineObjects);
    for (InlineObject &object : objects)
        delete object.element;
}

// [SECTION] Copying

void KUIText::copyFrom(KUIElement *other) {
    auto *source = dynamic_cast<KUIText *>(other);
    if (source && source != this && hasClassTag("KUIText")) {
        setFont(source->font, source->lineHeight);
        setAlignment(source->alignment);
        setCharSpacing(source->charSpacing);
        verticalAlignment = source->verticalAlignment;
        setLineSpacing(source->lineSpacing);
        std::memcpy(textColour, source->textColour, sizeof textColour);
        outlineThickness = source->outlineThickness;
        std::memcpy(outlineColour, source->outlineColour, sizeof outlineColour);
        if (source->text) setText(source->text.get());
    }
    KUIElement::copyFrom(other);
}

// [SECTION] Drawing

void KUIText::drawText(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t offsetX, int32_t offsetY) {
    font->drawMultilineInBox(text.get(), x1, y1, x2, y2, layoutAlignment, offsetX, offsetY, charSpacing, -1,
                             nullptr, nullptr, faceLineHeight());
}

void KUIText::placeInlineObjects(int32_t offsetX, int32_t offsetY) {
    const int32_t boxW = int32_t(width), boxH = int32_t(height);
    for (const InlineObject &object : inlineObjects) {
        KUIElement *element = object.element;
        if (!element) continue;
        element->setVisible(true, false);
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        if (!font->getMultilineCaretRect(text.get(), 0, 0, boxW, boxH, layoutAlignment, offsetX, offsetY,
                                         charSpacing, object.charIndex, &left, &top, &right, &bottom,
                                         faceLineHeight()))
            continue;
        element->setPosition(float(left),
                             float(top + font->getLineHeight() / 2) - element->getHeight() * 0.5f);
    }
}

void KUIText::drawColorRuns(int32_t offsetX, int32_t offsetY) {
    const int32_t boxW = int32_t(width), boxH = int32_t(height);
    // Runs are cut to the text's bytes; the piece is ended with enough zero
    // bytes for any encoding.
    const size_t length = textCapacity;
    std::vector<char> piece;
    for (const ColorRun &run : colourRuns) {
        size_t first = run.first > 0 ? size_t(run.first) : 0;
        size_t end = run.end > 0 ? size_t(run.end) : 0;
        if (end > length) end = length;
        if (first >= end) continue;
        font->setColor(run.r, run.g, run.b, 1.0f);
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        if (!font->getMultilineCaretRect(text.get(), 0, 0, boxW, boxH, layoutAlignment, offsetX, offsetY,
                                         charSpacing, run.first, &left, &top, &right, &bottom,
                                         faceLineHeight()))
            continue;
        piece.assign(text.get() + first, text.get() + end);
        piece.insert(piece.end(), 4, '\0');
        font->drawMultilineInBox(piece.data(), left, top, boxW, boxH, 0, 0, 0, charSpacing, -1, nullptr,
                                 nullptr, faceLineHeight());
    }
}

std::vector<KTextShift> KUIText::outlineShifts(bool shadowed) const {
    std::vector<KTextShift> shifts;
    const float t = outlineThickness;
    for (float dx = -t; dx <= t; dx += 1.0f)
        for (float dy = -t; dy <= t; dy += 1.0f)
            if (dx != 0.0f || dy != 0.0f) {
                if (shadowed)
                    shifts.push_back(KTextShift{int32_t(dx + shadowOffsetX), int32_t(dy + shadowOffsetY)});
                else
                    shifts.push_back(KTextShift{int32_t(dx), int32_t(dy)});
            }
    return shifts;
}

const KUIText::OutlineRun *KUIText::outlineRun(int32_t boxW, int32_t boxH, int32_t offsetX, int32_t offsetY) {
    const std::string_view bytes(text.get(), textCapacity);
    OutlineRun *run = outlineGlyphRun.get();
    if (run && run->face == font && font->glyphRunCurrent(run->glyphs) && run->textBytes == bytes &&
        run->encoding == font->getEncoding() && run->boxW == boxW && run->boxH == boxH &&
        run->layoutAlignment == layoutAlignment && run->offsetX == offsetX && run->offsetY == offsetY &&
        run->charSpacing == charSpacing && run->lineHeight == lineHeight && run->lineSpacing == lineSpacing &&
        run->thickness == outlineThickness && run->shadowX == shadowOffsetX && run->shadowY == shadowOffsetY)
        return run->usable ? run : nullptr;

    if (!run) {
        outlineGlyphRun = std::make_unique<OutlineRun>();
        run = outlineGlyphRun.get();
    }
    run->face = font;
    run->textBytes.assign(bytes);
    run->encoding = font->getEncoding();
    run->boxW = boxW;
    run->boxH = boxH;
    run->layoutAlignment = layoutAlignment;
    run->offsetX = offsetX;
    run->offsetY = offsetY;
    run->charSpacing = charSpacing;
    run->lineHeight = lineHeight;
    run->lineSpacing = lineSpacing;
    run->thickness = outlineThickness;
    run->shadowX = shadowOffsetX;
    run->shadowY = shadowOffsetY;
    run->usable = false;
    if (!font->beginGlyphRun(&run->glyphs)) return nullptr;
    drawText(0, 0, boxW, boxH, offsetX, offsetY);
    font->endGlyphRun();

    // Every copy the draw makes is laid out once here and must be the text
    // moved by its shift, to the bit, or the copies are drawn one by one.
    run->shifts = outlineShifts(false);
    run->shadowShifts = outlineShifts(true);
    std::vector<KTextShift> shifts = run->shifts;
    if (shadowOffsetX != 0.0f || shadowOffsetY != 0.0f)
        shifts.insert(shifts.end(), run->shadowShifts.begin(), run->shadowShifts.end());
    KTextGlyphRun copy;
    for (const KTextShift &shift : shifts) {
        if (!font->beginGlyphRun(&copy)) return nullptr;
        drawText(shift.x, shift.y, boxW + shift.x, boxH + shift.y, offsetX, offsetY);
        font->endGlyphRun();
        if (copy.quads.size() != run->glyphs.quads.size()) return nullptr;
        for (size_t i = 0; i < copy.quads.size(); ++i) {
            const KTextGlyphQuad &a = run->glyphs.quads[i], &b = copy.quads[i];
            if (a.page != b.page || a.sx1 != b.sx1 || a.sy1 != b.sy1 || a.sx2 != b.sx2 || a.sy2 != b.sy2 ||
                a.dx + float(shift.x) != b.dx || a.dy + float(shift.y) != b.dy)
                return nullptr;
        }
    }
    run->usable = true;
    return run;
}

void KUIText::draw(float drawAlpha, const KMatrix4x4 *) {
    if (!font || !text) return;

    int32_t offsetY = 0;
    if (verticalAlignment != 0) {
        float room = height - layoutHeight;
        if (verticalAlignment == 2) room *= 0.5f;
        offsetY = int32_t(std::floor(room));
    }
    const float savedLineSpacing = font->getLineSpacing();
    font->setLineSpacing(lineSpacing);

    int32_t offsetX = 0;
    if (layoutAlignment == 0)
        offsetX = int32_t(outlineThickness);
    else if (layoutAlignment == 1)
        offsetX = int32_t(-outlineThickness);

    placeInlineObjects(offsetX, offsetY);

    const int32_t boxW = int32_t(width), boxH = int32_t(height);
    const bool shadow = shadowOffsetX != 0.0f || shadowOffsetY != 0.0f;
    if (shadow) {
        font->setColor(0.0f, 0.0f, 0.0f, kShadowAlpha);
        drawText(0, 0, boxW, boxH, int32_t(float(offsetX) + shadowOffsetX),
                 int32_t(float(offsetY) + shadowOffsetY));
    }

    const float t = outlineThickness;
    const OutlineRun *run = t > 0.0f ? outlineRun(boxW, boxH, offsetX, offsetY) : nullptr;
    if (run) {
        if (shadow) {
            font->setColor(0.0f, 0.0f, 0.0f, kShadowAlpha);
            font->drawGlyphRun(run->glyphs, run->shadowShifts.data(), run->shadowShifts.size());
        }
        font->setColor(outlineColour[0], outlineColour[1], outlineColour[2], outlineColour[3] * drawAlpha);
        const std::vector<KTextShift> &shifts = run->shifts;
        // A fading label draws its copies: what is combined is made per
        // alpha, once, for labels whose alpha stays.
        if (drawAlpha < 1.0f || !font->drawGlyphRunCombined(run->glyphs, shifts.data(), shifts.size()))
            font->drawGlyphRun(run->glyphs, shifts.data(), shifts.size());
        font->setColor(textColour[0], textColour[1], textColour[2], textColour[3] * drawAlpha);
        const KTextShift none;
        font->drawGlyphRun(run->glyphs, &none, 1);
    } else if (t > 0.0f) {
        // Every displacement within the outline's square, the centre left out.
        auto eachDisplacement = [t](auto &&drawCopy) {
            for (float dx = -t; dx <= t; dx += 1.0f)
                for (float dy = -t; dy <= t; dy += 1.0f)
                    if (dx != 0.0f || dy != 0.0f) drawCopy(dx, dy);
        };
        if (shadow) {
            font->setColor(0.0f, 0.0f, 0.0f, kShadowAlpha);
            eachDisplacement([&](float dx, float dy) {
                int32_t mx = int32_t(dx + shadowOffsetX), my = int32_t(dy + shadowOffsetY);
                drawText(mx, my, boxW + mx, boxH + my, offsetX, offsetY);
            });
        }
        font->setColor(outlineColour[0], outlineColour[1], outlineColour[2], outlineColour[3] * drawAlpha);
        eachDisplacement([&](float dx, float dy) {
            int32_t mx = int32_t(dx), my = int32_t(dy);
            drawText(mx, my, boxW + mx, boxH + my, offsetX, offsetY);
        });
    }

    if (!run) {
        font->setColor(textColour[0], textColour[1], textColour[2], textColour[3] * drawAlpha);
        drawText(0, 0, boxW, boxH, offsetX, offsetY);
    }

    drawColorRuns(offsetX, offsetY);

    font->setColor(1.0f, 1.0f, 1.0f, 1.0f);
    font->setLineSpacing(savedLineSpacing);
}
