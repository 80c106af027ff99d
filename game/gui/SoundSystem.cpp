#include "game/gui/SoundSystem.h"

#include "engine/core/KGame.h"
#include "engine/platform/KSound.h"

KSound *SoundSystem::LoadSample(const std::string &fileName, int32_t volume, bool loop, int32_t voices) {
    KGame *game = KGame::getGame();
    if (!game) return nullptr;
    // Registered before every look-up, so the cache makes KSound objects
    // whoever set its factory last.
    KSound::registerSampleFactory();
    // The cache resolves the data name itself: a name that would leave the
    // data loads nothing.
    return game->samples.getSample(fileName.c_str(), volume, loop, voices);
}

void SoundSystem::ReleaseSample(KSound *sample) {
    if (!sample) return;
    if (KGame *game = KGame::getGame()) game->samples.releaseSample(sample);
}
