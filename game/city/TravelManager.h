// TravelManager: the travel agency's trips.
// For now the city-manager frame (the element with its type "travel", an
// empty daily step) and the number of trips of every kind; its own rules
// complete the offers, their rotation and their saved form.
//
// Trip kinds: the category records of the travel agency ("bldg_travel"), in
// table order, each giving the first type code of its list (0 for an empty
// list); a kind's trips are all the records of that type.
#pragma once

#include <cstdint>

#include "game/city/ICityManager.h"

class XMLData;

class TravelManager : public ICityManager {
public:
    // Counts the trips of every kind into Total; the saved element is not
    // read yet.
    explicit TravelManager(XMLData *element = nullptr);
    ~TravelManager() override;

    void save(XMLData *parent) override;
    void advanceDay() override;

    // The trips of all kinds, counted from the record table at every
    // construction; not saved.
    int32_t Total = 0;
};

// The city's travel manager; null while no city exists.
extern TravelManager *g_travelManager;
