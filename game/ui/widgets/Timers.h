// Named timers: a profiling aid. A process-wide table holds the clock reading
// (KMiscTools::readClockMs) at which each named timer started; stopping one
// reports its elapsed time on the debug channel. The run loop stops the open
// ones at shut-down and then clears the table. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

// Name to start time in milliseconds, ordered by name.
std::map<std::string, int32_t> &TimerTable();
// Reports and removes the timer; a name not in the table counts as started
// at 0 ms.
void StopTimer(std::string name);
// Stops every timer of the table, in name order.
void ReportOpenTimers();
