// BankManager: the city's money market, the companies whose shares people
// hold. For now the city-manager frame (element with its type "bank", empty
// daily step) and the investment table with its inserting look-up, which
// the characters value their shares by; its own rules complete the interest,
// the daily prices, the capital adjustments and the saved table.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "game/city/ICityManager.h"

class XMLData;

// One company of the money market; copied out by value.
struct Investment {
    float capital = 0.0f;
    int32_t price = 1; // capital / shares, truncated
    int32_t change = 0;
    int32_t expenses = 0;
    int32_t shares = 1;
    float earningsFactor = 1.0f;
    float volatility = 0.0f;
};

class BankManager : public ICityManager {
public:
    explicit BankManager(XMLData *element = nullptr);
    ~BankManager() override;

    void save(XMLData *parent) override;
    void advanceDay() override;

    // A copy of the company's record; an id the table lacks is entered with
    // the default record, which is returned.
    Investment getInvestment(const std::string &id);

    // Daily interest in percent of a bank balance.
    float interest = 2.5f;
    // By id, in byte order of the ids.
    std::map<std::string, Investment> investments;
};

// The city's bank manager; null while no city exists.
extern BankManager *g_bankManager;
