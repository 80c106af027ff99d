// OrvantaManager: the quests and their challenges.
// For now the city-manager frame: construction from the saved "manager"
// element (not read yet), the element with its type "challenge", and an empty
// daily step; its own rules complete it.
#pragma once

#include <cstdint>
#include <string>

#include "game/city/ICityManager.h"

class XMLData;

class OrvantaManager : public ICityManager {
public:
    explicit OrvantaManager(XMLData *element = nullptr);
    ~OrvantaManager() override;

    void save(XMLData *parent) override;
    void advanceDay() override;
    // The step after the whole city is loaded; nothing yet.
    void setupAfterLoad();

    // The challenges completed over all the long-term goals. Until the
    // challenges exist this is the count below, which tests set.
    int32_t getNumCompletedChallenges() const { return numCompletedChallenges; }
    int32_t numCompletedChallenges = 0;

    // The number (1 to 38) of a challenge detail's type text, compared
    // exactly; 0 for any other text.
    static int32_t getChallengeDetailType(const std::string &typeText);
};

// The city's challenge manager; null while no city exists.
extern OrvantaManager *g_orvantaManager;
