// PrisonManager: the police station's one cell. For now the city-manager
// frame (element with its type "prison", empty daily step) and the prisoner
// that the characters and the views read; its own rules complete arrests,
// releases and the saved state.
#pragma once

#include <cstdint>

#include "game/city/ICityManager.h"

class NPC;
class XMLData;

class PrisonManager : public ICityManager {
public:
    explicit PrisonManager(XMLData *element = nullptr);
    ~PrisonManager() override;

    void save(XMLData *parent) override;
    void advanceDay() override;

    // The NPC in jail; not owned. Null while the cell is empty.
    NPC *prisoner = nullptr;
    int32_t daysUntilRelease = 0;
};

// The city's prison manager; null while no city exists.
extern PrisonManager *g_prisonManager;
