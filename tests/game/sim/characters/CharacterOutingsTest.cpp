// Campaigning for the mayor's office, spa treatments and fairground rides
// with their fatigue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/EEvents.h"
#include "tests/game/sim/city/CityTestSupport.h"

namespace chartest {
namespace {

const std::string kOutingsTable =
    kJobNone + Record("ride", "RIDE_WHEEL", {-5, 50, -20}) + Record("spa", "SPA_MUD", {-30, 80, 40});

class CharacterOutingsTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        LoadDatabase(kOutingsTable);
    }
};

TEST_F(CharacterOutingsTest, RepeatedRidesGiveLessUntilTheDayPasses) {
    EventLog log({"EVENT_FAIRGROUND_RIDE_ATTENDED", "EVENT_INVEST_ADJUST_BY_DATUM"});
    TestCharacter c;
    c.isPlayer = true;
    c.money["onhand"] = 100;
    c.traits["happiness"] = 0;
    const float gains[] = {50, 40, 30};
    float happiness = 0;
    for (float gain : gains) {
        EXPECT_FLOAT_EQ(c.GetRideHappiness("RIDE_WHEEL"), gain);
        c.Ride("RIDE_WHEEL");
        happiness += gain;
        EXPECT_FLOAT_EQ(c.traits["happiness"], happiness);
    }
    EXPECT_EQ(c.rides["RIDE_WHEEL"], 6);
    EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 85);
    EXPECT_FLOAT_EQ(c.traits["energy"], 340);
    EXPECT_EQ(c.rideExperiences, std::vector<std::string>{"RIDE_WHEEL"}) << "each ride is listed once";

    // The two events of each ride, in order, carrying the ride.
    ASSERT_EQ(log.events.size(), 6u);
    EXPECT_EQ(log.events[0]->GetName(), "EVENT_FAIRGROUND_RIDE_ATTENDED");
    EXPECT_EQ(log.events[1]->GetName(), "EVENT_INVEST_ADJUST_BY_DATUM");
    auto *ride = log.Last<EEventCharacterDetails>("EVENT_FAIRGROUND_RIDE_ATTENDED");
    EXPECT_EQ(ride->character, &c);
    EXPECT_EQ(ride->detail, "RIDE_WHEEL");
    EXPECT_EQ(ride->amount, 1);
    EXPECT_EQ(log.Last<EEventDatum>("EVENT_INVEST_ADJUST_BY_DATUM")->datum,
              g_database->GetDatum("RIDE_WHEEL"));

    c.Character::AdvanceDay();
    EXPECT_EQ(c.rides["RIDE_WHEEL"], 5);
    EXPECT_FLOAT_EQ(c.GetRideHappiness("RIDE_WHEEL"), 25);
}

TEST_F(CharacterOutingsTest, RideFatigueStopsAtATenthOfTheHappiness) {
    TestCharacter c;
    c.money["onhand"] = 100;
    for (int ride = 0; ride < 5; ++ride)
        c.Ride("RIDE_WHEEL");
    EXPECT_EQ(c.rides["RIDE_WHEEL"], 10);
    EXPECT_FLOAT_EQ(c.GetRideHappiness("RIDE_WHEEL"), 5);
    c.Ride("RIDE_WHEEL");
    EXPECT_EQ(c.rides["RIDE_WHEEL"], 10);
    EXPECT_FLOAT_EQ(c.GetRideHappiness("RIDE_WHEEL"), 5);
    EXPECT_TRUE(c.rideExperiences.empty()) << "only the player keeps the list";
}

TEST_F(CharacterOutingsTest, RideHappinessEntersANewRideAndIgnoresUnknownOnes) {
    EventLog log({"EVENT_FAIRGROUND_RIDE_ATTENDED", "EVENT_INVEST_ADJUST_BY_DATUM"});
    TestCharacter c;
    c.isPlayer = true;
    c.money["onhand"] = 100;
    EXPECT_FLOAT_EQ(c.GetRideHappiness("RIDE_WHEEL"), 50);
    EXPECT_EQ(c.rides.count("RIDE_WHEEL"), 1u) << "the fresh ride is entered with 0";
    EXPECT_EQ(c.rides["RIDE_WHEEL"], 0);

    EXPECT_FLOAT_EQ(c.GetRideHappiness("RIDE_NONE"), 0);
    c.Ride("RIDE_NONE");
    EXPECT_EQ(c.rides.count("RIDE_NONE"), 0u);
    EXPECT_TRUE(c.rideExperiences.empty());
    EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 100);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(CharacterOutingsTest, ASpaTreatmentIsAppliedAndPaid) {
    EventLog log({"EVENT_SPA_USED", "EVENT_INVEST_ADJUST_BY_DATUM"});
    TestCharacter c;
    c.money["onhand"] = 100;
    c.BuySpaTreatment("SPA_MUD");
    EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 70);
    EXPECT_FLOAT_EQ(c.traits["happiness"], 830);
    EXPECT_FLOAT_EQ(c.traits["energy"], 440);
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[0]->GetName(), "EVENT_SPA_USED");
    EXPECT_EQ(log.Last<EEventCharacter>("EVENT_SPA_USED")->character, &c);
    EXPECT_EQ(log.Last<EEventDatum>("EVENT_INVEST_ADJUST_BY_DATUM")->datum, g_database->GetDatum("SPA_MUD"));

    // A treatment someone else pays for: applied and announced, not paid.
    log.Clear();
    c.BuySpaTreatment("SPA_MUD", false);
    EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 70);
    EXPECT_EQ(log.Count("EVENT_SPA_USED"), 1u);
    EXPECT_EQ(log.Count("EVENT_INVEST_ADJUST_BY_DATUM"), 1u);

    log.Clear();
    c.BuySpaTreatment("SPA_NONE");
    EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 70);
    EXPECT_TRUE(log.events.empty()) << "a spa the table lacks is not used";
}

class CampaignTest : public citytest::CityFixture {};

TEST_F(CampaignTest, CampaigningAddsTheTruncatedCharisma) {
    BuildCity();
    ASSERT_NE(g_mayorManager, nullptr);
    TestCharacter c("npc_ann");
    c.traits["charisma"] = 149.8f;
    c.currentBuildingID = "bldg_diner";
    c.CampaignHere();
    EXPECT_EQ(g_mayorManager->getPopularity("npc_ann", "bldg_diner"), 149);

    // A mall shop campaigns in the mall's district.
    c.CampaignAt("bldg_pets");
    c.CampaignAt("bldg_mall");
    EXPECT_EQ(g_mayorManager->getPopularity("npc_ann", "bldg_mall"), 298);
    EXPECT_EQ(g_mayorManager->getPopularity("npc_ann", "bldg_diner"), 149);

    DestroyCityWorld();
    c.CampaignHere(); // without a city nothing is reached
}

} // namespace
} // namespace chartest
