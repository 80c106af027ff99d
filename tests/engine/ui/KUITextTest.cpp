// KUIText: measuring, vertical alignment, shadow, outline, colour runs,
// inline objects and copying, against a face with fixed metrics; and one
// label drawn by DejaVu Sans through the TrueType face.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/text/KTrueText.h"
#include "engine/platform/d3d9sw/Device.h"
#include "engine/ui/KUIText.h"
#include "tests/engine/core/KImageTestSupport.h"
#include "tests/engine/ui/RecordingTextFace.h"
#include "tests/support/UITestSupport.h"

namespace {

using uitest::RecordingTextFace;
using Draw = RecordingTextFace::Draw;

class UITextTest : public testsupport::UITest {
protected:
    KUIText *makeLabel(const char *content = "Hello", float w = 100, float h = 50) {
        auto *label = new KUIText(nullptr);
        label->setSize(w, h);
        label->setFont(&face);
        label->setText(content);
        return label;
    }
    // The draws of one frame at the given effective alpha.
    std::vector<Draw> drawOnce(KUIText *label, float alpha = 1.0f) {
        face.draws.clear();
        label->draw(alpha, nullptr);
        return face.draws;
    }
    static std::vector<Draw> withAlpha(const std::vector<Draw> &draws, float alpha) {
        std::vector<Draw> out;
        for (const Draw &d : draws)
            if (d.colour[3] == alpha) out.push_back(d);
        return out;
    }

    RecordingTextFace face;
};

TEST_F(UITextTest, DefaultsAndClassTag) {
    KUIText label(nullptr);
    EXPECT_TRUE(label.hasClassTag("KUIText"));
    EXPECT_EQ(label.lineHeight, -1.0f);
    EXPECT_EQ(label.lineSpacing, 2.0f);
    EXPECT_EQ(label.getText(), nullptr);
    EXPECT_EQ(label.getLayoutWidth(), 0);
    EXPECT_EQ(label.getTextHeight(), 0);
    label.draw(1.0f, nullptr); // no font, no text: nothing happens
}

TEST_F(UITextTest, VerticalAlignmentOffsetsTheText) {
    struct Case {
        int32_t code;
        int32_t textHeight;
        int32_t offsetY;
    };
    const Case cases[] = {
        {0, 21, 0},   // top
        {2, 21, 14},  // centre: 14.5 rounds down
        {1, 21, 29},  // bottom
        {5, 21, 29},  // other codes act as bottom
        {1, 80, -30}, // taller than the element: starts above it
        {2, 81, -16}, // -15.5 rounds down
    };
    KUIText *label = makeLabel();
    for (const Case &c : cases) {
        face.measuredHeight = c.textHeight;
        label->setText("Hello");
        label->setVerticalAlignment(c.code);
        std::vector<Draw> draws = drawOnce(label);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].offsetY, c.offsetY) << "code " << c.code << ", height " << c.textHeight;
        EXPECT_EQ(draws[0].y1, 0);
        EXPECT_EQ(draws[0].x2, 100);
        EXPECT_EQ(draws[0].y2, 50);
    }
    delete label;
}

TEST_F(UITextTest, OutlineDrawsDisplacedCopiesAndShiftsByItsThickness) {
    KUIText *label = makeLabel();
    label->setTextColor(0, 0, 1, 1);
    label->setOutlineColor(1, 0, 0, 1);

    label->setOutlineThickness(1);
    std::vector<Draw> draws = drawOnce(label);
    ASSERT_EQ(draws.size(), 9u);
    for (size_t i = 0; i < 8; i++)
        EXPECT_EQ(draws[i].colour[0], 1.0f);
    EXPECT_EQ(draws[8].colour[2], 1.0f); // the text last, over its outline
    // The copies move the box; the offset stays.
    EXPECT_EQ(draws[0].x1, -1);
    EXPECT_EQ(draws[0].y1, -1);
    EXPECT_EQ(draws[0].x2, 99);
    EXPECT_EQ(draws[0].y2, 49);
    EXPECT_EQ(draws[0].offsetX, 1);

    label->setOutlineThickness(2);
    EXPECT_EQ(drawOnce(label).size(), 25u);

    // The horizontal shift by alignment: left +t, right -t, others none; an
    // alignment outside 1-4 lays out as left.
    const std::pair<int32_t, int32_t> shifts[] = {{0, 2}, {1, -2}, {2, 0}, {3, 0}, {7, 2}};
    for (auto [code, shift] : shifts) {
        label->setAlignment(code);
        Draw text = drawOnce(label).back();
        EXPECT_EQ(text.offsetX, shift) << "alignment " << code;
        EXPECT_EQ(text.alignment, code == 7 ? 0 : code);
    }
    delete label;
}

TEST_F(UITextTest, ShadowAndRunsKeepTheirAlphaWhileTheLabelFades) {
    KUIText *label = makeLabel("abcdef");
    label->setTextColor(1, 1, 1, 0.8f);
    label->setOutlineThickness(1);
    label->setOutlineColor(0, 1, 0, 0.6f);
    label->setShadowOffset(2, 3);
    label->addColorRun(2, 4, 1, 0, 0);

    std::vector<Draw> draws = drawOnce(label, 0.5f);
    // Shadow, 8 outline shadows, 8 outline copies, the text, the run.
    ASSERT_EQ(draws.size(), 19u);
    EXPECT_EQ(withAlpha(draws, 0.1f).size(), 9u);
    EXPECT_EQ(draws[0].offsetX, 1 + 2);
    EXPECT_EQ(draws[0].offsetY, 3);
    EXPECT_EQ(draws[1].x1, -1 + 2); // outline shadows move the box
    EXPECT_EQ(draws[1].y1, -1 + 3);
    EXPECT_EQ(withAlpha(draws, 0.3f).size(), 8u); // outline 0.6 x 0.5
    EXPECT_EQ(draws[17].colour[3], 0.4f);         // text 0.8 x 0.5

    const Draw &run = draws[18];
    EXPECT_EQ(run.text, "cd");
    EXPECT_EQ(run.colour[0], 1.0f);
    EXPECT_EQ(run.colour[1], 0.0f);
    EXPECT_EQ(run.colour[3], 1.0f);
    // From the position of its first character, left aligned, to the box's
    // bottom-right corner.
    EXPECT_EQ(run.x1, 1 + 2 * RecordingTextFace::kCharWidth);
    EXPECT_EQ(run.y1, 0);
    EXPECT_EQ(run.x2, 100);
    EXPECT_EQ(run.y2, 50);
    EXPECT_EQ(run.alignment, 0);
    EXPECT_EQ(run.offsetX, 0);

    // The face is left white.
    EXPECT_EQ(face.colour[3], 1.0f);
    EXPECT_EQ(face.colour[1], 1.0f);
    delete label;
}

TEST_F(UITextTest, RunsAreCutToTheText) {
    KUIText *label = makeLabel("abc");
    label->addColorRun(1, 50, 1, 0, 0);
    label->addColorRun(-4, 1, 0, 1, 0);
    label->addColorRun(2, 2, 0, 0, 1);
    // The first run stops at the text's end; the face finds no position for
    // index -4 and the empty run has no bytes, so neither is drawn.
    std::vector<Draw> draws = drawOnce(label);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1].text, "bc");
    label->clearColorRuns();
    EXPECT_EQ(drawOnce(label).size(), 1u);
    delete label;
}

TEST_F(UITextTest, LineSpacingIsLentOnlyWhileDrawing) {
    face.lineSpacing = 5;
    KUIText *label = makeLabel();
    label->setLineSpacing(3);
    std::vector<Draw> draws = drawOnce(label);
    EXPECT_EQ(draws[0].lineSpacing, 3.0f);
    EXPECT_EQ(face.lineSpacing, 5.0f);
    delete label;
}

TEST_F(UITextTest, MeasuresInTheElementBoxWithTheOutline) {
    KUIText *label = makeLabel("abcd", 120.7f, 40);
    label->setCharSpacing(1.5f);
    label->setOutlineThickness(2);
    EXPECT_EQ(label->getLayoutWidth(), 4 * RecordingTextFace::kCharWidth + 4);
    EXPECT_EQ(face.lastX2, 120);
    EXPECT_EQ(face.lastSpacing, 1.5f);
    EXPECT_EQ(label->measureTextWidth("ab"), 2 * RecordingTextFace::kCharWidth + 4);
    face.measuredHeight = 33;
    EXPECT_EQ(label->getTextHeight(), 37);

    // A line height of 0 or less asks for the face's own.
    label->setFont(&face, 0);
    EXPECT_EQ(face.lastLineHeight, -1.0f);
    label->setFont(&face, 14);
    EXPECT_EQ(face.lastLineHeight, 14.0f);
    EXPECT_EQ(label->layoutHeight, 33);
    delete label;
}

TEST_F(UITextTest, AnUnchangedSizeIsNotMeasuredAgain) {
    KUIText *label = makeLabel();
    int32_t before = face.heightQueries;
    label->setSize(100, 50);
    EXPECT_EQ(face.heightQueries, before);
    label->setSize(100, 60);
    EXPECT_EQ(face.heightQueries, before + 1);
    delete label;
}

TEST_F(UITextTest, SetTextWithoutAFontLogsAndKeepsTheText) {
    imagetest::LogCapture log;
    auto *label = new KUIText(nullptr);
    label->setSize(100, 50);
    label->setText("Later");
    EXPECT_TRUE(log.contains("UI: KUIText::setText() called without a font set"));
    EXPECT_STREQ(label->getText(), "Later");
    EXPECT_EQ(label->layoutHeight, 0);
    label->draw(1.0f, nullptr);

    face.measuredHeight = 12;
    label->setFont(&face);
    EXPECT_EQ(label->layoutHeight, 12);
    std::vector<Draw> draws = drawOnce(label);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].text, "Later");
    delete label;
}

TEST_F(UITextTest, TheBufferIsReusedWhenLargeEnough) {
    KUIText *label = makeLabel("a longer text");
    const char *buffer = label->getText();
    EXPECT_EQ(label->textCapacity, 14u);
    label->setText("short");
    EXPECT_EQ(label->getText(), buffer);
    EXPECT_STREQ(label->getText(), "short");
    label->setText("a much longer text than before");
    EXPECT_EQ(label->textCapacity, 31u);
    EXPECT_STREQ(label->getText(), "a much longer text than before");

    // UTF-16: two bytes a unit and a two-byte terminator.
    face.encoding = 3;
    const char16_t wide[] = u"hi";
    label->setText(reinterpret_cast<const char *>(wide));
    EXPECT_EQ(label->textCapacity, 31u);
    label->setText(reinterpret_cast<const char *>(u"0123456789abcdefg"));
    EXPECT_EQ(label->textCapacity, 36u);
    delete label;
}

TEST_F(UITextTest, InlineObjectsSitOnTheirCharacters) {
    face.measuredHeight = 20;
    KUIText *label = makeLabel("ab cd");
    label->setOutlineThickness(1);
    label->setVerticalAlignment(2); // offset 15
    auto *picture = new KUIElement(label);
    picture->setSize(8, 6);
    picture->setVisible(false, false);
    label->addInlineObject(3, picture);

    drawOnce(label);
    EXPECT_TRUE(picture->visible);
    EXPECT_EQ(picture->getX(), 1 + 3 * RecordingTextFace::kCharWidth);
    EXPECT_EQ(picture->getY(), 15 + RecordingTextFace::kLineHeight / 2 - 3);

    int32_t before = KUIElement::s_elementCount;
    label->clearInlineObjects();
    EXPECT_EQ(KUIElement::s_elementCount, before - 1);
    EXPECT_TRUE(label->inlineObjects.empty());
    delete label;
}

TEST_F(UITextTest, CopyTakesTheLookAndTheTextButNotShadowRunsOrObjects) {
    KUIText *source = makeLabel("copied");
    source->setFont(&face, 12);
    source->setAlignment(1);
    source->setCharSpacing(2);
    source->setVerticalAlignment(2);
    source->setLineSpacing(4);
    source->setTextColor(0.1f, 0.2f, 0.3f, 0.4f);
    source->setOutlineThickness(3);
    source->setOutlineColor(0.5f, 0.6f, 0.7f, 0.8f);
    source->setShadowOffset(1, 1);
    source->addColorRun(0, 2, 1, 0, 0);

    auto *copy = new KUIText(nullptr);
    copy->copyFrom(source);
    EXPECT_EQ(copy->getFont(), &face);
    EXPECT_EQ(copy->lineHeight, 12);
    EXPECT_EQ(copy->alignment, 1);
    EXPECT_EQ(copy->charSpacing, 2);
    EXPECT_EQ(copy->verticalAlignment, 2);
    EXPECT_EQ(copy->lineSpacing, 4);
    EXPECT_EQ(copy->textColour[2], 0.3f);
    EXPECT_EQ(copy->outlineThickness, 3);
    EXPECT_EQ(copy->outlineColour[3], 0.8f);
    EXPECT_STREQ(copy->getText(), "copied");
    EXPECT_NE(copy->getText(), source->getText());
    EXPECT_EQ(copy->shadowOffsetX, 0);
    EXPECT_TRUE(copy->colourRuns.empty());
    EXPECT_EQ(copy->getWidth(), 100);
    delete copy;
    delete source;
}

// The label drawn by the real face: white text on black lights pixels inside
// the label's rectangle only.
TEST_F(UITextTest, DejaVuSansDrawsTheLabelInItsBox) {
    KTrueText::resetCharacters();
    {
        KTrueText dejaVu("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        dejaVu.setHeightPix(20);
        ASSERT_GT(dejaVu.getLineHeight(), 0);

        auto *label = new KUIText(KUIElement::s_root);
        label->setPosition(100, 100);
        label->setSize(200, 60);
        label->setText("Orvanta");
        label->setFont(&dejaVu);
        EXPECT_STREQ(label->getText(), "Orvanta");
        EXPECT_GT(label->getLayoutWidth(), 40);
        EXPECT_EQ(label->layoutHeight, float(dejaVu.getLineHeight()));

        clearBackBuffer(0x000000);
        KUIElement::updateAll();
        KUIElement::drawLayer(0);
        std::vector<uint32_t> pixels = readBackBuffer();
        int32_t inside = 0, outside = 0;
        for (int32_t y = 0; y < 600; y++)
            for (int32_t x = 0; x < 800; x++)
                if (pixels[size_t(y) * 800 + size_t(x)] != 0) {
                    bool in = x >= 100 && x < 300 && y >= 100 && y < 160;
                    (in ? inside : outside)++;
                }
        EXPECT_GT(inside, 100);
        EXPECT_EQ(outside, 0);
        delete label;
    }
    KTrueText::resetCharacters();
}

// A TrueType face that records no glyph runs: labels on it draw every
// outline copy with its own layout.
class CopyByCopyFace : public KTrueText {
public:
    using KTrueText::KTrueText;
    bool beginGlyphRun(KTextGlyphRun *) override { return false; }
};

// The largest difference of one channel between two pictures of one size.
int LargestChannelDifference(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b) {
    int largest = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            largest = std::max(largest, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
    return largest;
}

// Glyph runs draw the outline's copies again as recorded: while the label
// fades, copy over copy, to the byte of the copies laid out one by one;
// once its alpha stays, as one blend of the copies' combined coverage,
// which writes fewer pixels and differs from the copies only by the
// rounding of their blends. Copies cut by the box are drawn one by one, to
// the byte.
TEST_F(UITextTest, OutlinesFromGlyphRunsMatchTheCopiesDrawnOneByOne) {
    struct Case {
        const char *name;
        float thickness;
        float shadowX, shadowY;
        int32_t alignment;
        float w, h;    // a box smaller than the text clips every copy
        bool combined; // the settled outline goes as one blend
    };
    const Case cases[] = {
        {"thin, left", 1.0f, 0, 0, 0, 220, 40, true},
        {"thick, centred, shadowed", 2.0f, 2, 3, 2, 220, 60, true},
        {"half pixels, right", 1.5f, 0, 0, 1, 220, 40, true},
        {"wrapped and clipped", 1.0f, 1, 1, 4, 70, 30, false},
    };
    // The rounding of eight blends and of one differs by a few steps.
    constexpr int kRounding = 3;
    KTrueText::resetCharacters();
    {
        const char *font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        KTrueText runs(font);
        CopyByCopyFace copies(font);
        runs.setHeightPix(20);
        copies.setHeightPix(20);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            auto label = [&](KTextFace *textFace) {
                auto *made = new KUIText(KUIElement::s_root);
                made->setPosition(40, 30);
                made->setSize(c.w, c.h);
                made->setFont(textFace);
                made->setText("Outlined words");
                made->setAlignment(c.alignment);
                made->setOutlineThickness(c.thickness);
                made->setOutlineColor(0.2f, 0.4f, 0.9f, 0.8f);
                made->setTextColor(1.0f, 0.9f, 0.3f, 1.0f);
                made->setShadowOffset(c.shadowX, c.shadowY);
                return made;
            };
            KUIText *fromRuns = label(&runs), *oneByOne = label(&copies);
            uint64_t draws = 0, pixels = 0; // of the device, in the last frame
            auto frame = [&](KUIText *shown) {
                fromRuns->setVisible(shown == fromRuns, false);
                oneByOne->setVisible(shown == oneByOne, false);
                clearBackBuffer(0x102030);
                KUIElement::updateAll();
                const uint64_t drawsBefore = window->device->stats().drawCalls;
                const uint64_t pixelsBefore = window->device->stats().pixels;
                KUIElement::drawLayer(0);
                draws = window->device->stats().drawCalls - drawsBefore;
                pixels = window->device->stats().pixels - pixelsBefore;
                return readBackBuffer();
            };
            // Fading: the first frame records the run, the second draws it
            // again.
            for (KUIText *each : {fromRuns, oneByOne})
                each->setAlpha(0.5f);
            const std::vector<uint32_t> fading = frame(oneByOne);
            const uint64_t copyDraws = draws;
            EXPECT_EQ(frame(fromRuns), fading);
            EXPECT_EQ(frame(fromRuns), fading);
            EXPECT_LT(draws, copyDraws) << "the outline's copies share a draw";
            // Settled, then with a new text and outline colour (the game's
            // faint one).
            auto settled = [&] {
                const std::vector<uint32_t> expected = frame(oneByOne);
                const uint64_t copyPixels = pixels;
                const std::vector<uint32_t> combined = frame(fromRuns);
                if (c.combined) {
                    EXPECT_LE(LargestChannelDifference(combined, expected), kRounding);
                    EXPECT_LT(pixels * 4, copyPixels * 3) << "the copies were blended one by one";
                } else {
                    EXPECT_EQ(combined, expected);
                }
                return expected;
            };
            for (KUIText *each : {fromRuns, oneByOne})
                each->setAlpha(1.0f);
            const std::vector<uint32_t> first = settled();
            EXPECT_NE(first, fading);
            for (KUIText *each : {fromRuns, oneByOne}) {
                each->setText("Other text");
                each->setOutlineColor(0.9f, 0.1f, 0.1f, 0.3f);
            }
            EXPECT_NE(settled(), first);
            delete fromRuns;
            delete oneByOne;
        }
    }
    KTrueText::resetCharacters();
}

} // namespace
