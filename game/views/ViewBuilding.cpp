#include "game/views/ViewBuilding.h"

int32_t visitScore = 0;
