// TrophyManager: the player's progress towards the game's trophies. For now
// it holds the required counts, the player's counts and the progress
// queries that the characters make, as a city manager without a daily step
// (element with its type "trophy"); its own rules complete the
// "EVENT_TROPHY_ADD" and "EVENT_TROPHY_SET" listeners, the saved counts and
// the reward shown when a trophy is won.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "game/city/ICityManager.h"

class XMLData;

class TrophyManager : public ICityManager {
public:
    explicit TrophyManager(XMLData *element = nullptr);
    ~TrophyManager() override;

    void save(XMLData *parent) override;

    // The count that each trophy requires; fixed.
    static const std::map<std::string, int32_t> &RequiredCounts();

    // count / required; 0 for an id the required table does not hold.
    float getProgress(const std::string &id) const;
    // Progress at least 1.
    bool hasTrophy(const std::string &id) const;

    // The player's count per trophy; a trophy without an entry counts 0.
    std::map<std::string, int32_t> totals;
};

// The city's trophy manager; null while no city exists.
extern TrophyManager *g_trophyManager;
