#include <gtest/gtest.h>

#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/KImage.h"
#include "engine/platform/rendering/KGraphicD3D9.h"
#include "engine/ui/KUIImage.h"
#include "engine/ui/KUIScript.h"
#include "tests/support/UITestSupport.h"

namespace {

std::string textImage(const char *format, ...) __attribute__((format(printf, 1, 2)));
std::string textImage(const char *format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// A graphic of the software renderer that also writes down its blits and the
// colour and blend factors each one drew with.
class ImageRecordingGraphic : public KGraphicD3D9 {
public:
    std::vector<std::string> calls;

    std::string state() {
        float c[4];
        getBlendColor(c);
        return textImage(" colour %g %g %g %g blend %d %d", c[0], c[1], c[2], c[3], getSourceBlend(),
                    getDestBlend());
    }
    void blitAlphaF(float sx1, float sy1, float sx2, float sy2, float dx, float dy, bool flipX,
                    bool flipY) override {
        calls.push_back(
            textImage("blit %g %g %g %g at %g %g flip %d %d", sx1, sy1, sx2, sy2, dx, dy, flipX, flipY) + state());
        KGraphicD3D9::blitAlphaF(sx1, sy1, sx2, sy2, dx, dy, flipX, flipY);
    }
    void blitStretch(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2, float dy2,
                     float pieceAlpha, float angle, bool flipX, bool flipY, float cx, float cy) override {
        calls.push_back(textImage("stretch %g %g %g %g to %g %g %g %g alpha %g", sx1, sy1, sx2, sy2, dx1, dy1, dx2,
                             dy2, pieceAlpha));
        KGraphicD3D9::blitStretch(sx1, sy1, sx2, sy2, dx1, dy1, dx2, dy2, pieceAlpha, angle, flipX, flipY, cx,
                                  cy);
    }
    void blitPolygon(float s1x, float s1y, float s2x, float s2y, float s3x, float s3y, float s4x, float s4y,
                     float d1x, float d1y, float d2x, float d2y, float d3x, float d3y, float d4x,
                     float d4y) override {
        calls.push_back(textImage("quad %g %g %g %g %g %g %g %g to %g %g %g %g %g %g %g %g", s1x, s1y, s2x, s2y,
                             s3x, s3y, s4x, s4y, d1x, d1y, d2x, d2y, d3x, d3y, d4x, d4y) +
                        state());
        KGraphicD3D9::blitPolygon(s1x, s1y, s2x, s2y, s3x, s3y, s4x, s4y, d1x, d1y, d2x, d2y, d3x, d3y, d4x,
                                  d4y);
    }
};

constexpr uint32_t kImageBackground = 0x203040;

// 8 x 4: red left of column 3, a transparent column 3, blue right of it;
// the top-left pixel is green.
std::vector<uint32_t> picture() {
    std::vector<uint32_t> pixels(32);
    for (int32_t y = 0; y < 4; y++)
        for (int32_t x = 0; x < 8; x++)
            pixels[size_t(y * 8 + x)] = x < 3    ? KImage::packPixel(255, 0, 0, 255)
                                        : x == 3 ? KImage::packPixel(0, 0, 0, 0)
                                                 : KImage::packPixel(0, 0, 255, 255);
    pixels[0] = KImage::packPixel(0, 255, 0, 255);
    return pixels;
}

// Every pixel set but column 3, bit (y * 8 + x), least significant first.
const uint8_t kImageMask[4] = {0xF7, 0xF7, 0xF7, 0xF7};

std::vector<KUIMessage> messagesImage;
void keepImage(KUIMessage *message) {
    messagesImage.push_back(*message);
}

class ImageTest : public testsupport::UITest {
protected:
    void SetUp() override {
        testsupport::UITest::SetUp();
        pixels = picture();
        ASSERT_TRUE(graphic.makeFromPixels(pixels.data(), 8, 4, true, true));
        messagesImage.clear();
        KUIElement::s_root->setMessageCallback(keepImage);
        image = new KUIImage(KUIElement::s_root);
    }

    std::vector<int32_t> framesOverUpdates(int32_t updates) {
        std::vector<int32_t> seen;
        for (int32_t i = 0; i < updates; i++) {
            image->update();
            seen.push_back(image->animations[size_t(image->currentAnimation)].currentFrame);
        }
        return seen;
    }

    std::vector<uint32_t> pixels;
    ImageRecordingGraphic graphic;
    KUIImage *image = nullptr;
};

TEST_F(ImageTest, ASmallerElementShowsTheTopLeftPartUnscaled) {
    image->setGraphic(&graphic, 0, 0, 8, 4);
    image->setSize(2, 3);
    clearBackBuffer(kImageBackground);
    image->draw(1.0f, nullptr);
    ASSERT_EQ(graphic.calls.size(), 1u);
    EXPECT_EQ(graphic.calls[0], "blit 0 0 2 3 at 0 0 flip 0 0 colour 1 1 1 1 blend 4 5");
    const int32_t w = window->getWidth();
    std::vector<uint32_t> shown = readBackBuffer();
    ASSERT_EQ(shown.size(), size_t(w) * size_t(window->getHeight()));
    EXPECT_EQ(shown[0], 0x00FF00u);
    EXPECT_EQ(shown[1], 0xFF0000u);
    EXPECT_EQ(shown[size_t(2) * size_t(w) + 1], 0xFF0000u);
    EXPECT_EQ(shown[2], kImageBackground);                     // cut at the element's right
    EXPECT_EQ(shown[size_t(3) * size_t(w)], kImageBackground); // and bottom
}

TEST_F(ImageTest, TheDrawingPassPlacesTheImageAtTheElement) {
    image->setGraphic(&graphic, 0, 0, 8, 4);
    image->setSize(8, 4);
    image->setPosition(10, 20);
    KUIElement::updateAll();
    clearBackBuffer(kImageBackground);
    KUIElement::drawLayer(0);
    const size_t w = size_t(window->getWidth());
    std::vector<uint32_t> shown = readBackBuffer();
    EXPECT_EQ(shown[20 * w + 10], 0x00FF00u);
    EXPECT_EQ(shown[23 * w + 17], 0x0000FFu);
    EXPECT_EQ(shown[21 * w + 13], kImageBackground); // the transparent column
    EXPECT_EQ(shown[19 * w + 10], kImageBackground);
}

TEST_F(ImageTest, SlicedImagesFillTheElementInUpToNinePieces) {
    struct Case {
        const char *what;
        float w, h;
        bool hSliced;
        float hCut1, hCut2;
        bool vSliced;
        float vCut1, vCut2;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"both axes",
         20,
         10,
         true,
         2,
         6,
         true,
         1,
         3,
         {"stretch 0 0 2 1 to 0 0 2 1 alpha 0.5", "stretch 2 0 6 1 to 2 0 18 1 alpha 0.5",
          "stretch 6 0 8 1 to 18 0 20 1 alpha 0.5", "stretch 0 1 2 3 to 0 1 2 9 alpha 0.5",
          "stretch 2 1 6 3 to 2 1 18 9 alpha 0.5", "stretch 6 1 8 3 to 18 1 20 9 alpha 0.5",
          "stretch 0 3 2 4 to 0 9 2 10 alpha 0.5", "stretch 2 3 6 4 to 2 9 18 10 alpha 0.5",
          "stretch 6 3 8 4 to 18 9 20 10 alpha 0.5"}},
        {"cuts at the rectangle's edges",
         20,
         10,
         true,
         0,
         8,
         false,
         0,
         0,
         {"stretch 0 0 8 4 to 0 0 20 4 alpha 0.5"}},
        {"a border wider than the element",
         3,
         4,
         true,
         2,
         2,
         false,
         0,
         0,
         {"stretch 0 0 2 4 to 0 0 2 4 alpha 0.5", "stretch 2 0 2 4 to 2 0 3 4 alpha 0.5",
          "stretch 2 0 8 4 to 3 0 3 4 alpha 0.5"}},
        {"cuts clamped and ordered",
         12,
         4,
         true,
         5,
         -3,
         false,
         0,
         0,
         {"stretch 0 0 5 4 to 0 0 5 4 alpha 0.5", "stretch 5 0 5 4 to 5 0 9 4 alpha 0.5",
          "stretch 5 0 8 4 to 9 0 12 4 alpha 0.5"}},
        {"vertical only, the width cut",
         5,
         12,
         false,
         0,
         0,
         true,
         1,
         3,
         {"stretch 0 0 5 1 to 0 0 5 1 alpha 0.5", "stretch 0 1 5 3 to 0 1 5 11 alpha 0.5",
          "stretch 0 3 5 4 to 0 11 5 12 alpha 0.5"}},
    };
    image->setGraphic(&graphic, 0, 0, 8, 4);
    for (const Case &c : cases) {
        image->setSize(c.w, c.h);
        image->setSlicing(c.hSliced, c.hCut1, c.hCut2, c.vSliced, c.vCut1, c.vCut2);
        graphic.calls.clear();
        image->draw(0.5f, nullptr);
        EXPECT_EQ(graphic.calls, c.pieces) << c.what;
    }
}

TEST_F(ImageTest, BlendPresetsSetTheFactorPairsAndLeaveTheSwitchAlone) {
    const int32_t expected[6][2] = {{4, 1}, {4, 5}, {1, 5}, {0, 5}, {4, 1}, {0, 9}};
    for (int32_t mode = 0; mode < 6; mode++) {
        image->setBlendMode(mode);
        EXPECT_EQ(image->tint.blendSource, expected[mode][0]) << mode;
        EXPECT_EQ(image->tint.blendDestination, expected[mode][1]) << mode;
    }
    image->setBlendMode(2);
    image->setBlendMode(6);
    EXPECT_EQ(image->tint.blendSource, 1);
    EXPECT_FALSE(image->tint.blendEnabled);
}

TEST_F(ImageTest, ColourAndIntensityClampAndTurnTheColourOn) {
    image->setIntensity(1.5f);
    EXPECT_TRUE(image->tint.colourEnabled);
    EXPECT_EQ(image->tint.intensity, 1.0f);
    image->setIntensity(-0.25f);
    EXPECT_EQ(image->tint.intensity, 0.0f);
    image->setColor(-1.0f, 2.0f, 0.25f, 0.5f);
    EXPECT_EQ(std::vector<float>(image->tint.colour, image->tint.colour + 4),
              (std::vector<float>{0.0f, 1.0f, 0.25f, 0.5f}));
    image->setColor(true, 0.1f, 0.2f, 0.3f, 0.4f); // the element's own colour is another thing
    EXPECT_TRUE(image->colorOn);
    EXPECT_EQ(image->tint.colour[0], 0.0f);
}

TEST_F(ImageTest, DrawingAppliesColourAndBlendThenRestoresTheGraphic) {
    image->setGraphic(&graphic, 0, 0, 8, 4);
    image->setSize(8, 4);
    image->setColor(1.0f, 0.5f, 0.25f, 0.5f);
    image->setIntensity(0.5f);
    image->setBlendMode(5);
    image->setBlendEnabled(true);
    graphic.setBlendColor(0.9f, 0.8f, 0.7f, 0.6f);
    graphic.setBlend(4, 1);
    image->draw(0.5f, nullptr);
    ASSERT_EQ(graphic.calls.size(), 1u);
    EXPECT_EQ(graphic.calls[0], "blit 0 0 8 4 at 0 0 flip 0 0 colour 0.5 0.25 0.125 0.25 blend 0 9");
    float c[4];
    graphic.getBlendColor(c);
    EXPECT_EQ(std::vector<float>(c, c + 4), (std::vector<float>{0.9f, 0.8f, 0.7f, 0.6f}));
    EXPECT_EQ(graphic.getSourceBlend(), 4);
    EXPECT_EQ(graphic.getDestBlend(), 1);

    // Sliced pieces take the alpha as an argument; the colour is restored too.
    image->setSlicing(true, 2, 6, false, 0, 0);
    graphic.calls.clear();
    image->draw(0.5f, nullptr);
    EXPECT_EQ(graphic.calls.size(), 3u);
    graphic.getBlendColor(c);
    EXPECT_EQ(c[0], 0.9f);
    EXPECT_EQ(graphic.getSourceBlend(), 4);
}

TEST_F(ImageTest, NothingIsDrawnWithoutADrawableFrame) {
    image->setSize(8, 4);
    image->draw(1.0f, nullptr); // no frames
    image->setGraphic(nullptr, 0, 0, 8, 4);
    image->draw(1.0f, nullptr);
    image->setGraphic(&graphic, 4, 0, 4, 4); // empty rectangle
    image->draw(1.0f, nullptr);
    image->setGraphic(&graphic, 0, 0, 8, 4);
    image->animations[0].currentFrame = 3;
    image->draw(1.0f, nullptr);
    EXPECT_TRUE(graphic.calls.empty());
    EXPECT_TRUE(image->hitTestPixel(1, 1));
}

TEST_F(ImageTest, ATransformedFrameIsAQuadTurnedAboutItsCentre) {
    image->setGraphic(&graphic, 0, 0, 8, 4);
    image->setSize(8, 4);
    image->setFrameRotation(0, 180);
    image->draw(1.0f, nullptr);
    ASSERT_EQ(graphic.calls.size(), 1u);
    // Half a turn about (4, 2): each source corner lands on the opposite one.
    float s[8];
    ASSERT_EQ(std::sscanf(graphic.calls[0].c_str(), "quad %f %f %f %f %f %f %f %f", &s[0], &s[1], &s[2],
                          &s[3], &s[4], &s[5], &s[6], &s[7]),
              8);
    const float expected[8] = {8, 4, 0, 4, 0, 0, 8, 0};
    for (int32_t i = 0; i < 8; i++)
        EXPECT_NEAR(s[i], expected[i], 1e-4) << i;
    EXPECT_NE(graphic.calls[0].find("to 0 0 8 0 8 4 0 4"), std::string::npos);

    // A destination quad set alone makes the source follow it.
    const float dest[8] = {1, 1, 9, 1, 9, 5, 1, 5};
    image->setFrame(1, &graphic, 2, 0, 6, 4);
    image->setFrameDestQuad(1, dest);
    EXPECT_EQ(image->frames[1].sourceQuad[2].x, 11.0f);
    EXPECT_EQ(image->frames[1].sourceQuad[2].y, 5.0f);
}

TEST_F(ImageTest, AMaskDecidesTheHitWhereTheElementSaysYes) {
    image->setGraphic(&graphic, 0, 0, 8, 4);
    image->setSize(8, 4);
    EXPECT_TRUE(image->onHit(3.5f, 1)); // no mask: every point
    image->setGraphic(&graphic, 0, 0, 8, 4, kImageMask);
    struct Case {
        float x, y;
        bool hit;
    };
    for (const Case &c : {Case{2.9f, 1, true}, Case{3.5f, 1, false}, Case{4, 3.9f, true}, Case{8, 1, false},
                          Case{-0.5f, 1, false}}) {
        EXPECT_EQ(image->onHit(c.x, c.y), c.hit) << c.x << "," << c.y;
    }
    // Mirrored, local 4.5 is source column 3.
    image->setFrameFlip(0, true, false);
    EXPECT_FALSE(image->onHit(4.5f, 1));
    EXPECT_TRUE(image->onHit(3.5f, 1));

    // Stretched to 16: the middle from 2 to 13 stands for source 2..5.
    image->setSize(16, 4);
    image->setSlicing(true, 2, 5, false, 0, 0);
    image->frames[0].hitMask = kImageMask;
    EXPECT_TRUE(image->onHit(1, 1));
    EXPECT_FALSE(image->onHit(6, 1));  // 2 + 4 * 3 / 11 = 3.09
    EXPECT_TRUE(image->onHit(12, 1));  // 2 + 10 * 3 / 11 = 4.7
    EXPECT_FALSE(image->onHit(16, 1)); // past the right border
    EXPECT_TRUE(image->onHit(15, 1));  // border column 7
}

TEST_F(ImageTest, SetGraphicTwiceLeavesOneDefaultAnimation) {
    ImageRecordingGraphic other;
    image->setGraphic(&graphic, 0, 0, 8, 4);
    image->setGraphic(&other, 1, 1, 3, 3);
    int32_t inUse = 0;
    for (int32_t i = 0; i < image->animationCount; i++)
        inUse += image->animations[size_t(i)].inUse;
    EXPECT_EQ(inUse, 1);
    EXPECT_EQ(image->findAnimation("default"), 0);
    EXPECT_EQ(image->currentAnimation, 0);
    EXPECT_EQ(image->frameCount, 1);
    EXPECT_EQ(image->frames[0].graphic, &other);
    EXPECT_EQ(image->animations[0].timeLeft, -1.0); // stopped
    EXPECT_EQ(image->findAnimation("Default"), -1);
}

// Whatever was done to an image since, setGraphic leaves exactly the state
// a fresh image gets from it: one frame, one stopped "default" record field
// for field (name padding and the doubles' bits too), the bounds frame 0's.
TEST_F(ImageTest, SetGraphicAgainUndoesAnyChangeToTheDefaultState) {
    KUIBounds elsewhere;
    struct Case {
        const char *change;
        std::function<void(KUIImage *)> apply;
    };
    const Case cases[] = {
        {"nothing", [](KUIImage *) {}},
        {"a second frame", [](KUIImage *i) { i->setFrameCapacity(2); }},
        {"another animation playing",
         [](KUIImage *i) {
             i->setFrameCapacity(3);
             i->defineAnimation("walk", 0, 2, 10, true, true, false);
             i->playAnimation("walk", 1);
         }},
        {"the default running", [](KUIImage *i) { i->playAnimation("default"); }},
        {"a notification frame", [](KUIImage *i) { i->setAnimationNotifyFrame("default", 0); }},
        {"a reached notification", [](KUIImage *i) { i->animations[0].notifyReached = true; }},
        {"looping", [](KUIImage *i) { i->defineAnimation("default", 0, 0, 0.0, true, true, false); }},
        {"ping-pong", [](KUIImage *i) { i->defineAnimation("default", 0, 0, 0.0, true, false, true); }},
        {"backwards", [](KUIImage *i) { i->animations[0].forward = false; }},
        {"a duration of minus zero",
         [](KUIImage *i) { i->defineAnimation("default", 0, 0, -0.0, true, false, false); }},
        {"a longer range", [](KUIImage *i) { i->animations[0].lastFrame = 1; }},
        {"another shown frame", [](KUIImage *i) { i->animations[0].currentFrame = 1; }},
        {"a byte past the name's end", [](KUIImage *i) { i->animations[0].name[50] = 'x'; }},
        {"the record out of use", [](KUIImage *i) { i->animations[0].inUse = false; }},
        {"no current animation", [](KUIImage *i) { i->currentAnimation = -1; }},
        {"bounds pointing elsewhere", [&elsewhere](KUIImage *i) { i->bounds = &elsewhere; }},
    };
    ImageRecordingGraphic other;
    KUIImage fresh(KUIElement::s_root);
    fresh.setGraphic(&other, 1, 1, 3, 3);
    const KUIImageAnimation &want = fresh.animations[0];
    auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        auto *changed = new KUIImage(KUIElement::s_root);
        changed->setGraphic(&graphic, 0, 0, 8, 4);
        c.apply(changed);
        bool boundsMoved = changed->bounds != nullptr;
        changed->needsPrepare = false;
        changed->setGraphic(&other, 1, 1, 3, 3);
        ASSERT_EQ(changed->frameCount, 1);
        ASSERT_EQ(changed->animationCount, 1);
        EXPECT_EQ(changed->currentAnimation, 0);
        const KUIImageAnimation &got = changed->animations[0];
        EXPECT_EQ(got.inUse, want.inUse);
        EXPECT_EQ(std::memcmp(got.name, want.name, sizeof got.name), 0);
        EXPECT_EQ(got.firstFrame, want.firstFrame);
        EXPECT_EQ(got.lastFrame, want.lastFrame);
        EXPECT_EQ(got.currentFrame, want.currentFrame);
        EXPECT_EQ(got.notifyFrame, want.notifyFrame);
        EXPECT_EQ(bits(got.frameDuration), bits(want.frameDuration));
        EXPECT_EQ(bits(got.timeLeft), bits(want.timeLeft));
        EXPECT_EQ(got.forward, want.forward);
        EXPECT_EQ(got.loop, want.loop);
        EXPECT_EQ(got.pingPong, want.pingPong);
        EXPECT_EQ(got.notifyReached, want.notifyReached);
        EXPECT_EQ(changed->bounds, changed->frames[0].bounds);
        EXPECT_EQ(changed->needsPrepare, boundsMoved); // a new shape is transformed next pass
        EXPECT_EQ(changed->frames[0].graphic, &other);
        EXPECT_EQ(changed->frames[0].sourceX1, 1.0f);
        delete changed;
    }
}

TEST_F(ImageTest, FrameCapacityMakesAHiddenRecordAndAnimationsAreFoundByName) {
    image->setFrameCapacity(3);
    ASSERT_EQ(image->animationCount, 1);
    EXPECT_FALSE(image->animations[0].inUse);
    EXPECT_EQ(image->animations[0].lastFrame, 2);
    EXPECT_EQ(image->findAnimation("default"), -1);
    EXPECT_EQ(image->addAnimation("walk"), 0); // takes the record not in use
    EXPECT_EQ(image->addAnimation("walk"), 1); // never looks for an equal name
    EXPECT_EQ(image->findOrAddAnimation("walk"), 0);
    std::string longName(150, 'n');
    int32_t index = image->addAnimation(longName.c_str());
    EXPECT_EQ(std::strlen(image->animations[size_t(index)].name), 99u);
    image->defineAnimation("run", 4, 7, 50, false, true, false);
    EXPECT_EQ(image->animations[size_t(image->findAnimation("run"))].currentFrame, 7);
    EXPECT_FALSE(image->playAnimation("fly"));
}

TEST_F(ImageTest, AnAnimationStepsOneFramePerUpdateWhateverTimeWasOwed) {
    image->setFrameCapacity(10);
    image->defineAnimation("walk", 0, 9, 5.0, true, false, false);
    ASSERT_TRUE(image->playAnimation("walk"));
    setFrameTime(40);
    EXPECT_EQ(framesOverUpdates(3), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_GT(image->animations[size_t(image->currentAnimation)].timeLeft, 0.0);

    // A slower animation waits its frame duration out.
    image->defineAnimation("walk", 0, 9, 100.0, true, false, false);
    image->playAnimation("walk", 0);
    EXPECT_EQ(framesOverUpdates(3), (std::vector<int32_t>{0, 0, 1}));

    // A duration of 0 still ends each update, one frame at a time.
    image->defineAnimation("walk", 0, 9, 0.0, true, false, false);
    image->playAnimation("walk", 0);
    EXPECT_EQ(framesOverUpdates(2), (std::vector<int32_t>{1, 2}));
    setFrameTime(0);
    EXPECT_EQ(framesOverUpdates(2), (std::vector<int32_t>{3, 4}));
}

TEST_F(ImageTest, LoopsWrapOrBounce) {
    image->setFrameCapacity(6);
    image->defineAnimation("bounce", 2, 4, 10.0, true, true, true);
    image->playAnimation("bounce");
    setFrameTime(10);
    EXPECT_EQ(framesOverUpdates(6), (std::vector<int32_t>{3, 4, 3, 2, 3, 4}));
    image->defineAnimation("wrap", 2, 4, 10.0, false, true, false);
    image->playAnimation("wrap");
    EXPECT_EQ(framesOverUpdates(4), (std::vector<int32_t>{3, 2, 4, 3}));
    EXPECT_TRUE(messagesImage.empty());
}

// An image that counts its hooks and may delete itself in one.
class HookedImage : public KUIImage {
public:
    using KUIImage::KUIImage;
    void onAnimEnded(int32_t index) override {
        ended.push_back(index);
        if (deleteOnEnd) delete this;
    }
    void onFrameReached(int32_t index) override { reached.push_back(index); }
    std::vector<int32_t> ended, reached;
    bool deleteOnEnd = false;
};

// A script that writes down the messagesImage that carry one integer.
class IntScript : public KUIScript {
public:
    std::vector<std::string> heard;
    bool onMessage(const char *name, int32_t argumentCount, const char *argumentTypes, void *arguments,
                   int32_t, const char *, void *) override {
        if (argumentCount == 1 && std::strcmp(argumentTypes, "i") == 0)
            heard.push_back(std::string(name) + " " + std::to_string(*static_cast<int32_t *>(arguments)));
        return true;
    }
};

TEST_F(ImageTest, TheBaseHooksTellTheScripts) {
    IntScript script;
    image->addScript(&script);
    image->setFrameCapacity(3);
    image->defineAnimation("idle", 0, 0, 10.0, true, false, false);
    image->defineAnimation("once", 0, 2, 10.0, true, false, false);
    image->setAnimationNotifyFrame("once", 1);
    image->playAnimation("once");
    setFrameTime(10);
    for (int32_t i = 0; i < 3; i++)
        image->update();
    EXPECT_EQ(script.heard, (std::vector<std::string>{"onFrameReached 1", "onAnimEnded 1"}));
    image->removeScript(&script);
}

TEST_F(ImageTest, ANonLoopingRunEndsOnceOnItsLastFrame) {
    auto *hooked = new HookedImage(KUIElement::s_root);
    hooked->setFrameCapacity(3);
    hooked->defineAnimation("once", 0, 2, 10.0, true, false, false);
    hooked->playAnimation("once");
    setFrameTime(10);
    for (int32_t i = 0; i < 5; i++)
        hooked->update();
    EXPECT_EQ(hooked->animations[size_t(hooked->currentAnimation)].currentFrame, 2);
    EXPECT_EQ(hooked->ended, std::vector<int32_t>{hooked->currentAnimation});
    ASSERT_EQ(messagesImage.size(), 1u);
    EXPECT_EQ(messagesImage[0].code, KUIImage::kMessageEnded);
    EXPECT_EQ(messagesImage[0].element, hooked);
    EXPECT_STREQ(reinterpret_cast<const char *>(messagesImage[0].value2), "once");
}

TEST_F(ImageTest, TheNotificationFrameFiresOnlyWhenTheFrameChangesOntoIt) {
    auto *hooked = new HookedImage(KUIElement::s_root);
    hooked->setFrameCapacity(3);
    hooked->defineAnimation("spin", 0, 2, 10.0, true, true, false);
    hooked->setAnimationNotifyFrame("spin", 0);
    hooked->playAnimation("spin");
    setFrameTime(10);
    hooked->update(); // 1
    hooked->update(); // 2
    EXPECT_TRUE(hooked->reached.empty());
    hooked->update(); // back onto 0
    EXPECT_EQ(hooked->reached.size(), 1u);
    EXPECT_TRUE(hooked->animations[size_t(hooked->currentAnimation)].notifyReached);
    ASSERT_EQ(messagesImage.size(), 1u);
    EXPECT_EQ(messagesImage[0].code, KUIImage::kMessageFrameReached);
}

TEST_F(ImageTest, AnImageDeletedByItsEndHookIsLeftAlone) {
    auto *hooked = new HookedImage(KUIElement::s_root);
    hooked->setFrameCapacity(1);
    hooked->defineAnimation("once", 0, 0, 10.0, true, false, false);
    hooked->playAnimation("once");
    hooked->deleteOnEnd = true;
    setFrameTime(10);
    hooked->update(); // deletes itself; no message follows
    EXPECT_TRUE(messagesImage.empty());
    EXPECT_FALSE(KUIElement::s_inPass);
}

TEST_F(ImageTest, TheElementsBoundsFollowTheShownFrameAndStayTheFrames) {
    image->setFrameCapacity(2);
    auto *first = new KUIBounds();
    auto *second = new KUIBounds();
    KUIBounds shared;
    image->setFrameBounds(0, first, false);
    image->setFrameBounds(1, second, false);
    EXPECT_EQ(image->bounds, first);
    image->defineAnimation("flip", 0, 1, 10.0, true, true, false);
    image->playAnimation("flip");
    setFrameTime(10);
    image->update();
    EXPECT_EQ(image->bounds, second);
    EXPECT_EQ(image->getBounds(), first);
    image->setBounds(&shared, true); // frame 0, not owned: `first` is deleted
    image->update();
    EXPECT_EQ(image->bounds, &shared);
    delete image; // deletes `second`, never `shared`
    image = nullptr;
}

TEST_F(ImageTest, CopyingTakesFramesAnimationsAndColourButNotBlend) {
    image->setGraphic(&graphic, 0, 0, 8, 4, kImageMask);
    image->setSize(8, 4);
    image->setFrame(1, &graphic, 4, 0, 8, 4);
    image->setFrameFlip(1, true, false);
    image->setFrameCenterRelative(1, 0.5f, 0.25f);
    image->setFrameBounds(1, new KUIBounds(), false);
    image->defineAnimation("run", 0, 1, 20, true, true, true);
    image->playAnimation("run", 1);
    image->setColor(0.5f, 0.5f, 0.5f, 1);
    image->setIntensity(0.5f);
    image->setBlendMode(5);
    image->setBlendEnabled(true);

    auto *copy = new KUIImage(KUIElement::s_root);
    copy->copyFrom(image);
    EXPECT_EQ(copy->width, 8.0f);
    EXPECT_TRUE(copy->tint.colourEnabled);
    EXPECT_EQ(copy->tint.intensity, 0.5f);
    EXPECT_FALSE(copy->tint.blendEnabled);
    ASSERT_EQ(copy->frameCount, 2);
    EXPECT_EQ(copy->frames[0].hitMask, kImageMask);
    EXPECT_TRUE(copy->frames[1].flipX);
    EXPECT_TRUE(copy->frames[1].centerRelative);
    EXPECT_EQ(copy->frames[1].centerFraction.y, 0.25f);
    EXPECT_EQ(copy->frames[1].bounds, nullptr);
    int32_t run = copy->findAnimation("run");
    ASSERT_GE(run, 0);
    EXPECT_EQ(copy->currentAnimation, run);
    EXPECT_EQ(copy->animations[size_t(run)].currentFrame, 1);
    EXPECT_EQ(copy->animations[size_t(run)].notifyFrame, -1); // none stays none
    EXPECT_EQ(copy->animations[size_t(run)].timeLeft, -1.0);  // the copy stays stopped
    EXPECT_GE(copy->findAnimation("default"), 0);

    KUIElement plain(KUIElement::s_root);
    plain.setSize(3, 3);
    copy->copyFrom(&plain); // not an image: only the element's part
    EXPECT_EQ(copy->width, 3.0f);
    EXPECT_EQ(copy->frameCount, 2);
}

} // namespace

namespace {

// An opaque picture of the window's size.
std::vector<uint32_t> coverPicture(int32_t w, int32_t h) {
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    for (size_t i = 0; i < pixels.size(); i++)
        pixels[i] = KImage::packPixel(uint8_t(i * 7), uint8_t(i * 3), 90, 255);
    return pixels;
}

// A picture that covers the whole window with opaque pixels (one without
// alpha) hides what was drawn before it: the pass leaves those draws out,
// and the frame is the one drawn whole. A cover drawn dimmed, or whose
// picture holds a clear texel, hides nothing and everything is drawn.
TEST_F(ImageTest, AnOpaquePictureOverTheWholeWindowLeavesOutTheDrawsItHides) {
    const int32_t w = window->getWidth(), h = window->getHeight();
    image->setGraphic(&graphic, 0, 0, 8, 4);
    image->setSize(8, 4);
    image->setPosition(10, 20);
    std::vector<uint32_t> coverPixels = coverPicture(w, h);
    ImageRecordingGraphic coverGraphic;
    ASSERT_TRUE(coverGraphic.makeFromPixels(coverPixels.data(), w, h, true, false));
    auto *cover = new KUIImage(KUIElement::s_root);
    cover->setGraphic(&coverGraphic, 0, 0, float(w), float(h));
    cover->setSize(float(w), float(h));
    auto *over = new KUIImage(KUIElement::s_root);
    over->setGraphic(&graphic, 0, 0, 8, 4);
    over->setSize(8, 4);
    over->setPosition(30, 10);
    // The frame, with the hidden draws left out or not, and how many blits
    // of the picture under the cover and over it were made.
    auto frame = [&](bool skip, size_t *blits) {
        KUIElement::s_skipHidden = skip;
        KUIElement::updateAll();
        clearBackBuffer(kImageBackground);
        graphic.calls.clear();
        KUIElement::drawLayer(0);
        KUIElement::s_skipHidden = true;
        *blits = graphic.calls.size();
        return readBackBuffer();
    };
    size_t skipped = 0, whole = 0;
    const std::vector<uint32_t> shown = frame(true, &skipped);
    EXPECT_EQ(shown, frame(false, &whole));
    EXPECT_EQ(skipped, 1u) << "only the picture over the cover";
    EXPECT_EQ(whole, 2u);
    EXPECT_EQ(shown[size_t(10) * size_t(w) + 30], 0x00FF00u);

    cover->setAlpha(0.5f);
    EXPECT_EQ(frame(true, &skipped), frame(false, &whole));
    EXPECT_EQ(skipped, 2u) << "a dimmed cover hides nothing";
    cover->setAlpha(1.0f);
    coverPixels[5] = KImage::packPixel(0, 0, 0, 0);
    ImageRecordingGraphic clearGraphic;
    ASSERT_TRUE(clearGraphic.makeFromPixels(coverPixels.data(), w, h, true, true));
    cover->setGraphic(&clearGraphic, 0, 0, float(w), float(h));
    EXPECT_EQ(frame(true, &skipped), frame(false, &whole));
    EXPECT_EQ(skipped, 2u) << "a cover with a clear texel hides nothing";
}

} // namespace
