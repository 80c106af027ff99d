// The simulation's part of the one reset for the game's tests: every
// process-wide object of the framework and the simulation back to the state
// a fresh process starts in. The simulation's suite links no screen, so its
// fixtures call this; the game suite's fixtures call ResetToFreshProcess,
// which takes the screens down around it.
#pragma once

namespace gametest {

// The city world (player, people, managers), the record database, the
// tutorial and the router, the day, profiles, the records' derived values,
// the character and save registries, the save requests, the event handler,
// the corruption flag of saved documents, the random generator, the unlocked
// heads, the strings and the wide screen flag (on). The merged data document (g_gameData) and the log
// stay. Safe to call any number of times.
void ResetSimulation();

} // namespace gametest
