#include "game/app/Orvanta2.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/platform/rendering/KDisplay.h"
#include "engine/platform/rendering/KWindowD3D9.h"
#include "game/framework/Profile.h"
#include "tests/game/app/AppFixture.h"

namespace {

class Orvanta2Test : public apptest::AppFixture {
protected:
    // The current player's saved game with this "settingsData", or none.
    void saveSettings(const char *fullscreen) {
        ProfileManager::Init(prefix);
        XMLData game;
        game.SetName("GAME");
        game.AddChild("settings")->AddChild("settingsData")->SetProperty("fullscreen", fullscreen);
        game.Save(ProfileManager::GetCurrentProfile()->GetSubFilePath("GAME").c_str(), true);
    }

    // Start-up of a game whose state folder is the fixture's.
    KWindowD3D9 *startUp(Orvanta2 &game) {
        std::strncpy(game.statePath, state.c_str(), sizeof game.statePath - 1);
        return game.startUp();
    }
};

TEST_F(Orvanta2Test, Placement) {
    struct Case {
        bool wide;
        int32_t w, h;
        float scale, x, y;
    };
    const Case cases[] = {
        {false, 1200, 900, 1.0f, 0, 0},   {true, 1600, 900, 1.0f, 0, 0},
        {false, 1920, 1080, 1.2f, 240, 0}, {false, 1280, 1024, 1.0666667f, 0, 32},
        {true, 1920, 1080, 1.2f, 0, 0},
    };
    for (const Case &c : cases) {
        g_widescreen = c.wide;
        ScreenPlacement p = Orvanta2::ComputePlacement(c.w, c.h);
        EXPECT_FLOAT_EQ(p.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_NEAR(p.offsetX, c.x, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(p.offsetY, c.y, 1e-3) << c.w << "x" << c.h;
    }
}

TEST_F(Orvanta2Test, MouseConversionOnlyInFullScreen) {
    g_widescreen = false;
    Orvanta2::placement = Orvanta2::ComputePlacement(1920, 1080);
    Orvanta2::fullscreenFlag = true;
    EXPECT_EQ(Orvanta2::ScreenToGameX(240), 0);
    EXPECT_EQ(Orvanta2::ScreenToGameX(1679), 1199);
    EXPECT_EQ(Orvanta2::ScreenToGameY(1079), 899);
    Orvanta2::fullscreenFlag = false;
    EXPECT_EQ(Orvanta2::ScreenToGameX(240), 240);
    EXPECT_EQ(Orvanta2::ScreenToGameX(1679), 1679);
}

TEST_F(Orvanta2Test, ChoosesTheFullScreenMode) {
    g_widescreen = false;
    struct Case {
        std::vector<KDisplayMode> modes;
        int32_t width, height;
    };
    const Case cases[] = {
        {{{1920, 1080, 32, 60}, {1600, 900, 32, 60}, {1280, 1024, 32, 60}, {1280, 720, 32, 60}, {1024, 768, 32, 60}},
         1280, 1024},
        // Below the display's 60 Hz: skipped in the first pass.
        {{{1600, 1200, 32, 50}, {1920, 1080, 32, 60}}, 1920, 1080},
        // Nothing tall enough: the second pass takes the widest.
        {{{1024, 768, 32, 60}, {800, 600, 32, 60}}, 1024, 768},
        // No mode at all: the desktop.
        {{}, 1920, 1080},
    };
    for (const Case &c : cases) {
        windows->modes = c.modes;
        KWindowD3D9 window;
        Orvanta2::ResetState();
        g_widescreen = false;
        EXPECT_EQ(Orvanta2::ChooseFullscreenMode(&window, 1200, 900), !c.modes.empty());
        EXPECT_EQ(Orvanta2::fullscreenWidth, c.width);
        EXPECT_EQ(Orvanta2::fullscreenHeight, c.height);
    }
}

TEST_F(Orvanta2Test, EqualModesBothStayInOrder) {
    KDisplayMode a{1280, 1024, 32, 60}, b{1280, 1024, 32, 60}, small{800, 600, 32, 60}, big{1920, 1080, 32, 60};
    for (KDisplayMode *mode : {&small, &a, &big, &b})
        EXPECT_TRUE(Orvanta2::AddDisplayMode(mode));
    EXPECT_FALSE(Orvanta2::AddDisplayMode(nullptr));
    const auto &list = *Orvanta2::displayModes;
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].width, 1920);
    EXPECT_EQ(list[1].width, 1280);
    EXPECT_EQ(list[2].width, 1280);
    EXPECT_EQ(list[3].width, 800);
}

TEST_F(Orvanta2Test, FirstRunStartsWithDefaultsInFullScreen) {
    Orvanta2 game;
    KWindowD3D9 *window = startUp(game);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Orvanta2::firstRun);
    EXPECT_TRUE(Orvanta2::fullscreenFlag);
    EXPECT_TRUE(g_widescreen);
    EXPECT_TRUE(KDisplay::cursorHidden);
    EXPECT_TRUE(window->hasSoftwareCursor());
    game.closeWindow(window);
}

TEST_F(Orvanta2Test, WindowThatDoesNotFitStaysFullScreen) {
    saveSettings("FALSE");
    windows->desktopWidth = 1280;
    windows->desktopHeight = 800;
    windows->modes = {{1280, 800, 32, 60}};
    Orvanta2 game;
    KWindowD3D9 *window = startUp(game);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(Orvanta2::firstRun);
    EXPECT_TRUE(Orvanta2::fullscreenFlag);
    EXPECT_FALSE(Settings::current->fullscreen);
    Orvanta2::SetFullscreen(false);
    EXPECT_TRUE(Orvanta2::fullscreenFlag);
    EXPECT_FALSE(Settings::current->fullscreen);
    game.closeWindow(window);
}

TEST_F(Orvanta2Test, SwitchingWritesTheSetting) {
    saveSettings("FALSE");
    Orvanta2 game;
    KWindowD3D9 *window = startUp(game);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(Orvanta2::fullscreenFlag);
    Orvanta2::SetFullscreen(true);
    EXPECT_TRUE(Orvanta2::fullscreenFlag);
    EXPECT_TRUE(Settings::current->fullscreen);
    // A record built while the window exists: its own choice goes into it.
    XMLData node;
    node.AddChild("settingsData")->SetPropertyBool("fullscreen", false);
    auto replacement = std::make_unique<Settings>(&node);
    EXPECT_FALSE(replacement->fullscreen);
    EXPECT_FALSE(Orvanta2::fullscreenFlag);
    EXPECT_TRUE(Settings::current->fullscreen);
    game.closeWindow(window);
}

TEST_F(Orvanta2Test, WindowThatCannotOpenShowsTheBox) {
    d3d9sw::SoftDeviceConfig config;
    config.depthFormats.clear();
    d3d9sw::SoftDeviceConfig::setCurrent(config);
    Orvanta2 game;
    EXPECT_EQ(startUp(game), nullptr);
    ASSERT_FALSE(windows->calls.empty());
    EXPECT_EQ(windows->calls.back().kind, "messageBox");
    EXPECT_EQ(windows->calls.back().caption, "NO_GRAPHICS_DEVICE_TITLE");
    EXPECT_EQ(windows->calls.back().text, "NO_GRAPHICS_DEVICE_TEXT");
}

} // namespace
