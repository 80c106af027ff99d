// Whole games of scripted players on the shipped content, for the balance
// measurement (bench/BalanceRun.cpp) and its smoke test: a new city from the
// staged data with the game's seeding call, then day after day the acts a
// player clicks on the screens (walk to a building, eat, work a shift, take
// a lesson, buy, bank, chat, take a challenge, sleep), each driven through
// the simulation operation that the screen calls. No field is written by
// hand. Every act a screen holds behind a gate of the rules (work, learn,
// upgrade the home, have a child, energy left) asks the simulation's own
// question first, as the screen does; an act past a closed gate is refused
// and counted as a shortcut, which the tests and the table show.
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
    // Takes the challenges in the pie's order, those that wait on savings
    // (the house, the trips) last, and does what each asks; eats, sleeps,
    // works and studies. Books one of the trips the travel agency offers a
    // day, and fetches from the bank the cash for the house's upgrade
    // sessions before it walks to the house.
    Diligent,
    // Works and eats only; takes no challenge.
    Worker,
    // Studies whenever it can afford a lesson, works only for the fees, and
    // with the doctorate spends its days in the laboratory; takes no
    // challenge.
    Student,
    // Eats and sleeps only; takes no challenge.
    Idle,
    // Never eats, never goes to bed before its energy is gone, pays no rent
    // and spends every coin it earns; takes no challenge.
    Reckless,
    // Knows the game: takes the challenges in the diligent player's order
    // and plays its day, and where that player takes a step a day, takes
    // all it can pay for at once: every trip the travel agency offers at
    // one visit, and the house's upgrades while its energy lasts. Once the
    // vote it campaigned for is held, it takes the next challenge the same
    // day as one is done.
    Expert,
};

inline constexpr Strategy kStrategies[] = {Strategy::Diligent, Strategy::Worker, Strategy::Student, Strategy::Idle,
                                           Strategy::Reckless, Strategy::Expert};

// The gates the scripted acts ask before acting, as the screens ask them.
enum class Shortcut {
    // A shift while out of energy, sick or without a job.
    Work,
    // A lesson while out of energy, unqualified or after completion.
    Learn,
    // Work on a house the player does not own and live in.
    UpgradeHome,
    // A child while not married.
    HaveChild,
    // Any other act with no energy left.
    OutOfEnergy,
    // A booking of a trip the travel agency does not offer that day.
    TripNotOffered,
    // A house upgrade session the cash on hand does not pay for.
    UnpaidUpgrade,
};

inline constexpr Shortcut kShortcuts[] = {Shortcut::Work,        Shortcut::Learn,          Shortcut::UpgradeHome,
                                          Shortcut::HaveChild,   Shortcut::OutOfEnergy,    Shortcut::TripNotOffered,
                                          Shortcut::UnpaidUpgrade};

const char *ShortcutName(Shortcut shortcut);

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
    // Mornings of the first eight with rent overdue: the first rent not
    // paid from the first week's wages.
    int32_t firstRentLateDays = 0;
    // Challenges the opponent finished first.
    int32_t challengesLost = 0;
    // The detail types the active challenges asked for that the script has
    // no act for, each once.
    std::vector<std::string> unscripted;
    // The first day that ended with a friend to phone, with a partner, and
    // with a partner who would accept a proposal (0: never).
    int32_t friendDay = 0;
    int32_t dateDay = 0;
    int32_t weddingReadyDay = 0;
    // Acts refused at a closed gate, by gate.
    std::map<Shortcut, int32_t> shortcuts;
    // Intelligence at the end of these days (key: day), and at it the
    // fewest lessons any course takes and the fewest shifts any promotion
    // takes.
    std::map<int32_t, float> intelligence;
    std::map<int32_t, int32_t> fewestLessons;
    std::map<int32_t, int32_t> fewestShifts;
    // Energy and happiness on the eighth morning, after the first week's
    // nights.
    float energyWeek = 0.0f;
    float happinessWeek = 0.0f;
    // Wages of the first seven days' shifts, and the first rent they meet.
    float wagesWeek = 0.0f;
    float firstRent = 0.0f;
    // Elections held after the player campaigned since the one before, and
    // those of them another person won.
    int32_t electionsRun = 0;
    int32_t electionsLost = 0;
    int32_t daysPlayed = 0;
};

// How a game departs from its strategy's plain day.
struct Variation {
    // The player never eats, everything else as the strategy plays.
    bool skipMeals = false;
    // The player campaigns once in each district it trails, once between
    // two elections, and waits for the vote.
    bool minimalCampaign = false;
    // The player also courts from the first day: chats with the people
    // where they are, outings with its friends and the partner daily, the
    // date, the ring and the proposal as soon as each is offered. As a
    // player who follows the game, it takes the next challenge the game
    // points to as soon as one is done, the same day, so the city's people
    // (out once three challenges are done) are met early.
    bool courtDaily = false;
};

// Loads the staged data in `dataFolder` (profiles under `stateFolder`),
// seeds the game, plays `days` days with the strategy, then releases the
// city and the loaded data. An empty result (daysPlayed 0) when no city
// could be built.
GameResult PlayGame(const std::string &dataFolder, const std::string &stateFolder, Strategy strategy,
                    uint32_t seed, int32_t days, Variation variation = {});

// The gated acts on their own, for a test that a closed gate refuses the
// act and counts it: each asks the player's gate, then acts.
class GatedActs {
public:
    explicit GatedActs(std::map<Shortcut, int32_t> &counts) : shortcuts(counts) {}
    bool Work();
    bool Learn(const std::string &courseID);
    // A session on the upgrade; false when refused, at the gate or, as the
    // upgrades panel refuses it, for want of cash.
    bool UpgradeHome(const std::string &upgradeID);
    // Books the trip; false when the agency does not offer it today.
    bool Travel(const std::string &tripID);
    // HaveChild's result, or -1 when refused at the gate.
    int32_t HaveChild();
    // Asks only the energy gate; true when it is open.
    bool Energetic();

private:
    bool Through(bool open, Shortcut shortcut);
    std::map<Shortcut, int32_t> &shortcuts;
};

} // namespace balance
