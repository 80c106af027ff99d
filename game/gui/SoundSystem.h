// SoundSystem: the game's sound layer. For now it holds loading and releasing
// a shared sample, which the characters call for the sounds they hold; the
// GUI toolkit work completes it (the music queue, fades, volumes).
#pragma once

#include <cstdint>
#include <string>

class KSound;

class SoundSystem {
public:
    // The shared sample of the file (a name relative to the data folder,
    // resolved as every data name is) from the engine's sample cache, with one more reference, loaded on
    // first use with the volume (0..100), looping flag and number of voices. Null when the file does not load
    // or there is no game object.
    static KSound *LoadSample(const std::string &fileName, int32_t volume, bool loop, int32_t voices);
    // One reference less on a sample of the engine's sample cache; null and
    // samples the cache does not hold are ignored, as is a call without a
    // game object.
    static void ReleaseSample(KSound *sample);
};
