// TravelManager: the travel agency's trips.
// For now the city-manager frame: construction from the saved "manager"
// element (not read yet), the element with its type "travel", and an empty
// daily step; its own rules complete it.
#pragma once

#include "game/city/ICityManager.h"

class XMLData;

class TravelManager : public ICityManager {
public:
    explicit TravelManager(XMLData *element = nullptr);
    ~TravelManager() override;

    void save(XMLData *parent) override;
    void advanceDay() override;
};

// The city's travel manager; null while no city exists.
extern TravelManager *g_travelManager;
