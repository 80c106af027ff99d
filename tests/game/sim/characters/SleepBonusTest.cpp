// The night's two bonuses of the player: the newcomer's first days and
// going to bed with energy left.
#include <gtest/gtest.h>

#include <memory>

#include "tests/game/sim/characters/CharacterTestSupport.h"

namespace chartest {
namespace {

class SleepBonusTest : public CharacterFixture {};

TEST_F(SleepBonusTest, NewInTownForTheFirstFiveDaysOfThePlayerOnly) {
    auto player = std::make_unique<Player>();
    TestCharacter other;
    const struct {
        int32_t day;
        int32_t bonus;
    } cases[] = {{-1, 0}, {0, 50}, {4, 50}, {5, 0}, {99, 0}};
    for (const auto &c : cases) {
        g_currentDay = c.day;
        EXPECT_EQ(Character::GetSleepNewInTownBonus(player.get()), c.bonus) << c.day;
        EXPECT_EQ(Character::GetSleepNewInTownBonus(&other), 0) << c.day;
    }
    EXPECT_EQ(Character::GetSleepNewInTownBonus(nullptr), 0);
}

TEST_F(SleepBonusTest, EarlyToBedIsHalfTheEnergyLeftUpToAQuarterOfTheMaximum) {
    TestCharacter c;
    c.SetTrait("energymax", 550.0f);
    const struct {
        float energy;
        int32_t bonus;
    } cases[] = {{0.0f, 0}, {1.0f, 0}, {101.0f, 50}, {275.0f, 137}, {276.0f, 137}, {550.0f, 137}};
    for (const auto &t : cases) {
        c.SetTrait("energy", t.energy);
        EXPECT_EQ(Character::GetSleepEarlyBonus(&c), t.bonus) << t.energy;
    }
    EXPECT_EQ(Character::GetSleepEarlyBonus(nullptr), 0);
}

} // namespace
} // namespace chartest
