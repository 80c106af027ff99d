// Room contents: one wall and one floor covering, placing and taking out,
// the placed and the placeable items, and the carpet of a new player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/sim/characters/CharacterTestSupport.h"

namespace chartest {
namespace {

const std::string kRoomTable = kJobNone + Record("floor", "FLOOR_CARPET", {-10}) +
                               Record("floor", "FLOOR_WOOD", {-10}) + Record("wall", "WALL_STRIPES", {-10}) +
                               Record("wall", "WALL_DOTS", {-10}) + Record("couch", "COUCH_A", {-10}) +
                               Record("cat", "CAT_A", {-10}) + Record("wallunit_underlay", "UNDERLAY_A", {}) +
                               Record("mshirt", "MSHIRT_A", {}) + Record("vehicle", "CAR_A", {}) +
                               Record("laptop", "LAPTOP_A", {});

class CharacterRoomTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        LoadDatabase(kRoomTable);
    }
};

TEST_F(CharacterRoomTest, ASecondFloorDiscardsTheFirst) {
    TestCharacter c;
    const int32_t carpet = c.AddItemCopy("FLOOR_CARPET", true, RGB4());
    c.AddItemToRoom(carpet);
    const int32_t wood = c.AddItemCopy("FLOOR_WOOD", true, RGB4());
    c.AddItemToRoom(wood);
    EXPECT_EQ(c.decorate, std::vector<int32_t>{wood});
    EXPECT_FALSE(c.HasItem("FLOOR_CARPET"));
    EXPECT_EQ(c.itemTypeByKey.count(carpet), 0u);
    EXPECT_EQ(c.GetItemCountOfType(301), 1);
}

TEST_F(CharacterRoomTest, ALowerKeyedWallKeepsTheHigherOne) {
    TestCharacter c;
    const int32_t stripes = c.AddItemCopy("WALL_STRIPES", true, RGB4());
    const int32_t dots = c.AddItemCopy("WALL_DOTS", true, RGB4());
    c.AddItemToRoom(stripes);
    EXPECT_TRUE(c.HasItem("WALL_DOTS"));
    EXPECT_TRUE(c.HasItem("WALL_STRIPES"));
    c.AddItemToRoom(dots);
    EXPECT_FALSE(c.HasItem("WALL_STRIPES")) << "the lower key goes once the higher is placed";
    EXPECT_EQ(c.decorate, std::vector<int32_t>{dots});
}

TEST_F(CharacterRoomTest, PlacingTakingOutAndReadingTheRoom) {
    TestCharacter c;
    const int32_t couch = c.AddItemCopy("COUCH_A", true, RGB4());
    const int32_t cat = c.AddItemCopy("CAT_A", true, RGB4());
    c.AddItemToRoom(couch);
    c.AddItemToRoom(cat);
    c.AddItemToRoom(couch);
    c.AddItemToRoom(99); // no such item: nothing placed
    EXPECT_EQ(c.decorate, (std::vector<int32_t>{couch, cat, couch}));
    c.RemoveItemFromRoom(couch);
    EXPECT_EQ(c.decorate, (std::vector<int32_t>{cat, couch}));
    EXPECT_TRUE(c.HasItem("COUCH_A")) << "taken out, still owned";

    c.RemoveItem(cat);
    std::vector<Item> items;
    c.GetRoomItems(items);
    EXPECT_EQ(items, std::vector<Item>{Item("COUCH_A", RGB4())}) << "a removed item yields nothing";
}

TEST_F(CharacterRoomTest, OnlyPlaceableItemsAreCollected) {
    TestCharacter c;
    for (const char *id :
         {"FLOOR_CARPET", "WALL_DOTS", "COUCH_A", "UNDERLAY_A", "MSHIRT_A", "CAR_A", "CAT_A", "LAPTOP_A"})
        c.AddItemCopy(id, true, RGB4());
    // A key filed for a record the table no longer has.
    c.itemsByType[353][50] = Item("LAMP_GONE", RGB4());
    c.itemTypeByKey[50] = 353;
    const auto owned = c.CollectOwnedItems();
    ASSERT_NE(owned, nullptr);
    std::vector<std::string> ids;
    for (const auto &[key, item] : *owned)
        ids.push_back(std::to_string(key) + item.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"2COUCH_A", "6CAT_A", "7LAPTOP_A"}));
}

TEST_F(CharacterRoomTest, TheDefaultFloorIsARandomCarpetPlaced) {
    LoadPalettes({"FLOOR_CARPET"});
    EventLog log({"EVENT_ACQUIRED_ITEM"});
    TessalyExtensions::SeedRandom(77);
    const int first = TessalyExtensions::Rand() % 8;
    const int second = TessalyExtensions::Rand() % 8;
    TestCharacter c;
    TessalyExtensions::SeedRandom(77);
    c.AddDefaultFloor();
    EXPECT_EQ(c.GetItemWithKey(0), Item("FLOOR_CARPET", PickColors(first)));
    EXPECT_EQ(c.decorate, std::vector<int32_t>{0});
    EXPECT_EQ(log.Count("EVENT_ACQUIRED_ITEM"), 1u);

    c.AddDefaultFloor();
    EXPECT_EQ(c.GetItemCount("FLOOR_CARPET"), 1) << "the new carpet replaces the old";
    EXPECT_EQ(c.GetItemWithKey(1), Item("FLOOR_CARPET", PickColors(second)));
    EXPECT_EQ(c.decorate, std::vector<int32_t>{1});
}

TEST_F(CharacterRoomTest, NoCarpetRecordNoFloor) {
    LoadDatabase(kJobNone);
    TestCharacter c;
    c.AddDefaultFloor();
    EXPECT_TRUE(c.decorate.empty());
    EXPECT_EQ(c.keycount, 0);
}

} // namespace
} // namespace chartest
