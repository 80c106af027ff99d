// The player's other rules: starting an activity, the rent, locked items and
// the new-job alert, visited buildings, taking a job, the energy of a walk
// and the stadium game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/sim/characters/PlayerWorldTestSupport.h"

namespace playertest {
namespace {

using chartest::EventLog;

class PlayerActivitiesTest : public PlayerWorldFixture {};

// [SECTION] Activities

TEST_F(PlayerActivitiesTest, StartActivityWalksBothToItsPlace) {
    struct Case {
        const char *activity;
        const char *place;
    } cases[] = {
        {"ACTIVITY_GYM", "bldg_gym"}, {"ACTIVITY_RELAX", "bldg_apartment"}, // always the home
    };
    player->PlaceAt("BLDG_DINER");
    for (const Case &t : cases) {
        SCOPED_TRACE(t.activity);
        player->activityBuildingOpen = true;
        player->StartActivity(t.activity, ann);
        EXPECT_EQ(player->GetCurrentActivity(), t.activity);
        EXPECT_EQ(player->activityPartner, ann);
        EXPECT_FALSE(player->activityBuildingOpen);
        EXPECT_EQ(player->GetDestinationBuildingID(), t.place);
        EXPECT_EQ(ann->GetDestinationBuildingID(), t.place);
        player->ClearActivity();
    }
}

TEST_F(PlayerActivitiesTest, FinishActivityWithoutAPartnerGivesNoResult) {
    EventLog log({"EVENT_POPUP_CHARACTER"});
    player->FinishActivity(5);
    EXPECT_EQ(log.events.size(), 0u);
}

// [SECTION] Rent

TEST_F(PlayerActivitiesTest, PayRent) {
    struct Case {
        const char *what;
        bool renting;
        int32_t overdue;
        int32_t rentDay;
        float onhand;
        float inbank;
        float onhandAfter; // equal to onhand when refused
        const char *refusal;
    } cases[] = {
        {"a week ahead", true, 0, 3, 100, 0, 80, nullptr},
        {"overdue", true, 30, 3, 100, 0, 70, nullptr},
        {"overdue on rent day 7: both", true, 30, 7, 100, 0, 50, nullptr},
        {"owned home", false, 0, 7, 100, 0, 100, nullptr},
        {"the bank would cover it", true, 30, 7, 49, 1, 49, "COST_TOO_HIGH_BUT_IN_BANK_BODY"},
        {"nothing covers it", true, 0, 3, 19, 0, 19, "COST_TOO_HIGH_BODY"},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(t.what);
        player->renting = t.renting;
        player->overdueRentAmount = t.overdue;
        player->rentDay = t.rentDay;
        player->rentPaidThisMonth = false;
        player->SetMoney("onhand", t.onhand);
        player->SetMoney("inbank", t.inbank);
        player->moneySpentToday = 0;
        EventLog log({"EVENT_POPUP", "EVENT_CLOSE", "EVENT_END_RENT_ANIMATION", "EVENT_RENT_DAY_UPDATE",
                      "EVENT_POPUP_CANCEL"});
        EventHandler::TriggerEvents(new EEvent("EVENT_PAY_RENT"));

        EXPECT_FLOAT_EQ(player->GetMoney("onhand"), t.onhandAfter);
        EXPECT_FLOAT_EQ(player->GetMoney("inbank"), t.inbank);
        if (t.refusal) {
            ASSERT_EQ(log.Count("EVENT_POPUP"), 1u);
            auto *popup = log.Last<EEventPopup>("EVENT_POPUP");
            EXPECT_EQ(popup->GetTitle(), "COST_TOO_HIGH_TITLE");
            EXPECT_EQ(popup->GetBody(), t.refusal);
            EXPECT_EQ(log.Count("EVENT_CLOSE"), 1u);
            EXPECT_EQ(log.events.size(), 2u);
            EXPECT_FALSE(player->rentPaidThisMonth);
            EXPECT_EQ(player->overdueRentAmount, t.overdue);
            continue;
        }
        EXPECT_EQ(player->moneySpentToday, static_cast<int32_t>(t.onhand - t.onhandAfter));
        EXPECT_TRUE(player->rentPaidThisMonth);
        EXPECT_EQ(player->overdueRentAmount, 0);
        std::vector<std::string> names;
        for (const auto &event : log.events)
            names.push_back(event->GetName());
        EXPECT_EQ(names, (std::vector<std::string>{"EVENT_END_RENT_ANIMATION", "EVENT_RENT_DAY_UPDATE",
                                                   "EVENT_POPUP_CANCEL"}));
        EXPECT_EQ(log.Last<EEventInt>("EVENT_RENT_DAY_UPDATE")->GetInt(), t.rentDay);
    }
}

// [SECTION] Locked items, new jobs and places

TEST_F(PlayerActivitiesTest, IsItemLockedComparesIdsExactlyUnderTheirType) {
    player->lockedItems[DATUM_TYPE_JOB] = {"JOB_PAGE"};
    player->lockedItems[DATUM_TYPE_ACTIVITY] = {"JOB_CLERK", "NO_SUCH_RECORD"};
    EXPECT_TRUE(player->IsItemLocked("JOB_PAGE"));
    EXPECT_FALSE(player->IsItemLocked("job_page")) << "letter case differs";
    EXPECT_FALSE(player->IsItemLocked("JOB_CLERK")) << "listed under another type";
    EXPECT_FALSE(player->IsItemLocked("NO_SUCH_RECORD"));
    EXPECT_FALSE(player->IsItemLocked("ACTIVITY_GYM"));
}

TEST_F(PlayerActivitiesTest, TheUpdateAnnouncesANewlyQualifiedLockedJobOnce) {
    EventLog log({"EVENT_ALERT_ADDED"});
    player->Update();
    EXPECT_EQ(log.Count("EVENT_ALERT_ADDED"), 0u) << "nothing is locked";
    player->lockedItems[DATUM_TYPE_JOB] = {"JOB_PAGE"};
    player->Update();
    player->Update();
    ASSERT_EQ(log.Count("EVENT_ALERT_ADDED"), 1u);
    EXPECT_EQ(log.Last<EEventAlert>("EVENT_ALERT_ADDED")->alert.info0, "JOB_PAGE");
}

TEST_F(PlayerActivitiesTest, AVisitedBuildingIsRecordedOnceWithTheTrophy) {
    EventLog log({"EVENT_TROPHY_ADD"});
    player->AddLocation("bldg_gym");
    player->AddLocation("bldg_gym");
    player->AddLocation("bldg_diner");
    EXPECT_EQ(player->locations, (std::vector<std::string>{"bldg_gym", "bldg_diner"}));
    ASSERT_EQ(log.Count("EVENT_TROPHY_ADD"), 2u);
    EXPECT_EQ(log.Last<EEventTrophy>("EVENT_TROPHY_ADD")->GetString(), "TROPHY_OUT_AND_ABOUT");
    EXPECT_EQ(log.Last<EEventTrophy>("EVENT_TROPHY_ADD")->GetInt(), 1);
}

// [SECTION] Jobs

TEST_F(PlayerActivitiesTest, TakeJobClearsLowWageAbove15AndUnlocksTheBuilding) {
    ASSERT_NE(g_buildingManager, nullptr);
    g_buildingManager->setLockedOne("bldg_gym", true);
    EventLog log({"EVENT_BUILDING_SHOW_WORK", "EVENT_START_UNLOCK_ANIMATION"});

    Player::TakeJob(g_database->GetDatum("JOB_PAGE"), player);
    EXPECT_EQ(player->GetJobID(), "JOB_PAGE");
    EXPECT_TRUE(player->lowWage) << "pay 15";
    EXPECT_FALSE(g_buildingManager->isLocked("bldg_gym"));
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[0]->GetName(), "EVENT_BUILDING_SHOW_WORK");
    EXPECT_EQ(log.events[1]->GetName(), "EVENT_START_UNLOCK_ANIMATION");

    Player::TakeJob(g_database->GetDatum("JOB_CLERK"), player);
    EXPECT_FALSE(player->lowWage) << "pay 16";
}

// [SECTION] Travel energy

// The energy of the walk from where the player stands, as the walk charges
// it, in whole units rounded up.
TEST_F(PlayerActivitiesTest, GetTravelEnergy) {
    struct Case {
        const char *what;
        const char *vehicle;
        float speed;
        const char *to;
        int32_t energy;
    } cases[] = {
        // The gym is 300 along x from home: a step on the home's own spot,
        // then 300 / 5 steps, each charged 0.45.
        {"on foot: ceil(61 x 0.45)", "", 5, "BLDG_GYM", 28},
        {"with a vehicle: ceil(61 x 0.5)", "CAR_SLOW", 5, "bldg_gym", 31},
        // 23 steps of 12.9 leave 3.3, which the 24th covers.
        {"faster: ceil((1 + 24) x 0.5)", "CAR_SLOW", 12.9f, "bldg_gym", 13},
        {"a slow vehicle's short steps: ceil((1 + 600) x 0.5)", "CAR_SLOW", 0.5f, "bldg_gym", 301},
        {"no speed walks: ceil(61 x 0.5)", "CAR_SLOW", 0.0f, "bldg_gym", 31},
        {"standing there", "", 5, "bldg_apartment", 0},
        {"no such building", "", 5, "bldg_nowhere", 0},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(t.what);
        player->vehicle.id = t.vehicle;
        player->speed = t.speed;
        EXPECT_EQ(player->GetTravelEnergy(t.to), t.energy);
    }
}

// [SECTION] Stadium games

TEST_F(PlayerActivitiesTest, EveryGameMovesTheInvestmentsOfAWonGame) {
    player->SetMoney("onhand", 100);
    player->SetTrait("happiness", 500);
    EventLog log({"EVENT_INVEST_ADJUST_BY_DATUM"});
    player->WatchGame(false, false);
    EXPECT_EQ(player->watchingGame, 1);
    EXPECT_FLOAT_EQ(player->GetTrait("happiness"), 490) << "the lost game's record applies";
    EXPECT_FLOAT_EQ(player->GetMoney("onhand"), 80);
    auto *last = log.Last<EEventDatum>("EVENT_INVEST_ADJUST_BY_DATUM");
    ASSERT_NE(last, nullptr);
    ASSERT_NE(last->datum, nullptr);
    EXPECT_EQ(last->datum->id, "GAME_WON");
}

} // namespace
} // namespace playertest
