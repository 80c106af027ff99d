#include "game/framework/Settings.h"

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
    Settings copy(node);
    EXPECT_FLOAT_EQ(copy.musicVolume, 0.125f);
    EXPECT_FLOAT_EQ(copy.soundVolume, 0.5f);
    EXPECT_FALSE(copy.widescreen);
    EXPECT_FALSE(copy.effects);
    EXPECT_FALSE(copy.fullscreen);
    EXPECT_TRUE(copy.customCursor && copy.voiceover);
}

} // namespace
