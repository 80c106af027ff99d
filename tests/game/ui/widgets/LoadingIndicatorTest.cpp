// The loading indicator and the immediate frame, on a prepared run (the
// run's own sprites: 17 animation frames on layer 18, the hourglass).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/platform/os/KWindowSystemHeadless.h"
#include "engine/ui/KUIElement.h"
#include "game/ui/widgets/KGameWithRenderNow.h"
#include "game/ui/widgets/LoadingIndicator.h"
#include "game/app/Orvanta2.h"
#include "game/ui/widgets/GuiSprite.h"
#include "tests/game/app/RunFixture.h"
#include "tests/support/TestSupport.h"

namespace {

size_t Presented() {
    return testsupport::headless().frames.size();
}

KUIElement *RootChildNamed(const char *name) {
    for (KUIElement *child = KUIElement::s_root->children.head; child;
         child = static_cast<KUIElement *>(child->next))
        if (std::strcmp(child->getName(), name) == 0) return child;
    return nullptr;
}

class LoadingIndicatorTest : public apptest::RunFixture {
protected:
    void SetUp() override {
        apptest::RunFixture::SetUp();
        for (int i = 1; i <= 17; ++i)
            writeImage("images/loading/iconLoading" + std::to_string(i) + ".png", 8, 8);
        writeImage("images/hourglass.png", 8, 8);
        Prepare();
        testsupport::headless().keptFrames = 1000;
        LoadingIndicator::SetEnabled(true);
        clockNow = 10000;
    }
    // Presents made by one step at the clock reading.
    static size_t StepAt(int32_t when) {
        clockNow = when;
        const size_t before = Presented();
        LoadingIndicator::Step();
        return Presented() - before;
    }
};

TEST_F(LoadingIndicatorTest, TheFirstDueStepPresentsFourTimesThenOnceAtMostEveryFiftyMs) {
    ASSERT_EQ(Orvanta2::loadingSprite->GetFrameCount(), 17);
    setMouse(120, 80);
    EXPECT_FALSE(LoadingIndicator::IsShown());
    EXPECT_EQ(StepAt(10000), 4u) << "the picture twice, the indicator, its next frame";
    EXPECT_TRUE(LoadingIndicator::IsShown());
    EXPECT_FALSE(Orvanta2::loadingSprite->visible) << "shown only while a step draws";
    EXPECT_EQ(Orvanta2::loadingSprite->GetFrame(), 1);

    KUIElement *hourglass = RootChildNamed("Hourglass");
    ASSERT_NE(hourglass, nullptr);
    EXPECT_TRUE(hourglass->visible);
    EXPECT_EQ(hourglass->x, 120.0f);
    EXPECT_EQ(hourglass->y, 80.0f);

    EXPECT_EQ(StepAt(10030), 0u);
    EXPECT_EQ(StepAt(10060), 1u) << "60 ms after the last drawing step";
    EXPECT_EQ(StepAt(10109), 0u);
    EXPECT_EQ(StepAt(10110), 1u);
    EXPECT_EQ(Orvanta2::loadingSprite->GetFrame(), 3);

    clockNow = 10200;
    LoadingIndicator::FrameReset();
    EXPECT_FALSE(LoadingIndicator::IsShown());
    EXPECT_FALSE(hourglass->visible);
    EXPECT_EQ(StepAt(10300), 4u) << "the first due step of the next frame shows the picture again";
}

// The loads of a frame that runs in good time (a panel's pictures, the
// sprites of an effect made every frame) show neither the animation nor
// the hourglass; only a frame that has run kStartDelayMs does.
TEST_F(LoadingIndicatorTest, AFramesOwnLoadsInGoodTimeShowNothing) {
    KUIElement *hourglass = RootChildNamed("Hourglass");
    ASSERT_NE(hourglass, nullptr);
    for (int32_t frameStart = 20000; frameStart < 21000; frameStart += 16) {
        clockNow = frameStart;
        LoadingIndicator::FrameReset();
        EXPECT_EQ(StepAt(frameStart + 10), 0u) << frameStart;
        EXPECT_FALSE(hourglass->visible) << frameStart;
    }
    clockNow = 30000;
    LoadingIndicator::FrameReset();
    EXPECT_EQ(StepAt(30099), 0u);
    EXPECT_EQ(StepAt(30100), 4u) << "a frame held up by a long load";
    EXPECT_TRUE(hourglass->visible);
    clockNow = 30200;
    LoadingIndicator::FrameReset();
    EXPECT_FALSE(hourglass->visible) << "its wait over, the next frame draws no hourglass";
}

TEST_F(LoadingIndicatorTest, NothingDrawsWithinAHundredMsOfStartTimer) {
    clockNow = 20000;
    LoadingIndicator::StartTimer();
    EXPECT_EQ(StepAt(20099), 0u);
    EXPECT_EQ(StepAt(20100), 4u);
    LoadingIndicator::StopTimer();
}

TEST_F(LoadingIndicatorTest, TheAnimationWrapsFromItsLastFrameToItsFirst) {
    Orvanta2::loadingSprite->GotoFrame(16);
    StepAt(10000);
    EXPECT_EQ(Orvanta2::loadingSprite->GetFrame(), 0);
}

TEST_F(LoadingIndicatorTest, ADisabledIndicatorDrawsNothingAndKeepsItsLastStepTime) {
    EXPECT_EQ(StepAt(10000), 4u);
    LoadingIndicator::SetEnabled(false);
    EXPECT_EQ(StepAt(10100), 0u);
    EXPECT_FALSE(LoadingIndicator::IsEnabled());
    LoadingIndicator::SetEnabled(true);
    EXPECT_EQ(StepAt(10110), 1u) << "measured from the step at 10000, not the refused one";
}

TEST_F(LoadingIndicatorTest, AfterReleaseAStepDoesNothing) {
    LoadingIndicator::Release();
    Orvanta2::loadingSprite = nullptr;
    EXPECT_EQ(StepAt(10000), 0u);
    EXPECT_FALSE(LoadingIndicator::IsShown());
}

// [SECTION] RenderNow

// The colour (0xRRGGBB) of the last presented frame at a window point.
uint32_t PresentedPixel(int32_t x, int32_t y) {
    const auto &frame = testsupport::headless().frames.back();
    return frame.pixels[size_t(y) * size_t(frame.width) + size_t(x)] & 0xFFFFFFu;
}

TEST_F(LoadingIndicatorTest, RenderNowDrawsItsLayersInOrderAndKeepsTheCursorFlag) {
    writeImage("red.png", 16, 16, KImage::packPixel(255, 0, 0, 255));
    writeImage("blue.png", 16, 16, KImage::packPixel(0, 0, 255, 255));
    auto *red = new GuiSprite(KUIElement::s_root, 0, false);
    red->AddFrame("red.png", 1, false, 0);
    red->setCenter(0.0f, 0.0f);
    red->setPosition(300.0f, 300.0f);
    red->setLayer(5);
    auto *blue = new GuiSprite(KUIElement::s_root, 0, false);
    blue->AddFrame("blue.png", 1, false, 0);
    blue->setCenter(0.0f, 0.0f);
    blue->setPosition(300.0f, 300.0f);
    blue->setLayer(6);
    KUIElement::updateAll();

    window->setSoftwareCursor(true);
    const size_t before = Presented();
    KGameWithRenderNow::RenderNow(5, -1);
    EXPECT_EQ(Presented(), before + 1);
    EXPECT_EQ(PresentedPixel(304, 304), 0xFF0000u);
    KGameWithRenderNow::RenderNow(5, 6);
    EXPECT_EQ(PresentedPixel(304, 304), 0x0000FFu) << "the extra layer is drawn last";
    KGameWithRenderNow::RenderNow(6, 5);
    EXPECT_EQ(PresentedPixel(304, 304), 0xFF0000u);
    EXPECT_TRUE(window->hasSoftwareCursor());
    window->setSoftwareCursor(false);
    KGameWithRenderNow::RenderNow(6, -1);
    EXPECT_FALSE(window->hasSoftwareCursor());
}

TEST(RenderNowTest, WithoutAGameInstanceNothingHappens) {
    ASSERT_EQ(KGameWithRenderNow::GetInstance(), nullptr);
    KGameWithRenderNow::RenderNow(0, -1);
}

} // namespace
