// Homes, rent and upgrades: moving with the player's notices, trophies,
// phone alerts and history; rent and resale; the turns of upgrade work.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/framework/EEvents.h"
#include "tests/game/sim/characters/CharacterTestSupport.h"

namespace chartest {
namespace {

const std::string kHomeTable =
    kJobNone + Record("building", "BLDG_CONDO", {}) + Record("building", "BLDG_HOUSE", {}) +
    Record("building", "BLDG_APARTMENT", {}) + Record("item", "LIVE_RENT_APARTMENT", {-20}) +
    Record("item", "LIVE_RENT_CONDO", {-40}) + Record("item", "LIVE_RENT_HOUSE", {-60}) +
    Record("item", "LIVE_BUY_CONDO", {-1005}) + Record("item", "LIVE_BUY_HOUSE", {-3000}) +
    Record("upgrade", "UPGRADE_POOL", {-10, 5, -20}, "400") + Record("upgrade", "UPGRADE_NEVER", {}, "0") +
    Record("item", "LAMP_A", {-5});

const char *const kAllUpgrades[] = {"UPGRADE_BEDROOM1",   "UPGRADE_BEDROOM2", "UPGRADE_BEDROOM3",
                                    "UPGRADE_LIVINGROOM", "UPGRADE_POOL",     "UPGRADE_GAZEBO",
                                    "UPGRADE_DECK",       "UPGRADE_LANDSCAPE"};

class CharacterHomeTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        LoadDatabase(kHomeTable);
    }
};

// Event names with the trophy, alert type or record id they carry.
std::vector<std::string> DescribedHome(const EventLog &log) {
    std::vector<std::string> names;
    for (const auto &event : log.events) {
        std::string text = event->GetName();
        if (auto *trophy = dynamic_cast<EEventTrophy *>(event.get())) text += " " + trophy->GetString();
        if (auto *alert = dynamic_cast<EEventAlert *>(event.get()))
            text += " " + std::to_string(alert->alert.type);
        if (auto *details = dynamic_cast<EEventCharacterDetails *>(event.get()))
            text += " " + details->detail;
        if (auto *note = dynamic_cast<EEventNotification *>(event.get()))
            text += " " + note->GetText().bodyId;
        names.push_back(text);
    }
    return names;
}

TEST_F(CharacterHomeTest, ThePlayerMovingHome) {
    struct Case {
        const char *home;
        bool renting;
        std::vector<std::string> events;
        int32_t historyType;
    } cases[] = {
        {"bldg_condo",
         true,
         {"EVENT_SET_ONLY_NOTIFICATION NOTIFY_HOME_CONDO", "EVENT_TROPHY_ADD TROPHY_MOVIN_ON_UP",
          "EVENT_PHONE_ADDED 206", "EVENT_BUY_OR_RENT LIVE_RENT_CONDO", "EVENT_BUILDING_SHOW_HOME"},
         1},
        {"bldg_condo",
         false,
         {"EVENT_SET_ONLY_NOTIFICATION NOTIFY_HOME_CONDO", "EVENT_TROPHY_ADD TROPHY_MOVIN_ON_UP",
          "EVENT_PHONE_ADDED 208", "EVENT_BUY_OR_RENT LIVE_BUY_CONDO", "EVENT_BUILDING_SHOW_HOME"},
         2},
        {"bldg_house",
         true,
         {"EVENT_SET_ONLY_NOTIFICATION NOTIFY_HOME_HOUSE", "EVENT_PHONE_ADDED 207",
          "EVENT_BUY_OR_RENT LIVE_RENT_HOUSE", "EVENT_BUILDING_SHOW_HOME"},
         1},
        {"bldg_house",
         false,
         {"EVENT_TROPHY_ADD TROPHY_HOMEBODY", "EVENT_SET_ONLY_NOTIFICATION NOTIFY_HOME_HOUSE",
          "EVENT_PHONE_ADDED 209", "EVENT_BUY_OR_RENT LIVE_BUY_HOUSE", "EVENT_BUILDING_SHOW_HOME"},
         2},
        {"bldg_apartment",
         false,
         {"EVENT_SET_ONLY_NOTIFICATION NOTIFY_HOME_APARTMENT", "EVENT_BUILDING_SHOW_HOME"},
         1},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(std::string(t.home) + (t.renting ? " rented" : " bought"));
        EventLog log({"EVENT_SET_ONLY_NOTIFICATION", "EVENT_TROPHY_ADD", "EVENT_PHONE_ADDED",
                      "EVENT_BUY_OR_RENT", "EVENT_BUILDING_SHOW_HOME"});
        TestCharacter c;
        c.isPlayer = true;
        c.rentPaidThisMonth = false;
        c.money["onhand"] = 10000;
        c.ChangeHome(t.home, t.renting);
        EXPECT_EQ(c.GetHome(), t.home);
        EXPECT_EQ(c.renting, t.renting);
        EXPECT_EQ(c.rentDay, 6);
        EXPECT_TRUE(c.rentPaidThisMonth);
        EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 10000) << "nothing is paid";
        EXPECT_EQ(DescribedHome(log), t.events);
        ASSERT_EQ(c.history.size(), 1u);
        EXPECT_EQ(c.history[0].type, t.historyType);
        EXPECT_EQ(c.history[0].stringID, t.historyType == 2 ? "HISTORY_HOME_BUY" : "HISTORY_HOME_RENT");
        EXPECT_EQ(c.history[0].values[0], TessalyExtensions::ToUpper(t.home) + " name");
    }
}

TEST_F(CharacterHomeTest, AnotherPersonMovingRaisesOnlyTheBuyOrRentEvent) {
    EventLog log({"EVENT_SET_ONLY_NOTIFICATION", "EVENT_TROPHY_ADD", "EVENT_PHONE_ADDED", "EVENT_BUY_OR_RENT",
                  "EVENT_BUILDING_SHOW_HOME"});
    TestCharacter c;
    c.ChangeHome("bldg_house", false);
    c.ChangeHome("bldg_apartment", true);
    EXPECT_EQ(DescribedHome(log), std::vector<std::string>{"EVENT_BUY_OR_RENT LIVE_BUY_HOUSE"});
    EXPECT_EQ(log.Last<EEventCharacterDetails>("EVENT_BUY_OR_RENT")->amount, 0);
    EXPECT_TRUE(c.history.empty());
}

TEST_F(CharacterHomeTest, RentAndResaleValues) {
    struct Case {
        const char *home;
        bool renting;
        int32_t rent;
        int32_t resale;
    } cases[] = {
        {"bldg_apartment", true, -20, 0}, {"bldg_condo", true, -40, 0},    {"bldg_house", true, -60, 0},
        {"bldg_condo", false, 0, -904},   {"bldg_house", false, 0, -2700}, {"bldg_apartment", false, 0, 0},
        {"bldg_shack", true, -20, 0},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(std::string(t.home) + (t.renting ? " rented" : " bought"));
        TestCharacter c;
        c.home = t.home;
        c.renting = t.renting;
        EXPECT_EQ(c.GetRent(), t.rent);
        EXPECT_EQ(c.GetHomeResaleValue(), t.resale) << "-1005 x 0.9 = -904.5, halves up";
    }
}

TEST_F(CharacterHomeTest, UpgradeTurnsAddPracticalityAndPay) {
    EventLog log({"EVENT_UPGRADE_COMPLETED", "EVENT_SET_ONLY_NOTIFICATION"});
    TestCharacter c;
    c.isPlayer = true;
    c.money["onhand"] = 100;
    c.traits["practicality"] = 150.7f;
    EXPECT_EQ(c.GetUpgradeSessionsRemaining("UPGRADE_POOL"), 3);
    const Progress absent = c.GetUpgradeProgress("UPGRADE_POOL");
    EXPECT_EQ(absent.thresholds, std::vector<int32_t>{10000});
    EXPECT_EQ(c.upgrades.count("UPGRADE_POOL"), 0u) << "reading enters nothing";

    EXPECT_EQ(c.WorkOnUpgrades("UPGRADE_POOL"), 1);
    EXPECT_EQ(c.upgrades["UPGRADE_POOL"].current, 150);
    EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 90);
    EXPECT_FLOAT_EQ(c.traits["energy"], 380);
    EXPECT_EQ(log.Count("EVENT_SET_ONLY_NOTIFICATION"), 1u) << "NOTIFY_HOME_UPGRADE on the first turn";
    EXPECT_EQ(c.WorkOnUpgrades("UPGRADE_POOL"), 1);
    EXPECT_FALSE(c.HasUpgrade("UPGRADE_POOL"));
    EXPECT_EQ(log.Count("EVENT_UPGRADE_COMPLETED"), 0u);
    EXPECT_EQ(c.WorkOnUpgrades("UPGRADE_POOL"), 1);
    EXPECT_TRUE(c.HasUpgrade("UPGRADE_POOL"));
    ASSERT_EQ(log.Count("EVENT_UPGRADE_COMPLETED"), 1u);
    EXPECT_EQ(log.Last<EEventString>("EVENT_UPGRADE_COMPLETED")->text, "UPGRADE_POOL");
    EXPECT_EQ(c.history.back().type, 3);
    EXPECT_EQ(c.history.back().values[0], "UPGRADE_POOL name");

    const float money = c.GetMoney("onhand");
    const float energy = c.traits["energy"];
    EXPECT_EQ(c.WorkOnUpgrades("UPGRADE_POOL"), 5);
    EXPECT_FLOAT_EQ(c.GetMoney("onhand"), money) << "a complete upgrade neither pays";
    EXPECT_FLOAT_EQ(c.traits["energy"], energy) << "nor applies";
    EXPECT_EQ(c.upgrades["UPGRADE_POOL"].current, 450);
}

TEST_F(CharacterHomeTest, RefusedTurnsChangeNothing) {
    auto player = std::make_unique<Player>();
    g_player = player.get();
    TestCharacter c;
    c.money["onhand"] = 1000;
    EXPECT_EQ(c.AdvanceUpgrade("UPGRADE_POOL", 10), 2) << "the player's cash is tested, also for another";
    player->money["onhand"] = 10;
    EXPECT_EQ(c.AdvanceUpgrade("UPGRADE_GONE", 10), 3);
    EXPECT_EQ(c.AdvanceUpgrade("LAMP_A", 10), 4);
    EXPECT_TRUE(c.upgrades.empty());
    EXPECT_EQ(c.AdvanceUpgrade("UPGRADE_POOL", 10), 1);
    EXPECT_EQ(c.AdvanceUpgrade("UPGRADE_NEVER", 5000), 1);
    EXPECT_FALSE(c.HasUpgrade("UPGRADE_NEVER")) << "no work needed means it never completes";

    c.traits["practicality"] = 0.5f;
    EXPECT_EQ(c.GetUpgradeSessionsRemaining("UPGRADE_POOL"), 0);
    g_player = nullptr;
}

TEST_F(CharacterHomeTest, TheLastUpgradeCompletesTheHouse) {
    EventLog log({"EVENT_ALL_HOME_UPGRADES_COMPLETED_YOURSELF"});
    auto player = std::make_unique<Player>();
    g_player = player.get();
    player->money["onhand"] = 100;
    player->home = "bldg_house";
    Progress done(1);
    done.current = 1;
    for (const char *upgrade : kAllUpgrades)
        if (std::string(upgrade) != "UPGRADE_POOL") player->upgrades[upgrade] = done;
    EXPECT_TRUE(player->HasLivingRoom());
    player->traits["practicality"] = 300;
    player->WorkOnUpgrades("UPGRADE_POOL");
    EXPECT_EQ(log.Count("EVENT_ALL_HOME_UPGRADES_COMPLETED_YOURSELF"), 0u);
    player->WorkOnUpgrades("UPGRADE_POOL");
    EXPECT_EQ(log.Count("EVENT_ALL_HOME_UPGRADES_COMPLETED_YOURSELF"), 1u);
    player->home = "bldg_condo";
    EXPECT_FALSE(player->HasLivingRoom());
    g_player = nullptr;
}

} // namespace
} // namespace chartest
