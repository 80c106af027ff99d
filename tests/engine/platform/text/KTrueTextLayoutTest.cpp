// Multi-line layout of the TrueType face: wrapping at spaces, after hyphens
// and anywhere after a wide character, justification, alignment, line feeds,
// and the caret rectangle and hit test finding their line.
#include "tests/engine/platform/text/TrueTextTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using namespace truetexttest;

class LayoutTest : public TrueTextTest {
protected:
    void SetUp() override {
        TrueTextTest::SetUp();
        face = std::make_unique<KTrueText>(kFontPath);
        face->setHeightPix(16);
        lh = face->getLineHeight();
    }
    void TearDown() override {
        face.reset();
        TrueTextTest::TearDown();
    }

    float width(const char *text) { return face->getStringWidth(text, 0.0f, 1.0f); }

    // The top of the line holding the character, from the caret rectangle.
    int32_t lineTopOf(const char *text, int32_t x1, int32_t x2, int32_t index, int32_t alignment = 0) {
        int32_t left = 0, top = -1, right = 0, bottom = 0;
        EXPECT_TRUE(face->getMultilineCaretRect(text, x1, 0, x2, 1000, alignment, 0, 0, 0.0f, index, &left,
                                                &top, &right, &bottom));
        EXPECT_EQ(bottom - top, lh);
        return top;
    }

    std::unique_ptr<KTrueText> face;
    int32_t lh = 0;
};

TEST_F(LayoutTest, ThreeWordsInABoxTwoWordsWideTakeTwoLinesAndTheHitTestFindsTheSecond) {
    const char *text = "abc def ghi";
    const int32_t x2 = 10 + int32_t(width("abc def"));
    EXPECT_EQ(face->getMultilineHeight(text, 10, x2, 5, 0, 0.0f), 2 * lh);
    EXPECT_EQ(lineTopOf(text, 10, x2, 4), 0);
    EXPECT_EQ(lineTopOf(text, 10, x2, 8), lh);

    int32_t left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(
        face->getMultilineCaretRect(text, 10, 0, x2, 100, 0, 0, 0, 0.0f, 9, &left, &top, &right, &bottom));
    EXPECT_EQ(left, 10 + int32_t(width("g")));
    EXPECT_EQ(right, left + int32_t(width("h")));
    EXPECT_FALSE(
        face->getMultilineCaretRect(text, 10, 0, x2, 100, 0, 0, 0, 0.0f, 12, &left, &top, &right, &bottom));

    EXPECT_EQ(face->getMultilineCharIndexAt(text, 10, 0, x2, 100, 0, 0, 0, 0.0f, 11, lh + 1), 8);
    EXPECT_EQ(face->getMultilineCharIndexAt(text, 10, 0, x2, 100, 0, 0, 0, 0.0f, 11, 1), 0);
    EXPECT_EQ(face->getMultilineCharIndexAt(text, 10, 0, x2, 100, 0, 0, 0, 0.0f, 500, lh + 1), 11);
    EXPECT_EQ(face->getMultilineCharIndexAt(text, 10, 0, x2, 100, 0, 0, 0, 0.0f, 11, 2 * lh + 1), -1);

    // Drawn, the second line starts at the box's left edge one line down.
    face->drawMultiline(text, 10, x2, 5, 0, 0.0f);
    ASSERT_EQ(batch().sprites.size(), 10u); // the dropped space is not drawn
    const KTrueText::Glyph &g = glyph(*face, 'g');
    EXPECT_EQ(batch().sprites[7].dx, 10.0f + g.bearingX);
    EXPECT_EQ(batch().sprites[7].dy, float(5 + lh) + g.offsetY);
}

TEST_F(LayoutTest, JustificationWidensTheSpacesOfEveryLineButTheLast) {
    const char *text = "abc def ghi jk";
    const int32_t x2 = 10 + int32_t(width("abc def")) + 20;
    ASSERT_GT(width("abc def ghi"), float(x2 - 10));
    face->drawMultiline(text, 10, x2, 0, 3, 0.0f);
    ASSERT_EQ(batch().sprites.size(), 13u);
    EXPECT_EQ(batch().sprites[4].dx, 10.0f + width("abc ") + 20.0f + glyph(*face, 'd').bearingX);
    EXPECT_EQ(batch().sprites[11].dx, 10.0f + width("ghi ") + glyph(*face, 'j').bearingX);
    EXPECT_EQ(face->wordSpacing, 0.0f);

    // Left alignment leaves the first line as it is; right and centred lines
    // are placed by their width.
    batch().sprites.clear();
    face->drawMultiline(text, 10, x2, 0, 0, 0.0f);
    EXPECT_EQ(batch().sprites[4].dx, 10.0f + width("abc ") + glyph(*face, 'd').bearingX);
    batch().sprites.clear();
    face->drawMultiline("abc", 10, 110, 0, 1, 0.0f);
    EXPECT_EQ(batch().sprites[0].dx, 110.0f - width("abc") + glyph(*face, 'a').bearingX);
    batch().sprites.clear();
    face->drawMultiline("abc", 10, 111, 0, 2, 0.0f);
    EXPECT_EQ(batch().sprites[0].dx,
              std::floor(10.0f + (101.0f - width("abc")) * 0.5f + 0.5f) + glyph(*face, 'a').bearingX);
    EXPECT_EQ(face->getMultilineWidth(text, 10, x2, 0, 0, 0.0f),
              int32_t(std::max(width("abc def"), width("ghi jk"))));
}

TEST_F(LayoutTest, AHyphenatedWordBreaksAfterItsHyphenAndAnOverlongWordOverflows) {
    const char *text = "well-known";
    const int32_t x2 = 10 + int32_t(width("well-kn"));
    EXPECT_EQ(lineTopOf(text, 10, x2, 4), 0);
    EXPECT_EQ(lineTopOf(text, 10, x2, 5), lh);

    const char *word = "abcdefghij";
    const int32_t narrow = 10 + int32_t(width("abc"));
    EXPECT_EQ(face->getMultilineHeight(word, 10, narrow, 0, 0, 0.0f), lh);
    EXPECT_EQ(face->getMultilineWidth(word, 10, narrow, 0, 0, 0.0f), int32_t(width(word)));
    EXPECT_EQ(lineTopOf(word, 10, narrow, 9), 0);

    // A minus sign at the start of a line or of a word is no hyphen: the
    // number keeps its sign even in a box narrower than itself (a box sized
    // to its text is measured at width 0).
    for (const char *number : {"-3", "-125", "up -7"}) {
        const int32_t minus = int32_t(std::strchr(number, '-') - number);
        for (int32_t boxWidth : {0, int32_t(width("-"))})
            EXPECT_EQ(lineTopOf(number, 10, 10 + boxWidth, minus), lineTopOf(number, 10, 10 + boxWidth, minus + 1))
                << number << " in " << boxWidth;
    }
    EXPECT_EQ(face->getMultilineWidth("-3", 10, 10, 0, 0, 0.0f), int32_t(width("-3")));
}

TEST_F(LayoutTest, TextWithoutSpacesBreaksAnywhereAfterItsFirstWideCharacter) {
    // a-f, then six hiragana (U+3042 ...): the font has none of them, so they
    // all take the replacement glyph's width.
    const char *text = "abcdef\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A\xE3\x81\x8B";
    ASSERT_TRUE(KTrueText::registerCharacters(1, &text, K_TEXT_UTF8));
    face->pagesDirty = true; // the next measure takes the new characters
    const float kana = face->getCharWidth(0x3042, 0.0f);
    ASSERT_GT(kana, 0.0f);
    const int32_t x2 = 10 + int32_t(face->getStringWidth("abcdef", 0.0f, 1.0f, K_TEXT_UTF8) + 2.5f * kana);
    EXPECT_EQ(lineTopOf(text, 10, x2, 7), 0);
    EXPECT_EQ(lineTopOf(text, 10, x2, 8), lh);
    EXPECT_EQ(face->getMultilineHeight(text, 10, x2, 0, 0, 0.0f), 2 * lh);

    // Alignment 4 breaks anywhere from the start.
    const char *latin = "abcdefghij";
    const int32_t narrow = 10 + int32_t(face->getStringWidth("abcd", 0.0f, 1.0f, K_TEXT_UTF8));
    EXPECT_EQ(face->getMultilineHeight(latin, 10, narrow, 0, 0, 0.0f), lh);
    EXPECT_GT(face->getMultilineHeight(latin, 10, narrow, 0, 4, 0.0f), 2 * lh);
}

TEST_F(LayoutTest, CarriageReturnAndLineFeedGiveTwoLinesAndTheReturnTakesNoRoom) {
    const char *text = "ab\r\ndef";
    EXPECT_EQ(face->getMultilineHeight(text, 10, 500, 0, 0, 0.0f), 2 * lh);
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(
        face->getMultilineCaretRect(text, 10, 0, 500, 100, 0, 0, 0, 0.0f, 2, &left, &top, &right, &bottom));
    EXPECT_EQ(left, 10 + int32_t(width("ab")));
    EXPECT_EQ(top, 0);
    ASSERT_TRUE(
        face->getMultilineCaretRect(text, 10, 0, 500, 100, 0, 0, 0, 0.0f, 4, &left, &top, &right, &bottom));
    EXPECT_EQ(left, 10);
    EXPECT_EQ(top, lh);
    EXPECT_EQ(face->getMultilineCharIndexAt(text, 10, 0, 500, 100, 0, 0, 0, 0.0f, 11, lh + 1), 4);
    // An empty line still takes its height; line spacing goes between lines.
    EXPECT_EQ(face->getMultilineHeight("a\n\nb", 10, 500, 0, 0, 0.0f), 3 * lh);
    face->setLineSpacing(4.0f);
    EXPECT_EQ(face->getMultilineHeight("a\n\nb", 10, 500, 0, 0, 0.0f), 3 * lh + 8);
}

struct LayoutCaretCall {
    int32_t phase;
    float left, top;
};
std::vector<LayoutCaretCall> caretCallsLayout;

void recordCaretLayout(KTextFace *, void *, int32_t phase, float left, float top, float, float) {
    caretCallsLayout.push_back({phase, left, top});
}

TEST_F(LayoutTest, TheBoxDrawPutsTheCaretOnItsLine) {
    const char *text = "abc def ghi";
    const int32_t x2 = 10 + int32_t(width("abc def"));
    caretCallsLayout.clear();
    face->drawMultilineInBox(text, 10, 20, x2, 200, 0, 0, 0, 0.0f, 8, recordCaretLayout, nullptr);
    ASSERT_EQ(caretCallsLayout.size(), 3u);
    EXPECT_EQ(caretCallsLayout[0].left, 10.0f + glyph(*face, 'g').bearingX);
    EXPECT_EQ(caretCallsLayout[0].top, float(20 + lh));
    EXPECT_EQ(batch().sprites.size(), 10u);

    // Lines outside the box are not drawn.
    batch().sprites.clear();
    face->drawMultilineInBox(text, 10, 20, x2, 20 + lh, 0, 0, 0, 0.0f, -1, nullptr, nullptr);
    EXPECT_EQ(batch().sprites.size(), 7u);
}

TEST_F(LayoutTest, EveryAlignmentButBreakAnywhereKeepsEachWordOnOneLineAtAnyWidth) {
    // A sentence wrapped at every width from its longest word to its whole:
    // the letters of a word share their first letter's line.
    const char *text = "This display is too small to show the game in a window, so it does go home.";
    const int32_t longest = int32_t(width("display")) + 1;
    const int32_t whole = int32_t(width(text)) + 1;
    const int32_t length = int32_t(std::strlen(text));
    for (int32_t alignment : {0, 1, 2, 3}) {
        for (int32_t w = longest; w <= whole; w += 3) {
            int32_t wordTop = -1;
            for (int32_t i = 0; i < length; ++i) {
                if (text[i] == ' ') {
                    wordTop = -1;
                    continue;
                }
                const int32_t top = lineTopOf(text, 0, w, i, alignment);
                if (wordTop < 0) wordTop = top;
                ASSERT_EQ(top, wordTop) << "alignment " << alignment << ", width " << w << ", character " << i;
            }
        }
    }
}

} // namespace
