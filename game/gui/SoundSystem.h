// SoundSystem: the game's sound layer. For now it holds only the release of
// a shared sample, which the characters call for the sounds they hold; the
// GUI toolkit work completes it (loading samples, the music queue, fades).
#pragma once

class KSound;

class SoundSystem {
public:
    // One reference less on a sample of the engine's sample cache; null and
    // samples the cache does not hold are ignored, as is a call without a
    // game object.
    static void ReleaseSample(KSound *sample);
};
