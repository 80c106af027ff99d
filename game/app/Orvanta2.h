// Orvanta2: the application object. For now only the run's widescreen flag,
// which the saved characters' map positions depend on; the shell's start-up
// completes the application object and sets the flag from the settings once.
#pragma once

// The map layout of this run: true for the wide layout (1600 logical pixels
// across), false for the narrow one (1200). Fixed at start-up; tests set it.
extern bool g_widescreen;
