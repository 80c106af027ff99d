#include "game/framework/Settings.h"

#include <string>

#include "game/framework/XMLData.h"
#include "tests/game/app/AppFixture.h"

namespace {

using SettingsTest = apptest::AppFixture;

TEST_F(SettingsTest, DefaultsWithoutData) {
    XMLData empty;
    for (XMLData *node : {static_cast<XMLData *>(nullptr), &empty}) {
        Settings settings(node);
        EXPECT_FLOAT_EQ(settings.musicVolume, 0.6f);
        EXPECT_FLOAT_EQ(settings.soundVolume, 1.0f);
        EXPECT_TRUE(settings.fullscreen && settings.widescreen && settings.customCursor && settings.effects &&
                    settings.voiceover);
    }
}

TEST_F(SettingsTest, OnlyPresentValuesChange) {
    XMLData node;
    node.AddChild("settingsData")->SetProperty("musicVolume", "0.25");
    Settings settings(&node);
    EXPECT_FLOAT_EQ(settings.musicVolume, 0.25f);
    EXPECT_FLOAT_EQ(settings.soundVolume, 1.0f);
    EXPECT_TRUE(settings.fullscreen && settings.widescreen && settings.customCursor && settings.effects &&
                settings.voiceover);
}

// A saved volume outside 0 to 1 or no number at all would make a master
// volume no whole percentage can hold.
TEST_F(SettingsTest, SavedVolumesStayBetweenZeroAndOne) {
    struct Case {
        const char *text;
        float music;
    };
    const Case cases[] = {{"1e30", 1.0f}, {"-3", 0.0f}, {"nan", 0.6f}, {"inf", 0.6f}, {"-inf", 0.6f}, {"0.75", 0.75f}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        XMLData node;
        XMLData *data = node.AddChild("settingsData");
        data->SetProperty("musicVolume", c.text);
        data->SetProperty("soundVolume", c.text);
        Settings settings(&node);
        EXPECT_FLOAT_EQ(settings.musicVolume, c.music);
        EXPECT_FLOAT_EQ(settings.soundVolume, c.music == 0.6f ? 1.0f : c.music);
    }
}

TEST_F(SettingsTest, SaveThenReadGivesTheSameValues) {
    Settings original(nullptr);
    original.musicVolume = 0.125f;
    original.soundVolume = 0.5f;
    original.widescreen = false;
    original.effects = false;
    original.fullscreen = false;
    XMLData parent;
    original.save(&parent);
    XMLData *node = parent.GetChild("settings");
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->GetChild("settingsData"), nullptr);
    EXPECT_EQ(node->GetChild("settingsData")->GetProperty("soundVolume"), "0.500000");
    // The layout the game has always written, which older saves hold.
    const std::string layout = R"(<settings><settingsData customCursor="TRUE" effects="FALSE" fullscreen="FALSE")"
                               R"( musicVolume="0.125000" soundVolume="0.500000" voiceover="TRUE" widescreen="FALSE"/>)"
                               R"(</settings>)";
    XMLData written;
    ASSERT_TRUE(written.LoadFromMemory(layout.data(), layout.size(), false, "layout"));
    EXPECT_EQ(node->Write(0), written.Write(0));
    Settings copy(node);
    EXPECT_FLOAT_EQ(copy.musicVolume, 0.125f);
    EXPECT_FLOAT_EQ(copy.soundVolume, 0.5f);
    EXPECT_FALSE(copy.widescreen);
    EXPECT_FALSE(copy.effects);
    EXPECT_FALSE(copy.fullscreen);
    EXPECT_TRUE(copy.customCursor && copy.voiceover);
}

} // namespace
