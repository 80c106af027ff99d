// Clothing: outfits, the default wardrobe of a new player, and the wage
// bonus of worn clothes of the job's buildings.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/framework/EEvents.h"
#include "tests/game/sim/characters/CharacterTestSupport.h"

namespace chartest {
namespace {

const std::string kClothingTable =
    kJobNone + Record("building", "BLDG_BANK", {}) +
    Record("job", "JOB_TELLER", {100}, "bldg_bank\t\tbldg_bank\t0.25\t1000") +
    Record("job", "JOB_PLAIN", {100}, "bldg_bank\t\t\t0.25\t1000") +
    Record("mshirt", "MSHIRT_SUIT", {}, "bldg_bank") + Record("mpants", "MPANTS_SUIT", {}, "bldg_bank") +
    Record("mshoes", "MSHOES_SUIT", {}, "bldg_bank") + Record("mshirt", "MSHIRT_SUBCASUAL", {}) +
    Record("mpants", "MPANTS_SUBCASUAL", {}) + Record("mshoes", "MSHOES_SUBCASUAL", {}) +
    Record("fshirt", "FSHIRT_SUBCASUAL", {}) + Record("fpants", "FPANTS_SUBCASUAL", {}) +
    Record("fshoes", "FSHOES_SUBCASUAL", {});

class CharacterClothingTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        LoadDatabase(kClothingTable);
        LoadPalettes({"MSHIRT_SUBCASUAL", "MPANTS_SUBCASUAL", "MSHOES_SUBCASUAL", "FSHIRT_SUBCASUAL",
                      "FPANTS_SUBCASUAL", "FSHOES_SUBCASUAL"});
    }
};

TEST_F(CharacterClothingTest, OutfitIndexesOutsideTheThreeAreIgnored) {
    TestCharacter c;
    const Item tee("MSHIRT_SUIT", RGB4());
    c.SetOutfit(1, tee, Item(), Item());
    EXPECT_EQ(c.GetOutfit(1).shirt, tee);
    EXPECT_EQ(c.GetShirt(), Item()) << "storing an outfit dresses nobody";
    for (int32_t index : {3, -1}) {
        c.SetOutfit(index, tee, tee, tee);
        EXPECT_EQ(c.GetOutfit(index).shirt, Item());
    }
    ASSERT_EQ(c.outfits.size(), 3u);
    EXPECT_EQ(c.outfits[2].shirt, Item());

    const int32_t key = c.AddItemCopy("MPANTS_SUIT", true, RGB4());
    c.SetOutfitFromKeys(2, 77, key, 78);
    EXPECT_EQ(c.GetOutfit(2).pants, Item("MPANTS_SUIT", RGB4()));
    EXPECT_EQ(c.GetOutfit(2).shirt, Item());
}

TEST_F(CharacterClothingTest, DressDefaultGivesThreeOutfitsInDistinctColours) {
    for (uint32_t seed : {1u, 2u, 3u, 99u}) {
        SCOPED_TRACE(seed);
        TestCharacter c;
        c.male = true;
        TessalyExtensions::SeedRandom(seed);
        std::vector<int> sets{1, 2, 3, 4, 5, 6, 7};
        const int second = sets[static_cast<size_t>(TessalyExtensions::Rand() % 7)];
        sets.erase(std::find(sets.begin(), sets.end(), second));
        const int third = sets[static_cast<size_t>(TessalyExtensions::Rand() % 6)];
        TessalyExtensions::SeedRandom(seed);
        c.DressDefault();

        const int picks[3] = {0, second, third};
        const char *ids[3] = {"MSHIRT_SUBCASUAL", "MPANTS_SUBCASUAL", "MSHOES_SUBCASUAL"};
        for (int outfit = 0; outfit < 3; ++outfit) {
            for (int piece = 0; piece < 3; ++piece)
                EXPECT_EQ(c.GetItemWithKey(outfit * 3 + piece), Item(ids[piece], PickColors(picks[outfit])));
            const Outfit stored = c.GetOutfit(outfit);
            EXPECT_EQ(stored.shirt, c.GetItemWithKey(outfit * 3));
            EXPECT_EQ(stored.shoes, c.GetItemWithKey(outfit * 3 + 2));
        }
        EXPECT_EQ(c.keycount, 9);
        EXPECT_EQ(c.GetShirt(), Item("MSHIRT_SUBCASUAL", PickColors(0)));
        EXPECT_EQ(c.GetPants(), Item("MPANTS_SUBCASUAL", PickColors(0)));
        EXPECT_EQ(c.GetShoes(), Item("MSHOES_SUBCASUAL", PickColors(0)));
        EXPECT_EQ(std::set<int>({0, second, third}).size(), 3u);
        EXPECT_GE(std::min(second, third), 1);
    }

    TestCharacter woman;
    woman.DressDefault();
    EXPECT_EQ(woman.GetItemCount("FSHIRT_SUBCASUAL"), 3);
    EXPECT_EQ(woman.GetItemCount("FSHOES_SUBCASUAL"), 3);
}

TEST_F(CharacterClothingTest, DressDefaultWithoutTheRecordsGivesNothing) {
    LoadDatabase(kJobNone + Record("mshirt", "MSHIRT_SUBCASUAL", {}));
    TestCharacter c;
    c.male = true;
    c.DressDefault();
    EXPECT_EQ(c.keycount, 0);
    EXPECT_EQ(c.GetShirt(), Item());
}

TEST_F(CharacterClothingTest, WornClothesOfTheJobsBuildingRaiseTheWage) {
    TestCharacter c;
    c.SetJob(g_database->GetDatum("JOB_TELLER"));
    EXPECT_EQ(c.GetClothingWageBonus(), 0);
    c.SetShirt(Item("MSHIRT_SUIT", RGB4()));
    EXPECT_EQ(c.CountWornItemsForBuilding("bldg_bank"), 1);
    EXPECT_EQ(c.GetClothingWageBonus(), 9) << "ceil(100 x 0.25 x 1/3)";
    c.SetPants(Item("MPANTS_SUIT", RGB4()));
    c.SetShoes(Item("MSHOES_SUIT", RGB4()));
    EXPECT_FLOAT_EQ(c.GetClothingBonus({"bldg_bank"}), 1.0f);
    EXPECT_FLOAT_EQ(c.GetClothingBonus({"bldg_bank", "bldg_bank"}), 2.0f);
    EXPECT_EQ(c.GetClothingWageBonus(), 25);
    c.SetShoes(Item("MSHOES_GONE", RGB4()));
    EXPECT_EQ(c.CountWornItemsForBuilding("bldg_bank"), 2)
        << "a worn item without a record counts for nothing";

    c.SetJob(g_database->GetDatum("JOB_PLAIN"));
    EXPECT_EQ(c.GetClothingWageBonus(), 0) << "a job without clothing buildings";
}

TEST_F(CharacterClothingTest, TheShiftPaysTheClothingBonus) {
    EventLog log({"EVENT_SET_ONLY_NOTIFICATION"});
    TestCharacter c;
    c.SetJob(g_database->GetDatum("JOB_TELLER"));
    c.SetShirt(Item("MSHIRT_SUIT", RGB4()));
    c.Work();
    EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 109);
    auto *note = log.Last<EEventNotification>("EVENT_SET_ONLY_NOTIFICATION");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetText().bodyId, "NOTIFY_BONUS_CLOTHING");
    EXPECT_EQ(note->GetText().values.front(), "9");

    c.jobs["JOB_TELLER"].level = 1;
    c.Work();
    note = log.Last<EEventNotification>("EVENT_SET_ONLY_NOTIFICATION");
    EXPECT_EQ(note->GetText().bodyId, "NOTIFY_BONUS_EXPERT_AND_CLOTHING");
    EXPECT_EQ(note->GetText().values, (std::vector<std::string>{"10", "9", "0"}));
}

} // namespace
} // namespace chartest
