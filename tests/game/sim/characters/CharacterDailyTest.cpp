// The daily advance of a character: the rent cycle, the end of flu-shot
// protection, sickness, temporary happiness, research restarting, ride
// fatigue, and which events only the player raises.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/EEvents.h"
#include "tests/game/sim/characters/CharacterTestSupport.h"

namespace chartest {
namespace {

const std::string kDailyTable = kJobNone + Record("item", "LIVE_RENT_APARTMENT", {-20}) +
                                Record("research", "RESEARCH_GENERIC", {-5}, "\t300");

class CharacterDailyTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        LoadDatabase(kDailyTable);
    }
    // TestCharacter records its daily steps; these tests run the real one.
    static void Advance(Character &c) { c.Character::AdvanceDay(); }
};

TEST_F(CharacterDailyTest, TheRentFallsDueOnTheSixthStepThenEveryEighth) {
    EventLog log({"EVENT_START_RENT_ANIMATION", "EVENT_RENT_DAY_UPDATE"});
    TestCharacter c;
    c.isPlayer = true;
    struct Step {
        int rentDay;
        bool paid;
        int owed;
    } steps[] = {{3, true, 0},  {2, true, 0},  {1, true, 0},   {0, true, 0},  {7, false, 0},
                 {6, true, 20}, {5, true, 20}, {4, true, 20},  {3, true, 20}, {2, true, 20},
                 {1, true, 20}, {0, true, 20}, {7, false, 20}, {6, true, 40}};
    int day = 0;
    for (const Step &step : steps) {
        SCOPED_TRACE(++day);
        Advance(c);
        EXPECT_EQ(c.rentDay, step.rentDay);
        EXPECT_EQ(c.rentPaidThisMonth, step.paid);
        EXPECT_EQ(c.overdueRentAmount, step.owed);
        auto *update = log.Last<EEventInt>("EVENT_RENT_DAY_UPDATE");
        ASSERT_NE(update, nullptr);
        EXPECT_EQ(update->GetInt(), step.rentDay);
    }
    EXPECT_EQ(log.Count("EVENT_START_RENT_ANIMATION"), 2u);
    EXPECT_EQ(log.Count("EVENT_RENT_DAY_UPDATE"), 14u);
}

TEST_F(CharacterDailyTest, AnOwnedHomeOwesNoRent) {
    TestCharacter c;
    c.renting = false;
    for (int day = 0; day < 6; ++day)
        Advance(c);
    EXPECT_EQ(c.rentDay, 6);
    EXPECT_TRUE(c.rentPaidThisMonth);
    EXPECT_EQ(c.overdueRentAmount, 0);
}

TEST_F(CharacterDailyTest, TheFluShotWearsOffWithTheAlertOnlyWhileTutorialsAreOff) {
    struct Case {
        const char *name;
        bool tutorial;
        bool enabled;
        size_t alerts;
    } cases[] = {
        {"tutorial on", true, true, 0}, {"tutorial off", true, false, 1}, {"no tutorial", false, false, 1}};
    for (const Case &t : cases) {
        SCOPED_TRACE(t.name);
        delete g_tutorial;
        g_tutorial = t.tutorial ? new Tutorial() : nullptr;
        if (g_tutorial) g_tutorial->enabled = t.enabled;
        EventLog log({"EVENT_ALERT_ADDED"});
        TestCharacter c;
        c.fluShotDays = 1;
        Advance(c);
        EXPECT_EQ(c.fluShotDays, 0);
        if (g_tutorial) {
            EXPECT_TRUE(screens->TipTriggered("FLU_SHOT_EXPIRE"));
        }
        ASSERT_EQ(log.Count("EVENT_ALERT_ADDED"), t.alerts);
        if (t.alerts) {
            const AlertRecord alert = log.Last<EEventAlert>("EVENT_ALERT_ADDED")->GetAlert();
            EXPECT_EQ(alert, AlertRecord(303));
            EXPECT_EQ(alert.expiration, 1);
            EXPECT_FALSE(alert.clearExisting);
        }

        log.Clear();
        if (g_tutorial) g_tutorial->setShown("FLU_SHOT_EXPIRE", false, true);
        screens->Clear();
        Advance(c);
        EXPECT_EQ(c.fluShotDays, 0) << "no protection stays none";
        EXPECT_EQ(log.Count("EVENT_ALERT_ADDED"), 0u);
        if (g_tutorial) {
            EXPECT_FALSE(screens->TipTriggered("FLU_SHOT_EXPIRE"));
        }
    }
}

TEST_F(CharacterDailyTest, SicknessRunsOutAHundredADay) {
    for (bool player : {true, false}) {
        SCOPED_TRACE(player ? "player" : "other");
        EventLog log({"EVENT_SIDEBAR_SICK_UPDATE", "EVENT_SET_ONLY_NOTIFICATION"});
        TestCharacter c;
        c.isPlayer = player;
        c.sickness = 150;
        Advance(c);
        EXPECT_EQ(c.sickness, 50);
        EXPECT_TRUE(log.events.empty());
        Advance(c);
        EXPECT_EQ(c.sickness, 0);
        EXPECT_EQ(log.Count("EVENT_SIDEBAR_SICK_UPDATE"), 1u);
        EXPECT_EQ(log.NotificationIDs(),
                  player ? std::vector<std::string>{"NOTIFY_HOSPITAL_NOFLU"} : std::vector<std::string>{});
        log.Clear();
        Advance(c);
        EXPECT_EQ(c.sickness, 0);
        EXPECT_TRUE(log.events.empty()) << "a healthy character raises nothing";
    }
}

TEST_F(CharacterDailyTest, TemporaryHappinessEndsAtFullHappiness) {
    TestCharacter c;
    c.happinessBonus = 2;
    c.traits["happiness"] = 500;
    Advance(c);
    EXPECT_EQ(c.happinessBonus, 1);
    EXPECT_FLOAT_EQ(c.traits["happiness"], 500) << "only the last day restores happiness";
    Advance(c);
    EXPECT_EQ(c.happinessBonus, 0);
    EXPECT_FLOAT_EQ(c.traits["happiness"], 1000);
    c.traits["happiness"] = 600;
    Advance(c);
    EXPECT_EQ(c.happinessBonus, 0);
    EXPECT_FLOAT_EQ(c.traits["happiness"], 600);
}

TEST_F(CharacterDailyTest, ACompleteResearchRestartsWithTheTableThreshold) {
    TestCharacter c;
    c.research.Add(20000);
    ASSERT_TRUE(c.research.IsComplete());
    c.research.enableTurnCount = false;
    Advance(c);
    EXPECT_EQ(c.research.current, 0);
    EXPECT_EQ(c.research.level, 0);
    EXPECT_EQ(c.research.turns, 0);
    EXPECT_TRUE(c.research.enableTurnCount);
    EXPECT_EQ(c.research.thresholds, std::vector<int32_t>{300});

    c.research.Add(100);
    Advance(c);
    EXPECT_EQ(c.research.current, 100) << "research under way is kept";
    EXPECT_EQ(c.research.turns, 1);
}

TEST_F(CharacterDailyTest, RideFatigueFallsToZeroAndStays) {
    TestCharacter c;
    c.rides = {{"RIDE_A", 4}, {"RIDE_B", 1}, {"RIDE_C", 0}};
    for (int day = 0; day < 4; ++day)
        Advance(c);
    const std::map<std::string, int32_t> expected{{"RIDE_A", 0}, {"RIDE_B", 0}, {"RIDE_C", 0}};
    EXPECT_EQ(c.rides, expected);
}

TEST_F(CharacterDailyTest, OnlyThePlayerRaisesTheDayEvents) {
    for (bool player : {true, false}) {
        SCOPED_TRACE(player ? "player" : "other");
        EventLog log(
            {"EVENT_CHARACTER_UPDATE_FOOD_ICON", "EVENT_RENT_DAY_UPDATE", "EVENT_START_RENT_ANIMATION"});
        TestCharacter c;
        c.isPlayer = player;
        c.hasEaten = true;
        c.isEndDay = true;
        c.rentPaidThisMonth = false;
        Advance(c);
        EXPECT_FALSE(c.hasEaten);
        EXPECT_FALSE(c.isEndDay);
        EXPECT_EQ(c.overdueRentAmount, 20);
        const size_t expected = player ? 1u : 0u;
        EXPECT_EQ(log.Count("EVENT_CHARACTER_UPDATE_FOOD_ICON"), expected);
        EXPECT_EQ(log.Count("EVENT_RENT_DAY_UPDATE"), expected);
        EXPECT_EQ(log.Count("EVENT_START_RENT_ANIMATION"), expected);
        if (player) {
            EXPECT_EQ(log.Last<EEventCharacter>("EVENT_CHARACTER_UPDATE_FOOD_ICON")->character, &c);
        }
    }
}

} // namespace
} // namespace chartest
