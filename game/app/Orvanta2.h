// Orvanta2: the application object. Start-up opens the log, registers the
// diagnostic channels, points the profile, high-score and unlocked-head
// stores at the state folder, reads the settings, picks the full-screen
// display mode, opens the window and places the logical screen (LW x 900)
// inside a full-screen display. It also owns switching between full screen
// and a window, the game-drawn cursor and the mouse conversion into logical
// coordinates. The run operation builds the layers, drives the frame loop
// and releases everything in a fixed order (Orvanta2Run.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/KImage.h"
#include "engine/platform/os/KWindowSystemTypes.h"
#include "game/ui/widgets/ApplicationListener.h"
#include "game/ui/widgets/KGameWithRenderNow.h"
#include "game/framework/ScreenGeometry.h"

class GuiNotification;
class GuiPerformanceDisplay;
class GuiSprite;
class KUIElement;
class KWindowD3D9;
class XMLData;
struct RGB;

class Orvanta2 : public KGameWithRenderNow, public ScreenGeometry {
public:
    static constexpr int32_t kSaveVersion = 43;

    Orvanta2() = default;

    // The program entry with its application object, which it deletes:
    // archive, strings table, sound probe, state folder, single instance
    // (a start for a folder whose game runs says so on stderr and ends),
    // then the main sequence unless a stop request came first. 0, or the
    // status of the stop request that ended the game (KProcessStop).
    static int Entry(Orvanta2 *game);

    ~Orvanta2() override;
    Orvanta2(const Orvanta2 &) = delete;
    Orvanta2 &operator=(const Orvanta2 &) = delete;

    const char *getTitle() override;
    const char *getName() override { return "Orvanta2"; }
    const char *getPublisher() override { return "Pellorin"; }
    const char *getVersion() override { return "1.00"; }
    // The opened window, or null (after a message box) when none opens.
    KWindowD3D9 *startUp() override;
    // Prepare, frames until the window asks to quit, finish.
    void run() override;
    void closeWindow(KWindowD3D9 *closing) override;

    static void InitDebugChannels();
    // Reads the current player's settings into a new settings record; the
    // first-run flag tells whether the saved game held none.
    static void InitSettings();

    // Switches between full screen and a window; a window that would not fit
    // the desktop is refused and the setting kept.
    static void SetFullscreen(bool wanted);
    static bool CanRunWindowed();
    static void SetCustomCursor(bool on);

    // Picks the full-screen size for a w x h logical screen from the
    // display's modes; false when there is none.
    static bool ChooseFullscreenMode(KWindowD3D9 *target, int32_t w, int32_t h);
    // Keeps the list in descending order; a record equal to one already in
    // it goes after it. False (stop) for null.
    static bool AddDisplayMode(KDisplayMode *mode);
    // The placement of the logical screen in a w x h display.
    static ScreenPlacement ComputePlacement(int32_t w, int32_t h);

    // [SECTION] The run, in parts so that a test can drive frames
    // Builds the layers, the bars, the loading sprites and the root view.
    void PrepareRun();
    // One pass of the main loop; false when the window asks to quit.
    bool RunFrame();
    // After the last frame: when a stop request from outside ended the
    // frames (a signal, the display lost), a game in play on its map is
    // saved first, as leaving the map saves it; then ShutDown.
    void FinishRun();
    // Releases everything, in its fixed order.
    void ShutDown();
    // The merged data document replaced by one that holds the views file.
    static void LoadViews();
    // Reads the remaining data files into the merged document in their fixed
    // order (the narrow layout's "_nonWide" router, scenes, interfaces and
    // templates without the widescreen flag), then the strings, assets,
    // widget rows and templates, and subscribes the saves switch. A missing
    // file is logged and adds nothing.
    static void LoadDataFiles();
    // The whole data load, made once by the loading screen: seed, easings,
    // record database, data files, tutorial, preloads, routes, the player's
    // saved game, music, gradient table, notification widget and pause
    // overlay. Each step replaces what an earlier call made.
    static void LoadingStep();
    static void CreateTutorial();
    static void LoadRouter();
    // Builds the city from the current player's "GAME" part; a missing part
    // or one whose checksum fails builds a new game.
    static void LoadSavedGame();
    // Takes lasting image-cache references to every building's sprites and
    // to the pictures used all over the game.
    static void PreloadImages();
    // The six music streams that open, and the master volumes of the
    // settings.
    static void InitMusicTable();
    // Samples "images/interfaces/gradient2.png" every eighth pixel (rows
    // from 4, columns from 0) into the gradient table.
    static void BuildGradientColorMap();
    // The sampled place of the colour; else the first nearest in table
    // order, (0, 0) when none is nearer than 900.
    static GradientPosition FindNearestGradientColor(const RGB &colour);
    // Another player chosen: the settings of its game data replace the
    // record when it has any; the tutorial progress is reloaded either way.
    static void LoadProfileSettings(XMLData *gameData);
    // The view layer under the game layer, parent of every view.
    static KUIElement *CreateViewLayer();
    // Shows or hides the bars and places the game layer and the loading
    // sprite for the current full-screen flag.
    static void PlaceLayers();

    // Back to the state before start-up (for tests): no window, no modes,
    // no settings record.
    static void ResetState();

    static KWindowD3D9 *gameWindow;
    static int32_t fullscreenWidth;
    static int32_t fullscreenHeight;
    static std::vector<KDisplayMode> *displayModes;
    static bool firstRun;
    // A seed tests fix for the game's random numbers; 0 seeds them from the
    // start time.
    static uint32_t fixedSeed;
    // The picture kept for the window's preview.
    static KImage livePreview;
    // The two letterbox bars, null when the full-screen size is LW x 900.
    static GuiSprite *leftBar;
    static GuiSprite *rightBar;
    static GuiSprite *loadingSprite;
    static GuiPerformanceDisplay *performanceDisplay;
    // Made by the loading step under the game layer, which owns it.
    static GuiNotification *notification;
    // Colour (red, green, blue) to its sampled place; filled once a run.
    static std::map<std::array<int32_t, 3>, GradientPosition> gradientColorMap;
    // Set once the main loop has ended; screens that could close themselves
    // during the shut-down read it.
    static bool mainLoopEnded;
    // When set, ShutDown appends the number of each step it runs (tests).
    static std::vector<int32_t> *shutdownTrace;

private:
    std::string title;
};
