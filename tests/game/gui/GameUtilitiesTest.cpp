// The shared helpers: fitting to children and the clock time of energy.
#include "game/gui/GameUtilities.h"

#include <gtest/gtest.h>

#include "engine/ui/KUIElement.h"
#include "tests/game/gui/GuiWidgetFixture.h"

namespace {

class FitSizeToChildrenTest : public guitest::GuiWidgetTest {};

TEST_F(FitSizeToChildrenTest, ReachesFromTheOriginWithScaleAndTruncation) {
    auto *parent = new KUIElement(nullptr);
    parent->setSize(300.0f, 300.0f);
    FitSizeToChildren(parent);
    EXPECT_EQ(parent->getWidth(), 1.0f);
    EXPECT_EQ(parent->getHeight(), 1.0f);

    auto *left = new KUIElement(parent);
    left->setPosition(-50.0f, -50.0f);
    left->setSize(100.0f, 100.0f);
    FitSizeToChildren(parent);
    EXPECT_EQ(parent->getWidth(), 50.0f);
    EXPECT_EQ(parent->getHeight(), 50.0f);

    auto *scaled = new KUIElement(parent);
    scaled->setPosition(10.0f, 20.0f);
    scaled->setSize(30.0f, 40.0f);
    scaled->setScale(2.0f);
    FitSizeToChildren(parent);
    EXPECT_EQ(parent->getWidth(), 70.0f);
    EXPECT_EQ(parent->getHeight(), 100.0f);

    // Each term truncated on its own: 0.9 + 0.9 does not make 1.
    auto *small = new KUIElement(nullptr);
    auto *fraction = new KUIElement(small);
    fraction->setPosition(2.9f, 0.9f);
    fraction->setSize(2.9f, 0.9f);
    FitSizeToChildren(small);
    EXPECT_EQ(small->getWidth(), 4.0f);
    EXPECT_EQ(small->getHeight(), 1.0f);
}

struct ClockCase {
    float energyMax;
    float energy;
    int32_t hour;
    int32_t minutes;
    bool afternoon;
};

TEST(DayProgressToClockTimeTest, EnergyGivesTheClock) {
    const ClockCase cases[] = {
        {550.0f, 550.0f, 9, 13, false},   // full energy
        {550.0f, 0.0f, 8, 46, true},      // no energy
        {1550.0f, 1550.0f, 6, 0, false},  // the maximum at the limit
        {550.0f, 900.0f, 9, 13, false},   // above the maximum: clamped
    };
    for (const ClockCase &c : cases) {
        int32_t hour = -1, minutes = -1;
        bool afternoon = false;
        DayProgressToClockTime(c.energyMax, 1550, c.energy, hour, minutes, afternoon);
        EXPECT_EQ(hour, c.hour) << c.energyMax << " " << c.energy;
        EXPECT_EQ(minutes, c.minutes) << c.energyMax << " " << c.energy;
        EXPECT_EQ(afternoon, c.afternoon) << c.energyMax << " " << c.energy;
    }
}

TEST(DayProgressToClockTimeTest, NoonAndMidnightBoundaries) {
    // With the maximum at the limit, h = v = 18 * (1 - E / M).
    struct Boundary {
        float hPlusSix;
        int32_t hour;
        bool afternoon;
    };
    for (const Boundary &b : {Boundary{12.5f, 12, true}, Boundary{11.99f, 11, false}, Boundary{24.0f, 12, true}}) {
        const float energy = 1000.0f * (1.0f - (b.hPlusSix - 6.0f) / 18.0f);
        int32_t hour = 0, minutes = 0;
        bool afternoon = false;
        const float h = DayProgressToClockTime(1000.0f, 1000, energy, hour, minutes, afternoon);
        EXPECT_NEAR(h + 6.0f, b.hPlusSix, 1e-3f);
        EXPECT_EQ(hour, b.hour) << b.hPlusSix;
        EXPECT_EQ(afternoon, b.afternoon) << b.hPlusSix;
    }
}

} // namespace
