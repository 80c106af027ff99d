#include "game/gui/SoundSystem.h"

#include "engine/core/KGame.h"

void SoundSystem::ReleaseSample(KSound *sample) {
    if (!sample) return;
    if (KGame *game = KGame::getGame()) game->samples.releaseSample(sample);
}
