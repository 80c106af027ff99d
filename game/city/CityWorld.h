// The city world: for now only the day counter, which history entries are
// stamped with. The city work completes it (building and tearing down the
// world, the city managers and their registry, the daily advance).
#pragma once

#include <cstdint>

// The current day number; 0 before the first day advance.
extern int32_t g_currentDay;
