// The player's morning, the energy tests, relaxing and eating.
#include <string>
#include <vector>

#include "tests/game/sim/characters/PlayerTestSupport.h"

namespace playertest {
namespace {

using Lines = std::vector<std::string>;

class PlayerDailyTest : public PlayerFixture {
protected:
    static void Morning() { g_player->AdvanceDay(); }
    bool Shown(const char *tip) const { return screens->TipTriggered(tip); }
};

// [SECTION] Morning

TEST_F(PlayerDailyTest, TheForgottenBabyMorningInOrder) {
    Marry();
    g_player->kids.emplace_back("", true, RGB4());
    g_player->lowEnergyWarned = true;
    g_player->nightWarned = true;
    g_player->daysSinceDating = 1;
    g_player->daysSinceMarriage = 2;
    g_player->daysSinceLastBirth = 3;
    spouse->relationship = 80;

    Tracer log;
    Morning();
    // The head notice comes from the relationship change, after the alert.
    EXPECT_EQ(Trace(log), (Lines{"NOTIFY_TIME_MORNING", "EVENT_ALERT_ADDED 215 'Ann'", "NOTIFY_HEAD_UNLOCKED",
                                 "EVENT_END_HUNGER_ANIMATION", "EVENT_TROPHY_SET TROPHY_STARVING_ARTIST 0",
                                 "EVENT_DAYS_MARRIED", "EVENT_CHARACTER_UPDATE_FOOD_ICON"}));
    const AlertRecord alert = log.Last<EEventAlert>("EVENT_ALERT_ADDED")->GetAlert();
    EXPECT_EQ(alert.expiration, 1);
    EXPECT_EQ(alert.info1 + alert.info2, "");
    EXPECT_TRUE(Shown("FORGOT_BABY"));
    EXPECT_EQ(spouse->relationship, 30);
    EXPECT_FALSE(g_player->lowEnergyWarned);
    EXPECT_FALSE(g_player->nightWarned);
    EXPECT_EQ(g_player->daysSinceDating, 2);
    EXPECT_EQ(g_player->daysSinceMarriage, 3);
    EXPECT_EQ(g_player->daysSinceLastBirth, 4);

    log.Clear();
    Morning();
    EXPECT_EQ(spouse->relationship, 0) << "never below 0";
    EXPECT_EQ(log.Count("EVENT_END_HUNGER_ANIMATION"), 0u) << "no warning yesterday";
}

TEST_F(PlayerDailyTest, WhoGetsTheMorningNoticeAndTheForgottenBaby) {
    struct Case {
        const char *what;
        bool mayor, married, partner, pickedUp;
        bool notice, forgotten;
    };
    const Case cases[] = {
        {"the mayor", true, false, false, false, false, false},
        {"unmarried with kids", false, false, true, false, true, false},
        {"married, kids picked up", false, true, true, true, true, false},
        {"married without a partner", false, true, false, false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        g_mayorManager->mayor = c.mayor ? g_player : nullptr;
        g_player->married = c.married;
        g_player->partner = c.partner ? spouse : nullptr;
        g_player->kids.assign(1, Kid("", false, RGB4()));
        g_player->hasPickedUpKids = c.pickedUp;
        g_tutorial->setShown("FORGOT_BABY", false, true);
        screens->Clear();
        spouse->relationship = 80;

        Tracer log;
        Morning();
        const Lines trace = Trace(log);
        EXPECT_EQ(trace.front() == "NOTIFY_TIME_MORNING", c.notice);
        EXPECT_EQ(Shown("FORGOT_BABY"), c.forgotten);
        EXPECT_EQ(log.Count("EVENT_ALERT_ADDED"), 0u);
        EXPECT_EQ(spouse->relationship, 80);
        EXPECT_FALSE(g_player->hasPickedUpKids);
    }
}

TEST_F(PlayerDailyTest, WakeUpFirstThenHappinessZeroOnlyAtExactlyZero) {
    g_player->SetTrait("happiness", 0.0f);
    Morning();
    EXPECT_TRUE(Shown("WAKE_UP"));
    EXPECT_FALSE(Shown("HAPPINESS_ZERO")) << "the first morning wakes up only";
    // The screens mark a tip they show; the mornings after read the mark.
    g_tutorial->setShown("WAKE_UP", true, false);

    g_player->SetTrait("happiness", 0.5f);
    Morning();
    EXPECT_FALSE(Shown("HAPPINESS_ZERO"));
    g_player->SetTrait("happiness", 0.0f);
    Morning();
    EXPECT_TRUE(Shown("HAPPINESS_ZERO"));
}

TEST_F(PlayerDailyTest, SleepInOnTheThirdUnhappyMorningInARowOnly) {
    g_player->SetTrait("happiness", 249.0f);
    Morning();
    Morning();
    EXPECT_EQ(g_player->unhappyDays, 2);
    EXPECT_FALSE(Shown("SLEEP_IN"));
    Morning();
    EXPECT_TRUE(Shown("SLEEP_IN"));

    g_tutorial->setShown("SLEEP_IN", false, true);

    screens->Clear();
    Morning();
    EXPECT_EQ(g_player->unhappyDays, 4);
    EXPECT_FALSE(Shown("SLEEP_IN")) << "not on the fourth";

    g_player->SetTrait("happiness", 250.0f);
    Morning();
    EXPECT_EQ(g_player->unhappyDays, 0);
    g_player->SetTrait("happiness", 100.0f);
    Morning();
    Morning();
    EXPECT_FALSE(Shown("SLEEP_IN")) << "the count started again";
}

TEST_F(PlayerDailyTest, TheStarvingArtistCountsUnfedArtistMornings) {
    g_player->SetJob(g_database->GetDatum("JOB_TRAPEZE_ARTIST"));
    EventLog log({"EVENT_TROPHY_SET"});
    Morning();
    Morning();
    EXPECT_EQ(g_player->daysArtist, 2);
    EXPECT_EQ(log.Last<EEventTrophy>("EVENT_TROPHY_SET")->GetInt(), 2);

    g_player->hasEaten = true;
    Morning();
    EXPECT_EQ(g_player->daysArtist, 0);
    EXPECT_FALSE(g_player->hasEaten) << "cleared after the test read it";
    Morning();
    EXPECT_EQ(g_player->daysArtist, 1);

    g_player->SetJob(g_database->GetDatum("JOB_CLOWN"));
    log.Clear();
    Morning();
    EXPECT_EQ(g_player->daysArtist, 0);
    ASSERT_EQ(log.Count("EVENT_TROPHY_SET"), 1u);
    EXPECT_EQ(log.Last<EEventTrophy>("EVENT_TROPHY_SET")->GetString(), "TROPHY_STARVING_ARTIST");
    EXPECT_EQ(log.Last<EEventTrophy>("EVENT_TROPHY_SET")->GetInt(), 0);
}

TEST_F(PlayerDailyTest, TheStatisticsRollOverOnce) {
    Player &p = *g_player;
    p.distanceTravelledToday = 12.5f;
    p.happinessAtStartOfDay = 650;
    p.SetTrait("happiness", 600.9f);
    p.moneyEarnedToday = 40;
    p.moneySpentToday = 15;
    p.portfolioValueAtStartOfDay = 100;

    Morning();
    EXPECT_FLOAT_EQ(p.distanceTravelledYesterday, 12.5f);
    EXPECT_EQ(p.happinessChangeYesterday, -49) << "truncated toward zero";
    EXPECT_EQ(p.happinessAtStartOfDay, 600);
    EXPECT_EQ(p.moneyEarnedYesterday, 40);
    EXPECT_EQ(p.moneySpentYesterday, 15);
    EXPECT_EQ(p.portfolioChangeYesterday, -100);
    EXPECT_EQ(p.portfolioValueAtStartOfDay, 0);
    EXPECT_EQ(p.distanceTravelledToday + p.moneyEarnedToday + p.moneySpentToday, 0);

    Morning();
    EXPECT_FLOAT_EQ(p.distanceTravelledYesterday, 0.0f);
    EXPECT_EQ(p.happinessChangeYesterday, 0);
    EXPECT_EQ(p.moneyEarnedYesterday + p.moneySpentYesterday + p.portfolioChangeYesterday, 0);
}

TEST_F(PlayerDailyTest, CountersFromASavedGameHoldAtTheTop) {
    g_player->daysSinceDating = 2147483647;
    g_player->SetTrait("happiness", 0.0f);
    g_player->unhappyDays = 2147483647;
    Morning();
    EXPECT_EQ(g_player->daysSinceDating, 2147483647);
    EXPECT_EQ(g_player->unhappyDays, 2147483647);
}

// [SECTION] Energy

TEST_F(PlayerDailyTest, EnergyTestsAtTheirEdges) {
    struct Case {
        float energy, energymax;
        bool out, low, tired;
    };
    const Case cases[] = {
        {0.99f, 1000, true, true, true},    {1.0f, 1000, false, true, true},
        {139.9f, 1000, false, true, true},  {140.0f, 1000, false, false, true},
        {330.0f, 1000, false, false, true}, {330.5f, 1000, false, false, false},
        {495.0f, 1500, false, false, true}, {496.0f, 1500, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.energy);
        g_player->SetTrait("energymax", c.energymax);
        g_player->SetTrait("energy", c.energy);
        EXPECT_EQ(g_player->IsOutOfEnergy(), c.out);
        EXPECT_EQ(g_player->IsLowOnEnergy(), c.low);
        EXPECT_EQ(g_player->IsTired(), c.tired);
    }
}

// [SECTION] Relaxing and eating

TEST_F(PlayerDailyTest, RelaxingOutOfEnergyOnlyPostsTheNotice) {
    Marry();
    g_player->SetTrait("energy", 0.5f);
    Tracer log;
    g_player->Relax();
    EXPECT_EQ(Trace(log), Lines{"NOTIFY_TIME_TO_SLEEP"});
    EXPECT_FLOAT_EQ(g_player->GetTrait("happiness"), 500.0f);
}

TEST_F(PlayerDailyTest, TheSpouseBonusIsExpectedWithAnyPartnerAndAddedWhenMarried) {
    // An empty room gives the relax bonus 20; the spouse bonus is 40.
    EXPECT_EQ(g_player->GetExpectedRelaxBonus(), 20);
    g_player->partner = spouse;
    EXPECT_EQ(g_player->GetExpectedRelaxBonus(), 60);

    Tracer log;
    g_player->Relax();
    EXPECT_EQ(Trace(log), (Lines{"NOTIFY_RELAX 60", "EVENT_RELAXED"})) << "dating: no spouse bonus";
    EXPECT_FLOAT_EQ(g_player->GetTrait("happiness"), 560.0f);

    g_player->married = true;
    log.Clear();
    g_player->Relax();
    EXPECT_EQ(Trace(log), (Lines{"NOTIFY_RELAX 60", "EVENT_RELAXED", "NOTIFY_SPOUSE_BONUS 40"}));
    EXPECT_FLOAT_EQ(g_player->GetTrait("happiness"), 660.0f);
}

TEST_F(PlayerDailyTest, EatingRemembersTheFoodsName) {
    g_player->SetMoney("onhand", 50.0f);
    EXPECT_TRUE(g_player->Eat(g_database->GetDatum("FOOD_BURGER")));
    EXPECT_EQ(g_player->lastThingEaten, "FOOD_BURGER name");
    EXPECT_FLOAT_EQ(g_player->GetMoney("onhand"), 38.0f);
    EXPECT_FALSE(g_player->Eat(nullptr));
    EXPECT_EQ(g_player->lastThingEaten, "FOOD_BURGER name");

    // A dish refused (here: not hungry any more) is not the last meal.
    g_player->lastThingEaten = "Pie";
    EXPECT_FALSE(g_player->Eat(g_database->GetDatum("FOOD_BURGER")));
    EXPECT_EQ(g_player->lastThingEaten, "Pie");
    EXPECT_FLOAT_EQ(g_player->GetMoney("onhand"), 38.0f);
}

} // namespace
} // namespace playertest
