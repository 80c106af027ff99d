// BuildingManager: which buildings of the city are open to the player.
// Every building starts locked and opens when the unlock level reaches its
// number (the player's negativeUnlockLevel while negative, then the number
// of completed challenges; the first completed challenge ends the negative
// levels), when the player holds a job there, or on a
// particular event. The mall is open exactly while one of its six shops is.
// The manager also keeps, for the map and the mall panel, the unlocks not
// shown yet, a voice-over counter per shopkeeper, and five random numbers a
// day for the map's ambient animations.
//
// Lock keys are upper-case building ids; callers pass lower-case ones
// ("bldg_mall"). Saved as "manager" with type "building" and the children
// "locks" (bool map) and "voiceover" (int map).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/sim/city/ICityManager.h"

class XMLData;

class BuildingManager : public ICityManager {
public:
    // Every building record locked with voice-over 5, then the saved
    // element, then the day's random numbers.
    explicit BuildingManager(XMLData *element = nullptr);
    ~BuildingManager() override;

    // A saved "locks" or "voiceover" map replaces the constructor's.
    void load(XMLData *element);
    void save(XMLData *parent) override;
    template <class Io, class Self> static void Fields(Io &io, Self &self) {
        io.Child("locks", [&](auto &list) { list.Map(self.locks); });
        io.Child("voiceover", [&](auto &list) { list.Map(self.voiceover); });
    }
    // Draws the day's random numbers; the locks do not change with the day.
    void advanceDay() override;

    // "" is open; an id without an entry is open and entered so.
    bool isLocked(const std::string &buildingID);
    // Sets one lock: nothing for "" or no change; a mall shop (the id as
    // passed, exact lower case) enters both lists of recent mall unlocks;
    // an unlock raises "EVENT_UNLOCKED_BUILDING" with the upper-case id.
    void setLockedOne(const std::string &buildingID, bool locked);
    // Opens the building and, after a mall shop, the mall.
    void unlock(const std::string &buildingID);
    // Opens every building numbered at most the level (lock entries in key
    // order, those without a record skipped), then sets the mall's lock
    // from its shops.
    void unlockBuildingsUpTo(int32_t level);
    // The unlocks that follow from the loaded player: its unlock level and
    // the buildings of its jobs. Nothing of it is left to animate.
    void setupAfterLoad();
    // After a challenge is completed: the tutorial's own (negative) level
    // gives way to the number of completed challenges, and every building
    // numbered up to it opens (to be announced on the map).
    void unlockForCompletedChallenges(int32_t completed);
    // The six mall shops, exact lower case; the mall itself is none.
    static bool isMallShop(const std::string &buildingID);
    // (value + 1) mod 5, stored under the key as given; a key without an
    // entry counts from 0.
    int32_t nextVoiceover(const std::string &key);
    std::vector<int32_t> getDailyRandoms() const { return dailyRandoms; }
    // Up to five distinct numbers 0..31 in at most 40 draws.
    void rollDailyRandoms();

    std::map<std::string, bool> locks;
    std::map<std::string, int32_t> voiceover;
    // A lock changed since the map last played its unlock animation.
    bool unlockAnimationPending = false;
    // Lower-case ids of mall shops opened since the map (the mall panel)
    // last showed them.
    std::vector<std::string> recentMallUnlocksForMap;
    std::vector<std::string> recentMallUnlocksForMall;
    // The map's building widgets animate lock changes while this is set.
    bool animateLockChanges = true;
    std::vector<int32_t> dailyRandoms;

private:
    void noteMallShopUnlock(const std::string &buildingID);
    // Locks the mall exactly when all six shops are locked.
    void syncMallLock();
};

// The city's building manager; null while no city exists.
extern BuildingManager *g_buildingManager;
