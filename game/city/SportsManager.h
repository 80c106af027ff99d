// SportsManager: the stadium's team, its games and seasons.
// For now the city-manager frame: construction from the saved "manager"
// element (not read yet), the element with its type "sports", and an empty
// daily step; its own rules complete it.
#pragma once

#include "game/city/ICityManager.h"

class XMLData;

class SportsManager : public ICityManager {
public:
    explicit SportsManager(XMLData *element = nullptr);
    ~SportsManager() override;

    void save(XMLData *parent) override;
    void advanceDay() override;
};

// The city's sports manager; null while no city exists.
extern SportsManager *g_sportsManager;
