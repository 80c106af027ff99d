// History texts and the sleep values: hunger, unhappiness, pets and family.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/game/sim/characters/CharacterTestSupport.h"

namespace chartest {
namespace {

class CharacterHistoryTest : public CharacterFixture {};

TEST_F(CharacterHistoryTest, PlainTextEntriesAndFormattedOnes) {
    g_currentDay = 12;
    TestCharacter c;
    c.AddHistoryText("HISTORY_SOMETHING");
    c.AddHistoryFormatted(9, "HISTORY_X", "one", "", "", "ASSET");
    ASSERT_EQ(c.history.size(), 2u);
    EXPECT_EQ(c.history[0].type, 16);
    EXPECT_EQ(c.history[0].stringID, "HISTORY_SOMETHING");
    EXPECT_TRUE(c.history[0].values.empty());
    EXPECT_EQ(c.history[0].assetID, "");
    EXPECT_EQ(c.history[0].date, 12);
    EXPECT_EQ(c.history[1].values, (std::vector<std::string>{"one", "", ""}));
}

TEST_F(CharacterHistoryTest, HungerAndUnhappiness) {
    TestCharacter c;
    EXPECT_EQ(Character::GetSleepEnergyMaxChange(&c), -137) << "truncated toward zero";
    EXPECT_EQ(Character::GetEnergyMax(&c), 550);
    EXPECT_EQ(Character::GetSleepEnergyMaxChange(nullptr), 0);
    struct Case {
        float happiness;
        float energyMax;
        int32_t penalty;
    } cases[] = {{450, 600, -120}, {750, 600, 0}, {1000, 600, 0},
                 {0, 550, -275},   {749, 550, 0}, {747, 550, -1}};
    for (const Case &t : cases) {
        c.traits["happiness"] = t.happiness;
        c.traits["energymax"] = t.energyMax;
        EXPECT_EQ(c.GetSleepUnhappinessPenalty(), t.penalty) << t.happiness;
    }
}

TEST_F(CharacterHistoryTest, PetsCountOutsideTheApartmentFishAlways) {
    LoadDatabase(kJobNone + Record("cat", "CAT_A", {0, 40}) + Record("fish", "FISH_A", {0, 15}) +
                 Record("dog", "DOG_A", {0, 30}));
    TestCharacter c;
    c.AddItemCopy("CAT_A", true, RGB4());
    c.AddItemCopy("FISH_A", true, RGB4());
    c.AddItemCopy("FISH_A", true, RGB4());
    EXPECT_EQ(Character::GetSleepPetBonus(&c), 30) << "the apartment: only the fish";
    c.home = "bldg_condo";
    c.AddItemCopy("DOG_A", true, RGB4());
    EXPECT_EQ(Character::GetSleepPetBonus(&c), 100);
    c.itemsByType[851][40] = Item("CAT_GONE", RGB4());
    EXPECT_EQ(Character::GetSleepPetBonus(&c), 100) << "a pet without a record counts nothing";
}

TEST_F(CharacterHistoryTest, FamilyBonusIsThePlayers) {
    auto player = std::make_unique<Player>();
    player->kids = {Kid("A", true, RGB4()), Kid("B", false, RGB4())};
    EXPECT_EQ(Character::GetSleepFamilyBonus(player.get()), 60);
    player->married = true;
    EXPECT_EQ(Character::GetSleepFamilyBonus(player.get()), 90);
    TestCharacter other;
    EXPECT_EQ(Character::GetSleepFamilyBonus(&other), 0);
    EXPECT_EQ(Character::GetSleepFamilyBonus(nullptr), 0);
}

} // namespace
} // namespace chartest
