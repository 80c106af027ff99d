// Whole games of scripted players on the shipped content, for the balance
// measurement (bench/BalanceRun.cpp) and its smoke test: a new city from the
// staged data with the game's seeding call, then day after day the acts a
// player clicks on the screens (walk to a building, eat, work a shift, take
// a lesson, buy, bank, chat, take a challenge, sleep), each driven through
// the simulation operation that the screen calls. No field is written by
// hand.
//
// The caller provides the clean process-wide state and a KGame, as for
// DefaultContentPlay.h; every game is loaded and released here.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace balance {

enum class Strategy {
    // Takes the challenges in the pie's order and does what each asks; eats,
    // sleeps, works and studies.
    Diligent,
    // Works and eats only.
    Worker,
    // Studies whenever it can afford a lesson, works only for the fees.
    Student,
    // Eats and sleeps only.
    Idle,
    // Never eats, never goes to bed before its energy is gone, pays no rent
    // and spends every coin it earns.
    Reckless,
};

inline constexpr Strategy kStrategies[] = {Strategy::Diligent, Strategy::Worker, Strategy::Student, Strategy::Idle,
                                           Strategy::Reckless};

const char *StrategyName(Strategy strategy);

// What one game showed.
struct GameResult {
    // The quests in the order of the pie's suggestions.
    std::vector<std::string> quests;
    // The day (1 to 100) on which each completed quest completed.
    std::map<std::string, int32_t> questDay;
    int32_t score = 0;
    // Money on hand and in the bank at the end of these days (key: day).
    std::map<int32_t, float> money;
    // Days that ended without a meal.
    int32_t mealsMissed = 0;
    // Days with no act beyond eating, banking and sleeping, and the first
    // of them (0: none).
    int32_t daysIdle = 0;
    int32_t firstIdleDay = 0;
    // Mornings after the first on which the player had less than the
    // cheapest meal costs.
    int32_t brokeDays = 0;
    // Mornings with rent overdue (the city evicts nobody; overdue rent is
    // taken from the wages).
    int32_t rentOverdueDays = 0;
    // Challenges the opponent finished first.
    int32_t challengesLost = 0;
    // The detail types the active challenges asked for that the script has
    // no act for, each once.
    std::vector<std::string> unscripted;
    int32_t daysPlayed = 0;
};

// Loads the staged data in `dataFolder` (profiles under `stateFolder`),
// seeds the game, plays `days` days with the strategy, then releases the
// city and the loaded data. An empty result (daysPlayed 0) when no city
// could be built.
GameResult PlayGame(const std::string &dataFolder, const std::string &stateFolder, Strategy strategy,
                    uint32_t seed, int32_t days);

} // namespace balance
