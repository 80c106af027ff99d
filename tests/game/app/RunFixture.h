// The application's run on a headless game window with a data folder made
// by the test: PrepareRun, then frames driven one at a time in the loop's
// order at a frame time the test chooses (the fake clock moves with it),
// then the shut-down. A test that does not shut down gets it in TearDown.
// The fake clock follows the frames exactly: at 33.333 ms a frame it moves
// 33 or 34 ms, so that 30 frames make one second, and each frame's frame
// time is the clock's move.
// The profiles live in a state folder inside the test's folder, so the load
// made by the loading screen finds no saved game and builds a new one.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>

#include "game/app/Orvanta2.h"
#include "game/ui/screens/View.h"
#include "game/sim/characters/Character.h"
#include "game/sim/city/CityWorld.h"
#include "game/framework/Datum.h"
#include "game/framework/EventHandler.h"
#include "game/framework/GameData.h"
#include "game/framework/ISaveable.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/SoundSystem.h"
#include "tests/game/ui/widgets/GuiWidgetFixture.h"
#include "tests/game/support/FreshProcess.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "tests/support/TestSupport.h"

namespace apptest {

class RunFixture : public guitest::GuiWidgetTest {
protected:
    void SetUp() override {
        guitest::GuiWidgetTest::SetUp();
        // A run's checks read the last frame presented and the count of
        // frames, never older ones: the window keeps one frame, not eight
        // whole screens for the length of a run.
        testsupport::headless().keptFrames = 1;
        Orvanta2::ResetState();
        g_widescreen = false;
        const std::string state = dir.file("state");
        mkdir(state.c_str(), 0700);
        ProfileManager::Init(state + "/v43_");
        BeginRun();
        clockExact = clockNow;
    }
    void TearDown() override {
        EndRun();
        guitest::GuiWidgetTest::TearDown();
    }

    // A new program object on the fixture's window, not yet prepared.
    void BeginRun() {
        game = std::make_unique<Orvanta2>();
        game->window = window.get();
        Orvanta2::gameWindow = window.get();
        prepared = false;
        shutDown = false;
    }
    // Shuts the run down when it has not been, deletes the program object
    // and resets the game's global state; the window stays.
    void EndRun() {
        if (prepared && !shutDown) ShutDown();
        // The fixture owns the window, not the game.
        game->window = nullptr;
        game.reset();
        gametest::ResetToFreshProcess();
    }

    void Prepare() {
        game->PrepareRun();
        prepared = true;
    }
    // Runs up to `count` frames of `frameMs` each; the number run, counting
    // the one after which the window asked to quit.
    // The frame time of each frame is the whole milliseconds the clock
    // moved, so that the animations see the same time as the clock.
    int32_t RunFrames(int32_t count, double frameMs = kFrameMs) {
        for (int32_t i = 0; i < count; ++i) {
            clockExact += frameMs;
            const int32_t before = clockNow;
            clockNow = static_cast<int32_t>(clockExact + 1e-6);
            setFrameTime(clockNow - before);
            if (!game->RunFrame()) return i + 1;
        }
        return count;
    }
    // Frames presented by the window since the test began.
    static size_t FramesPresented() { return testsupport::headless().framesPresented; }
    void ShutDown() {
        shutDown = true;
        game->ShutDown();
    }

    static constexpr double kFrameMs = 1000.0 / 30.0;

    std::unique_ptr<Orvanta2> game;
    double clockExact = 0.0;
    bool prepared = false;
    bool shutDown = false;
};

} // namespace apptest
