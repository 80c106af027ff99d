// The bank's amount slider played on the staged data in both layouts, by
// input: a click on the track, a drag held over frames and a quick drag
// whose events all come in one frame each put the knob under the pointer,
// so that the amount is the share of the maximum the pointer marks, up to
// the maximum itself. And the share prices running through the bank's
// window go under the shade of a popup opened over the bank.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/platform/os/KWindowSystemHeadless.h"
#include "engine/ui/KUIButton.h"
#include "game/sim/characters/Player.h"
#include "game/ui/screens/city/ViewAmountSelect.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiQuantitySelector.h"
#include "game/ui/widgets/GuiSlider.h"
#include "tests/game/app/SmokeQuestActs.h"
#include "tests/support/TestSupport.h"

namespace {

class BankSliderPlayTest : public smoke::SmokeQuestActs {
protected:
    // The window point where the knob's middle stands at that share of the
    // track.
    static std::pair<int32_t, int32_t> TrackPoint(GuiSlider *slider, float share) {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        slider->getTrackRect(&x1, &y1, &x2, &y2);
        const float knob = slider->getThumb()->getWidth();
        float x = 0, y = 0;
        slider->localToWindow(x1 + knob / 2.0f + share * (x2 - x1 - knob), (y1 + y2) / 2.0f, &x, &y);
        return {static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))};
    }
    static std::pair<int32_t, int32_t> KnobMiddle(GuiSlider *slider) {
        KUIElement *knob = slider->getThumb();
        float x = 0, y = 0;
        knob->localToWindow(knob->getWidth() / 2.0f, knob->getHeight() / 2.0f, &x, &y);
        return {static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))};
    }
};

TEST_P(BankSliderPlayTest, TheKnobGoesWhereThePointerTakesIt) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(StartOnTheMap("Ann"));
    // Test hook: a few days' wages in hand.
    GiveCash(153.0f - g_player->GetMoney("onhand"));
    ViewBuilding *bank = Inside("bldg_bank");
    ASSERT_NE(bank, nullptr);
    ASSERT_TRUE(ClickInPanel(bank, "BTN_DEPOSIT"));
    ASSERT_TRUE(StepUntilTop("ViewAmountSelect", kScreenFrames)) << Describe();
    GuiQuantitySelector *selector = static_cast<ViewAmountSelect *>(TopView())->selector;
    ASSERT_NE(selector->slider, nullptr);
    Step(10);
    GuiSlider *slider = selector->slider;
    const float most = selector->maximum;
    ASSERT_EQ(most, 153.0f);
    const auto expectAt = [&](float share, const char *what) {
        EXPECT_NEAR(selector->GetAmount(), most * share, 2.0f) << what << " at " << share << " of the track";
    };

    // Clicks on the track, each pressed and let go within one frame.
    for (float share : {0.25f, 0.5f, 0.8f, 1.0f, 0.1f}) {
        DragWindow({TrackPoint(slider, share)}, true);
        Step(2);
        expectAt(share, "a click");
    }
    DragWindow({TrackPoint(slider, 1.0f)}, true);
    Step(2);
    EXPECT_EQ(selector->GetAmount(), most) << "a click at the track's end gives the maximum";

    // A drag from the knob held over frames, then a quick one.
    for (const bool quick : {false, true}) {
        SCOPED_TRACE(quick ? "a quick drag" : "a drag over frames");
        DragWindow({TrackPoint(slider, 0.0f)}, true);
        Step(2);
        ASSERT_EQ(selector->GetAmount(), 0.0f);
        const std::pair<int32_t, int32_t> from = KnobMiddle(slider);
        std::vector<std::pair<int32_t, int32_t>> path = {from};
        for (float share : {0.2f, 0.4f, 0.6f})
            path.push_back(TrackPoint(slider, share));
        DragWindow(path, quick);
        Step(2);
        expectAt(0.6f, "the drag's end");
    }
    EXPECT_TRUE(Click(selector->cancelButton));
}

// The deposit's "+" held down: a click adds a dollar, a hold repeats and
// soon counts in tens, so that $100 is a second's hold rather than a
// hundred clicks; letting go adds nothing more.
TEST_P(BankSliderPlayTest, AHeldPlusCountsUpInGrowingSteps) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(StartOnTheMap("Ann"));
    // Test hook: a few days' wages in hand.
    GiveCash(500.0f - g_player->GetMoney("onhand"));
    ViewBuilding *bank = Inside("bldg_bank");
    ASSERT_NE(bank, nullptr);
    ASSERT_TRUE(ClickInPanel(bank, "BTN_DEPOSIT"));
    ASSERT_TRUE(StepUntilTop("ViewAmountSelect", kScreenFrames)) << Describe();
    GuiQuantitySelector *selector = static_cast<ViewAmountSelect *>(TopView())->selector;
    ASSERT_NE(selector->moreButton, nullptr);
    Step(10);
    float x = 0, y = 0;
    selector->moreButton->localToWindow(selector->moreButton->getWidth() / 2.0f,
                                        selector->moreButton->getHeight() / 2.0f, &x, &y);
    const std::pair<int32_t, int32_t> plus = {static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))};

    DragWindow({plus}, true);
    Step(2);
    EXPECT_EQ(selector->GetAmount(), 1.0f) << "a click is one dollar";

    // Held for a second of frames.
    DragWindow(std::vector<std::pair<int32_t, int32_t>>(60, plus), false);
    const float held = selector->GetAmount();
    EXPECT_GE(held, 100.0f) << "a second's hold";
    EXPECT_LE(held, 500.0f);
    EXPECT_EQ(std::fmod(held - 1.0f, 10.0f), 0.0f) << held << ": ten ones, then tens";
    Step(5);
    EXPECT_EQ(selector->GetAmount(), held) << "letting go adds nothing";
    EXPECT_TRUE(Click(selector->cancelButton));
}

// The brightest channel of the pixels the element covers on the last frame.
uint32_t BrightestOver(KUIElement *element) {
    const auto &frames = testsupport::headless().frames;
    if (frames.empty()) return 0;
    const KWindowSystemHeadless::Frame &frame = frames.back();
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    element->localToWindow(0.0f, 0.0f, &x0, &y0);
    element->localToWindow(element->getWidth(), element->getHeight(), &x1, &y1);
    uint32_t most = 0;
    for (int32_t y = std::max(0, int32_t(y0)); y < std::min(frame.height, int32_t(y1)); ++y)
        for (int32_t x = std::max(0, int32_t(x0)); x < std::min(frame.width, int32_t(x1)); ++x) {
            const uint32_t pixel = frame.pixels[size_t(y) * size_t(frame.width) + size_t(x)];
            most = std::max({most, (pixel >> 16) & 0xffu, (pixel >> 8) & 0xffu, pixel & 0xffu});
        }
    return most;
}

// A popup opened over the bank shades the whole bank, the share prices
// running through its window too: their words do not stay bright over the
// shade.
TEST_P(BankSliderPlayTest, TheTickerGoesUnderThePopupsShade) {
    ASSERT_TRUE(WindowIsTheLogicalScreen());
    ASSERT_TRUE(StartOnTheMap("Ann"));
    // Test hook: a few days' wages in hand.
    GiveCash(153.0f - g_player->GetMoney("onhand"));
    ViewBuilding *bank = Inside("bldg_bank");
    ASSERT_NE(bank, nullptr);
    KUIElement *tickerWindow = Find("TICKER_WINDOW", bank);
    ASSERT_NE(tickerWindow, nullptr);
    // Over a few frames, as the prices run by.
    const auto brightest = [this, tickerWindow] {
        uint32_t most = 0;
        for (int frame = 0; frame < 8; ++frame) {
            Step(1);
            most = std::max(most, BrightestOver(tickerWindow));
        }
        return most;
    };
    const uint32_t open = brightest();
    ASSERT_GT(open, 150u) << "the prices read bright in the open bank";
    ASSERT_TRUE(ClickInPanel(bank, "BTN_DEPOSIT"));
    ASSERT_TRUE(StepUntilTop("ViewAmountSelect", kScreenFrames)) << Describe();
    Step(30);
    EXPECT_LT(brightest(), open / 2) << "the prices stay bright over the popup's shade";
}

INSTANTIATE_TEST_SUITE_P(Layouts, BankSliderPlayTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
