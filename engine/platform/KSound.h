// KSound: the engine's sound object. For now it carries only what the sample
// cache needs: construction, deletion, loading a sample from a file, and the
// registration of the cache's sample factory. The sound work builds the
// device, the voices and the streams here.
#pragma once

#include <cstdint>

#include "engine/core/KObjectBase.h"

class KSound : public KObjectListable {
public:
    KSound() = default;
    ~KSound() override = default;

    // Loads a ".wav" or ".ogg" file as a sample with its volume (0..100),
    // looping flag and number of voices. For now true exactly when the file
    // can be opened through the resource layer.
    virtual bool loadSample(const char *path, int32_t volume, bool looping, int32_t voices);
    // Plays the sample on its next free voice. For now it plays nothing.
    void playSample();

    // Makes the sample cache create KSound objects for new samples.
    static void registerSampleFactory();
    // A new, unloaded sound (the factory registerSampleFactory installs).
    static KSound *createSampleObject();
};
