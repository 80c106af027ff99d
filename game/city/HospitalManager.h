// HospitalManager: the superbug, an outbreak that strikes one building of the
// town for a few days, and the price of the flu shot, which rises during an
// outbreak. For now the fields with their saved element ("hospital") and the
// queries the characters make; its own rules complete the daily step.
#pragma once

#include <cstdint>
#include <string>

#include "game/city/ICityManager.h"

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
};

// The city's hospital manager; null while no city exists.
extern HospitalManager *g_hospitalManager;
