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

// The lines of the night, added to the energy left at bedtime, give
// tomorrow's energy, which never passes the maximum.
TEST_F(CharacterHistoryTest, TheNightsEnergyLinesAddUpToTomorrow) {
    auto player = std::make_unique<Player>();
    struct Case {
        int32_t day;
        float energy, happiness;
        bool eaten;
        int32_t sleep, unhappy, newInTown, early, total;
    } cases[] = {
        // Spent, happy: sleep fills the meter.
        {10, 0.6f, 800, true, 550, 0, 0, 0, 550},
        // Early to bed: sleep adds only what is missing.
        {10, 200, 800, true, 350, 0, 0, 0, 550},
        // A small penalty the newcomer's nights forgive whole: no lines.
        {1, 0, 741, true, 550, 0, 0, 0, 550},
        // The same penalty later on stands alone.
        {10, 0, 741, true, 550, -3, 0, 0, 547},
        // A penalty past the newcomer's bonus: the bonus, then early to
        // bed, make good part of it.
        {1, 200, 450, true, 350, -110, 50, 60, 550},
        // Hungry: a quarter of the maximum is lost.
        {10, 0, 800, false, 550, 0, 0, 0, 413},
    };
    for (const Case &t : cases) {
        g_currentDay = t.day;
        player->traits["energymax"] = 550;
        player->traits["energy"] = t.energy;
        player->traits["happiness"] = t.happiness;
        player->hasEaten = t.eaten;
        const Character::SleepTally tally = Character::TallySleep(player.get());
        const std::string label = "day " + std::to_string(t.day) + ", energy " + std::to_string(t.energy) +
                                  ", happiness " + std::to_string(t.happiness);
        EXPECT_EQ(tally.sleep, t.sleep) << label;
        EXPECT_EQ(tally.unhappy, t.unhappy) << label;
        EXPECT_EQ(tally.newInTown, t.newInTown) << label;
        EXPECT_EQ(tally.early, t.early) << label;
        EXPECT_EQ(tally.energyTotal, t.total) << label;
        const int32_t bedtime = static_cast<int32_t>(t.energy);
        EXPECT_EQ(bedtime + tally.sleep + tally.unhappy + tally.newInTown + tally.early + tally.hungerEnergy,
                  tally.energyTotal)
            << label;
    }
}

} // namespace
} // namespace chartest
