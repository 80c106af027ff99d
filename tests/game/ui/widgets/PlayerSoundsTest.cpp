// The player's sounds in the screens' sound layer: the cache shares a
// sample among callers, the player holds its ten until deleted, and the
// scoreboard's copy of a player loads none.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/platform/sound/KSound.h"
#include "game/ui/widgets/SoundSystem.h"
#include "tests/game/sim/characters/CharacterTestSupport.h"
#include "tests/game/ui/screens/CityScreensFixture.h"

namespace chartest {
namespace {

class PlayerSoundsTest : public screentest::WithScreens<CharacterFixture> {
protected:
    void SetUp() override {
        WithScreens::SetUp();
        LoadDatabase(kJobNone);
    }
};

TEST_F(PlayerSoundsTest, LoadSampleSharesTheCachedSampleAndGivesNullForAMissingFile) {
    WriteSounds();
    KSound *first = SoundSystem::LoadSample("sounds/sfx/sfxEating_A.ogg", 100, false, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SoundSystem::LoadSample("SOUNDS/sfx/sfxEating_A.ogg", 100, false, 1), first);
    EXPECT_EQ(SampleCounts(), std::make_pair(1, 2));
    EXPECT_EQ(SoundSystem::LoadSample("sounds/none.ogg", 100, false, 1), nullptr);
    EXPECT_EQ(SampleCounts(), std::make_pair(1, 2));
    SoundSystem::ReleaseSample(first);
    SoundSystem::ReleaseSample(first);
    EXPECT_EQ(SampleCounts(), std::make_pair(0, 0));
}

TEST_F(PlayerSoundsTest, PlayerHoldsItsTenSoundsUntilDeleted) {
    WriteSounds();
    auto *player = new Player();
    EXPECT_NE(player->eatSample, nullptr);
    EXPECT_NE(player->hungrySample, nullptr);
    EXPECT_NE(player->schoolBellSample, nullptr);
    EXPECT_NE(player->relaxSample, nullptr);
    EXPECT_NE(player->unlockJobSample, nullptr);
    ASSERT_EQ(player->sicknessSamples.size(), 5u);
    for (KSound *sample : player->sicknessSamples)
        EXPECT_NE(sample, nullptr);
    EXPECT_EQ(SampleCounts(), std::make_pair(10, 10));
    delete player;
    EXPECT_EQ(SampleCounts(), std::make_pair(0, 0));
}

TEST_F(PlayerSoundsTest, ScoreboardCopyIsDetached) {
    WriteSounds();
    auto *player = new Player();
    g_currentDay = 12;
    const auto counts = SampleCounts();

    XMLData source;
    const char *text = R"(<player><city currentDay="40"/></player>)";
    ASSERT_TRUE(source.LoadFromMemory(text, std::strlen(text), false, "player"));
    {
        Player copy(&source, true);
        EXPECT_TRUE(copy.isScoreboardCopy);
        EXPECT_EQ(g_characters.size(), 1u);
        EXPECT_EQ(Character::Find("PLAYER"), player);
        EXPECT_EQ(SampleCounts(), counts);
        EXPECT_EQ(copy.eatSample, nullptr);
        EXPECT_TRUE(copy.sicknessSamples.empty());
        EXPECT_EQ(g_currentDay, 12);

        XMLData root;
        copy.save(&root);
        EXPECT_EQ(root.GetChildCount(), 0);
    }
    EXPECT_EQ(Character::Find("PLAYER"), player);
    EXPECT_EQ(SampleCounts(), counts);
    delete player;
}

} // namespace
} // namespace chartest
