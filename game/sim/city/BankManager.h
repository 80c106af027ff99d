// BankManager: the city's money market. It pays daily interest on every
// person's bank balance and keeps the companies whose shares people hold:
// each day a company's capital moves by its running costs and a random
// swing, and it rises when people spend money on what the company sells.
// The table starts from the investment records and is replaced by a saved
// game's.
#pragma once

#include <algorithm>
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "game/sim/city/ICityManager.h"

class Character;
class EEvent;
class XMLData;

// One company of the money market; copied out by value.
struct Investment {
    float capital = 0.0f; // never below `shares` after a day's update
    int32_t price = 1;    // capital / shares, truncated
    int32_t change = 0;   // price change of the last daily update
    int32_t expenses = 0; // added to the capital every day
    int32_t shares = 1;   // at least 1 wherever a company is entered
    float earningsFactor = 1.0f;
    float volatility = 0.0f; // half-width of the daily swing, as a fraction of capital

    template <class Io, class Self> static void Fields(Io &io, Self &self) {
        io.Value("capital", self.capital);
        io.Value("price", self.price);
        io.Value("change", self.change);
        io.Value("expenses", self.expenses);
        io.Value("shares", self.shares);
        io.Value("volatility", self.volatility);
        io.Value("earningsFactor", self.earningsFactor);
    }
};

class BankManager : public ICityManager {
public:
    // The companies of the investment records in table order, then the
    // saved element (when given), then the two adjustment listeners.
    explicit BankManager(XMLData *element = nullptr);
    ~BankManager() override;

    // A null element changes nothing; otherwise the saved rate and the saved
    // table, which replaces the whole table (children without an id are
    // skipped).
    void load(XMLData *element);
    void save(XMLData *parent) override;
    template <class Io, class Self> static void Fields(Io &io, Self &self) {
        io.Value("interest", self.interest);
        // The saved game, not the records, decides which companies exist:
        // one "investment" a company, under its id; a company without an id
        // is neither saved nor read.
        auto company = [](auto &element, auto &investment) { Investment::Fields(element, investment); };
        if constexpr (Io::kWriting) {
            std::map<std::string, Investment> named = self.investments;
            named.erase("");
            io.Child("investments", [&](auto &list) { list.Entries("investment", "id", named, company); });
        } else {
            self.investments.clear();
            io.Child("investments", [&](auto &list) { list.Entries("investment", "id", self.investments, company); });
            self.investments.erase("");
            for (auto &entry : self.investments) entry.second.shares = std::max<int32_t>(entry.second.shares, 1);
        }
    }
    // Interest for every character in key order, then the day's prices and
    // the change of the player's portfolio value.
    void advanceDay() override;

    // A copy of the company's record; an id the table lacks is entered with
    // the default record, which is returned.
    Investment getInvestment(const std::string &id);
    // Raises the company's capital by earningsFactor times the amount, which
    // is held to at most 798; "" does nothing, an unknown id is entered.
    void adjustCapital(const std::string &id, float amount);
    // "EVENT_INVEST_ADJUST_BY_DATUM": the record's category and what it
    // cost; "EVENT_INVEST_ADJUST_BY_AMOUNT": the building id upper-cased and
    // the amount. Either moves the company that the key names, if any.
    void onInvestAdjust(EEvent *event);

    // What the night pays the character in interest on its bank balance;
    // 0 for an empty or overdrawn account.
    float nightsInterest(Character &character) const;

    // Daily interest in percent of a bank balance.
    float interest = 2.5f;
    // By id, in byte order of the ids.
    std::map<std::string, Investment> investments;
};

// The city's bank manager; null while no city exists.
extern BankManager *g_bankManager;
