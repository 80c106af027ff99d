// One reset for the game's tests: every process-wide object of the game
// back to the state a fresh process starts in, in the order the game's own
// shutdown takes them down. Fixtures call it instead of resetting object by
// object; a fixture that owns more (a window, a game object, a data folder)
// resets that itself.
#pragma once

namespace gametest {

// The city world (player, people, managers), the screens and what waits to
// be deleted, the building visit, the record database, the tutorial and the
// router, the day, the application's own state (settings, window placement,
// wide screen on), profiles, the records' derived values, the character and
// save registries, the save requests, the event handler, the corruption
// flag of saved documents, the random generator, the sound system's state,
// the animations, the flying rewards, the unlocked heads, the UI toolkit,
// the element factory's hooks and templates, then the picture and font
// caches and the strings (the simulation's part is ResetSimulation). The merged data document (g_gameData) and the log
// stay: tests install their own document, often one they own, and open
// their own log. Safe to call any number of times.
void ResetToFreshProcess();

} // namespace gametest
