// HospitalManager: the superbug, an outbreak that strikes one building of the
// town for a few days, is cured, and strikes again after a pause; and the
// price of the flu shot, which rises during an outbreak. The state is frozen
// while the hospital is locked.
#pragma once

#include <cstdint>
#include <string>

#include "game/sim/city/ICityManager.h"

class XMLData;

class HospitalManager : public ICityManager {
public:
    // The new-game values, then the saved element when one is given.
    explicit HospitalManager(XMLData *element = nullptr);
    ~HospitalManager() override;

    // A missing or empty value keeps the field as it is; a missing building
    // reads as none.
    void load(XMLData *element);
    void save(XMLData *parent) override;
    template <class Io, class Self> static void Fields(Io &io, Self &self) {
        io.Value("isOutbreak", self.isOutbreak);
        io.Value("daysUntilOutbreak", self.daysUntilOutbreak);
        io.Value("daysUntilCure", self.daysUntilCure);
        io.Value("outbreakBuilding", self.outbreakBuilding);
    }
    // Waiting: counts down while above 0, then draws a building by its
    // germs (none, or a locked one, waits 2 or 3 more days) and starts the
    // outbreak. Outbreak: counts down while 1 or more, then ends it. So a
    // count of n ends on the (n + 1)-th advance.
    void advanceDay() override;

    // The building of the running outbreak, in lower case; empty without one.
    std::string getOutbreakBuilding() const { return outbreakBuilding; }
    // The cost of the record "HOSPITAL_FLUSHOT" (a negative money change),
    // times 7.5 and truncated toward zero during an outbreak; 10 without the
    // record.
    int32_t getFluShotCost() const;

    bool isOutbreak = false;
    int32_t daysUntilOutbreak = 11;
    int32_t daysUntilCure = 0;
    std::string outbreakBuilding;

private:
    // Sets the state, then alert 300 with the building's name, the tip
    // "OUTBREAK" and "EVENT_BUILDING_SHOW_SICK".
    void startOutbreak(const std::string &building);
    // Clears the state, then alert 301 and "EVENT_BUILDING_SHOW_SICK".
    void endOutbreak();
};

// The city's hospital manager; null while no city exists.
extern HospitalManager *g_hospitalManager;
