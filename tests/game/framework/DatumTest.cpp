#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/KMiscTools.h"
#include "game/sim/characters/Player.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EventHandler.h"
#include "game/framework/StringTable.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "tests/game/framework/DatabaseFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// Twelve common columns (keyword, id, flag, name, description, six integers,
// pawn flag), then the extra ones.
std::string line(const std::string &keyword, const std::string &id, const std::string &extra) {
    return keyword + "\t" + id + "\t1\t" + id + " name\t\t0\t0\t0\t0\t0\t0\t0\t" + extra + "\n";
}

// Seeds the game's generator so that the next draw modulo `modulus` is
// `remainder`; false when no small seed does.
bool seedForDraw(int32_t modulus, int32_t remainder) {
    for (uint32_t seed = 1; seed < 10000; ++seed) {
        TessalyExtensions::SeedRandom(seed);
        if (TessalyExtensions::Rand() % modulus == remainder) {
            TessalyExtensions::SeedRandom(seed);
            return true;
        }
    }
    return false;
}

class DatumTest : public DatabaseFixture {
protected:
    template <class T> T *get(const char *id) {
        auto *record = dynamic_cast<T *>(g_database->GetDatum(id));
        EXPECT_NE(record, nullptr) << id;
        return record;
    }
};

TEST_F(DatumTest, EveryExtraColumnOfEveryClass) {
    load(line("building", "bldg_bank", "4\t2.5\tA note\tWP_BANK\tignored") +    //
         line("activity", "act_a", "0\t1.5") +                                  //
         line("building", "bldg_mall", "1") +                                   //
         line("fdress", "dress_a", "bldg_Mall") +                               //
         line("clothing_types", "ct_a", "bldg_mall") +                          //
         line("univ", "univ_a", "COURSE_X&course_y\t300\t25") +                 //
         line("gym", "gym_a", "") +                                             //
         line("investment", "inv_a", "Furniture\t100\t-3\t2.5\t-8\t50\t0.75") + //
         line("investment", "inv_b", "") +                                      //
         line("job", "job_a", "BLDG_Diner\tJOB_X&JOB_Y\tbldg_mall|bldg_bank\t1.5\t1,2,3\tA&B,C") +
         line("research", "res_a", "RES_X&RES_Y\t40") + //
         line("upgrade", "upg_a", "7") +                //
         line("vehicle", "car_a", "2.5\t0.5") +         //
         line("spaceship", "trip_a", "3") +             //
         line("anyitem", "any_a", "2\tITEM_A|ITEM_B") + //
         line("anytype", "any_t", "1\tcouch|tv"));

    auto *bank = get<DatumBuilding>("BLDG_BANK");
    EXPECT_EQ(bank->recordClass, DATUM_CLASS_BUILDING);
    EXPECT_EQ(bank->unlockNumber, 4);
    EXPECT_FLOAT_EQ(bank->germFactor, 2.5f);
    EXPECT_EQ(bank->note, "A note");
    EXPECT_EQ(bank->waypoint, "WP_BANK");
    EXPECT_EQ(bank->GetWaypointName(), "WP_BANK");
    EXPECT_EQ(get<DatumBuilding>("bldg_mall")->GetWaypointName(), "BLDG_MALL");
    EXPECT_EQ(get<DatumBuilding>("act_a")->type, DATUM_TYPE_ACTIVITY);

    auto *dress = get<DatumClothing>("dress_a");
    EXPECT_EQ(dress->recordClass, DATUM_CLASS_CLOTHING);
    EXPECT_EQ(dress->buildingID, "bldg_Mall");
    EXPECT_EQ(g_database->GetDatum("ct_a")->recordClass, DATUM_CLASS_PLAIN);

    auto *course = get<DatumCourse>("univ_a");
    EXPECT_EQ(course->recordClass, DATUM_CLASS_COURSE);
    EXPECT_EQ(course->prerequisites, (std::vector<std::string>{"COURSE_X", "course_y"}));
    EXPECT_EQ(course->amount, 300);
    EXPECT_EQ(course->energyMaxBonus, 25);
    EXPECT_TRUE(get<DatumCourse>("gym_a")->prerequisites.empty());

    auto *inv = get<DatumInvestment>("inv_a");
    EXPECT_EQ(inv->recordClass, DATUM_CLASS_INVESTMENT);
    EXPECT_EQ(inv->key, "Furniture");
    EXPECT_EQ(inv->capital, 100);
    EXPECT_EQ(inv->change, -3);
    EXPECT_FLOAT_EQ(inv->volatility, 2.5f);
    EXPECT_EQ(inv->expenses, -8);
    EXPECT_EQ(inv->shares, 50);
    EXPECT_FLOAT_EQ(inv->earningsFactor, 0.75f);
    auto *plain = get<DatumInvestment>("inv_b");
    EXPECT_EQ(plain->key, "");
    EXPECT_EQ(plain->capital, 1);
    EXPECT_EQ(plain->change, 0);
    EXPECT_FLOAT_EQ(plain->volatility, 1.0f);
    EXPECT_EQ(plain->expenses, -5);
    EXPECT_EQ(plain->shares, 1);
    EXPECT_FLOAT_EQ(plain->earningsFactor, 0.2f);
    EXPECT_EQ(DatumInvestment::GetGlobalText("Furniture"), "INV_A");
    EXPECT_EQ(DatumInvestment::GetGlobalText("FURNITURE"), "INV_A") << "keys compare in upper case";
    EXPECT_EQ(DatumInvestment::GetGlobalText("nobody"), "");

    auto *job = get<DatumJob>("job_a");
    EXPECT_EQ(job->recordClass, DATUM_CLASS_JOB);
    EXPECT_EQ(job->GetBuildingID(), "bldg_diner");
    EXPECT_EQ(job->prerequisites, (std::vector<std::string>{"JOB_X", "JOB_Y"}));
    EXPECT_EQ(job->clothingBuildings, (std::vector<std::string>{"bldg_mall", "bldg_bank"}));
    EXPECT_FLOAT_EQ(job->clothingFactor, 1.5f);
    EXPECT_EQ(job->thresholds, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(job->groups, (std::vector<std::vector<std::string>>{{"A", "B"}, {"C"}}));

    auto *research = get<DatumResearch>("res_a");
    EXPECT_EQ(research->recordClass, DATUM_CLASS_RESEARCH);
    EXPECT_EQ(research->prerequisites, (std::vector<std::string>{"RES_X", "RES_Y"}));
    EXPECT_EQ(research->amount, 40);

    EXPECT_EQ(get<DatumUpgrade>("upg_a")->amount, 7);
    EXPECT_EQ(get<DatumUpgrade>("upg_a")->recordClass, DATUM_CLASS_UPGRADE);

    auto *car = get<DatumVehicle>("car_a");
    EXPECT_EQ(car->recordClass, DATUM_CLASS_VEHICLE);
    EXPECT_FLOAT_EQ(car->speed, 2.5f);
    EXPECT_FLOAT_EQ(car->rating, 0.5f);

    EXPECT_EQ(get<DatumTravel>("trip_a")->bonusDays, 3);
    EXPECT_EQ(get<DatumTravel>("trip_a")->recordClass, DATUM_CLASS_TRAVEL);

    auto *anyItem = get<DatumExpression>("any_a");
    EXPECT_EQ(anyItem->recordClass, DATUM_CLASS_EXPRESSION);
    EXPECT_EQ(anyItem->number, 2);
    EXPECT_EQ(anyItem->terms, (std::vector<std::string>{"ITEM_A", "ITEM_B"}));
    EXPECT_EQ(get<DatumExpression>("any_t")->terms, (std::vector<std::string>{"couch", "tv"}));
}

TEST_F(DatumTest, ListColumnsKeepEmptyPieces) {
    DatumJob job(DATUM_TYPE_JOB);
    job.SetColumn(16, "1,,3,");
    EXPECT_EQ(job.thresholds, (std::vector<int32_t>{1, 0, 3, 0}));
    job.SetColumn(16, "5");
    EXPECT_EQ(job.thresholds, (std::vector<int32_t>{5}));
    job.SetColumn(17, "");
    EXPECT_TRUE(job.groups.empty());
    DatumCategory category(DATUM_TYPE_CATEGORY);
    category.SetColumn(12, "couch,");
    EXPECT_EQ(category.types, (std::vector<int32_t>{DATUM_TYPE_COUCH, 0}));
}

TEST_F(DatumTest, ProcessWideValues) {
    load(line("building", "b1", "1\t2.7") + line("building", "b2", "1\t1.2") +
         line("activity", "a1", "0\t0.9") + line("research", "r0", "\t0") + line("research", "r1", "\t12") +
         line("research", "r2", "\t20") + line("vehicle", "v1", "0.5\t0.25") +
         line("vehicle", "v2", "3.0\t1.0") + line("investment", "i1", "KEY") +
         line("investment", "i2", "KEY"));
    EXPECT_EQ(g_germTotal, 3); // 2, then 3, then 3
    EXPECT_EQ(g_researchThreshold, 12);
    EXPECT_FLOAT_EQ(g_maxVehicleSpeed, 3.0f);
    EXPECT_FLOAT_EQ(g_maxVehicleRating, 1.0f);
    EXPECT_EQ(DatumInvestment::GetGlobalText("KEY"), "I2");

    load(line("vehicle", "slow", "0.5\t0.75"));
    EXPECT_FLOAT_EQ(g_maxVehicleSpeed, 1.0f);
    EXPECT_FLOAT_EQ(g_maxVehicleRating, 1.0f);
    EXPECT_EQ(g_germTotal, 0);
    EXPECT_EQ(g_researchThreshold, -1);
}

TEST_F(DatumTest, GermPick) {
    load(line("building", "bldg_a", "1\t2.7") + line("building", "bldg_b", "1\t1.2"));
    const char *picks[] = {"bldg_a", "bldg_a", "bldg_b"};
    for (int32_t r = 0; r < 3; ++r) {
        ASSERT_TRUE(seedForDraw(3, r));
        EXPECT_EQ(DatumBuilding::CheckGerms(), picks[r]) << r;
    }

    // An activity's weight counts in the total but is never walked.
    load(line("building", "bldg_a", "1\t1") + line("activity", "act_a", "0\t2"));
    ASSERT_TRUE(seedForDraw(3, 2));
    EXPECT_EQ(DatumBuilding::CheckGerms(), "");

    load(line("building", "bldg_a", "1\t0.5"));
    EXPECT_EQ(g_germTotal, 0);
    EXPECT_EQ(DatumBuilding::CheckGerms(), "");
}

TEST_F(DatumTest, NumbersOutOfRangeStayDefined) {
    load(line("building", "b_nan", "1\tnan") + line("building", "b_big", "1\t1e999") +
         line("vehicle", "v", "1e999\tnan") + line("upgrade", "u", "-99999999999"));
    EXPECT_EQ(g_germTotal, INT32_MAX);
    EXPECT_TRUE(std::isinf(g_maxVehicleSpeed));
    EXPECT_FLOAT_EQ(g_maxVehicleRating, 1.0f);
    EXPECT_EQ(get<DatumUpgrade>("u")->amount, INT32_MIN);
    load(line("building", "b_small", "1\t-1e999"));
    EXPECT_EQ(g_germTotal, INT32_MIN);
    EXPECT_EQ(DatumBuilding::CheckGerms(), "");
}

TEST_F(DatumTest, UniversityNameFollowsThePrize) {
    load(line("building", "Bldg_University", "") + line("building", "bldg_college", ""));
    Datum *university = g_database->GetDatum("bldg_university");
    Datum *college = g_database->GetDatum("bldg_college");
    EXPECT_EQ(university->GetName(), "Bldg_University name");
    g_player = new Player();
    g_player->name = "Avery";
    EXPECT_EQ(university->GetName(), "Bldg_University name");
    g_player->hasWoKnobelPrize = true;
    XMLData data;
    const std::string text = "<data><strings><string name=\"UNIVERSITY_NAME_CHANGE\">{0} University</string>"
                             "</strings></data>";
    ASSERT_TRUE(data.LoadFromMemory(text.data(), text.size(), false, "strings.dat"));
    FontSystem::Init(data.GetChild("strings"));
    EXPECT_EQ(university->GetName(), "Avery University");
    EXPECT_EQ(college->GetName(), "bldg_college name");
}

} // namespace
