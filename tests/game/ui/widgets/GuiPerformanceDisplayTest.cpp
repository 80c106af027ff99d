#include "game/ui/widgets/GuiPerformanceDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/KUIText.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/ui/widgets/FontSystem.h"
#include "tests/support/UITestSupport.h"

namespace {

int lowFpsEvents = 0;

class GuiPerformanceDisplayTest : public testsupport::UITest {
protected:
    void SetUp() override {
        testsupport::UITest::SetUp();
        lowFpsEvents = 0;
        EventHandler::appendStaticCallback("EVENT_LOW_FPS", [](EEvent *) { ++lowFpsEvents; });
        GuiPerformanceDisplay::SetWindow(window.get(), "font_title.ttf");
        display = new GuiPerformanceDisplay(KUIElement::s_root, false);
    }
    void TearDown() override {
        delete display;
        EventHandler::reset();
        testsupport::UITest::TearDown();
    }
    void Run(int updates, double frameTime) {
        setFrameTime(frameTime);
        for (int i = 0; i < updates; ++i)
            display->update();
    }

    GuiPerformanceDisplay *display = nullptr;
};

TEST_F(GuiPerformanceDisplayTest, ShowsTheRateOfTheLastFiftyFrames) {
    EXPECT_STREQ(display->getName(), "GuiPerformanceDisplay");
    EXPECT_EQ(display->getWidth(), 1.0f);
    EXPECT_EQ(display->GetLabel(), nullptr) << "made without text";
    Run(1, 62.9);
    EXPECT_EQ(display->GetText(), "16fps") << "the history starts at 62 ms";
    Run(50, 100.0);
    EXPECT_EQ(display->GetText(), "10fps");
    EXPECT_EQ(GuiPerformanceDisplay::GetLowFpsCounter(), 0);
    Run(50, 0.0);
    EXPECT_EQ(display->GetText(), "50000fps") << "a history of zeros counts as 1 ms";
    EXPECT_EQ(lowFpsEvents, 0);
}

TEST_F(GuiPerformanceDisplayTest, OneHundredFiftySlowUpdatesInAWindowRaiseTheEvent) {
    // The first slow update already brings the average below 10 fps.
    Run(149, 2000.0);
    EXPECT_EQ(lowFpsEvents, 0);
    EXPECT_EQ(GuiPerformanceDisplay::GetLowFpsCounter(), 149);
    Run(1, 2000.0);
    EXPECT_EQ(lowFpsEvents, 1);
    EXPECT_EQ(GuiPerformanceDisplay::GetLowFpsCounter(), 0);
    EXPECT_EQ(GuiPerformanceDisplay::GetWatchWindow(), 299) << "the raising update counts in the new window";
    Run(149, 2000.0);
    EXPECT_EQ(lowFpsEvents, 1);
    Run(1, 2000.0);
    EXPECT_EQ(lowFpsEvents, 2);
}

TEST_F(GuiPerformanceDisplayTest, HeldAt120MsTheEventComesAtTheHundredFiftiethSlowUpdate) {
    int slowBefore = 0;
    setFrameTime(120.0);
    while (lowFpsEvents == 0 && slowBefore < 300) {
        const int32_t counter = GuiPerformanceDisplay::GetLowFpsCounter();
        display->update();
        if (GuiPerformanceDisplay::GetLowFpsCounter() == counter + 1 || lowFpsEvents) ++slowBefore;
    }
    EXPECT_EQ(lowFpsEvents, 1);
    EXPECT_EQ(slowBefore, 150);
}

TEST_F(GuiPerformanceDisplayTest, AWindowWithoutEnoughSlowUpdatesStartsOver) {
    // The history needs a few fast frames before the average recovers, so
    // the slow ones stop short enough of 150 for the counter to end below.
    int updates = 0;
    setFrameTime(120.0);
    while (GuiPerformanceDisplay::GetLowFpsCounter() < 141 && updates < 300) {
        display->update();
        ++updates;
    }
    setFrameTime(1.0);
    int32_t highest = 0;
    for (; updates < 299; ++updates) {
        display->update();
        highest = std::max(highest, GuiPerformanceDisplay::GetLowFpsCounter());
    }
    EXPECT_GE(highest, 141);
    EXPECT_LT(highest, 150);
    EXPECT_EQ(GuiPerformanceDisplay::GetLowFpsCounter(), highest) << "until the window ends";
    display->update();
    EXPECT_EQ(lowFpsEvents, 0);
    EXPECT_EQ(GuiPerformanceDisplay::GetLowFpsCounter(), 0);
    EXPECT_EQ(GuiPerformanceDisplay::GetWatchWindow(), 300);
}

TEST_F(GuiPerformanceDisplayTest, WithoutAWindowItOnlyComplains) {
    GuiPerformanceDisplay::SetWindow(nullptr, "font_title.ttf");
    testing::internal::CaptureStdout();
    Run(2, 2000.0);
    const std::string line = "GuiPerformanceDisplay::Update(): no window assigned\n";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), line + line);
    EXPECT_EQ(display->GetText(), "");
    EXPECT_EQ(GuiPerformanceDisplay::GetLowFpsCounter(), 0);
}

TEST_F(GuiPerformanceDisplayTest, WithTextItMakesItsLabel) {
    auto *shown = new GuiPerformanceDisplay(KUIElement::s_root, true);
    ASSERT_NE(shown->GetLabel(), nullptr);
    EXPECT_EQ(shown->GetLabel()->getParent(), shown);
    EXPECT_EQ(shown->GetLabel()->getWidth(), 200.0f);
    EXPECT_EQ(shown->GetLabel()->getHeight(), 40.0f);
    delete shown;
    FontSystem::Release();
}

} // namespace
