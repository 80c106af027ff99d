// The city world: the player, the city's people and the thirteen city
// managers, built together from a saved game (or for a new game), advanced
// one day at a time and torn down together. While no world exists the
// player and manager pointers are null and g_cityManagers is empty. Main
// thread only.
#pragma once

#include <cstdint>

class XMLData;

// The current day number: 0 at the start of a build, then the saved day the
// player's element holds; raised by AdvanceDay; kept by DestroyCityWorld.
extern int32_t g_currentDay;

// Builds the world from the saved-game root (null for a new game). Call it
// only while no world exists. Each manager is given its "manager" element
// found by type; one that is missing starts fresh.
void CreateCityWorld(XMLData *root);
// Deletes the player, the NPCs and the managers in table order and clears
// their pointers; safe when some or all of them are already gone.
void DestroyCityWorld();
// Raises the day, runs every manager's daily step in construction order,
// then every character's, then on day 75 the warning that the game ends in
// 25 days.
void AdvanceDay();
