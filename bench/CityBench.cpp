// The city simulation on the shipped content: the staged data folder is
// loaded as the loading step does, the simple player of the 100-day run
// plays the seeded run up to day 50, and two operations of that mid-game
// city are timed: one whole day's advance (`AdvanceDay`, from the city as
// saved on the morning of day 50, rebuilt untimed before each advance) and
// one whole save (every registered saveable written into one document).
// Goals on one core: a day under 5 ms, a save under 20 ms. `make bench` runs
// this pinned to one core.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "game/framework/EventHandler.h"
#include "tests/game/sim/city/DefaultContentPlay.h"

#ifndef ORVANTA_STAGED_DATA
#define ORVANTA_STAGED_DATA "."
#endif

namespace {

constexpr uint32_t kSeed = 12345;
constexpr int kMidGameDay = 50;

// The city's save on the morning of day 50, after the player's choices.
std::string g_morning;

void RebuildFromMorning() {
    std::unique_ptr<XMLData> root(new XMLData());
    root->LoadFromMemory(g_morning.data(), g_morning.size(), false, "save");
    DestroyCityWorld();
    XMLData *saved = root->GetChild("GAME") ? root->GetChild("GAME") : root.get();
    CreateCityWorld(saved);
}

void AdvanceMidGameDay(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        RebuildFromMorning();
        state.ResumeTiming();
        AdvanceDay();
    }
}

void SaveMidGameCity(benchmark::State &state) {
    RebuildFromMorning();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string document = defaultcontent::SaveCity();
        bytes = document.size();
        benchmark::DoNotOptimize(document);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    char pattern[] = "/tmp/orvanta-citybench-XXXXXX";
    const char *state = mkdtemp(pattern);
    if (!state) {
        std::fprintf(stderr, "city_bench: cannot make a state folder\n");
        return 1;
    }
    int result = 0;
    {
        defaultcontent::IdleGame game;
        defaultcontent::LoadAndBuild(ORVANTA_STAGED_DATA, state, kSeed);
        if (!g_player) {
            std::fprintf(stderr, "city_bench: no city from the data in %s\n", ORVANTA_STAGED_DATA);
            result = 1;
        } else {
            defaultcontent::MarkTipsShown();
            for (int day = 1; day < kMidGameDay; ++day) {
                defaultcontent::PlayDay();
                AdvanceDay();
                defaultcontent::AfterDay();
                defaultcontent::AnimationFrames();
            }
            defaultcontent::PlayDay();
            g_morning = defaultcontent::SaveCity();
            std::printf("Mid-game city: day %d, %zu bytes saved, %d challenges complete\n", g_currentDay + 1,
                        g_morning.size(), g_orvantaManager->getNumCompletedChallenges());

            benchmark::RegisterBenchmark("city/AdvanceDay", AdvanceMidGameDay)->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("city/Save", SaveMidGameCity)->Unit(benchmark::kMillisecond);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
        defaultcontent::Unload();
        game.samples.releaseAll();
    }
    std::error_code ec;
    std::filesystem::remove_all(state, ec);
    return result;
}
