// The balance measurement's scripted player stays in working order: ten days
// of the diligent player on the shipped content take challenges, earn, eat
// and sleep through the simulation's own operations.
#include <gtest/gtest.h>

#include "tests/game/sim/city/BalancePlay.h"
#include "tests/game/sim/city/CityTestSupport.h"

#ifndef ORVANTA_STAGED_DATA
#define ORVANTA_STAGED_DATA "."
#endif

namespace {

class BalancePlayTest : public citytest::CityFixture {};

TEST_F(BalancePlayTest, TenDiligentDaysEarnEatAndCompleteTheFirstQuest) {
    const balance::GameResult result =
        balance::PlayGame(ORVANTA_STAGED_DATA, state, balance::Strategy::Diligent, kSeed, 10);
    ASSERT_EQ(result.daysPlayed, 10);
    ASSERT_EQ(result.quests.size(), 12u);
    // The suggestions begin with the hospital's visit.
    EXPECT_EQ(result.quests.front(), "QUEST_MEDICINE");
    EXPECT_EQ(result.questDay.count("QUEST_STARTING"), 1u);
    EXPECT_GT(result.score, 0);
    ASSERT_EQ(result.money.count(7), 1u);
    EXPECT_GT(result.money.at(7), 0.0f);
    // Only the first day, before any wage, goes without a meal.
    EXPECT_LE(result.mealsMissed, 1);
    // The nights give the energy back to its maximum and no further, so the
    // first week's days are short: the first paid rent may stand one day
    // overdue before the wages catch up, never longer.
    EXPECT_LE(result.rentOverdueDays, 1);
}

TEST_F(BalancePlayTest, AnIdlePlayerCompletesNothingAndRunsShortOfRent) {
    const balance::GameResult result =
        balance::PlayGame(ORVANTA_STAGED_DATA, state, balance::Strategy::Idle, kSeed, 10);
    ASSERT_EQ(result.daysPlayed, 10);
    EXPECT_TRUE(result.questDay.empty());
    EXPECT_GT(result.rentOverdueDays, 0);
}

} // namespace
