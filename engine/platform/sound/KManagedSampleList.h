// KManagedSampleList: the cache of sound samples. getSample shares one loaded
// KSound per lower-cased file name and counts its users; a ".ogg" that cannot
// be loaded is tried as ".wav" and the other way round, filed under the name
// asked for. New samples are made by the process-wide sample factory, which
// the sound layer registers (KSound::registerSampleFactory).
#pragma once

#include <cstdint>

#include "engine/core/KManagedList.h"

class KSound;

class KManagedSample : public KManagedEntry {
public:
    KSound *sample = nullptr;
};

class KManagedSampleList : public KManagedList<KManagedSample> {
public:
    // Makes a new, unloaded sample; null until registered. Tests set it back
    // to null to start clean.
    static KSound *(*sampleFactory)();

    // The shared sample of the file with one more reference, loaded on first
    // use with the three load parameters; null when no sample can be made or
    // neither the file nor its ".wav"/".ogg" twin loads.
    KSound *getSample(const char *fileName, int32_t volume, bool looping, int32_t voices);
    // One reference less, by the sample object; the sample is deleted with
    // its last reference. A sample not in the cache is ignored.
    void releaseSample(KSound *sample);
    // One reference less, by file name.
    void releaseSampleByName(const char *fileName);
    // Deletes every entry and its sample, whatever their counts.
    void releaseAll();
};
