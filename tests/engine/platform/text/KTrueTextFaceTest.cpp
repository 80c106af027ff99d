// The TrueType face with DejaVu Sans: the default character set, glyph
// pages, heights, late registrations, and the single-line draws, clipped
// draw, caret and hit test, probed through a recording batch.
#include "tests/engine/platform/text/TrueTextTestSupport.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/d3d9sw/Texture.h"

namespace {

using namespace truetexttest;

TEST_F(TrueTextTest, AFaceMadeBeforeAnyRegistrationRendersLatin1AndTheReplacementCharacter) {
    KTrueText face(kFontPath);
    ASSERT_NE(face.face, nullptr);
    face.setHeightPix(16);
    EXPECT_EQ(KTrueText::characterCount, 225);
    EXPECT_EQ(face.getEncoding(), K_TEXT_ANSI);
    EXPECT_EQ(face.glyphCount, 225);
    for (uint32_t c = 0x20; c <= 0xFF; ++c)
        EXPECT_EQ(face.glyphs[size_t(face.findGlyph(c))].codePoint, c);
    const int32_t replacement = face.findGlyph(0xFFFD);
    EXPECT_EQ(face.glyphs[size_t(replacement)].codePoint, 0xFFFDu);
    EXPECT_EQ(face.glyphs[size_t(face.glyphCount)].codePoint, 0u);

    // U+0416 is not registered: it takes the U+FFFD glyph. U+FEFF takes
    // nothing at all.
    EXPECT_EQ(face.findGlyph(0x416), replacement);
    EXPECT_FALSE(face.hasGlyph(0xFEFF));
    const char *text = "A\xD0\x96\xEF\xBB\xBF"
                       "B";
    face.drawStringFromLeft(text, 0, 0, 0.0f, K_TEXT_UTF8);
    ASSERT_EQ(batch().sprites.size(), 3u);
    const KTrueText::Glyph &a = glyph(face, 'A'), &fffd = glyph(face, 0xFFFD), &b = glyph(face, 'B');
    EXPECT_EQ(batch().sprites[1].sx1, fffd.left);
    EXPECT_EQ(batch().sprites[1].sy1, fffd.top);
    EXPECT_EQ(batch().sprites[2].dx, a.advance + fffd.advance + b.bearingX);
    EXPECT_EQ(face.getStringWidth(text, 0.0f, 1.0f, K_TEXT_UTF8), a.advance + fffd.advance + b.advance);
}

TEST_F(TrueTextTest, GlyphPagesAre256PixelsBelowATwentyPixelLineAnd512Above) {
    KTrueText small(kFontPath), large(kFontPath);
    small.setHeightPix(12);
    large.setHeightPix(24);
    ASSERT_LT(small.getLineHeight(), 20);
    ASSERT_GE(large.getLineHeight(), 20);
    for (KTrueText *face : {&small, &large}) {
        const float side = face == &small ? 256.0f : 512.0f;
        ASSERT_GT(face->pageCount, 0);
        for (int32_t p = 0; p < face->pageCount; ++p) {
            EXPECT_EQ(face->pages[p]->getWidth(), side);
            EXPECT_TRUE(face->pages[p]->isSmoothFiltered());
        }
        for (int32_t i = 0; i < face->glyphCount; ++i) {
            const KTrueText::Glyph &g = face->glyphs[size_t(i)];
            EXPECT_GE(g.left, 6.0f);
            EXPECT_LE(g.right + 10.0f, side) << g.codePoint;
        }
    }
    // The glyph texels are white with the coverage as alpha.
    KGraphicD3D9 *page = dynamic_cast<KGraphicD3D9 *>(large.pages[0]);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->textureFormat[0], int32_t(d3d9sw::D3DFMT_A8R8G8B8));
    d3d9sw::D3DLOCKED_RECT locked;
    ASSERT_EQ(page->texture[0]->LockRect(0, &locked, nullptr, d3d9sw::D3DLOCK_READONLY), d3d9sw::D3D_OK);
    auto texel = [&](int32_t x, int32_t y) {
        uint32_t value;
        const uint8_t *row = static_cast<const uint8_t *>(locked.pBits) + size_t(y) * size_t(locked.Pitch);
        std::memcpy(&value, row + size_t(x) * 4, 4);
        return value;
    };
    const KTrueText::Glyph &m = glyph(large, 'M');
    bool covered = false;
    for (int32_t y = int32_t(m.top); y < int32_t(m.bottom); ++y) {
        for (int32_t x = int32_t(m.left); x < int32_t(m.right); ++x) {
            const uint32_t pixel = texel(x, y);
            if (pixel >> 24) {
                covered = true;
                EXPECT_EQ(pixel & 0xFFFFFF, 0xFFFFFFu);
            }
        }
    }
    EXPECT_TRUE(covered);
    EXPECT_EQ(texel(0, 0), 0u);
    page->texture[0]->UnlockRect(0);
    // The pages keep no pixels of their own, nor a pointer to the buffer
    // they were built from, which is gone: a refresh has nothing to read.
    EXPECT_EQ(page->pixelCopy, nullptr);
    EXPECT_FALSE(page->refreshFromPixels());
}

TEST_F(TrueTextTest, ANinthPageIsRefusedWithOneWarningPerRebuild) {
    KTrueText face(kFontPath);
    log().messages();
    face.setHeightPix(150);
    const std::string warning =
        std::string("KTrueText: ") + kFontPath +
        ": maximum graphics per font reached, some characters will be missing, WARNING.";
    EXPECT_EQ(log().messages(), std::vector<std::string>{warning});
    EXPECT_EQ(face.pageCount, KTrueText::kMaxPages);
    EXPECT_LT(face.glyphCount, 225);
    // Characters left without a record draw with the default glyph.
    EXPECT_EQ(face.findGlyph(0xFF), face.defaultGlyph);

    face.pagesDirty = true;
    face.getStringWidth("A", 0.0f, 1.0f);
    EXPECT_EQ(log().messages(), std::vector<std::string>{warning});
}

TEST_F(TrueTextTest, HeightsAreClampedAndAnUnchangedLineHeightKeepsThePages) {
    KTrueText face(kFontPath);
    face.setHeightPix(0);
    EXPECT_EQ(face.face->size->metrics.y_ppem, 1);
    face.setHeightPix(70000);
    EXPECT_EQ(face.face->size->metrics.y_ppem, 65535);

    face.setHeightPix(16);
    const int32_t lineHeight = face.getLineHeight();
    EXPECT_EQ(lineHeight, int32_t(face.face->size->metrics.height >> 6) + face.extraLineHeight);
    // A page built again would start white.
    face.setColor(1.0f, 0.0f, 0.0f, 1.0f);
    face.setHeightPix(16);
    float colour[4];
    face.pages[0]->getBlendColor(colour);
    EXPECT_EQ(colour[1], 0.0f);
    face.setHeightPix(30);
    face.pages[0]->getBlendColor(colour);
    EXPECT_EQ(colour[1], 1.0f);
    EXPECT_NE(face.getLineHeight(), lineHeight);
}

TEST_F(TrueTextTest, CharactersRegisteredAfterAFaceAppearAtItsNextRebuild) {
    KTrueText face(kFontPath);
    face.setHeightPix(16);
    ASSERT_EQ(face.glyphCount, 225);
    std::string text;
    for (uint32_t c = 0x410; c < 0x450; ++c) { // Cyrillic capitals and small letters
        text += char(0xD0 + ((c >> 6) - 0x10));
        text += char(0x80 | (c & 0x3F));
    }
    const char *texts[] = {text.c_str(), "\xE2\x82\xAC"};
    ASSERT_TRUE(KTrueText::registerCharacters(2, texts, K_TEXT_UTF8));
    ASSERT_EQ(KTrueText::characterCount, 97 + 64 + 1);

    face.setHeightPix(18);
    EXPECT_EQ(face.glyphCount, KTrueText::characterCount);
    EXPECT_EQ(face.glyphs.size(), size_t(KTrueText::characterCount) + 1);
    EXPECT_EQ(face.glyphs[size_t(face.findGlyph(0x416))].codePoint, 0x416u);
    EXPECT_EQ(face.glyphs[size_t(face.findGlyph(0x20AC))].codePoint, 0x20ACu);
    EXPECT_EQ(face.glyphs[size_t(face.findGlyph(0xE9))].codePoint, 0xFFFDu); // no longer registered
    face.drawStringFromLeft("\xD0\x96", 0, 0, 0.0f, K_TEXT_UTF8);
    ASSERT_EQ(batch().sprites.size(), 1u);
    EXPECT_EQ(batch().sprites[0].sx1, glyph(face, 0x416).left);
}

TEST_F(TrueTextTest, AFontThatCannotBeReadMeasuresNothingAndFindsNothing) {
    KTrueText face("no-such-font.ttf");
    EXPECT_EQ(face.face, nullptr);
    face.setHeightPix(16);
    EXPECT_EQ(face.getLineHeight(), 0);
    EXPECT_EQ(face.getStringWidth("abc", 0.0f, 1.0f), 0.0f);
    face.drawStringFromLeft("abc", 0, 0, 0.0f);
    face.drawMultiline("abc", 0, 100, 0, 0, 0.0f);
    EXPECT_TRUE(batch().sprites.empty());
    int32_t left = -1, right = -1;
    EXPECT_FALSE(face.getCaretPosition("abc", 7, 100, 0, 0.0f, 1, &left, &right));
    EXPECT_EQ(left, 7);
    EXPECT_EQ(right, 7);
    EXPECT_EQ(face.getCharIndexAt("abc", 0, 100, 0, 0.0f, 5, true), -1);
    EXPECT_EQ(face.getMultilineCharIndexAt("abc", 0, 0, 100, 100, 0, 0, 0, 0.0f, 1, 1), -1);
}

// [SECTION] Single-line draws

TEST_F(TrueTextTest, WordSpacingMovesWhatFollowsASpaceButNotTheWidth) {
    KTrueText face(kFontPath);
    face.setHeightPix(16);
    const float width = face.getStringWidth("A B", 0.0f, 1.0f);
    face.drawStringFromLeft("A B", 0, 0, 0.0f);
    const float plain = batch().sprites.back().dx;
    batch().sprites.clear();
    face.setWordSpacing(5.0f);
    face.drawStringFromLeft("A B", 0, 0, 0.0f);
    EXPECT_EQ(batch().sprites.back().dx, plain + 5.0f);
    EXPECT_EQ(face.getStringWidth("A B", 0.0f, 1.0f), width);
    // The spacing goes after every character, scaled with the float draw.
    EXPECT_EQ(face.getStringWidth("A B", 2.0f, 0.5f), (width + 6.0f) * 0.5f);
}

TEST_F(TrueTextTest, IntegerDrawsRoundThePenAndFloatDrawsKeepIt) {
    KTrueText face(kFontPath);
    face.setHeightPix(16);
    const KTrueText::Glyph &a = glyph(face, 'A'), &b = glyph(face, 'B');
    face.drawStringFromLeft("AB", 10, 20, 0.5f);
    ASSERT_EQ(batch().sprites.size(), 2u);
    const RecordingBatch::Sprite &first = batch().sprites[0];
    EXPECT_EQ(first.dx, 10.0f + a.bearingX);
    EXPECT_EQ(first.dy, 20.0f + a.offsetY);
    EXPECT_EQ(first.sx1, a.left);
    EXPECT_EQ(first.sy1, a.top);
    EXPECT_EQ(first.sx2, a.right + 1.0f);
    EXPECT_EQ(first.sy2, a.bottom + 1.0f);
    EXPECT_EQ(first.zoom, 1.0f);
    EXPECT_EQ(batch().sprites[1].dx, 10.0f + a.advance + 1.0f + b.bearingX); // 10.5 + advance rounds up
    EXPECT_EQ(batch().flushes, 2); // before the first page, and at the end

    batch().sprites.clear();
    face.setBlendFactor(0.25f);
    face.drawStringFromLeftF("AB", 10.5f, 20.0f, 0.5f, 2.0f);
    EXPECT_EQ(batch().sprites[0].dx, 10.5f + a.bearingX);
    EXPECT_EQ(batch().sprites[0].alpha, 0.25f);
    EXPECT_EQ(batch().sprites[1].dx, 10.5f + 2.0f * (a.advance + 0.5f) + b.bearingX);
}

TEST_F(TrueTextTest, RightAnchoredDrawsEndTheLastAdvanceAtTheAnchor) {
    KTrueText face(kFontPath);
    face.setHeightPix(16);
    const KTrueText::Glyph &a = glyph(face, 'A'), &b = glyph(face, 'B');
    face.drawStringFromRight("AB", 100, 0, 0.0f);
    ASSERT_EQ(batch().sprites.size(), 2u);
    EXPECT_EQ(batch().sprites[0].dx - b.bearingX + b.advance, 100.0f); // B first
    EXPECT_EQ(batch().sprites[1].dx - a.bearingX + a.advance, 100.0f - b.advance);

    batch().sprites.clear();
    face.drawStringCentered("AB", 0, 101, 0, 0.0f);
    const int32_t w = int32_t(a.advance + b.advance);
    EXPECT_EQ(batch().sprites[0].dx, float((101 - w) / 2) + a.bearingX);

    batch().sprites.clear();
    face.drawNumberFromLeft(-42, 0, 0, 0.0f);
    ASSERT_EQ(batch().sprites.size(), 3u);
    EXPECT_EQ(batch().sprites[2].sx1, glyph(face, '2').left);
}

TEST_F(TrueTextTest, GlyphsOnAnotherPageFlushTheRunAndSwitchThePage) {
    KTrueText face(kFontPath);
    face.setHeightPix(12);
    ASSERT_GT(face.pageCount, 1);
    const KTrueText::Glyph &first = face.glyphs[0], &last = face.glyphs[size_t(face.glyphCount - 1)];
    ASSERT_NE(first.page, last.page);
    const uint32_t text[] = {first.codePoint, first.codePoint, last.codePoint, 0};
    face.drawStringFromLeft(text, 0, 0, 0.0f, K_TEXT_UTF32);
    ASSERT_EQ(batch().graphics.size(), 2u);
    EXPECT_EQ(batch().graphics[0], face.pages[first.page]);
    EXPECT_EQ(batch().graphics[1], face.pages[last.page]);
    EXPECT_EQ(batch().flushes, 3); // before each page, and at the end
}

// [SECTION] Clipped draw, caret and hit test

TEST_F(TrueTextTest, AClippedDrawCutsTheGlyphCrossingTheRightEdgeAndStopsThere) {
    KTrueText face(kFontPath);
    face.setHeightPix(16);
    face.drawStringInBox("MMMMMM", 0, 0, 30, 100, 0, 0, 0.0f, -1, nullptr, nullptr);
    const KTrueText::Glyph &m = glyph(face, 'M');
    const int32_t whole = int32_t(std::ceil((30.0f - m.bearingX) / m.advance));
    ASSERT_EQ(batch().sprites.size(), size_t(whole));
    const RecordingBatch::Sprite &cut = batch().sprites.back();
    EXPECT_LT(cut.dx, 30.0f);
    EXPECT_EQ(cut.dx + (cut.sx2 - cut.sx1), 30.0f);
    EXPECT_LT(cut.sx2 - cut.sx1, m.right - m.left + 1.0f);
    EXPECT_EQ(batch().sprites[0].sx2 - batch().sprites[0].sx1, m.right - m.left + 1.0f);

    // A box whose top cuts the glyphs draws their lower rows at the top.
    batch().sprites.clear();
    face.drawStringInBox("M", 0, 10, 30, 100, 0, -10, 0.0f, -1, nullptr, nullptr);
    ASSERT_EQ(batch().sprites.size(), 1u);
    EXPECT_EQ(batch().sprites[0].dy, 10.0f);
    EXPECT_EQ(batch().sprites[0].sy1, m.top + (10.0f - m.offsetY));
}

struct CaretCall {
    int32_t phase;
    float left, top, right, bottom;
    size_t spritesBefore;
};
std::vector<CaretCall> caretCalls;

void recordCaret(KTextFace *, void *user, int32_t phase, float left, float top, float right, float bottom) {
    const RecordingBatch *recording = static_cast<const RecordingBatch *>(user);
    caretCalls.push_back({phase, left, top, right, bottom, recording->sprites.size()});
}

TEST_F(TrueTextTest, ACaretAtTheTextsLengthGetsASpaceWideCellAfterTheLastCharacter) {
    KTrueText face(kFontPath);
    face.setHeightPix(16);
    caretCalls.clear();
    face.drawStringInBox("ABC", 5, 2, 200, 40, 0, 0, 0.0f, 3, recordCaret, &batch());
    ASSERT_EQ(caretCalls.size(), 3u);
    const KTrueText::Glyph &space = glyph(face, ' ');
    const float pen = 5.0f + glyph(face, 'A').advance + glyph(face, 'B').advance + glyph(face, 'C').advance;
    for (int32_t phase = 0; phase < 3; ++phase) {
        const CaretCall &call = caretCalls[size_t(phase)];
        EXPECT_EQ(call.phase, phase);
        EXPECT_EQ(call.left, pen + space.bearingX);
        EXPECT_EQ(call.right - call.left, space.advance);
        EXPECT_EQ(call.top, 2.0f);
        EXPECT_EQ(call.bottom, std::min(40.0f, 2.0f + float(face.getLineHeight())));
        EXPECT_EQ(call.spritesBefore, 3u); // the terminator is never drawn
    }
    EXPECT_EQ(batch().flushes, 4); // before phases 0 and 1, after phase 1, at the end

    // The caret on a character: phase 0 before its quad, phase 1 after.
    caretCalls.clear();
    batch().sprites.clear();
    face.drawStringInBox("ABC", 5, 2, 200, 40, 0, 0, 0.0f, 1, recordCaret, &batch());
    ASSERT_EQ(caretCalls.size(), 3u);
    EXPECT_EQ(caretCalls[0].spritesBefore, 1u);
    EXPECT_EQ(caretCalls[1].spritesBefore, 2u);

    int32_t left = 0, right = 0;
    EXPECT_TRUE(face.getCaretPosition("ABC", 5, 0, 0, 0.0f, 3, &left, &right));
    EXPECT_EQ(left, int32_t(pen));
    EXPECT_EQ(right, int32_t(pen + space.advance));
    float leftF = 0.0f, rightF = 0.0f;
    EXPECT_TRUE(face.getCaretPositionF("ABC", 5.5f, 0.0f, 0.0f, 0.0f, 1, &leftF, &rightF));
    EXPECT_EQ(leftF, 5.5f + glyph(face, 'A').advance);
    EXPECT_FALSE(face.getCaretPosition("ABC", 5, 0, 0, 0.0f, 4, &left, &right));
    EXPECT_EQ(left, 5);
}

TEST_F(TrueTextTest, TheHitTestFindsTheCellUnderThePointAndClampsOnRequest) {
    KTrueText face(kFontPath);
    face.setHeightPix(16);
    const float a = glyph(face, 'A').advance, b = glyph(face, 'B').advance, c = glyph(face, 'C').advance;
    EXPECT_EQ(face.getCharIndexAt("ABC", 10, 0, 0, 0.0f, 10, false), 0);
    EXPECT_EQ(face.getCharIndexAt("ABC", 10, 0, 0, 0.0f, int32_t(10 + a), false), 1);
    EXPECT_EQ(face.getCharIndexAt("ABC", 10, 0, 0, 0.0f, int32_t(10 + a + b + c) + 1, false),
              3); // terminator
    EXPECT_EQ(face.getCharIndexAt("ABC", 10, 0, 0, 0.0f, 1000, true), 3);
    EXPECT_EQ(face.getCharIndexAt("ABC", 10, 0, 0, 0.0f, 1000, false), -1);
    EXPECT_EQ(face.getCharIndexAt("ABC", 10, 0, 0, 0.0f, 3, true), 0);
    EXPECT_EQ(face.getCharIndexAt("ABC", 10, 0, 0, 0.0f, 3, false), -1);
}

// [SECTION] Pixels

TEST_F(TrueTextTest, TheSharedBatchPutsTheGlyphOnTheBackBuffer) {
    useRealBatch();
    KTrueText face(kFontPath);
    face.setHeightPix(16);
    face.setColor(1.0f, 1.0f, 0.0f, 1.0f);
    window().device->Clear(0, nullptr, d3d9sw::D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    face.drawStringFromLeft("H", 10, 8, 0.0f);
    const KTrueText::Glyph &h = glyph(face, 'H');
    const std::vector<uint32_t> pixels = readBack();
    int32_t inside = 0, outside = 0;
    for (int32_t y = 0; y < 48; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            const uint32_t p = pixels[size_t(y) * 64 + size_t(x)] & 0xFFFFFF;
            if (!p) continue;
            EXPECT_EQ(p & 0xFF, 0u); // yellow
            const bool within = x >= 10 + h.bearingX && x <= 10 + h.bearingX + (h.right - h.left) &&
                                y >= 8 + h.offsetY && y <= 8 + h.offsetY + (h.bottom - h.top);
            (within ? inside : outside)++;
        }
    }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}

} // namespace
