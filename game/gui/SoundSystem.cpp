#include "game/gui/SoundSystem.h"

#include "engine/core/KGame.h"
#include "engine/platform/KSound.h"

KSound *SoundSystem::LoadSample(const std::string &fileName, int32_t volume, bool loop, int32_t voices) {
    KGame *game = KGame::getGame();
    if (!game) return nullptr;
    // Registered before every look-up, so the cache makes KSound objects
    // whoever set its factory last.
    KSound::registerSampleFactory();
    // The cache takes the data name itself: it refuses a name that would
    // leave the data folder and resolves the others there (from an archive or
    // on disk). A name resolved here first would be absolute, and refused.
    return game->samples.getSample(fileName.c_str(), volume, loop, voices);
}

void SoundSystem::ReleaseSample(KSound *sample) {
    if (!sample) return;
    if (KGame *game = KGame::getGame()) game->samples.releaseSample(sample);
}
