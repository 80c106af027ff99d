// AlertManager: the player's alerts and phone calls.
// For now the city-manager frame: construction from the saved "manager"
// element (not read yet), the element with its type "alert", and an empty
// daily step; its own rules complete it.
#pragma once

#include "game/city/ICityManager.h"

class XMLData;

class AlertManager : public ICityManager {
public:
    explicit AlertManager(XMLData *element = nullptr);
    ~AlertManager() override;

    void save(XMLData *parent) override;
    void advanceDay() override;
};

// The city's alert manager; null while no city exists.
extern AlertManager *g_alertManager;
