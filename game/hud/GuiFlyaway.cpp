#include "game/hud/GuiFlyaway.h"

// Decorative only; nothing in the game depends on what it shows.
void GuiFlyaway::Create(int32_t, int32_t) {}

void GuiFlyaway::PreloadImages() {}

void GuiFlyaway::ReleaseImages() {}

void GuiFlyaway::UpdateAll() {}
