// The single steps of the loading step that stand on their own: the music
// table, the gradient table, the chosen player's settings and the saved game.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sound/KSoundModule.h"
#include "game/app/Orvanta2.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/Profile.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/RGB.h"
#include "game/framework/Settings.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/SoundSystem.h"
#include "tests/engine/platform/sound/SoundTestSupport.h"
#include "tests/game/ui/screens/CityScreensFixture.h"
#include "tests/game/sim/city/CityTestSupport.h"
#include "tests/game/ui/widgets/GuiWidgetFixture.h"
#include "tests/support/SoundTestEnvironment.h"

namespace {

// [SECTION] Music

class MusicTableTest : public ::testing::Test {
protected:
    void SetUp() override { SoundSystem::ResetState(); }
    void TearDown() override {
        SoundSystem::ResetState();
        delete Settings::current;
        Settings::current = nullptr;
    }
    testsupport::SoundTestEnvironment sound;
};

TEST_F(MusicTableTest, OnlyStreamsThatOpenAreRegisteredAndDefaultSettingsGiveSixtyAndAHundred) {
    const soundtest::Bytes track = soundtest::oggVorbis(1, 44100, 4000);
    ASSERT_TRUE(soundtest::writeBytes(sound.dataFile("sounds/music/mainmenu.ogg"), track));
    ASSERT_TRUE(soundtest::writeBytes(sound.dataFile("sounds/music/outro.ogg"), track));
    Settings::current = new Settings(nullptr);

    Orvanta2::InitMusicTable();
    EXPECT_NE(SoundSystem::GetMusic("mainmenu_loop"), nullptr);
    EXPECT_NE(SoundSystem::GetMusic("outro"), nullptr);
    for (const char *missing : {"game1", "game2", "game3", "game4"})
        EXPECT_EQ(SoundSystem::GetMusic(missing), nullptr) << missing;
    EXPECT_EQ(KSoundModule::streamMaster, 60);
    EXPECT_EQ(KSoundModule::sampleMaster, 100);
}

TEST_F(MusicTableTest, VolumesAreTruncatedPercentages) {
    Settings::current = new Settings(nullptr);
    Settings::current->musicVolume = 0.257f;
    Settings::current->soundVolume = 0.999f;
    Orvanta2::InitMusicTable();
    EXPECT_EQ(KSoundModule::streamMaster, 25);
    EXPECT_EQ(KSoundModule::sampleMaster, 99);
}

// [SECTION] Gradient

class GradientTest : public guitest::GuiWidgetTest {
protected:
    void TearDown() override {
        Orvanta2::gradientColorMap.clear();
        guitest::GuiWidgetTest::TearDown();
    }
    static void Put(int32_t r, int32_t g, int32_t b, float x, float y) {
        Orvanta2::gradientColorMap[{r, g, b}] = {x, y};
    }
    static GradientPosition Find(int32_t r, int32_t g, int32_t b) {
        return Orvanta2::FindNearestGradientColor(RGB(r, g, b));
    }
};

TEST_F(GradientTest, SamplesEveryEighthPixelFromRowFourAndALaterSameColourReplaces) {
    // 10 x 13: rows 4 and 12, columns 0 and 8 are sampled.
    const int32_t w = 10;
    const int32_t h = 13;
    std::vector<uint32_t> pixels(size_t(w * h), KImage::packPixel(1, 2, 3, 255));
    pixels[4 * w + 0] = KImage::packPixel(10, 20, 30, 255);
    pixels[4 * w + 8] = KImage::packPixel(40, 50, 60, 255);
    pixels[12 * w + 0] = KImage::packPixel(70, 80, 90, 255);
    pixels[12 * w + 8] = KImage::packPixel(10, 20, 30, 255);
    pixels[5 * w + 1] = KImage::packPixel(99, 99, 99, 255);
    ASSERT_TRUE(guitest::WritePng(dataFile("images/interfaces/gradient2.png"), w, h, pixels));

    Orvanta2::BuildGradientColorMap();
    const std::map<std::array<int32_t, 3>, GradientPosition> expected = {
        {{10, 20, 30}, {8.0f, 12.0f}}, {{40, 50, 60}, {8.0f, 4.0f}}, {{70, 80, 90}, {0.0f, 12.0f}}};
    EXPECT_EQ(Orvanta2::gradientColorMap, expected);
}

TEST_F(GradientTest, APictureOfFourRowsOrNoneAddsNothing) {
    Orvanta2::BuildGradientColorMap();
    EXPECT_TRUE(Orvanta2::gradientColorMap.empty());
    writeImage("images/interfaces/gradient2.png", 16, 4);
    Orvanta2::BuildGradientColorMap();
    EXPECT_TRUE(Orvanta2::gradientColorMap.empty());
    EXPECT_EQ(Find(1, 2, 3), (GradientPosition{0.0f, 0.0f}));
}

TEST_F(GradientTest, NearestColourRules) {
    Put(10, 0, 0, 1.0f, 1.0f);
    Put(0, 0, 10, 2.0f, 2.0f);
    Put(5, 0, 5, 3.0f, 3.0f);
    // Present: its own place.
    EXPECT_EQ(Find(5, 0, 5), (GradientPosition{3.0f, 3.0f}));
    // (0, 0, 10) and (10, 0, 0) are both 10 away: the first in key order wins.
    Orvanta2::gradientColorMap.erase({5, 0, 5});
    EXPECT_EQ(Find(5, 0, 5), (GradientPosition{2.0f, 2.0f}));
    EXPECT_EQ(Find(9, 0, 0), (GradientPosition{1.0f, 1.0f}));
    // Nothing nearer than 900.
    EXPECT_EQ(Find(310, 300, 300), (GradientPosition{0.0f, 0.0f}));
    EXPECT_EQ(Find(309, 300, 300), (GradientPosition{2.0f, 2.0f}));
}

// [SECTION] Saved game and the chosen player's settings

class SavedGameTest : public screentest::CityScreensFixture {
protected:
    void TearDown() override {
        delete Settings::current;
        Settings::current = nullptr;
        screentest::CityScreensFixture::TearDown();
    }
    // The current player's "GAME" part, written as it stands.
    void WriteGamePart(const std::string &bytes) {
        Profile *profile = ProfileManager::GetCurrentProfile();
        ASSERT_NE(profile, nullptr);
        ASSERT_TRUE(testsupport::writeFile(profile->GetSubFilePath("GAME"), bytes));
    }
};

TEST_F(SavedGameTest, AGoodPartIsLoadedAndOneWithABadChecksumStartsANewGame) {
    BuildCity();
    std::unique_ptr<XMLData> saved(
        citytest::ParseXML(R"(<GAME><player><city currentDay="40"/></player></GAME>)"));
    Profile *profile = ProfileManager::GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    saved->Save(profile->GetSubFilePath("GAME").c_str(), true);

    Orvanta2::LoadSavedGame();
    EXPECT_EQ(g_currentDay, 40);
    EXPECT_NE(g_player, nullptr);

    XMLData::ResetCorruptionFlag();
    WriteGamePart("\x01\x02\x03\x04<GAME><player><city currentDay=\"40\"/></player></GAME>");
    Orvanta2::LoadSavedGame();
    EXPECT_TRUE(XMLData::CorruptionDetected());
    EXPECT_EQ(g_currentDay, 0);
    EXPECT_NE(g_player, nullptr) << "a new game has its player";
    XMLData::ResetCorruptionFlag();
}

TEST_F(SavedGameTest, AChosenPlayerWithoutSettingsKeepsTheRecordButReloadsTheTutorialProgress) {
    BuildCity();
    Settings::current = new Settings(nullptr);
    Settings *kept = Settings::current;
    kept->musicVolume = 0.3f;
    ASSERT_NE(g_tutorial, nullptr);
    const std::string id = "TIP_A";
    g_tutorial->tips[id].id = id;
    g_tutorial->tips[id].shown = true;

    std::unique_ptr<XMLData> other(citytest::ParseXML("<GAME><player/></GAME>"));
    Orvanta2::LoadProfileSettings(other.get());
    EXPECT_EQ(Settings::current, kept);
    EXPECT_FLOAT_EQ(Settings::current->musicVolume, 0.3f);
    EXPECT_FALSE(g_tutorial->tips[id].shown) << "progress read from the chosen player's data";

    std::unique_ptr<XMLData> withSettings(
        citytest::ParseXML(R"(<GAME><settings><settingsData musicVolume="0.500000"/></settings></GAME>)"));
    Orvanta2::LoadProfileSettings(withSettings.get());
    EXPECT_NE(Settings::current, nullptr);
    EXPECT_FLOAT_EQ(Settings::current->musicVolume, 0.5f);
}

} // namespace
