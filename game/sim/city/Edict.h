// Edict: one policy of the mayor, a row of the edict table that the "mayor"
// element of the data holds. While it is in force it adds its bonus to the
// player-mayor's daily pay and shifts the mayor's popularity each day in the
// districts of its buildings ("ALL": every standalone building's district).
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct Edict {
    std::string nameID;
    std::string detailID;
    int32_t bonus = 0;
    // Always among the edicts on offer.
    bool fixed = false;
    // Building id (or "ALL") to the daily change in the mayor's popularity.
    std::map<std::string, int32_t> popularity;
};
