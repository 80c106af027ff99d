#include "game/gui/SoundSystem.h"

#include "engine/core/KGame.h"
#include "engine/core/KMiscTools.h"
#include "engine/platform/KSound.h"

KSound *SoundSystem::LoadSample(const std::string &fileName, int32_t volume, bool loop, int32_t voices) {
    KGame *game = KGame::getGame();
    if (!game) return nullptr;
    // Registered before every look-up, so the cache makes KSound objects
    // whoever set its factory last.
    KSound::registerSampleFactory();
    // A data name is resolved against the data folder (from an archive or
    // on disk); a name that may not leave it resolves to nothing and loads
    // nothing.
    const std::string path = KMiscTools::resolveDataPath(fileName.c_str());
    if (path.empty()) return nullptr;
    return game->samples.getSample(path.c_str(), volume, loop, voices);
}

void SoundSystem::ReleaseSample(KSound *sample) {
    if (!sample) return;
    if (KGame *game = KGame::getGame()) game->samples.releaseSample(sample);
}
