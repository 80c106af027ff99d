// CityServices: what the characters ask of the city managers above them,
// which they may not include: prices on sale, the tutorial's state, the
// hospital's flu shot and outbreak, building unlocks, share prices, research
// candidates, the mayor and the campaign, trophies, the challenge count and
// the prisoner. The city implements it and installs it when it is linked in;
// the static Get() answers the installed services, else a base whose every
// answer is that of a city without managers (no sale, no tutorial, nothing
// unlocked, no mayor...). Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class Character;
class Datum;
class NPC;

class CityServices {
public:
    virtual ~CityServices() = default;

    // What the record costs (a cost is negative) with the running sale
    // taken off; 0 for no record. The base charges the record's money.
    virtual int32_t SalePrice(Datum *record);
    // The running sale's discount, none without a sale manager.
    virtual std::optional<float> SaleDiscount() { return std::nullopt; }
    // Tutorials are on.
    virtual bool TutorialEnabled() { return false; }
    // The tutorial's tip has been shown.
    virtual bool TutorialShown(const std::string &) { return false; }
    // The hospital's flu shot price, else the record's.
    virtual int32_t FluShotCost(int32_t recordPrice) { return recordPrice; }
    // The building of the running outbreak, empty for none.
    virtual std::string OutbreakBuilding() { return {}; }
    // The building is one of the mall's shops.
    virtual bool IsMallShop(const std::string &) { return false; }
    // Unlocks the building; false when there is no building manager to.
    virtual bool UnlockBuilding(const std::string &) { return false; }
    // The bank's share price of the investment, 0 without a bank.
    virtual int64_t InvestmentPrice(const std::string &) { return 0; }
    // Puts the person forward for the research prize with a random topic
    // (the topic is drawn even when no research manager takes it).
    virtual void AddResearchCandidate(const std::string &) {}
    // Days until the election, none without a mayor manager.
    virtual std::optional<int32_t> DaysUntilElection() { return std::nullopt; }
    // The district leader of the building's district, none without a mayor
    // manager.
    virtual std::optional<std::string> DistrictLeader(const std::string &) { return std::nullopt; }
    virtual void AdjustPopularity(const std::string &, const std::string &, int32_t) {}
    virtual Character *Mayor() { return nullptr; }
    virtual bool HasTrophy(const std::string &) { return false; }
    // The number of completed challenges, none without the challenge
    // manager.
    virtual std::optional<int32_t> CompletedChallenges() { return std::nullopt; }
    virtual NPC *Prisoner() { return nullptr; }

    // The installed services, else the base.
    static CityServices &Get();
    // The services the calls go to, or null for the base; the caller keeps
    // ownership.
    static void Install(CityServices *services);
};

// The current day index: 0 at the start of a city's build, then the saved
// day the player's element holds; raised by the city's daily advance and
// kept when the city is torn down, until the next one is built.
extern int32_t &g_currentDay;
