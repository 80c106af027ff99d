// The merged data document: one process-wide tree into which the game's data
// files are read one after another at start-up. Characters, the city and the
// views look their elements up in it by name ("npcs", "challenges",
// "mayor", "router", "strings", ...). The application's loading step fills
// it and owns it; null before loading and after shut-down.
#pragma once

class XMLData;

extern XMLData *g_gameData;
