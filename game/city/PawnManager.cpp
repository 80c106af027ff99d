#include "game/city/PawnManager.h"

#include "game/framework/XMLData.h"

PawnManager *g_pawnManager = nullptr;

PawnManager::PawnManager(XMLData *) {}

PawnManager::~PawnManager() = default;

void PawnManager::save(XMLData *parent) {
    AddManagerElement(parent, "pawn");
}

void PawnManager::advanceDay() {}
