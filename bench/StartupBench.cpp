// A cold start on the shipped content, headless: from the program's first
// steps (the strings table, the game window, the run's set-up) to the first
// frame that shows the main menu. The loading screen loads every data file,
// the records, the fonts and the preloaded pictures and sounds; the two
// splashes and the intro are skipped by a key press each, as a returning
// player would. Each iteration starts from nothing: empty caches, a fresh
// state folder, the toolkit built anew. The clock is the frame count (33 ms
// a frame), so the figure is the work done, not the screens' fixed timings.
// Goal on one core: under 1 s. `make bench` runs this pinned to one core.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KRenderer.h"
#include "engine/platform/video/KVideo.h"
#include "engine/platform/rendering/KWindowD3D9.h"
#include "engine/platform/rendering/KWindowEvent.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "engine/ui/KUIElement.h"
#include "game/app/Orvanta2.h"
#include "game/ui/screens/View.h"
#include "game/sim/characters/Character.h"
#include "game/sim/city/CityWorld.h"
#include "game/framework/Datum.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ISaveable.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/Draw.h"
#include "game/ui/widgets/SoundSystem.h"

#ifndef ORVANTA_STAGED_DATA
#define ORVANTA_STAGED_DATA "."
#endif

namespace {

int32_t g_clock = 0;
KWindowSystemHeadless g_headless;

std::string TopName() {
    View *top = View::GetTopView();
    return top ? top->GetClassName() : std::string();
}

void Press() {
    KWindowEvent event;
    event.type = KWindowEvent::kKeyDown;
    event.keyCode = 32;
    View::HandleWindowEvent(&event);
}

// One start; false when the main menu never came.
bool ColdStart(const std::string &state) {
    Orvanta2::ResetState();
    g_widescreen = true;
    ProfileManager::Init(state + "/v43_");
    auto *game = new Orvanta2();
    game->loadStringTable(KMiscTools::resolveDataPath("init.dat"));
    auto *window = new KWindowD3D9();
    bool reached = window->openGameWindow(Orvanta2::LogicalWidth(), Orvanta2::kLogicalHeight, 32, true, "bench");
    game->window = window;
    Orvanta2::gameWindow = window;
    if (reached) {
        game->PrepareRun();
        Orvanta2::firstRun = false;
        reached = false;
        // Every view of the chain that waits is skipped by a press.
        for (int32_t frame = 0; frame < 2000 && !reached; ++frame) {
            g_clock += 33;
            if (!game->RunFrame()) break;
            const std::string top = TopName();
            if (top == "ViewMain") reached = true;
            else if (top == "ViewPellorinSplash" || top == "ViewStudioSplash" || top == "ViewIntro") Press();
        }
        game->ShutDown();
    }
    game->window = nullptr;
    delete game;
    Orvanta2::ResetState();
    ProfileManager::Reset();
    Character::ResetRegistry();
    ISaveable::ResetRegistry();
    Datum::ResetGlobals();
    EventHandler::reset();
    TessalyExtensions::ResetState();
    SoundSystem::ResetState();
    g_currentDay = 0;
    KUIElement::resetToolkit();
    Draw::ReleaseAll();
    delete window;
    Orvanta2::gameWindow = nullptr;
    return reached;
}

void BM_ColdStartToMainMenu(benchmark::State &bench) {
    g_headless.reset();
    KWindowSystem::set(&g_headless);
    KMiscTools::setClockSource([] { return g_clock; });
    KRenderer::rendererType = KRendererKind::Direct3D9;
    KMiscTools::setDataPath(ORVANTA_STAGED_DATA);
    KVideo::setThreadEnabled(false);
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "orvanta_startup_bench";
    int32_t run = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        const std::string state = (root / std::to_string(run++)).string();
        std::filesystem::remove_all(state);
        std::filesystem::create_directories(state);
        bench.ResumeTiming();
        if (!ColdStart(state)) {
            bench.SkipWithError("the main menu never came");
            break;
        }
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_ColdStartToMainMenu)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
