// PawnManager: the pawn shop's stock.
// For now the city-manager frame: construction from the saved "manager"
// element (not read yet), the element with its type "pawn", and an empty
// daily step; its own rules complete it.
#pragma once

#include "game/city/ICityManager.h"

class XMLData;

class PawnManager : public ICityManager {
public:
    explicit PawnManager(XMLData *element = nullptr);
    ~PawnManager() override;

    void save(XMLData *parent) override;
    void advanceDay() override;
};

// The city's pawn manager; null while no city exists.
extern PawnManager *g_pawnManager;
