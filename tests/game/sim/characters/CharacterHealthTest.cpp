// Flu shots and catching the flu in the building of an outbreak.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/EEvents.h"
#include "tests/game/sim/city/CityTestSupport.h"

namespace chartest {
namespace {

const std::string kHealthTable = kJobNone + Record("hospital", "HOSPITAL_FLUSHOT", {-20, -5, -10});

class CharacterHealthTest : public citytest::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        BuildCity(nullptr, kHealthTable);
        ASSERT_NE(g_hospitalManager, nullptr);
    }
    static void Outbreak(const std::string &building) {
        g_hospitalManager->isOutbreak = !building.empty();
        g_hospitalManager->outbreakBuilding = building;
    }
};

TEST_F(CharacterHealthTest, AShotProtectsForSevenDaysAndIsNotSoldTwice) {
    EventLog log(
        {"EVENT_INOCULATION", "EVENT_INVEST_ADJUST_BY_DATUM", "EVENT_SET_ONLY_NOTIFICATION", "EVENT_POPUP"});
    TestCharacter c;
    c.isPlayer = true;
    c.money["onhand"] = 100;
    c.GetFluShot();
    EXPECT_EQ(c.fluShotDays, 7);
    EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 80);
    EXPECT_FLOAT_EQ(c.traits["happiness"], 745);
    EXPECT_FLOAT_EQ(c.traits["energy"], 390);
    EXPECT_EQ(log.NotificationIDs(), std::vector<std::string>{"NOTIFY_HOSPITAL_FLUSHOT"});
    auto *shot = log.Last<EEventCharacterDetails>("EVENT_INOCULATION");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->character, &c);
    EXPECT_EQ(shot->detail, "");
    EXPECT_EQ(shot->amount, 1);
    EXPECT_EQ(log.Count("EVENT_INVEST_ADJUST_BY_DATUM"), 1u);

    log.Clear();
    c.fluShotDays = 3;
    c.GetFluShot();
    EXPECT_EQ(c.fluShotDays, 3);
    EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 80) << "refused at no cost";
    EXPECT_EQ(log.NotificationIDs(), std::vector<std::string>{"NOTIFY_HOSPITAL_ALREADYSHOT"});
    EXPECT_EQ(log.Count("EVENT_INOCULATION"), 0u);
}

TEST_F(CharacterHealthTest, DuringAnOutbreakTheShotCostsSevenAndAHalfTimesAsMuch) {
    Outbreak("bldg_diner");
    TestCharacter c;
    c.money["onhand"] = 200;
    c.GetFluShot();
    EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 50);
    EXPECT_EQ(c.fluShotDays, 7);
}

TEST_F(CharacterHealthTest, ShortOfCashEveryoneGetsTheCostPopupEvenWhenProtected) {
    struct Case {
        const char *name;
        bool player;
        int fluShotDays;
        float inBank;
        const char *body;
    } cases[] = {{"player, bank covers", true, 0, 15, "COST_TOO_HIGH_BUT_IN_BANK_BODY"},
                 {"other, protected", false, 3, 0, "COST_TOO_HIGH_BODY"}};
    for (const Case &t : cases) {
        SCOPED_TRACE(t.name);
        EventLog log({"EVENT_POPUP", "EVENT_SET_ONLY_NOTIFICATION", "EVENT_INOCULATION"});
        TestCharacter c;
        c.isPlayer = t.player;
        c.money["onhand"] = 10;
        c.money["inbank"] = t.inBank;
        c.fluShotDays = t.fluShotDays;
        c.GetFluShot();
        EXPECT_EQ(c.fluShotDays, t.fluShotDays);
        EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 10);
        ASSERT_EQ(log.events.size(), 1u);
        auto *popup = log.Last<EEventPopup>("EVENT_POPUP");
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetPopupId(), "STANDARD");
        EXPECT_EQ(popup->GetTitle(), "COST_TOO_HIGH_TITLE");
        EXPECT_EQ(popup->GetBody(), t.body);
        EXPECT_EQ(popup->GetSound(), "");
    }
}

TEST_F(CharacterHealthTest, ExposureInfectsTheUnprotectedOnly) {
    struct Case {
        const char *outbreak;
        const char *building;
        int fluShotDays;
        int sicknessBefore;
        int sicknessAfter;
    } cases[] = {
        {"bldg_diner", "bldg_diner", 0, 0, 500},
        {"bldg_diner", "bldg_diner", 3, 0, 0},
        {"bldg_diner", "bldg_diner", 0, 200, 200},
        {"bldg_diner", "bldg_gym", 0, 0, 0},
        {"bldg_mall", "bldg_pets", 0, 0, 500},
        {"bldg_mall", "bldg_mall", 0, 0, 500},
        {"bldg_pets", "bldg_mall", 0, 0, 0},
        {"bldg_pets", "bldg_spa", 0, 0, 0},
        {"", "", 0, 0, 0},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(std::string(t.outbreak) + " -> " + t.building);
        Outbreak(t.outbreak);
        TestCharacter c;
        c.currentBuildingID = t.building;
        c.fluShotDays = t.fluShotDays;
        c.sickness = t.sicknessBefore;
        c.CheckGetSick();
        EXPECT_EQ(c.sickness, t.sicknessAfter);
    }
}

TEST_F(CharacterHealthTest, OnlyThePlayerHearsOfCatchingTheFlu) {
    Outbreak("bldg_diner");
    for (bool player : {true, false}) {
        SCOPED_TRACE(player ? "player" : "other");
        EventLog log({"EVENT_SIDEBAR_SICK_UPDATE", "EVENT_SET_ONLY_NOTIFICATION", "EVENT_POPUP"});
        TestCharacter c;
        c.isPlayer = player;
        c.currentBuildingID = "bldg_diner";
        c.CheckGetSick();
        EXPECT_EQ(c.sickness, 500);
        if (!player) {
            EXPECT_TRUE(log.events.empty());
            continue;
        }
        EXPECT_EQ(log.NotificationIDs(), std::vector<std::string>{"NOTIFY_HOSPITAL_FLU"});
        EXPECT_EQ(log.Count("EVENT_SIDEBAR_SICK_UPDATE"), 1u);
        auto *popup = log.Last<EEventPopup>("EVENT_POPUP");
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetPopupId(), "ALERT_GOT_SICK");
        EXPECT_EQ(popup->GetTitle(), "");
        EXPECT_EQ(popup->GetBody(), "");
    }
}

class CharacterHealthWithoutRecordTest : public citytest::CityFixture {};

TEST_F(CharacterHealthWithoutRecordTest, NoShotIsSoldWithoutItsRecord) {
    BuildCity();
    EventLog log({"EVENT_INOCULATION", "EVENT_INVEST_ADJUST_BY_DATUM", "EVENT_POPUP"});
    TestCharacter c;
    c.money["onhand"] = 100;
    c.GetFluShot();
    EXPECT_EQ(c.fluShotDays, 0);
    EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 100);
    EXPECT_TRUE(log.events.empty());
}

} // namespace
} // namespace chartest
