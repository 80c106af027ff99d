// SoundSystem: the game's sound layer over the engine's KSound and the game
// object's sample cache.
//  - Sound effects by file name, shared through the reference-counted sample
//    cache; a file that does not load gives the silent fallback sound, so a
//    caller can always play what it gets.
//  - Named music streams, one of them current, with a queue of names played
//    one after another (cycling when repeat is set) and one volume fade of
//    the current stream.
//  - Master volumes and suspension of all sound while the window is in the
//    background.
// All state is process-wide; main thread only. Update runs once per frame.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

class KManagedSampleList;
class KSound;

class SoundSystem {
public:
    // Creates the fallback sound (a KSound with nothing loaded). Called once
    // at loading, before any sample is asked for.
    static void Init();

    // Pauses every playing sound and holds the music queue and fade.
    static void SuspendAll();
    static void ResumeAll();
    // Master volumes 0..100: music streams first, samples second.
    static void SetVolumes(int32_t streamVolume, int32_t sampleVolume);
    // Ramps the current stream's volume to the target (0..100) over that
    // many updates, from wherever the last fade left it.
    static void FadeMusic(int32_t targetVolume, int32_t frames);

    // The game object's sample cache; null without a game object.
    static KManagedSampleList *GetSampleList();
    // The shared sample of the file (a name relative to the data folder) with
    // one more reference, loaded on first use with the volume (0..100),
    // looping flag and number of voices. The fallback sound when the file
    // does not load (null only before Init).
    static KSound *LoadSample(std::string fileName, int32_t volume, bool loop, int32_t voices);
    // One reference less on a sample of the cache; null, the fallback and
    // samples the cache does not hold are ignored, as is a call without a
    // game object.
    static void ReleaseSample(KSound *sample);
    // One reference less on the sample cached under the file name.
    static void UnloadSample(const std::string &fileName);
    // LoadSample, then plays the result; the caller owns the reference.
    static KSound *PlaySample(std::string fileName, int32_t volume, bool loop, int32_t voices);

    // Loads the Ogg Vorbis file (a data name) as the stream of that music
    // name; nothing is recorded when it does not load.
    static void LoadMusic(std::string musicName, std::string fileName);
    // Unloads and deletes the stream of the name; its file name is kept for
    // a later reload.
    static void UnloadMusic(const std::string &musicName);
    static void UnloadAllMusic();
    // Stops the stream of the name; when the name is the current music,
    // there is no current music afterwards.
    static void StopMusic(const std::string &musicName);
    static void ClearMusicQueue(bool repeat);
    static void QueueMusic(const std::string &musicName);
    // Stops the current music, then plays the stream of the name, which
    // becomes current. A stream that refuses to play is reloaded from its
    // file and tried once more. False when the name has no stream (no music
    // is current then) or the stream did not play.
    static bool PlayMusic(std::string musicName, bool loop);
    // Once per frame: starts the next queued name when the current stream has
    // ended, and steps the fade.
    static void Update();
    // At shut-down: stops the current music, unloads every stream and empties
    // the sample cache. Pointers handed out before are invalid afterwards.
    static void Release();

    // What the state holds, for the settings screen and for tests.
    static KSound *GetFallbackSound();
    static bool IsSuspended();
    // Whether a sound device was opened: without one every sound plays
    // silently and the volumes change nothing.
    static bool HasDevice();
    // The stream loaded under the name, or null.
    static KSound *GetMusic(const std::string &musicName);
    static const std::string &GetCurrentMusic();
    static const std::deque<std::string> &GetMusicQueue();
    static bool GetRepeat();
    // The fade's volume and whether it is still running.
    static float GetFadeVolume();
    static bool IsFading();

    // Back to the state before Init (for tests): Release, the fallback
    // deleted, the queue, flags and fade at their first values.
    static void ResetState();
};
