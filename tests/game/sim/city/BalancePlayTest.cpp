// The balance measurement's scripted player stays in working order: ten days
// of the diligent player on the shipped content take challenges, earn, eat
// and sleep through the simulation's own operations, and never act past a
// gate a screen holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/TravelManager.h"
#include "tests/game/sim/city/BalancePlay.h"
#include "tests/game/sim/city/CityTestSupport.h"
#include "tests/game/sim/city/DefaultContentPlay.h"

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
    // first week's days are short, and the college's first lessons take
    // some of them: the first paid rent may stand a few days overdue before
    // the wages catch up, never the whole week.
    EXPECT_LE(result.rentOverdueDays, 3);
    for (const auto &[shortcut, count] : result.shortcuts)
        ADD_FAILURE() << count << " times " << balance::ShortcutName(shortcut);
}

// A whole game: the plan leaves no challenge behind. A campaign is kept
// until its vote, yet a lost vote does not hold the player on the mayor's
// challenge for the rest of the game, and the savings for the house and the
// trips, left to the end, are there in time.
TEST_F(BalancePlayTest, AWholeDiligentGameCompletesEveryQuest) {
    const balance::GameResult result =
        balance::PlayGame(ORVANTA_STAGED_DATA, state, balance::Strategy::Diligent, kSeed, 100);
    ASSERT_EQ(result.daysPlayed, 100);
    for (const std::string &quest : result.quests)
        EXPECT_EQ(result.questDay.count(quest), 1u) << quest << " not completed";
    EXPECT_GE(result.electionsRun, 1);
    for (const auto &[shortcut, count] : result.shortcuts)
        ADD_FAILURE() << count << " times " << balance::ShortcutName(shortcut);
}

TEST_F(BalancePlayTest, TheExpertTakesNoShortcutEither) {
    const balance::GameResult result =
        balance::PlayGame(ORVANTA_STAGED_DATA, state, balance::Strategy::Expert, kSeed, 10);
    ASSERT_EQ(result.daysPlayed, 10);
    // Only the first day, before any wage, may go without a meal.
    EXPECT_LE(result.mealsMissed, 1);
    for (const auto &[shortcut, count] : result.shortcuts)
        ADD_FAILURE() << count << " times " << balance::ShortcutName(shortcut);
}

// The expert plays the diligent player's order, but books every trip on
// offer at one visit and works on the house while its energy lasts: it
// completes every quest, acting only where the screens let it, and is done
// no later than the diligent player of the same city.
TEST_F(BalancePlayTest, AWholeExpertGameCompletesEveryQuestNoLaterThanTheDiligent) {
    const auto lastDay = [](const balance::GameResult &result) {
        int32_t last = 0;
        for (const auto &[quest, day] : result.questDay)
            last = std::max(last, day);
        return last;
    };
    const balance::GameResult expert =
        balance::PlayGame(ORVANTA_STAGED_DATA, state, balance::Strategy::Expert, kSeed, 100);
    ASSERT_EQ(expert.daysPlayed, 100);
    for (const std::string &quest : expert.quests)
        EXPECT_EQ(expert.questDay.count(quest), 1u) << quest << " not completed";
    for (const auto &[shortcut, count] : expert.shortcuts)
        ADD_FAILURE() << count << " times " << balance::ShortcutName(shortcut);
    const balance::GameResult diligent =
        balance::PlayGame(ORVANTA_STAGED_DATA, state, balance::Strategy::Diligent, kSeed, 100);
    EXPECT_LE(lastDay(expert), lastDay(diligent));
}

// The scripts' acts ask the same gates as the screens: a tenant's upgrade
// and an unmarried player's child are refused and counted, and once the
// house is owned and the wedding held the same acts go through; an upgrade
// session without the cash on hand and a trip the agency does not offer are
// refused and counted too.
TEST_F(BalancePlayTest, AnActPastAClosedGateIsRefusedAndCounted) {
    defaultcontent::LoadAndBuild(ORVANTA_STAGED_DATA, state, kSeed);
    ASSERT_NE(g_player, nullptr);
    std::map<balance::Shortcut, int32_t> shortcuts;
    balance::GatedActs acts(shortcuts);

    g_player->ChangeHome("bldg_house", true);
    g_player->AdjustMoney("onhand", 1000.0f, false);
    EXPECT_FALSE(acts.UpgradeHome("UPGRADE_DECK"));
    EXPECT_EQ(g_player->GetUpgradeProgress("UPGRADE_DECK").current, 0);
    EXPECT_EQ(acts.HaveChild(), -1);
    EXPECT_EQ(g_player->GetKidCount(), 0);
    EXPECT_EQ(shortcuts[balance::Shortcut::UpgradeHome], 1);
    EXPECT_EQ(shortcuts[balance::Shortcut::HaveChild], 1);
    // The operation itself refuses a child before the wedding too.
    EXPECT_EQ(g_player->HaveChild(), -1);

    g_player->ChangeHome("bldg_house", false);
    EXPECT_TRUE(acts.UpgradeHome("UPGRADE_DECK"));
    const int32_t progress = g_player->GetUpgradeProgress("UPGRADE_DECK").current;
    EXPECT_GT(progress, 0);
    EXPECT_EQ(shortcuts[balance::Shortcut::UpgradeHome], 1);

    // A session the cash on hand does not pay is refused, as the upgrades
    // panel refuses it, and counted, though the bank holds the money.
    g_player->AdjustMoney("inbank", 100000.0f, false);
    g_player->AdjustMoney("onhand", -g_player->GetMoney("onhand"), false);
    EXPECT_FALSE(acts.UpgradeHome("UPGRADE_DECK"));
    EXPECT_EQ(g_player->GetUpgradeProgress("UPGRADE_DECK").current, progress);
    EXPECT_EQ(shortcuts[balance::Shortcut::UnpaidUpgrade], 1);

    // Only a trip the agency offers today is booked.
    ASSERT_NE(g_travelManager, nullptr);
    std::set<std::string> offered;
    for (const auto &[kind, offer] : g_travelManager->Current)
        offered.insert(offer.tripID);
    ASSERT_FALSE(offered.empty());
    std::string notOffered;
    for (int32_t kind : {DATUM_TYPE_TRAIN, DATUM_TYPE_CRUISE, DATUM_TYPE_AIRPLANE, DATUM_TYPE_SPACESHIP})
        for (const std::string &trip : TravelManager::TripsOfKind(kind))
            if (notOffered.empty() && !offered.count(trip)) notOffered = trip;
    ASSERT_FALSE(notOffered.empty());
    g_player->AdjustMoney("onhand", 100000.0f, false);
    EXPECT_FALSE(acts.Travel(notOffered));
    EXPECT_TRUE(g_player->tripExperiences.empty());
    EXPECT_EQ(shortcuts[balance::Shortcut::TripNotOffered], 1);
    EXPECT_TRUE(acts.Travel(*offered.begin()));
    EXPECT_EQ(g_player->tripExperiences.size(), 1u);
    EXPECT_EQ(shortcuts[balance::Shortcut::TripNotOffered], 1);
    defaultcontent::Unload();
}

// A player who courts daily and takes each challenge the game points to as
// soon as the one before is done meets the city's people as soon as three
// challenges are done and has a friend by the fourth day, as a new player
// who follows the game does; no act is refused.
TEST_F(BalancePlayTest, ACourtingPlayerHasAFriendByTheFourthDay) {
    const balance::GameResult result =
        balance::PlayGame(ORVANTA_STAGED_DATA, state, balance::Strategy::Diligent, kSeed, 4, {.courtDaily = true});
    ASSERT_EQ(result.daysPlayed, 4);
    EXPECT_NE(result.friendDay, 0) << "no friend by the fourth day";
    for (const auto &[shortcut, count] : result.shortcuts)
        ADD_FAILURE() << count << " times " << balance::ShortcutName(shortcut);
}

TEST_F(BalancePlayTest, AnIdlePlayerCompletesNothingAndRunsShortOfRent) {
    const balance::GameResult result =
        balance::PlayGame(ORVANTA_STAGED_DATA, state, balance::Strategy::Idle, kSeed, 10);
    ASSERT_EQ(result.daysPlayed, 10);
    EXPECT_TRUE(result.questDay.empty());
    EXPECT_GT(result.rentOverdueDays, 0);
}

} // namespace
