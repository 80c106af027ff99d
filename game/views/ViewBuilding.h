// ViewBuilding: the building screens. For now only the visit score that
// purchases and activities of a companion add to while a building screen is
// open; the building views build the screens, which reset it when a visit
// begins, and the map screen reads and clears it when the visit ends.
#pragma once

#include <cstdint>

extern int32_t visitScore;
