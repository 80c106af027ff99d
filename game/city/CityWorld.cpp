#include "game/city/CityWorld.h"

int32_t g_currentDay = 0;
