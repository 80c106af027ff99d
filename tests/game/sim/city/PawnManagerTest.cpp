// The pawn shop's stock: prices of new records and what the shop pays, the
// daily clear-out, restock and price cut, buying, and the saved stock.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/game/sim/city/CityTestSupport.h"

namespace {

using namespace citytest;

// A couch record (sold at the furniture shop) of the cost; `pawnable` puts
// it on the pawn list.
std::string Couch(const std::string &id, int cost, bool pawnable = true) {
    return "couch\t" + id + "\t1\t" + id + " name\t\t" + std::to_string(cost) + "\t0\t0\t0\t0\t0\t" +
           (pawnable ? "1" : "0") + "\n";
}

const std::string kPawnFurniture =
    "category\tCAT_FURN\t1\tFurniture\t\t0\t0\t0\t0\t0\t0\t0\tcouch\tBLDG_Furniture\n";

RGB4 Colours(int red) {
    return RGB4(RGB(red, 0, 0), RGB(), RGB(), RGB());
}

class PawnManagerTest : public CityFixture {
protected:
    void Build(const std::string &records) {
        BuildCity(nullptr, kJobNone + kPawnFurniture + records);
        ASSERT_NE(g_pawnManager, nullptr);
        ASSERT_TRUE(g_pawnManager->stock.empty());
    }
    static std::vector<PawnItemRecord> &Stock() { return g_pawnManager->stock; }
};

TEST_F(PawnManagerTest, NewRecordsSellAt85PercentWithA50PercentFloor) {
    Build(Couch("COUCH_100", -100) + Couch("COUCH_50", -50) + Couch("COUCH_0", 0));
    struct Case {
        const char *id;
        int32_t adjusted, floor, rate;
    } cases[] = {{"COUCH_100", -85, -50, -1}, {"COUCH_50", -42, -25, -1}, {"COUCH_0", -1, -1, -1}};
    for (const Case &t : cases) {
        SCOPED_TRACE(t.id);
        const PawnItemRecord added = g_pawnManager->addItem(Item(t.id, Colours(1)));
        EXPECT_EQ(added.id, t.id);
        EXPECT_EQ(added.colors, Colours(1));
        EXPECT_EQ(added.adjustedCost, t.adjusted);
        EXPECT_EQ(added.costMin, t.floor);
        EXPECT_EQ(added.discountRate, t.rate);
        EXPECT_EQ(Stock().back(), added);
    }
    // The same id in the same colours is not taken twice; other colours are.
    EXPECT_EQ(g_pawnManager->addItem(Item("COUCH_50", Colours(1))).id, "");
    EXPECT_EQ(Stock().size(), 3u);
    EXPECT_EQ(g_pawnManager->addItem(Item("COUCH_50", Colours(2))).id, "COUCH_50");
    EXPECT_EQ(Stock().size(), 4u);
}

TEST_F(PawnManagerTest, ShopPaysTheLessOf75PercentAndTheSalePrice) {
    Build(Couch("COUCH_100", -100) + Couch("COUCH_50", -50) + Couch("COUCH_0", 0));
    EXPECT_EQ(g_pawnManager->getItemPrice("COUCH_100"), -75);
    EXPECT_EQ(g_pawnManager->getItemPrice("COUCH_50"), -37);
    EXPECT_EQ(g_pawnManager->getItemPrice("COUCH_0"), -1);

    g_saleManager->currentSale = Sale{"bldg_furniture", 40.0f, 1};
    EXPECT_EQ(g_pawnManager->getItemPrice("COUCH_100"), -60);
    g_saleManager->currentSale.percentDiscount = 10.0f;
    EXPECT_EQ(g_pawnManager->getItemPrice("COUCH_100"), -75);
    EXPECT_EQ(g_pawnManager->getItemPrice("COUCH_0"), -1);
}

TEST_F(PawnManagerTest, BuyingTakesTheFirstEqualRecord) {
    Build(Couch("COUCH_100", -100));
    g_pawnManager->addItem(Item("COUCH_100", Colours(1)));
    g_pawnManager->addItem(Item("COUCH_100", Colours(2)));
    PawnItemRecord wanted = Stock()[1];
    wanted.itemKey = 12;
    PawnItemRecord cheaper = wanted;
    cheaper.adjustedCost = -60;
    g_pawnManager->buyItem(cheaper);
    EXPECT_EQ(Stock().size(), 2u);
    g_pawnManager->buyItem(wanted);
    ASSERT_EQ(Stock().size(), 1u);
    EXPECT_EQ(Stock()[0].colors, Colours(1));
}

TEST_F(PawnManagerTest, DailyCutsStopAtTheFloor) {
    // Nothing on the pawn list, so the one record is all the stock.
    Build(Couch("COUCH_100", -100, false) + Couch("COUCH_50", -50, false));
    g_pawnManager->advanceDay();
    EXPECT_TRUE(Stock().empty()) << "an empty pawn list restocks nothing";

    for (const char *id : {"COUCH_100", "COUCH_50"}) {
        SCOPED_TRACE(id);
        Stock().clear();
        const PawnItemRecord added = g_pawnManager->addItem(Item(id, Colours(1)));
        for (int32_t day = 1; day <= 40; ++day) {
            g_pawnManager->advanceDay();
            ASSERT_EQ(Stock().size(), 1u) << "a stock of one loses none";
            EXPECT_EQ(Stock()[0].adjustedCost, std::min(added.adjustedCost + day, added.costMin)) << day;
        }
    }
}

TEST_F(PawnManagerTest, FullStockIsClearedOutAndCutButNotRestocked) {
    Build(Couch("COUCH_100", -100));
    LoadPalettes({"COUCH_100"});
    for (int red = 0; red < 14; ++red)
        g_pawnManager->addItem(Item("COUCH_100", Colours(100 + red)));
    const std::vector<PawnItemRecord> before = Stock();

    g_pawnManager->advanceDay();
    const size_t kept = Stock().size();
    ASSERT_GE(kept, 7u);
    ASSERT_LE(kept, 14u);
    int cut = 0;
    for (size_t i = 0; i < kept; ++i) {
        // The newest records stay, in order.
        const PawnItemRecord &old = before[before.size() - kept + i];
        EXPECT_EQ(Stock()[i].colors, old.colors);
        if (Stock()[i].adjustedCost != old.adjustedCost) {
            EXPECT_EQ(Stock()[i].adjustedCost, old.adjustedCost + 1);
            ++cut;
        }
    }
    EXPECT_EQ(cut, 1);
}

TEST_F(PawnManagerTest, RestockDrawsDistinctItemsFromThePawnList) {
    Build(Couch("COUCH_100", -100) + Couch("COUCH_BARE", -100, false));
    LoadPalettes({"COUCH_100"});
    size_t most = 0;
    for (int day = 0; day < 10; ++day) {
        g_pawnManager->advanceDay();
        ASSERT_LE(Stock().size(), 7u);
        std::set<int32_t> picks;
        for (const PawnItemRecord &record : Stock()) {
            EXPECT_EQ(record.id, "COUCH_100");
            EXPECT_EQ(record.colors.rgb[1].g, record.colors.rgb[0].r) << "a colour set of the palette";
            picks.insert(record.colors.rgb[0].r);
        }
        EXPECT_EQ(picks.size(), Stock().size()) << "no colour twice";
        most = std::max(most, Stock().size());
    }
    EXPECT_GT(most, 1u);
}

TEST_F(PawnManagerTest, PaletteWithoutColoursGivesOneBlackItem) {
    Build(Couch("COUCH_100", -100));
    for (int day = 0; day < 5; ++day)
        g_pawnManager->advanceDay();
    // The one colour it can draw is black, so the copy is never taken twice.
    ASSERT_EQ(Stock().size(), 1u);
    EXPECT_EQ(Stock()[0].colors, RGB4());
}

TEST_F(PawnManagerTest, OwnedCandidateUsesUpAnAttempt) {
    Build(Couch("COUCH_100", -100));
    LoadPalettes({"COUCH_100"});
    g_player->AddItemCopy("COUCH_100", true, RGB4());
    ASSERT_TRUE(g_player->HasItem("COUCH_100"));
    // A seed whose first draw asks for at least one item.
    uint32_t seed = 1;
    for (TessalyExtensions::SeedRandom(seed); TessalyExtensions::RandomInt(0, 7) == 0;
         TessalyExtensions::SeedRandom(++seed)) {
    }

    TessalyExtensions::SeedRandom(seed);
    g_pawnManager->advanceDay();
    EXPECT_TRUE(Stock().empty());
    const int32_t next = TessalyExtensions::Rand();
    // The count, then 30 attempts of two draws each.
    TessalyExtensions::SeedRandom(seed);
    for (int i = 0; i < 1 + 30 * 2; ++i)
        TessalyExtensions::Rand();
    EXPECT_EQ(next, TessalyExtensions::Rand());
}

TEST_F(PawnManagerTest, StockIsSavedAndLoadedInOrder) {
    Build(Couch("COUCH_100", -100) + Couch("COUCH_50", -50));
    g_pawnManager->addItem(Item("COUCH_100", Colours(3)));
    g_pawnManager->addItem(Item("COUCH_50", Colours(4)));
    Stock()[0].adjustedCost = -70;
    Stock()[1].itemKey = 5;

    XMLData root;
    g_pawnManager->save(&root);
    XMLData *element = root.GetChildWithProperty("manager", "type", "pawn");
    ASSERT_NE(element, nullptr);
    XMLData *inventory = element->GetChild("inventory");
    ASSERT_NE(inventory, nullptr);
    ASSERT_NE(inventory->GetChild("pawnitem"), nullptr);
    EXPECT_EQ(inventory->GetChild("pawnitem")->GetProperty("costMin"), "-50");

    PawnManager loaded(element);
    ASSERT_EQ(loaded.stock.size(), 2u);
    EXPECT_EQ(loaded.stock[0], Stock()[0]);
    EXPECT_EQ(loaded.stock[1], Stock()[1]);
    EXPECT_EQ(loaded.stock[1].itemKey, -1) << "the key is not saved";

    // Any child of the inventory is a record; missing numbers keep defaults.
    std::unique_ptr<XMLData> saved(ParseXML(
        R"(<manager type="pawn"><inventory><other id="COUCH_50" adjustedCost="-9"/></inventory></manager>)"));
    PawnManager other(saved.get());
    ASSERT_EQ(other.stock.size(), 1u);
    EXPECT_EQ(other.stock[0].id, "COUCH_50");
    EXPECT_EQ(other.stock[0].adjustedCost, -9);
    EXPECT_EQ(other.stock[0].costMin, 0);
    EXPECT_EQ(other.stock[0].discountRate, 1);
}

} // namespace
