#include "game/city/BankManager.h"

#include "game/framework/XMLData.h"

BankManager *g_bankManager = nullptr;

BankManager::BankManager(XMLData *) {}

BankManager::~BankManager() = default;

void BankManager::save(XMLData *parent) {
    AddManagerElement(parent, "bank");
}

void BankManager::advanceDay() {}

Investment BankManager::getInvestment(const std::string &id) {
    return investments[id];
}
