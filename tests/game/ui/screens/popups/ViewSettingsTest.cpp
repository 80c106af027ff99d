// The settings screen over the loaded game: volumes, the six boxes, the
// button back to the main menu and its modes.
#include "game/ui/screens/popups/ViewSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/platform/sound/KSound.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/Settings.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "tests/game/app/RunFixture.h"
#include "tests/support/SoundTestEnvironment.h"

namespace {

std::vector<std::string> popupsSettings;

void KeepPopupSettings(EEvent *event) {
    auto *popup = dynamic_cast<EEventPopup *>(event);
    popupsSettings.push_back(popup ? popup->GetPopupId() + " " + popup->GetTitle() + " " + popup->GetBody() : "?");
}

std::string Box(const char *name) {
    return std::string("<button name=\"") + name + "\"><sprite name=\"check\"/></button>";
}

class ViewSettingsTest : public apptest::RunFixture {
protected:
    void SetUp() override {
        apptest::RunFixture::SetUp();
        popupsSettings.clear();
        std::filesystem::create_directories(dataFile(""));
        std::ofstream out(dataFile("views_nonWide.dat"));
        out << "<data><views><view name=\"VIEWROOT\"/><view name=\"LOADING\"/>"
               "<view name=\"SETTINGS\">"
               "<meter name=\"MTR_MUSIC_VOLUME\"/><meter name=\"MTR_SOUND_VOLUME\"/>"
               "<button name=\"BTN_MUSIC_VOLUME_UP\"/><text name=\"TXT_NO_SOUND\"/>"
            << Box("BTN_CHECKBOX_FULLSCREEN") << Box("BTN_CHECKBOX_WIDESCREEN") << Box("BTN_CHECKBOX_CURSOR")
            << Box("BTN_CHECKBOX_EFFECTS") << Box("BTN_CHECKBOX_VOICEOVER") << Box("BTN_CHECKBOX_TUTORIAL")
            << "<button name=\"BTN_EXIT_TO_MAIN_MENU\" event=\"EVENT_TO_MAIN_MENU\"/>"
               "</view></views></data>";
        out.close();
        Prepare();
        RunFrames(16);
        if (!Settings::current) Orvanta2::InitSettings();
        if (!g_tutorial) g_tutorial = new Tutorial();
        ASSERT_NE(Settings::current, nullptr);
        ASSERT_NE(g_tutorial, nullptr);
        EventHandler::appendStaticCallback("EVENT_POPUP", KeepPopupSettings);
    }

    static ViewSettings *Open(int32_t mode) {
        auto *screen = new ViewSettings();
        screen->mode = mode;
        screen->init();
        View::PushView(screen, false);
        return screen;
    }
    static void Raise(const char *name) { EventHandler::TriggerEvents(new EEvent(name)); }
    static float MeterTarget(ViewSettings *screen, const char *name) {
        auto *meter = dynamic_cast<GuiMeter *>(screen->namedElements[name]);
        return meter ? meter->GetValue(true) : -1.0f;
    }
    static bool Ticked(ViewSettings *screen, const char *box) {
        auto *button = dynamic_cast<GuiButton *>(screen->namedElements[box]);
        KUIElement *check = button ? button->GetElement("check") : nullptr;
        return check && check->visible;
    }
};

TEST_F(ViewSettingsTest, VolumesStepWithinZeroToTenAndApplyEverywhere) {
    Settings::current->musicVolume = 0.6f;
    Settings::current->soundVolume = 0.0f;
    ViewSettings *screen = Open(1);
    EXPECT_EQ(screen->musicLevel, 6);
    for (int i = 0; i < 5; ++i)
        Raise("EVENT_MUSIC_VOLUME_UP");
    EXPECT_EQ(screen->musicLevel, 10);
    EXPECT_FLOAT_EQ(MeterTarget(screen, "MTR_MUSIC_VOLUME"), 1.0f);
    EXPECT_FLOAT_EQ(Settings::current->musicVolume, 1.0f);
    EXPECT_EQ(testsupport::PlayedSampleRecorder::masters().first, 100);

    KSound::setMasterVolumes(50, 50);
    Raise("EVENT_SOUND_VOLUME_DOWN");
    EXPECT_EQ(screen->soundLevel, 0);
    EXPECT_EQ(testsupport::PlayedSampleRecorder::masters(), std::make_pair(100, 0)) << "applied again";
    Raise("EVENT_MUSIC_VOLUME_DOWN");
    Raise("EVENT_SOUND_VOLUME_UP");
    EXPECT_EQ(testsupport::PlayedSampleRecorder::masters(), std::make_pair(90, 10));
    EXPECT_FLOAT_EQ(MeterTarget(screen, "MTR_SOUND_VOLUME"), 0.1f);
    EXPECT_FLOAT_EQ(Settings::current->soundVolume, 0.1f);
}

TEST_F(ViewSettingsTest, StoredVolumesOpenAtTheirNearestLevelClampedToTheRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float stored;
        int32_t musicLevel;
        int32_t soundLevel;
    } cases[] = {{0.7f, 7, 7}, {0.66f, 7, 7}, {5.0f, 10, 10}, {-2.0f, 0, 0}, {nan, 6, 10}};
    for (const Case &c : cases) {
        Settings::current->musicVolume = c.stored;
        Settings::current->soundVolume = c.stored;
        ViewSettings *screen = Open(1);
        EXPECT_EQ(screen->musicLevel, c.musicLevel) << c.stored;
        EXPECT_EQ(screen->soundLevel, c.soundLevel) << c.stored;
        EXPECT_EQ(testsupport::PlayedSampleRecorder::masters(),
                  std::make_pair(c.musicLevel * 10, c.soundLevel * 10))
            << c.stored;
        EXPECT_FLOAT_EQ(Settings::current->musicVolume, c.musicLevel / 10.0f) << c.stored;
        EXPECT_LE(MeterTarget(screen, "MTR_MUSIC_VOLUME"), 1.0f);
        View::PopView(screen);
        PendingGarbage::Flush();
    }
}

TEST_F(ViewSettingsTest, TheExitButtonShowsOnlyAsThePauseScreen) {
    for (int32_t mode : {1, 2, 3}) {
        ViewSettings *screen = Open(mode);
        KUIElement *exit = screen->namedElements["BTN_EXIT_TO_MAIN_MENU"];
        ASSERT_NE(exit, nullptr);
        EXPECT_EQ(exit->visible, mode > 1) << mode;
        View::PopView(screen);
        PendingGarbage::Flush();
    }
}

// Without a sound device the volume rows are hidden and a note says why.
TEST_F(ViewSettingsTest, WithoutASoundDeviceANoteStandsInPlaceOfTheVolumes) {
    dsnd::Device *const device = KSound::directSound;
    ASSERT_NE(device, nullptr) << "the tests' sound module has a device";
    for (const bool withDevice : {true, false}) {
        KSound::directSound = withDevice ? device : nullptr;
        ViewSettings *screen = Open(1);
        KSound::directSound = device;
        for (const char *row : {"MTR_MUSIC_VOLUME", "MTR_SOUND_VOLUME", "BTN_MUSIC_VOLUME_UP"}) {
            ASSERT_NE(screen->namedElements[row], nullptr) << row;
            EXPECT_EQ(screen->namedElements[row]->visible, withDevice) << row;
        }
        ASSERT_NE(screen->namedElements["TXT_NO_SOUND"], nullptr);
        EXPECT_EQ(screen->namedElements["TXT_NO_SOUND"]->visible, !withDevice);
        View::PopView(screen);
        PendingGarbage::Flush();
    }
}

TEST_F(ViewSettingsTest, BackToTheMainMenuClosesOneViewAFrameDownToTheMenu) {
    View *menu = View::GetTopView();
    ASSERT_NE(menu, nullptr);
    View::PushView(new View("ViewMap"), true);
    View::PushView(new View("ViewBuilding"), false);
    ViewSettings *screen = Open(3);
    const size_t before = View::GetViewStack().size();

    Raise("EVENT_TO_MAIN_MENU");
    EXPECT_FALSE(screen->IsActive());
    for (size_t closed = 1; closed <= 3; ++closed) {
        View::UpdateViewStack();
        EXPECT_EQ(View::GetViewStack().size(), before - closed);
    }
    View::UpdateViewStack();
    EXPECT_EQ(View::GetViewStack().size(), before - 3);
    EXPECT_EQ(View::GetTopView(), menu);
    PendingGarbage::Flush();
}

TEST_F(ViewSettingsTest, OpeningShowsTheSettingsWithoutSwitchingAnything) {
    Settings::current->fullscreen = false;
    Settings::current->widescreen = true;
    Settings::current->customCursor = true;
    Settings::current->effects = false;
    Settings::current->voiceover = true;
    g_tutorial->enabled = false;
    window->setSoftwareCursor(false);
    const bool displayWasFullscreen = Orvanta2::fullscreenFlag;

    ViewSettings *screen = Open(1);
    EXPECT_FALSE(screen->fullscreen);
    EXPECT_FALSE(Ticked(screen, "BTN_CHECKBOX_FULLSCREEN"));
    EXPECT_TRUE(Ticked(screen, "BTN_CHECKBOX_WIDESCREEN"));
    EXPECT_TRUE(Ticked(screen, "BTN_CHECKBOX_CURSOR"));
    EXPECT_FALSE(Ticked(screen, "BTN_CHECKBOX_EFFECTS"));
    EXPECT_TRUE(Ticked(screen, "BTN_CHECKBOX_VOICEOVER"));
    EXPECT_FALSE(Ticked(screen, "BTN_CHECKBOX_TUTORIAL"));
    EXPECT_FALSE(Settings::current->fullscreen);
    EXPECT_TRUE(Settings::current->widescreen);
    EXPECT_FALSE(Settings::current->effects);
    EXPECT_EQ(Orvanta2::fullscreenFlag, displayWasFullscreen);
    EXPECT_TRUE(window->hasSoftwareCursor()) << "the cursor choice is applied on opening";
    EXPECT_TRUE(popupsSettings.empty());
}

TEST_F(ViewSettingsTest, AWindowThatDoesNotFitIsRefusedAndTriedAgainOnTheNextClick) {
    Settings::current->fullscreen = true;
    Orvanta2::fullscreenFlag = true;
    window->desktopWidth = 1000;
    window->desktopHeight = 800;
    ViewSettings *screen = Open(2);

    Raise("EVENT_FULLSCREEN");
    EXPECT_TRUE(screen->fullscreen);
    EXPECT_TRUE(Ticked(screen, "BTN_CHECKBOX_FULLSCREEN"));
    EXPECT_TRUE(Settings::current->fullscreen);
    EXPECT_TRUE(Orvanta2::fullscreenFlag);
    EXPECT_EQ(popupsSettings, std::vector<std::string>{"STANDARD SETTINGS_FULLSCREEN_TITLE SETTINGS_FULLSCREEN_BODY"});

    window->desktopWidth = 1920;
    window->desktopHeight = 1080;
    Raise("EVENT_FULLSCREEN");
    EXPECT_FALSE(screen->fullscreen);
    EXPECT_FALSE(Ticked(screen, "BTN_CHECKBOX_FULLSCREEN"));
    EXPECT_FALSE(Settings::current->fullscreen);
    EXPECT_FALSE(Orvanta2::fullscreenFlag);
    EXPECT_EQ(popupsSettings.size(), 1u);
}

TEST_F(ViewSettingsTest, BoxClicksRecordTheirChoice) {
    Settings::current->widescreen = false;
    Settings::current->effects = true;
    Settings::current->voiceover = true;
    Settings::current->customCursor = true;
    g_tutorial->enabled = true;
    const int32_t width = Orvanta2::LogicalWidth();
    ViewSettings *screen = Open(1);

    Raise("EVENT_WIDESCREEN");
    EXPECT_TRUE(Ticked(screen, "BTN_CHECKBOX_WIDESCREEN"));
    EXPECT_TRUE(Settings::current->widescreen);
    EXPECT_EQ(Orvanta2::LogicalWidth(), width) << "the layout stays as chosen at start-up";
    EXPECT_EQ(popupsSettings, std::vector<std::string>{"STANDARD SETTINGS_WIDESCREEN_TITLE SETTINGS_WIDESCREEN_BODY"});

    Raise("EVENT_SPECIAL_EFFECTS");
    Raise("EVENT_VOICEOVER");
    Raise("EVENT_CUSTOM_CURSOR");
    EXPECT_FALSE(Settings::current->effects);
    EXPECT_FALSE(Settings::current->voiceover);
    EXPECT_FALSE(Settings::current->customCursor);
    EXPECT_FALSE(window->hasSoftwareCursor());
    EXPECT_FALSE(Ticked(screen, "BTN_CHECKBOX_CURSOR"));

    Raise("EVENT_TUTORIAL");
    EXPECT_FALSE(g_tutorial->enabled);
    EXPECT_FALSE(Ticked(screen, "BTN_CHECKBOX_TUTORIAL"));
    Raise("EVENT_TUTORIAL");
    EXPECT_TRUE(g_tutorial->enabled);
    EXPECT_EQ(popupsSettings.size(), 1u);
}

} // namespace
