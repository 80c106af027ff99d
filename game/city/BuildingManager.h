// BuildingManager: the locks of the town's buildings.
// For now the city-manager frame: construction from the saved "manager"
// element (not read yet), the element with its type "building", and an empty
// daily step; its own rules complete it.
#pragma once

#include "game/city/ICityManager.h"

class XMLData;

class BuildingManager : public ICityManager {
public:
    explicit BuildingManager(XMLData *element = nullptr);
    ~BuildingManager() override;

    void save(XMLData *parent) override;
    void advanceDay() override;
    // The step after the whole city is loaded; nothing yet.
    void setupAfterLoad();
};

// The city's building manager; null while no city exists.
extern BuildingManager *g_buildingManager;
