// Changing the vehicle and taking trips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/EEvents.h"
#include "tests/game/sim/characters/CharacterTestSupport.h"

namespace chartest {
namespace {

const std::string kTravelTable = kJobNone + Record("vehicle", "VEHICLE_SCOOTER", {-100, 5}, "12.5\t3") +
                                 Record("vehicle", "VEHICLE_CONVERTIBLE", {-500}, "30\t8") +
                                 Record("train", "TRIP_TRAIN", {-50, 10, -30}, "1") +
                                 Record("cruise", "TRIP_CRUISE", {-200, 0, -10}, "3");

class CharacterTravelTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        LoadDatabase(kTravelTable);
    }
    static RGB4 Colors(int red) { return RGB4(RGB(red, 0, 0), RGB(), RGB(), RGB()); }
};

TEST_F(CharacterTravelTest, ANewModelIsPaidTheSameModelOnlyRecoloured) {
    EventLog log({"EVENT_PLAYER_CAR_CHANGED", "EVENT_INVEST_ADJUST_BY_DATUM", "EVENT_ACQUIRED_ITEM",
                  "EVENT_TROPHY_ADD"});
    TestCharacter c;
    c.isPlayer = true;
    c.money["onhand"] = 1000;
    c.BuyVehicle(true, Item("VEHICLE_SCOOTER", Colors(1)));
    EXPECT_FLOAT_EQ(c.speed, 12.5f);
    EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 900);
    EXPECT_FLOAT_EQ(c.traits["happiness"], 755);
    EXPECT_EQ(c.GetVehicle().id, "VEHICLE_SCOOTER");
    EXPECT_FALSE(c.HasItem("VEHICLE_SCOOTER")) << "the vehicle is no owned item";
    EXPECT_EQ(log.Count("EVENT_TROPHY_ADD"), 0u);

    log.Clear();
    c.BuyVehicle(true, Item("VEHICLE_SCOOTER", Colors(2)));
    EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 900) << "the same model is not paid again";
    EXPECT_FLOAT_EQ(c.traits["happiness"], 755);
    EXPECT_EQ(c.GetVehicle().colors, Colors(2));
    ASSERT_EQ(log.events.size(), 3u);
    EXPECT_EQ(log.events[0]->GetName(), "EVENT_PLAYER_CAR_CHANGED");
    EXPECT_EQ(log.events[1]->GetName(), "EVENT_INVEST_ADJUST_BY_DATUM");
    auto *acquired = log.Last<EEventCharacterDetails>("EVENT_ACQUIRED_ITEM");
    EXPECT_EQ(acquired->character, &c);
    EXPECT_EQ(acquired->detail, "VEHICLE_SCOOTER");
    EXPECT_EQ(acquired->amount, 1);
}

TEST_F(CharacterTravelTest, TheConvertibleGivesTheTrophyToAnyone) {
    EventLog log({"EVENT_PLAYER_CAR_CHANGED", "EVENT_TROPHY_ADD", "EVENT_ACQUIRED_ITEM"});
    TestCharacter c;
    c.BuyVehicle(false, Item("VEHICLE_CONVERTIBLE", Colors(1)));
    EXPECT_FLOAT_EQ(c.speed, 30);
    EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 0) << "handed over without payment";
    auto *trophy = log.Last<EEventTrophy>("EVENT_TROPHY_ADD");
    ASSERT_NE(trophy, nullptr);
    EXPECT_EQ(trophy->GetString(), "TROPHY_MIDLIFE_CRISIS");
    EXPECT_EQ(trophy->GetInt(), 1);
    EXPECT_EQ(log.Count("EVENT_PLAYER_CAR_CHANGED"), 0u) << "only the player's car";
    EXPECT_EQ(log.Count("EVENT_ACQUIRED_ITEM"), 1u);
}

TEST_F(CharacterTravelTest, AVehicleWithoutARecordKeepsTheSpeedAndCostsNothing) {
    EventLog log({"EVENT_INVEST_ADJUST_BY_DATUM", "EVENT_ACQUIRED_ITEM"});
    TestCharacter c;
    c.money["onhand"] = 1000;
    c.BuyVehicle(true, Item("VEHICLE_SCOOTER", Colors(1)));
    log.Clear();
    c.BuyVehicle(true, Item("VEHICLE_MISSING", Colors(1)));
    EXPECT_EQ(c.GetVehicle().id, "VEHICLE_MISSING");
    EXPECT_FLOAT_EQ(c.speed, 12.5f);
    EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 900);
    EXPECT_EQ(log.Count("EVENT_INVEST_ADJUST_BY_DATUM"), 0u);
    EXPECT_EQ(log.Count("EVENT_ACQUIRED_ITEM"), 1u);
}

TEST_F(CharacterTravelTest, ThePlayersTripsRaiseTheirAlertAndAreListedOnce) {
    struct Case {
        const char *trip;
        int32_t alertType;
        const char *days;
        float money;
    } cases[] = {{"TRIP_TRAIN", 210, "1", 950}, {"TRIP_CRUISE", 211, "3", 800}};
    for (const Case &t : cases) {
        SCOPED_TRACE(t.trip);
        EventLog log({"EVENT_PHONE_ADDED", "EVENT_INVEST_ADJUST_BY_DATUM", "EVENT_START_VACATION"});
        EventLog trips({"EVENT_TOOK_TRIP"});
        TestCharacter c;
        c.isPlayer = true;
        c.money["onhand"] = 1000;
        c.traits["happiness"] = 100;
        c.Travel(t.trip);
        EXPECT_FLOAT_EQ(c.GetMoney("onhand"), t.money);
        EXPECT_FLOAT_EQ(c.traits["happiness"], 1000) << "the bonus starts at full happiness";
        EXPECT_EQ(c.happinessBonus, std::stoi(t.days));
        ASSERT_EQ(log.events.size(), 3u);
        const AlertRecord alert = static_cast<EEventAlert *>(log.events[0].get())->GetAlert();
        EXPECT_EQ(alert, AlertRecord(t.alertType, "", t.days, ""));
        EXPECT_EQ(log.events[1]->GetName(), "EVENT_INVEST_ADJUST_BY_DATUM");
        EXPECT_EQ(log.Last<EEventString>("EVENT_START_VACATION")->GetString(), t.trip);

        c.Travel(t.trip);
        EXPECT_EQ(c.tripExperiences, std::vector<std::string>{t.trip});
        EXPECT_EQ(c.happinessBonus, 2 * std::stoi(t.days));
        // The goals that count trips hear of each one, a repeat too.
        ASSERT_EQ(trips.Count("EVENT_TOOK_TRIP"), 2u);
        EXPECT_EQ(trips.Last<EEventCharacterDetails>("EVENT_TOOK_TRIP")->detail, t.trip);
    }
}

TEST_F(CharacterTravelTest, ACompanionsTripCountsForTheVisit) {
    EventLog log({"EVENT_PHONE_ADDED", "EVENT_INVEST_ADJUST_BY_DATUM", "EVENT_START_VACATION", "EVENT_TOOK_TRIP"});
    // The visit score is kept by the player.
    if (!g_player) g_player = new Player();
    TestCharacter c;
    c.money["onhand"] = 1000;
    g_player->visitScore = 4;
    c.Travel("TRIP_CRUISE");
    EXPECT_EQ(g_player->visitScore, 7);
    EXPECT_EQ(c.happinessBonus, 3);
    EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 800);
    EXPECT_TRUE(c.tripExperiences.empty());
    EXPECT_EQ(log.Count("EVENT_PHONE_ADDED"), 0u);
    EXPECT_EQ(log.Count("EVENT_START_VACATION"), 0u);
    EXPECT_EQ(log.Count("EVENT_TOOK_TRIP"), 0u);
    EXPECT_EQ(log.Count("EVENT_INVEST_ADJUST_BY_DATUM"), 1u);
}

TEST_F(CharacterTravelTest, ATripWithoutATripRecordDoesNothing) {
    EventLog log({"EVENT_PHONE_ADDED", "EVENT_INVEST_ADJUST_BY_DATUM", "EVENT_START_VACATION"});
    TestCharacter c;
    c.isPlayer = true;
    c.money["onhand"] = 1000;
    for (const char *trip : {"TRIP_NONE", "VEHICLE_SCOOTER"})
        c.Travel(trip);
    EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 1000);
    EXPECT_EQ(c.happinessBonus, 0);
    EXPECT_TRUE(c.tripExperiences.empty());
    EXPECT_TRUE(log.events.empty());
}

} // namespace
} // namespace chartest
