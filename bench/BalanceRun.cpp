// The balance measurement (`make balance`): whole 100-day games of the
// scripted players (tests/game/sim/city/BalancePlay.h) on the staged default
// content, five seeds per strategy, and per strategy the median and the
// range over the seeds of the day each quest completed, the final score,
// the money at the end of days 7, 30, 60 and 100, the meals missed, the
// days with nothing done and the failures. A measurement for whoever tunes
// the shipped numbers, not a test.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/game/sim/city/BalancePlay.h"
#include "tests/game/sim/city/DefaultContentPlay.h"

#ifndef ORVANTA_STAGED_DATA
#define ORVANTA_STAGED_DATA "."
#endif

namespace {

constexpr uint32_t kSeeds[] = {1, 2, 3, 4, 5};
constexpr int32_t kDays = 100;
// Days of the courting games: the wedding is due by about the thirtieth.
constexpr int32_t kCourtingDays = 50;
constexpr int kLabelWidth = 26;
constexpr int kCellWidth = 21;

// "median [min-max]" of the values; values of games where the thing did not
// happen are left out, and "n/N" tells how many it happened in.
std::string Cell(std::vector<double> values, size_t games, bool withCount) {
    char text[64];
    if (values.empty()) {
        std::snprintf(text, sizeof text, "-  0/%zu", games);
        return text;
    }
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    if (withCount)
        std::snprintf(text, sizeof text, "%.0f [%.0f-%.0f] %zu/%zu", median, values.front(), values.back(), n, games);
    else
        std::snprintf(text, sizeof text, "%.0f [%.0f-%.0f]", median, values.front(), values.back());
    return text;
}

void Row(const std::string &label, const std::vector<std::string> &cells) {
    std::printf("%-*s", kLabelWidth, label.c_str());
    for (const std::string &cell : cells)
        std::printf(" %-*s", kCellWidth, cell.c_str());
    std::printf("\n");
}

} // namespace

int main() {
    char pattern[] = "/tmp/orvanta-balance-XXXXXX";
    const char *state = mkdtemp(pattern);
    if (!state) {
        std::fprintf(stderr, "balance: cannot make a state folder\n");
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    std::map<balance::Strategy, std::vector<balance::GameResult>> games;
    // The first week of a worker who eats and of one who never does.
    std::vector<balance::GameResult> eats;
    std::vector<balance::GameResult> skips;
    // Diligent games whose campaigns are one visit a trailing district.
    std::vector<balance::GameResult> minimal;
    // Diligent games of a player who also courts from the first day.
    std::vector<balance::GameResult> courting;
    int result = 0;
    {
        defaultcontent::IdleGame game;
        for (balance::Strategy strategy : balance::kStrategies)
            for (uint32_t seed : kSeeds) {
                balance::GameResult played =
                    balance::PlayGame(ORVANTA_STAGED_DATA, state, strategy, seed, kDays);
                if (played.daysPlayed != kDays) {
                    std::fprintf(stderr, "balance: no city from the data in %s\n", ORVANTA_STAGED_DATA);
                    result = 1;
                }
                games[strategy].push_back(played);
            }
        for (uint32_t seed : kSeeds)
            minimal.push_back(
                balance::PlayGame(ORVANTA_STAGED_DATA, state, balance::Strategy::Diligent, seed, kDays,
                                   {.minimalCampaign = true}));
        for (uint32_t seed : kSeeds)
            courting.push_back(balance::PlayGame(ORVANTA_STAGED_DATA, state, balance::Strategy::Diligent, seed,
                                                 kCourtingDays, {.courtDaily = true}));
        for (uint32_t seed : kSeeds) {
            eats.push_back(balance::PlayGame(ORVANTA_STAGED_DATA, state, balance::Strategy::Worker, seed, 7));
            skips.push_back(balance::PlayGame(ORVANTA_STAGED_DATA, state, balance::Strategy::Worker, seed, 7, {.skipMeals = true}));
        }
        game.samples.releaseAll();
    }
    std::error_code ec;
    std::filesystem::remove_all(state, ec);
    if (result != 0) return result;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("Whole games of scripted players: %d days, seeds 1-%zu; each cell is the median "
                "[min-max] over the seeds,\nwith n/N the seeds in which it happened (quests) or "
                "that had any (failures).\n\n",
                kDays, std::size(kSeeds));
    std::vector<std::string> header;
    for (balance::Strategy strategy : balance::kStrategies)
        header.push_back(balance::StrategyName(strategy));
    Row("", header);

    // One row per measured value: the values of each strategy's games.
    const auto row = [&](const std::string &label, const std::function<bool(const balance::GameResult &, double &)> &of,
                         bool withCount) {
        std::vector<std::string> cells;
        for (balance::Strategy strategy : balance::kStrategies) {
            std::vector<double> values;
            for (const balance::GameResult &played : games[strategy])
                if (double value = 0.0; of(played, value)) values.push_back(value);
            cells.push_back(Cell(values, games[strategy].size(), withCount));
        }
        Row(label, cells);
    };

    const std::vector<std::string> &quests = games.begin()->second.front().quests;
    for (const std::string &quest : quests)
        row("day " + quest, [&](const balance::GameResult &played, double &value) {
            auto found = played.questDay.find(quest);
            if (found == played.questDay.end()) return false;
            value = found->second;
            return true;
        }, true);
    row("day all quests done", [&](const balance::GameResult &played, double &value) {
        if (played.questDay.size() != played.quests.size() || played.quests.empty()) return false;
        value = 0.0;
        for (const auto &entry : played.questDay)
            value = std::max(value, static_cast<double>(entry.second));
        return true;
    }, true);
    row("quests done", [](const balance::GameResult &played, double &value) {
        value = static_cast<double>(played.questDay.size());
        return true;
    }, false);
    row("day last quest done", [](const balance::GameResult &played, double &value) {
        if (played.questDay.empty()) return false;
        value = 0.0;
        for (const auto &entry : played.questDay)
            value = std::max(value, static_cast<double>(entry.second));
        return true;
    }, true);
    row("final score", [](const balance::GameResult &played, double &value) {
        value = played.score;
        return true;
    }, false);
    for (int32_t day : {7, 30, 60, 100})
        row("money day " + std::to_string(day), [day](const balance::GameResult &played, double &value) {
            auto found = played.money.find(day);
            value = found == played.money.end() ? 0.0 : static_cast<double>(found->second);
            return true;
        }, false);
    for (int32_t day : {30, 60}) {
        row("intelligence day " + std::to_string(day), [day](const balance::GameResult &played, double &value) {
            auto found = played.intelligence.find(day);
            value = found == played.intelligence.end() ? 0.0 : static_cast<double>(found->second);
            return true;
        }, false);
        row("fewest lessons day " + std::to_string(day), [day](const balance::GameResult &played, double &value) {
            auto found = played.fewestLessons.find(day);
            value = found == played.fewestLessons.end() ? 0.0 : static_cast<double>(found->second);
            return true;
        }, false);
        row("fewest shifts day " + std::to_string(day), [day](const balance::GameResult &played, double &value) {
            auto found = played.fewestShifts.find(day);
            value = found == played.fewestShifts.end() ? 0.0 : static_cast<double>(found->second);
            return true;
        }, false);
    }
    const auto firstDay = [&](const std::string &label, int32_t balance::GameResult::*field) {
        row(label, [field](const balance::GameResult &played, double &value) {
            value = played.*field;
            return value > 0.0;
        }, true);
    };
    firstDay("day first friend", &balance::GameResult::friendDay);
    firstDay("day first date", &balance::GameResult::dateDay);
    firstDay("day wedding possible", &balance::GameResult::weddingReadyDay);
    row("meals missed", [](const balance::GameResult &played, double &value) {
        value = played.mealsMissed;
        return true;
    }, false);
    row("days idle", [](const balance::GameResult &played, double &value) {
        value = played.daysIdle;
        return true;
    }, false);
    row("first idle day", [](const balance::GameResult &played, double &value) {
        value = played.firstIdleDay;
        return played.firstIdleDay > 0;
    }, true);
    const auto failure = [&](const std::string &label, int32_t balance::GameResult::*field) {
        row(label, [field](const balance::GameResult &played, double &value) {
            value = played.*field;
            return value > 0.0;
        }, true);
    };
    failure("fail: days out of money", &balance::GameResult::brokeDays);
    failure("fail: days rent overdue", &balance::GameResult::rentOverdueDays);
    failure("fail: challenges lost", &balance::GameResult::challengesLost);
    failure("fail: first rent late (days)", &balance::GameResult::firstRentLateDays);

    // The first week with and without meals.
    const auto weekEnd = [](const std::vector<balance::GameResult> &played, float balance::GameResult::*field) {
        std::vector<double> values;
        for (const balance::GameResult &one : played)
            values.push_back(one.*field);
        return Cell(values, played.size(), false);
    };
    std::printf("\nThe eighth morning of a worker (energy, happiness): eats %s, %s; skips meals %s, %s\n",
                weekEnd(eats, &balance::GameResult::energyWeek).c_str(),
                weekEnd(eats, &balance::GameResult::happinessWeek).c_str(),
                weekEnd(skips, &balance::GameResult::energyWeek).c_str(),
                weekEnd(skips, &balance::GameResult::happinessWeek).c_str());
    // The tutorial shows the job board and the work button: a worker who
    // works every shift the energy allows from the first day.
    float shortest = 0.0f;
    for (const balance::GameResult &one : eats)
        shortest = shortest == 0.0f ? one.wagesWeek - one.firstRent : std::min(shortest, one.wagesWeek - one.firstRent);
    std::printf("The first week's wages of a worker %s against the first rent %s (%s)\n",
                weekEnd(eats, &balance::GameResult::wagesWeek).c_str(),
                weekEnd(eats, &balance::GameResult::firstRent).c_str(), shortest >= 0.0f ? "paid" : "short");

    // Elections held after a campaign, and those another person won.
    const auto elections = [](const std::vector<balance::GameResult> &played, const char *how) {
        int32_t run = 0;
        int32_t lost = 0;
        int32_t losingGames = 0;
        for (const balance::GameResult &one : played) {
            run += one.electionsRun;
            lost += one.electionsLost;
            if (one.electionsLost > 0) ++losingGames;
        }
        std::printf("A diligent player's %s: %d of %d elections lost, in %d of %zu games\n", how, lost, run,
                    losingGames, played.size());
    };
    elections(games[balance::Strategy::Diligent], "full campaign (the nearest districts while the energy lasts)");
    elections(minimal, "minimal campaign (one visit a district it trails)");

    // The social road of a player who meets people from the first day and
    // the partner daily.
    const auto socialDay = [&](int32_t balance::GameResult::*field) {
        std::vector<double> values;
        for (const balance::GameResult &one : courting)
            if (one.*field > 0) values.push_back(one.*field);
        return Cell(values, courting.size(), true);
    };
    std::printf("A diligent player who also courts daily from the first day: first friend day %s, first date "
                "day %s, wedding possible day %s\n",
                socialDay(&balance::GameResult::friendDay).c_str(), socialDay(&balance::GameResult::dateDay).c_str(),
                socialDay(&balance::GameResult::weddingReadyDay).c_str());

    // The shortcut tests: every act a screen holds behind a gate asked the
    // simulation first; an act refused at a closed gate is a shortcut.
    std::printf("\n");
    for (balance::Shortcut shortcut : balance::kShortcuts) {
        int32_t refused = 0;
        for (const auto &entry : games)
            for (const balance::GameResult &played : entry.second) {
                auto found = played.shortcuts.find(shortcut);
                if (found != played.shortcuts.end()) refused += found->second;
            }
        std::printf("shortcut test, %s: %d acts refused in %zu games (%s)\n", balance::ShortcutName(shortcut),
                    refused, std::size(balance::kStrategies) * std::size(kSeeds), refused == 0 ? "pass" : "FAIL");
    }

    std::set<std::string> unscripted;
    for (const auto &entry : games)
        for (const balance::GameResult &played : entry.second)
            unscripted.insert(played.unscripted.begin(), played.unscripted.end());
    std::printf("\nGoals the script does not play (its day goes to work instead):");
    for (const std::string &type : unscripted)
        std::printf(" %s", type.c_str());
    std::printf("%s\n", unscripted.empty() ? " none" : "");
    std::printf("%zu games in %.1f s\n", std::size(balance::kStrategies) * std::size(kSeeds), seconds);
    return 0;
}
