#include "game/hud/GuiFlyaway.h"

// Decorative only; nothing in the game depends on what it shows.
void GuiFlyaway::Create(int32_t, int32_t) {}
