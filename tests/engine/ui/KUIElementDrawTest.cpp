// Element drawing: layers, effective alpha, the window box test and stencil
// clipping, read back from the software device with no tolerance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/rendering/KGraphicD3D9.h"
#include "engine/ui/KUIElement.h"
#include "engine/ui/KUIImage.h"
#include "tests/support/UITestSupport.h"

namespace {

std::vector<std::string> calls;

// A filled rectangle of its own size in one colour.
class Box : public KUIElement {
public:
    Box(KUIElement *owner, std::string text, float left, float top, float w, float h, float red, float green,
        float blue, float opacity = 1.0f)
        : KUIElement(owner), label(std::move(text)), r(red), g(green), b(blue), a(opacity) {
        setPosition(left, top);
        setSize(w, h);
    }
    void draw(float effective, const KMatrix4x4 *) override {
        calls.push_back("draw " + label);
        graphic.drawRect(0, 0, width, height, r, g, b, a * effective);
    }
    void drawOverlay(float, const KMatrix4x4 *) override { calls.push_back("overlay " + label); }

    std::string label;
    float r, g, b, a;
    KGraphicD3D9 graphic;
};

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;

class ElementDrawTest : public testsupport::UITest {
protected:
    void SetUp() override {
        testsupport::UITest::SetUp();
        calls.clear();
        clearBackBuffer(kBlack);
    }
    void TearDown() override {
        window->calls = nullptr;
        testsupport::UITest::TearDown();
    }
    uint32_t pixelAt(int32_t x, int32_t y) {
        std::vector<uint32_t> pixels = readBackBuffer();
        return pixels.at(size_t(y) * 800 + size_t(x));
    }
    static std::vector<std::string> drawn() {
        std::vector<std::string> out;
        for (const std::string &call : calls)
            if (call.rfind("draw ", 0) == 0) out.push_back(call);
        return out;
    }
};

TEST_F(ElementDrawTest, OnlyElementsOverlappingTheWindowAreDrawnButTheirChildrenAreVisited) {
    Box outside(KUIElement::s_root, "outside", 900, 0, 100, 100, 1, 0, 0);
    Box inside(&outside, "inside", -850, 10, 20, 20, 0, 1, 0);
    Box atEdge(KUIElement::s_root, "atEdge", 800, 0, 10, 10, 1, 0, 0);
    Box lastColumn(KUIElement::s_root, "lastColumn", 799, 0, 10, 10, 1, 0, 0);
    KUIElement::drawLayer(0);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"draw inside", "draw lastColumn"}));
    EXPECT_EQ(pixelAt(55, 15), kGreen);
    EXPECT_EQ(pixelAt(799, 5), kRed);
}

TEST_F(ElementDrawTest, EffectiveAlphaMultipliesDownTheTreeAndHiddenOrEmptyElementsHideTheirSubtree) {
    Box parent(KUIElement::s_root, "parent", 0, 0, 100, 100, 0, 0, 0, 0);
    parent.setAlpha(0.5f);
    Box child(&parent, "child", 10, 10, 20, 20, 1, 1, 1);
    child.setAlpha(0.5f);
    // The same white at a quarter, drawn without the tree.
    Box reference(KUIElement::s_root, "reference", 200, 10, 20, 20, 1, 1, 1, 0.25f);

    Box hidden(KUIElement::s_root, "hidden", 300, 0, 50, 50, 1, 0, 0);
    hidden.setVisible(false, false);
    Box hiddenChild(&hidden, "hiddenChild", 0, 0, 10, 10, 1, 0, 0);
    Box clear(KUIElement::s_root, "clear", 400, 0, 50, 50, 1, 0, 0);
    clear.setAlpha(0);
    Box clearChild(&clear, "clearChild", 0, 0, 10, 10, 1, 0, 0);

    KUIElement::drawLayer(0);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"draw parent", "draw child", "draw reference"}));
    EXPECT_EQ(child.effectiveAlpha, 0.25f);
    EXPECT_NE(pixelAt(15, 15), kBlack);
    EXPECT_EQ(pixelAt(15, 15), pixelAt(205, 15));
}

TEST_F(ElementDrawTest, ALayerStartsAtTheRootAndSkipsChildrenOfOtherLayers) {
    Box zero(KUIElement::s_root, "zero", 0, 0, 10, 10, 1, 0, 0);
    Box one(KUIElement::s_root, "one", 20, 0, 10, 10, 1, 0, 0);
    one.setLayer(1);
    Box oneChild(&one, "oneChild", 0, 0, 5, 5, 1, 0, 0);
    Box zeroUnderOne(&one, "zeroUnderOne", 0, 0, 5, 5, 1, 0, 0);
    zeroUnderOne.setLayer(0);
    KUIElement::s_root->setLayer(4);

    KUIElement::drawLayer(1);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"draw one", "draw oneChild"}));
    calls.clear();
    KUIElement::drawLayer(0);
    EXPECT_EQ(drawn(), std::vector<std::string>{"draw zero"});
}

TEST_F(ElementDrawTest, ClippingDrawsChildrenThroughTheMaskWhichIsNeverSeen) {
    struct Case {
        bool inverted;
        float maskAlpha, reference;
        uint32_t inMask, outsideMask;
    };
    // The mask is written where its alpha reaches the reference.
    const Case cases[] = {
        {false, 1.0f, 0.0f, kGreen, kBlack},
        {true, 1.0f, 0.0f, kBlack, kGreen},
        {false, 0.5f, 0.5f, kGreen, kBlack},
        {false, 0.5f, 0.75f, kBlack, kBlack},
    };
    for (const Case &c : cases) {
        clearBackBuffer(kBlack);
        Box mask(KUIElement::s_root, "mask", 0, 0, 100, 100, 1, 0, 0, c.maskAlpha);
        mask.setClipping(true, c.reference, c.inverted);
        Box content(&mask, "content", 0, 0, 200, 200, 0, 1, 0);
        KUIElement::drawLayer(0);
        EXPECT_EQ(pixelAt(50, 50), c.inMask) << c.inverted << " " << c.reference;
        EXPECT_EQ(pixelAt(150, 150), c.outsideMask) << c.inverted << " " << c.reference;
    }
}

// A screen (an on-top scope) holds a clipped panel with a tip drawn on top,
// then a sidebar over the tip's place; a second screen comes after. The tip
// is drawn after the sidebar, where the panel's clip would have cut it, at
// its place and alpha from the tree, and before the second screen; without
// a scope it waits for the end of the layer.
TEST_F(ElementDrawTest, AnElementDrawnOnTopComesLastInItsScopeOutsideTheClipsBelowIt) {
    for (bool scoped : {true, false}) {
        SCOPED_TRACE(scoped);
        calls.clear();
        clearBackBuffer(kBlack);
        Box screen(KUIElement::s_root, "screen", 0, 0, 400, 200, 0, 0, 0, 0);
        screen.setOnTopScope(scoped);
        Box panel(&screen, "panel", 100, 0, 100, 100, 0, 0, 1);
        panel.setClipping(true, 0, false);
        panel.setAlpha(0.5f);
        Box tip(&panel, "tip", -90, 10, 50, 50, 0, 1, 0);
        tip.setDrawnOnTop(true);
        Box tipText(&tip, "tipText", 10, 10, 10, 10, 1, 0, 0);
        Box sidebar(&screen, "sidebar", 0, 0, 60, 200, 0, 0, 1);
        Box later(KUIElement::s_root, "later", 200, 0, 50, 50, 1, 1, 1);
        KUIElement::drawLayer(0);
        const std::vector<std::string> inScope = {"draw screen", "draw panel",   "draw sidebar",
                                                  "draw tip",    "draw tipText", "draw later"};
        const std::vector<std::string> atTheEnd = {"draw screen", "draw panel",   "draw sidebar",
                                                   "draw later",  "draw tip",     "draw tipText"};
        EXPECT_EQ(drawn(), scoped ? inScope : atTheEnd);
        // Green at half the panel's alpha over the blue sidebar, outside the
        // panel's clip; its child in red.
        EXPECT_EQ(pixelAt(15, 15), pixelAt(15, 15) & 0x00FFFF);
        EXPECT_NE(pixelAt(15, 15) & 0x00FF00, 0u);
        EXPECT_NE(pixelAt(15, 15) & 0x0000FF, 0u);
        EXPECT_NE(pixelAt(25, 25) & 0xFF0000, 0u);
        EXPECT_EQ(KUIElement::s_clipDepth, 0);
        screen.setVisible(false, false);
        later.setVisible(false, false);
    }
}

TEST_F(ElementDrawTest, NestedClipsDrawInTheUnionOfTheirMasksAndTheWindowIsLeftClean) {
    window->calls = &calls;
    Box outer(KUIElement::s_root, "outer", 0, 0, 100, 50, 1, 0, 0);
    outer.setClipping(true, 0, false);
    Box inner(&outer, "inner", 0, 50, 100, 50, 1, 0, 0);
    inner.setClipping(true, 0, false);
    Box content(&inner, "content", 0, -50, 200, 200, 0, 1, 0);
    KUIElement::drawLayer(0);
    EXPECT_EQ(pixelAt(50, 25), kGreen);
    EXPECT_EQ(pixelAt(50, 75), kGreen);
    EXPECT_EQ(pixelAt(150, 150), kBlack);
    EXPECT_EQ(KUIElement::s_clipDepth, 0);

    std::vector<std::string> clipCalls;
    for (const std::string &call : calls)
        if (call.rfind("world", 0) != 0 && call.rfind("draw", 0) != 0 && call.rfind("overlay", 0) != 0)
            clipCalls.push_back(call);
    EXPECT_EQ(clipCalls, (std::vector<std::string>{"stencil 1 1 0 0", "stencil 0 0 0 0", "stencil 0 1 0 0",
                                                   "stencil 0 0 0 0", "end stencil"}));
    EXPECT_EQ(calls.back(), "world 1 1 0 0");
}

TEST_F(ElementDrawTest, UnderAPicturesClipWhatLiesOutsideEveryMaskIsNotDrawn) {
    std::vector<uint32_t> white(size_t(100) * 50, 0xFFFFFFFFu);
    KGraphicD3D9 maskPicture;
    ASSERT_TRUE(maskPicture.makeFromPixels(white.data(), 100, 50, true, true));
    enum Mask { kPicture, kPictureOverAnEmptyClip, kInvertedPicture, kDrawnBox };
    struct Case {
        const char *what;
        Mask mask;
        std::vector<std::string> drawn;
    };
    // Rows of a list: inside the mask, across its lower edge, just below it
    // and far below, all inside the window.
    const std::vector<std::string> shown = {"draw inside", "draw across"};
    const std::vector<std::string> every = {"draw inside", "draw across", "draw below", "draw far"};
    const Case cases[] = {
        {"a picture's mask", kPicture, shown},
        {"an empty clip (no picture) under it adds nothing", kPictureOverAnEmptyClip, shown},
        {"an inverted clip shows outside its mask", kInvertedPicture, every},
        {"a clip drawn by anything but a picture is not bounded", kDrawnBox, every},
    };
    for (const Case &c : cases) {
        calls.clear();
        clearBackBuffer(kBlack);
        KUIImage *picture = nullptr;
        KUIElement *mask = nullptr;
        if (c.mask == kDrawnBox) {
            mask = new Box(KUIElement::s_root, "mask", 0, 0, 100, 50, 1, 1, 1);
        } else {
            mask = picture = new KUIImage(KUIElement::s_root);
            picture->setGraphic(&maskPicture, 0, 0, 100, 50);
            picture->setSize(100, 50);
        }
        mask->setClipping(true, 0.5f, c.mask == kInvertedPicture);
        KUIElement *rows = mask;
        if (c.mask == kPictureOverAnEmptyClip) {
            auto *empty = new KUIImage(mask);
            empty->setSize(100, 400);
            empty->setClipping(true, 0.5f, false);
            rows = empty;
        }
        new Box(rows, "inside", 0, 0, 100, 30, 0, 1, 0);
        new Box(rows, "across", 0, 40, 100, 30, 0, 1, 0);
        new Box(rows, "below", 0, 60, 100, 30, 0, 1, 0);
        new Box(rows, "far", 0, 300, 100, 30, 0, 1, 0);
        KUIElement::drawLayer(0);
        std::vector<std::string> rowsDrawn;
        for (const std::string &call : drawn())
            if (call != "draw mask") rowsDrawn.push_back(call);
        EXPECT_EQ(rowsDrawn, c.drawn) << c.what;
        if (c.mask != kInvertedPicture && c.mask != kDrawnBox) {
            EXPECT_EQ(pixelAt(50, 45), kGreen) << c.what;
            EXPECT_EQ(pixelAt(50, 65), kBlack) << c.what;
        }
        EXPECT_EQ(KUIElement::s_clipDepth, 0) << c.what;
        delete mask;
    }
}

TEST_F(ElementDrawTest, AColouredElementShowsTheOutlineOfItsBounds) {
    ASSERT_NE(KUIElement::s_debugGraphic, nullptr);
    KUIElement outlined(KUIElement::s_root);
    outlined.setPosition(10, 10);
    outlined.setSize(100, 50);
    outlined.setColor(true, 1, 0, 0, 1);
    KUIElement plain(KUIElement::s_root);
    plain.setPosition(200, 10);
    plain.setSize(100, 50);
    KUIElement::drawLayer(0);
    std::vector<uint32_t> pixels = readBackBuffer();
    auto redIn = [&pixels](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        int count = 0;
        for (int32_t y = y1; y <= y2; y++)
            for (int32_t x = x1; x <= x2; x++)
                if (pixels[size_t(y) * 800 + size_t(x)] == kRed) count++;
        return count;
    };
    EXPECT_GT(redIn(40, 8, 60, 12), 0);   // top edge
    EXPECT_GT(redIn(8, 30, 12, 40), 0);   // left edge
    EXPECT_GT(redIn(40, 58, 60, 62), 0);  // bottom edge
    EXPECT_EQ(redIn(30, 25, 90, 45), 0);  // inside
    EXPECT_EQ(redIn(190, 0, 310, 70), 0); // the element without colour
}

} // namespace
