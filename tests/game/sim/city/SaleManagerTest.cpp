// The sale price of a record: the running sale's discount at the shop that
// sells the record's type, at least 1 off, and never free. The daily step:
// when sales start and end, who announces them, and the saved sale.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "game/sim/city/SaleManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "tests/game/sim/characters/RelationshipTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

class SaleManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedDataPath = KMiscTools::getDataPath();
        KMiscTools::setDataPath(dir.path().c_str());
        Datum::ResetGlobals();
        // Couches are sold at the furniture shop; lamps by nobody.
        ASSERT_TRUE(testsupport::writeFile(
            dir.file("database.txt"),
            "category\tCAT_FURN\t1\tFurniture\t\t0\t0\t0\t0\t0\t0\t0\tcouch\tBLDG_Furniture\n"
            "couch\tCOUCH_A\t1\tCouch\t\t-100\n"
            "lamp\tLAMP_A\t1\tLamp\t\t-100\n"));
        g_database = new Database();
    }
    void TearDown() override {
        delete g_saleManager;
        g_saleManager = nullptr;
        delete g_database;
        g_database = nullptr;
        Datum::ResetGlobals();
        KMiscTools::setDataPath(savedDataPath.c_str());
    }

    testsupport::TempDir dir;
    std::string savedDataPath;
};

TEST_F(SaleManagerTest, SalePrices) {
    Datum *couch = g_database->GetDatum("COUCH_A");
    Datum *lamp = g_database->GetDatum("LAMP_A");
    ASSERT_TRUE(couch && lamp);
    EXPECT_EQ(SaleManager::getSalePrice(couch), -100) << "no sale manager: no sale";
    EXPECT_EQ(SaleManager::getSalePrice(nullptr), 0);

    g_saleManager = new SaleManager();
    // The last rows: the ends of the int range, and discounts past 100 %.
    struct Case {
        int cost;
        float percent;
        int price;
    } cases[] = {{-100, 25, -75},
                 {-3, 10, -2},
                 {-1, 75, -1},
                 {0, 50, 0},
                 {-100, 0, -99},
                 {20, 10, -1},
                 {5, 0, -1},
                 {INT32_MAX, 10, -1},
                 {INT32_MIN, 10, INT32_MIN + 214748368},
                 {INT32_MIN, 0, INT32_MIN + 1},
                 {INT32_MIN, 250, -1},
                 {-100, 150, -1},
                 {-100, 1e30f, -1},
                 {-100, -1e30f, -99}};
    g_saleManager->currentSale = Sale{"bldg_furniture", 0.0f, 1};
    for (const Case &t : cases) {
        SCOPED_TRACE(std::to_string(t.cost) + " at " + std::to_string(t.percent));
        couch->money = t.cost;
        g_saleManager->currentSale.percentDiscount = t.percent;
        EXPECT_EQ(SaleManager::getSalePrice(couch), t.price);
    }

    // Another shop's sale, or none: the cost, but a cost is never free.
    couch->money = -100;
    EXPECT_EQ(SaleManager::getSalePrice(lamp), -100);
    g_saleManager->currentSale.building.clear();
    EXPECT_EQ(SaleManager::getSalePrice(couch), -100);
    couch->money = 40;
    EXPECT_EQ(SaleManager::getSalePrice(couch), -1);
}

// [SECTION] The daily step

using chartest::EventLog;
using chartest::Record;

// The draws of a sale day as the step makes them from a seed: the length,
// the next countdown, the phone draw, then (for a caller) the first
// friend's call draw.
struct SaleDraws {
    int32_t days, next;
    bool byPhone;
    bool firstFriendCalls;
    static SaleDraws From(uint32_t seed) {
        TessalyExtensions::SeedRandom(seed);
        SaleDraws draws{};
        draws.days = TessalyExtensions::RandomInt(1, 1);
        draws.next = TessalyExtensions::RandomInt(0, 2);
        draws.byPhone = TessalyExtensions::RandomInt(1, 5) == 1;
        draws.firstFriendCalls = TessalyExtensions::RandomInt(1, 2) == 1;
        return draws;
    }
};

uint32_t FindSeed(const std::function<bool(const SaleDraws &)> &wanted) {
    for (uint32_t seed = 1; seed < 10000; ++seed)
        if (wanted(SaleDraws::From(seed))) return seed;
    ADD_FAILURE() << "no seed gives the draws";
    return 1;
}

const std::vector<std::string> kSaleBuildings = {
    "bldg_electronics", "bldg_pets",    "bldg_furniture",  "bldg_general", "bldg_clothes",
    "bldg_spa",         "bldg_college", "bldg_university", "bldg_diner",   "bldg_restaurant",
    "bldg_fairgrounds", "bldg_gym",     "bldg_cars",       "bldg_travel"};

class SaleDayTest : public reltest::RelationshipFixture {
protected:
    // A city whose table holds building records for the given ids (all
    // locked at first); a sale building without a record is open.
    void BuildWith(const std::vector<std::string> &buildingRecords = {}) {
        std::string table = chartest::kJobNone;
        for (const std::string &id : buildingRecords)
            table += Record("building", TessalyExtensions::ToUpper(id), {});
        BuildCity(nullptr, table,
                  std::string("<data>") + reltest::kRouter + "<npcs>" + reltest::Template("npc_a", "Ann") +
                      "</npcs></data>");
        ASSERT_NE(g_saleManager, nullptr);
        events = std::make_unique<EventLog>(
            std::initializer_list<const char *>{"EVENT_ALERT_ADDED", "EVENT_BUILDING_SHOW_SALE"});
    }
    // Today's step with the generator seeded first.
    static void Day(int32_t day, uint32_t seed) {
        g_currentDay = day;
        TessalyExtensions::SeedRandom(seed);
        g_saleManager->advanceDay();
    }
    // A sale due today, with the first one already past.
    static void DueAgain() {
        g_saleManager->hasBeenSale = true;
        g_saleManager->daysUntilNextSale = 0;
        g_saleManager->currentSale = Sale{};
    }
    AlertRecord *LastAlert() const {
        auto *event = events->Last<EEventAlert>("EVENT_ALERT_ADDED");
        return event ? &event->alert : nullptr;
    }

    std::unique_ptr<EventLog> events;
};

TEST_F(SaleDayTest, TutorialHoldsSalesBackUntilDayFour) {
    BuildWith();
    ASSERT_TRUE(Tutorial::isEnabled());
    for (int32_t day = 1; day <= 3; ++day) {
        Day(day, 100 + day);
        EXPECT_EQ(g_saleManager->daysUntilNextSale, 0) << day;
        EXPECT_TRUE(g_saleManager->currentSale.building.empty());
        EXPECT_FALSE(g_saleManager->hasBeenSale);
    }
    EXPECT_TRUE(events->events.empty());
    Day(4, 104);
    EXPECT_TRUE(g_saleManager->hasBeenSale);
    EXPECT_FALSE(g_saleManager->currentSale.building.empty());
    EXPECT_EQ(events->Count("EVENT_ALERT_ADDED"), 1u);
}

TEST_F(SaleDayTest, FirstSaleIgnoresThePhoneDrawAndEndsNextDay) {
    BuildWith();
    g_tutorial->enabled = false;
    const uint32_t seed = FindSeed([](const SaleDraws &d) { return d.byPhone; });
    const SaleDraws draws = SaleDraws::From(seed);
    // The shop and the discount are the two draws after the phone draw.
    TessalyExtensions::SeedRandom(seed);
    for (int i = 0; i < 3; ++i)
        TessalyExtensions::Rand();
    const std::string building = kSaleBuildings[TessalyExtensions::Rand() % 14];
    const int32_t r = TessalyExtensions::Rand() % 100;
    const float percent = r < 10 ? 75.0f : r < 20 ? 50.0f : r < 30 ? 25.0f : 10.0f;

    Day(1, seed);
    Sale sale = g_saleManager->getCurrentSale();
    EXPECT_EQ(sale.building, building);
    EXPECT_EQ(sale.percentDiscount, percent);
    EXPECT_EQ(sale.daysLeftInSale, 1);
    EXPECT_EQ(g_saleManager->daysUntilNextSale, draws.next);
    EXPECT_TRUE(g_saleManager->hasBeenSale);
    EXPECT_EQ(events->Count("EVENT_BUILDING_SHOW_SALE"), 1u);
    AlertRecord *alert = LastAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->type, 100);
    EXPECT_EQ(alert->info0, std::to_string(static_cast<int>(percent)));
    EXPECT_EQ(alert->info1, building) << "no record: the id is its name";
    EXPECT_EQ(alert->info2, "");

    // Saved with the running sale; loaded back whole.
    XMLData root;
    g_saleManager->save(&root);
    XMLData *element = root.GetChildWithProperty("manager", "type", "sale");
    ASSERT_NE(element, nullptr);
    ASSERT_NE(element->GetChild("currentSale"), nullptr);
    {
        SaleManager loaded(element);
        EXPECT_EQ(loaded.currentSale.building, building);
        EXPECT_EQ(loaded.currentSale.percentDiscount, percent);
        EXPECT_EQ(loaded.currentSale.daysLeftInSale, 1);
        EXPECT_TRUE(loaded.hasBeenSale);
        EXPECT_EQ(loaded.saleBuildings, kSaleBuildings);
    }

    Day(2, seed);
    sale = g_saleManager->getCurrentSale();
    EXPECT_EQ(sale.building, "");
    EXPECT_EQ(sale.percentDiscount, percent);
    EXPECT_EQ(sale.daysLeftInSale, 0);
    EXPECT_EQ(events->Count("EVENT_BUILDING_SHOW_SALE"), 2u);
    EXPECT_EQ(events->Count("EVENT_ALERT_ADDED"), 1u);

    XMLData ended;
    g_saleManager->save(&ended);
    element = ended.GetChildWithProperty("manager", "type", "sale");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetChild("currentSale"), nullptr);
    SaleManager loaded(element);
    EXPECT_EQ(loaded.currentSale.building, "");
    EXPECT_EQ(loaded.currentSale.daysLeftInSale, 0);
}

TEST_F(SaleDayTest, PhoneSalesNeedAFriendWhoCanCall) {
    BuildWith();
    g_tutorial->enabled = false;
    NPC *ann = NPC::FindByID("npc_a");
    ASSERT_NE(ann, nullptr);
    ann->relationship = 100;
    g_player->AddFriend(ann);
    ASSERT_TRUE(ann->CanPhone());
    const uint32_t seed = FindSeed([](const SaleDraws &d) { return d.byPhone && d.firstFriendCalls; });

    struct Case {
        const char *name;
        bool inPrison;
        int32_t relationship;
        bool sale;
    } cases[] = {
        {"calls", false, 100, true}, {"in prison", true, 100, false}, {"cannot phone", false, 0, false}};
    for (const Case &t : cases) {
        SCOPED_TRACE(t.name);
        events->Clear();
        DueAgain();
        ann->relationship = t.relationship;
        g_prisonManager->prisoner = t.inPrison ? ann : nullptr;
        Day(10, seed);
        EXPECT_EQ(g_saleManager->daysUntilNextSale, SaleDraws::From(seed).next);
        ASSERT_EQ(g_saleManager->currentSale.building.empty(), !t.sale);
        if (!t.sale) {
            EXPECT_TRUE(events->events.empty());
            continue;
        }
        AlertRecord *alert = LastAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->type, 200);
        EXPECT_EQ(alert->info0, "Ann");
        EXPECT_EQ(alert->info1, g_saleManager->currentSale.building);
        EXPECT_EQ(alert->info2, std::to_string(static_cast<int>(g_saleManager->currentSale.percentDiscount)));
    }
    g_prisonManager->prisoner = nullptr;
}

TEST_F(SaleDayTest, OnlyOpenBuildingsGoOnSaleUnderTheirNames) {
    // Records for every sale building but the car dealer, all locked.
    std::vector<std::string> records;
    for (const std::string &id : kSaleBuildings)
        if (id != "bldg_cars") records.push_back(id);
    BuildWith(records);
    g_tutorial->enabled = false;
    for (const std::string &id : records)
        ASSERT_TRUE(g_buildingManager->isLocked(id)) << id;
    const uint32_t seed = FindSeed([](const SaleDraws &d) { return !d.byPhone; });

    Day(1, seed);
    ASSERT_NE(LastAlert(), nullptr);
    EXPECT_EQ(g_saleManager->currentSale.building, "bldg_cars");
    EXPECT_EQ(LastAlert()->info1, "bldg_cars");

    g_buildingManager->setLockedOne("bldg_cars", true);
    g_buildingManager->setLockedOne("bldg_gym", false);
    DueAgain();
    Day(3, seed);
    EXPECT_EQ(g_saleManager->currentSale.building, "bldg_gym");
    EXPECT_EQ(LastAlert()->info1, "BLDG_GYM name");

    // Nothing open: no sale, no announcement, and the drawn countdown stays.
    g_buildingManager->setLockedOne("bldg_gym", true);
    DueAgain();
    events->Clear();
    Day(5, seed);
    EXPECT_EQ(g_saleManager->currentSale.building, "");
    EXPECT_EQ(g_saleManager->daysUntilNextSale, SaleDraws::From(seed).next);
    EXPECT_TRUE(events->events.empty());
}

} // namespace
