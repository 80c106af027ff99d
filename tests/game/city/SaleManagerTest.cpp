// The sale price of a record: the running sale's discount at the shop that
// sells the record's type, at least 1 off, and never free.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/KMiscTools.h"
#include "game/city/SaleManager.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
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

} // namespace
