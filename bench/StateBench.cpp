// Reading the player's state folder at its limits: a high-score table of
// 200,000 entries (a hostile or damaged file; the game writes five) loaded
// as the scoreboard loads it, and a saved game just over the size limit,
// which is refused before it is read. Goal: the table under a second on one
// core. `make bench` runs this pinned to one core.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/KAtomicFile.h"
#include "game/framework/StateFile.h"
#include "game/framework/XMLData.h"
#include "game/framework/HighScoreTable.h"

namespace {

std::string MakeFolder() {
    char pattern[] = "/tmp/orvanta-state-bench-XXXXXX";
    const char *made = mkdtemp(pattern);
    return made ? made : "";
}

void BM_HighScoreTableLoad(benchmark::State &state) {
    const std::string folder = MakeFolder();
    const int64_t count = state.range(0);
    std::string text = "<highscores><profiles>\n";
    for (int64_t i = 0; i < count; ++i)
        text += "<player name=\"P" + std::to_string(i) + "\"><score current=\"" + std::to_string(count - i) +
                "\"/></player>\n";
    text += "</profiles></highscores>\n";
    KAtomicFile::write((folder + "/highscores.xml").c_str(), text.data(), text.size());
    HighScoreTable::Init(folder);
    for (auto _ : state) {
        HighScoreTable::Load();
        benchmark::DoNotOptimize(HighScoreTable::GetEntries().size());
    }
    state.counters["entries"] = static_cast<double>(HighScoreTable::GetEntries().size());
    HighScoreTable::Shutdown();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_HighScoreTableLoad)->Arg(40000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A saved game of the limit plus one byte: refused (and moved aside) without
// being read. The file is made again for each round, untimed.
void BM_OversizedSavedGameRefused(benchmark::State &state) {
    const std::string folder = MakeFolder();
    const std::string file = folder + "/v43_Ann__GAME.xml";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        if (FILE *out = std::fopen(file.c_str(), "wb")) std::fclose(out);
        if (truncate(file.c_str(), StateFile::kMaxBytes + 1) != 0) state.SkipWithError("truncate");
        state.ResumeTiming();
        std::unique_ptr<XMLData> game(StateFile::Load(file, true, "GAME"));
        benchmark::DoNotOptimize(game.get());
    }
    StateFile::Reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OversizedSavedGameRefused)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
