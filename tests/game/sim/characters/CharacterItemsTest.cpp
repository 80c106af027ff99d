// Owned items, payments and acquisitions: keys, the three maps, removal,
// counts, the pet limit, the acquisition events and trophies, and paying.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/EEvents.h"
#include "tests/game/sim/characters/CharacterTestSupport.h"

namespace chartest {
namespace {

const std::string kItemTable = kJobNone + Record("lamp", "LAMP_A", {-50, 5, -2}) +
                               Record("cat", "CAT_A", {-100}) + Record("dog", "DOG_A", {-100}) +
                               Record("fish", "FISH_A", {-10}) + Record("mshirt", "MSHIRT_A", {-30}) +
                               Record("category", "CATEGORY_MALL", {}, "lamp,mshirt\tbldg_mall");

class CharacterItemsTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        LoadDatabase(kItemTable);
    }
    void StartSale(float percent) {
        delete g_saleManager;
        g_saleManager = new SaleManager();
        g_saleManager->currentSale = Sale{"bldg_mall", percent, 1};
    }
};

std::vector<std::string> Names(const EventLog &log) {
    std::vector<std::string> names;
    for (const auto &event : log.events) {
        std::string name = event->GetName();
        if (auto *trophy = dynamic_cast<EEventTrophy *>(event.get()))
            name += " " + trophy->GetString() + " " + std::to_string(trophy->value);
        names.push_back(name);
    }
    return names;
}

TEST_F(CharacterItemsTest, KeysComeFromKeycountAndAreNeverReused) {
    TestCharacter c;
    c.keycount = 7;
    const RGB4 red(RGB(255, 0, 0), RGB(), RGB(), RGB());
    EXPECT_EQ(c.AddItemCopy("LAMP_A", true, red), 7);
    EXPECT_EQ(c.AddItemCopy("LAMP_A", true, RGB4()), 8);
    EXPECT_EQ(c.keycount, 9);
    EXPECT_EQ(c.itemTypeByKey, (std::map<int32_t, int32_t>{{7, 353}, {8, 353}}));
    EXPECT_EQ(c.itemsByType[353].size(), 2u);
    EXPECT_EQ(c.itemsByID["LAMP_A"], (std::vector<Item>{Item("LAMP_A", red), Item("LAMP_A", RGB4())}));
    EXPECT_EQ(c.GetItemWithKey(7), Item("LAMP_A", red));

    c.RemoveItem(7);
    EXPECT_EQ(c.AddItemCopy("CAT_A", true, RGB4()), 9) << "key 7 stays used";
    EXPECT_EQ(c.GetItemPtrWithKey(7), nullptr);

    EXPECT_EQ(c.AddItemCopy("NO_SUCH_ITEM", true, RGB4()), Character::kNoKey);
    EXPECT_EQ(c.keycount, 10) << "an id without a record files nothing";
    EXPECT_EQ(c.itemsByID.count("NO_SUCH_ITEM"), 0u);
}

// A copy given without colours takes its palette's first set, as a saved
// never-coloured copy reads back, so a save and a load keep it the same.
TEST_F(CharacterItemsTest, ACopyGivenWithoutColoursTakesTheFirstSetOfItsPalette) {
    LoadPalettes({"LAMP_A"});
    TestCharacter c;
    const RGB4 red(RGB(255, 0, 0), RGB(), RGB(), RGB());
    const int32_t plain = c.AddItemCopy("LAMP_A", true, RGB4());
    const int32_t coloured = c.AddItemCopy("LAMP_A", true, red);
    const int32_t noPalette = c.AddItemCopy("CAT_A", true, RGB4());
    EXPECT_EQ(c.GetItemWithKey(plain).colors, PickColors(0));
    EXPECT_EQ(c.itemsByID["LAMP_A"].front().colors, PickColors(0));
    EXPECT_EQ(c.GetItemWithKey(coloured).colors, red);
    EXPECT_EQ(c.GetItemWithKey(noPalette).colors, RGB4());
}

TEST_F(CharacterItemsTest, RemovingOneOfTwoIdenticalCopiesRemovesExactlyOne) {
    TestCharacter c;
    const RGB4 blue(RGB(0, 0, 255), RGB(), RGB(), RGB());
    const int32_t first = c.AddItemCopy("LAMP_A", true, RGB4());
    c.AddItemCopy("LAMP_A", true, blue);
    const int32_t third = c.AddItemCopy("LAMP_A", true, RGB4());

    c.RemoveItem(third);
    EXPECT_EQ(c.itemsByID["LAMP_A"], (std::vector<Item>{Item("LAMP_A", blue), Item("LAMP_A", RGB4())}))
        << "the first equal copy goes, the order of the others stays";
    EXPECT_EQ(c.GetItemWithKey(first), Item("LAMP_A", RGB4()));
    EXPECT_EQ(c.GetItemCount("LAMP_A"), 2);

    const auto byType = c.itemsByType;
    const auto typeByKey = c.itemTypeByKey;
    const auto byID = c.itemsByID;
    c.RemoveItem(99);
    EXPECT_EQ(c.itemsByType, byType);
    EXPECT_EQ(c.itemTypeByKey, typeByKey);
    EXPECT_EQ(c.itemsByID, byID);
    EXPECT_EQ(c.GetItemWithKey(99), Item());

    const int32_t cat = c.AddItemCopy("CAT_A", true, RGB4());
    c.RemoveItem(cat);
    ASSERT_EQ(c.itemsByType.count(851), 1u) << "the emptied type group stays";
    EXPECT_TRUE(c.itemsByType[851].empty());
    EXPECT_EQ(c.GetItemCountOfType(851), 0);

    std::vector<int32_t> keys{-1};
    c.GetAllItemKeys(keys);
    EXPECT_EQ(keys, (std::vector<int32_t>{-1, 0, 1}));
}

TEST_F(CharacterItemsTest, TheEmptyIdIsNeverHeld) {
    TestCharacter c;
    c.itemsByID[""].push_back(Item());
    EXPECT_FALSE(c.HasItem(""));
    EXPECT_EQ(c.GetItemCount(""), 0);
    EXPECT_FALSE(c.HasItem("LAMP_A"));
    c.AddItemCopy("LAMP_A", true, RGB4());
    EXPECT_TRUE(c.HasItem("LAMP_A"));
}

TEST_F(CharacterItemsTest, PetLimitOfEachHome) {
    struct Case {
        const char *home;
        std::vector<const char *> pets;
        int livingRoom; // 0 none, 1 begun, 2 complete
        bool atLimit;
    } cases[] = {
        {"bldg_apartment", {}, 0, false},
        {"bldg_apartment", {"FISH_A"}, 0, true},
        {"bldg_condo", {"CAT_A"}, 0, false},
        {"bldg_condo", {"FISH_A", "FISH_A", "FISH_A"}, 0, true},
        {"bldg_house", {"CAT_A", "DOG_A"}, 0, false},
        {"bldg_house", {"CAT_A", "DOG_A", "FISH_A"}, 1, true},
        {"bldg_house", {"CAT_A", "DOG_A", "FISH_A"}, 2, false},
        {"bldg_house", {"CAT_A", "DOG_A", "FISH_A", "FISH_A"}, 2, true},
        {"bldg_mansion", {}, 0, true},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(std::string(t.home) + " " + std::to_string(t.pets.size()));
        TestCharacter c;
        c.home = t.home;
        for (const char *pet : t.pets)
            c.AddItemCopy(pet, true, RGB4());
        if (t.livingRoom) {
            Progress upgrade(100);
            upgrade.current = t.livingRoom == 2 ? 100 : 50;
            c.upgrades["UPGRADE_LIVINGROOM"] = upgrade;
        }
        EXPECT_EQ(c.HasMaxPets(), t.atLimit);
    }
}

TEST_F(CharacterItemsTest, ThePlayersAcquisitionsRaiseTrophiesInOrder) {
    EventLog log(
        {"EVENT_TROPHY_SET", "EVENT_TROPHY_ADD", "EVENT_INVEST_ADJUST_BY_DATUM", "EVENT_ACQUIRED_ITEM"});
    TestCharacter c;
    c.isPlayer = true;
    c.AddItemCopy("CAT_A", false, RGB4());
    EXPECT_EQ(Names(log), (std::vector<std::string>{"EVENT_TROPHY_SET TROPHY_FELINE_FRIEND 1",
                                                    "EVENT_TROPHY_SET TROPHY_CLOTHESHORSE 0",
                                                    "EVENT_INVEST_ADJUST_BY_DATUM", "EVENT_ACQUIRED_ITEM"}));
    EXPECT_EQ(log.Last<EEventDatum>("EVENT_INVEST_ADJUST_BY_DATUM")->datum, g_database->GetDatum("CAT_A"));
    auto *acquired = log.Last<EEventCharacterDetails>("EVENT_ACQUIRED_ITEM");
    EXPECT_EQ(acquired->detail, "CAT_A");
    EXPECT_EQ(acquired->amount, 1);

    log.Clear();
    c.AddItemCopy("MSHIRT_A", false, RGB4());
    c.AddItemCopy("LAMP_A", false, RGB4());
    EXPECT_EQ(Names(log), (std::vector<std::string>{"EVENT_TROPHY_SET TROPHY_CLOTHESHORSE 1",
                                                    "EVENT_INVEST_ADJUST_BY_DATUM", "EVENT_ACQUIRED_ITEM",
                                                    "EVENT_TROPHY_SET TROPHY_CLOTHESHORSE 1",
                                                    "EVENT_INVEST_ADJUST_BY_DATUM", "EVENT_ACQUIRED_ITEM"}));

    log.Clear();
    c.currentBuildingID = "bldg_pawnshop";
    c.AddItemCopy("LAMP_A", false, RGB4());
    EXPECT_EQ(log.Count("EVENT_INVEST_ADJUST_BY_DATUM"), 0u) << "no investment reaction in the pawn shop";
    EXPECT_EQ(log.Count("EVENT_ACQUIRED_ITEM"), 1u);

    log.Clear();
    c.AddItemCopy("LAMP_A", true, RGB4());
    c.OnItemAcquiredWithKey(1234);
    EXPECT_TRUE(log.events.empty()) << "skipped acquisition, unknown key";
    c.OnItemAcquiredWithKey(0);
    EXPECT_EQ(log.Last<EEventCharacterDetails>("EVENT_ACQUIRED_ITEM")->detail, "CAT_A");
}

TEST_F(CharacterItemsTest, AnotherPersonsAcquisitionRaisesOnlyTheInvestAndAcquiredEvents) {
    EventLog log({"EVENT_TROPHY_SET", "EVENT_TROPHY_ADD", "EVENT_INVEST_ADJUST_BY_DATUM",
                  "EVENT_ACQUIRED_ITEM", "EVENT_ALERT_ADDED"});
    StartSale(75);
    TestCharacter c;
    c.AddItemCopy("CAT_A", false, RGB4());
    c.AddItemCopy("LAMP_A", false, RGB4());
    EXPECT_EQ(Names(log), (std::vector<std::string>{"EVENT_INVEST_ADJUST_BY_DATUM", "EVENT_ACQUIRED_ITEM",
                                                    "EVENT_INVEST_ADJUST_BY_DATUM", "EVENT_ACQUIRED_ITEM"}));
}

TEST_F(CharacterItemsTest, BargainTrophyAtASeventyFivePercentSaleOnly) {
    struct Case {
        float percent;
        const char *item;
        size_t trophies;
    } cases[] = {{75, "LAMP_A", 1}, {50, "LAMP_A", 0}, {75, "CAT_A", 0}};
    for (const Case &t : cases) {
        SCOPED_TRACE(std::to_string(t.percent) + t.item);
        EventLog log({"EVENT_TROPHY_ADD"});
        StartSale(t.percent);
        TestCharacter c;
        c.isPlayer = true;
        c.AddItemCopy(t.item, false, RGB4());
        ASSERT_EQ(log.Count("EVENT_TROPHY_ADD"), t.trophies);
        if (t.trophies) {
            EXPECT_EQ(log.Last<EEventTrophy>("EVENT_TROPHY_ADD")->GetString(), "TROPHY_ALMOST_FREE");
        }
    }
}

TEST_F(CharacterItemsTest, PayingTheSalePriceOrTheItemsOwnCost) {
    StartSale(50);
    TestCharacter c;
    c.money["onhand"] = 200;
    Item pawned("LAMP_A", RGB4());
    pawned.adjustedCost = -35;
    c.PayForDatum(true, pawned);
    EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 165) << "the item's own cost, whatever the sale";
    c.PayForDatum(false, pawned);
    EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 140) << "half of 50 on sale";
    c.PayForItem("CAT_A", false);
    EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 40);
    c.PayForItem("CAT_A", false);
    EXPECT_FLOAT_EQ(c.GetMoney("onhand"), 0) << "never below 0";

    c.ApplyDatumHappiness("LAMP_A");
    c.ApplyDatumEnergy("LAMP_A");
    c.ApplyDatumHappiness("NO_SUCH_ITEM");
    c.ApplyDatumEnergy("NO_SUCH_ITEM");
    EXPECT_FLOAT_EQ(c.traits["happiness"], 755);
    EXPECT_FLOAT_EQ(c.traits["energy"], 398);
}

} // namespace
} // namespace chartest
