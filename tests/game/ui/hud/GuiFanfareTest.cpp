#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "engine/ui/KUIElement.h"
#include "game/app/Orvanta2.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/hud/GuiFanfare.h"
#include "tests/support/UITestSupport.h"

namespace {

class GuiFanfareTest : public testsupport::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        TessalyExtensions::SeedRandom(3);
    }
    void TearDown() override {
        g_widescreen = false;
        UITest::TearDown();
    }
    // Updates until the fanfare is done; the number of updates, or -1 after
    // a limit no fanfare reaches.
    static int RunUntilDone(GuiFanfare *fanfare) {
        for (int frame = 1; frame <= 1000; frame++) {
            fanfare->update();
            if (fanfare->IsDone()) return frame;
        }
        return -1;
    }
};

TEST_F(GuiFanfareTest, AnEmptyFanfareIsDoneAtOnceAndStartDoesNotReplayIt) {
    auto *fanfare = new GuiFanfare(KUIElement::s_root, 0, 0, -40, 25);
    EXPECT_TRUE(fanfare->IsDone());
    EXPECT_TRUE(fanfare->hasClassTag("GuiFanfare"));
    EXPECT_EQ(fanfare->children.count, 0);
    EXPECT_EQ(fanfare->getX(), -40.0f);
    EXPECT_EQ(fanfare->getWidth(), 1.0f);
    fanfare->Start();
    EXPECT_FALSE(fanfare->IsDone());
    EXPECT_EQ(RunUntilDone(fanfare), 1);
    delete fanfare;
}

TEST_F(GuiFanfareTest, PiecesStartInTheirBandsForTheLogicalWidthFixedAtStartUp) {
    for (bool wide : {false, true}) {
        g_widescreen = wide;
        const float balloonRange = wide ? 1485.0f : 1085.0f;
        auto *fanfare = new GuiFanfare(KUIElement::s_root, 150, 150, 0, 0);
        EXPECT_EQ(fanfare->children.count, 300);
        float widestBalloon = 0.0f;
        float widestConfetti = 0.0f;
        for (size_t i = 0; i < 150; i++) {
            const auto [bx, by] = fanfare->balloonPositions[i];
            EXPECT_LT(bx, balloonRange);
            EXPECT_GE(by, 900.0f);
            EXPECT_LT(by, 2230.0f);
            EXPECT_GE(fanfare->balloonSpeeds[i], -12);
            EXPECT_LE(fanfare->balloonSpeeds[i], -9);
            EXPECT_EQ(fanfare->balloons[i]->getY(), by);
            EXPECT_TRUE(fanfare->balloons[i]->IsPlaying());
            const auto [cx, cy] = fanfare->confettiPositions[i];
            EXPECT_LT(cx, balloonRange + 80.0f);
            EXPECT_LE(cy, 0.0f);
            EXPECT_GT(cy, -1240.0f);
            EXPECT_GE(fanfare->confettiSpeeds[i], 5);
            EXPECT_LE(fanfare->confettiSpeeds[i], 8);
            widestBalloon = std::max(widestBalloon, bx);
            widestConfetti = std::max(widestConfetti, cx);
        }
        // The wide band is used, not only the narrow one.
        EXPECT_GE(widestBalloon, balloonRange - 100.0f) << wide;
        EXPECT_GE(widestConfetti, balloonRange - 20.0f) << wide;
        delete fanfare;
    }
}

TEST_F(GuiFanfareTest, APieceLeavesTheScreenAndTheFanfareEndsOnTheNextUpdate) {
    auto *fanfare = new GuiFanfare(KUIElement::s_root, 1, 1, 0, 0);
    fanfare->balloonPositions[0].second = 2229.0f;
    fanfare->balloonSpeeds[0] = -9;
    fanfare->confettiPositions[0].second = 0.0f;
    fanfare->confettiSpeeds[0] = 8;
    GuiSprite *balloon = fanfare->balloons[0];
    GuiSprite *confetti = fanfare->confetti[0];
    for (int frame = 1; frame <= 262; frame++)
        fanfare->update();
    EXPECT_TRUE(balloon->visible);
    EXPECT_EQ(balloon->getY(), 2229.0f - 9 * 262);
    EXPECT_FALSE(confetti->visible); // 900 was passed on frame 113
    fanfare->update();
    EXPECT_FALSE(balloon->visible);
    EXPECT_FALSE(fanfare->IsDone());
    // Start leaves a running fanfare alone.
    fanfare->Start();
    fanfare->update();
    EXPECT_TRUE(fanfare->IsDone());

    // A finished fanfare is hidden and found done again, not replayed.
    balloon->setVisible(true, false);
    fanfare->Start();
    EXPECT_FALSE(balloon->visible);
    EXPECT_EQ(RunUntilDone(fanfare), 1);
    delete fanfare;
}

} // namespace
