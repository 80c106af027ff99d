// KSound: the engine's sound object over the DirectSound-like device of
// dsound/. A sound is either
//  - a sample: a whole ".wav" or ".ogg" file decoded once into up to 16 voice
//    buffers that play in turn (KSoundSample.cpp), or
//  - a stream: one looping buffer of two halves that the sound thread refills
//    every 20 ms from an Ogg Vorbis file held in memory or from a fill
//    callback (KSoundStream.cpp).
// The first KSound starts the module (KSound.cpp): the device, the volume
// tables, the global sound lock and the sound thread. An exit hook closes the
// device and joins the thread. Tests switch the thread off before the first
// KSound and run the stream pass themselves; they also pick the backend.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/KList.h"
#include "engine/core/KObjectBase.h"
#include "engine/platform/sound/dsound/DSoundTypes.h"

class KSysLock;
class KSysThread;
struct OggVorbis_File;

namespace dsnd {
class Backend;
class Buffer;
class Device;
} // namespace dsnd

typedef void (*KSoundRewindCallback)(void *userData);
// Gives up to `bytes` PCM bytes into `buffer`: the count given, 0 at the end,
// below 0 on error.
typedef int32_t (*KSoundFillCallback)(void *userData, void *buffer, int32_t bytes);

class KSoundBase : public KObjectListable {
public:
    ~KSoundBase() override = default;
    virtual bool loadSample(const char *path, int32_t volume, bool looping, int32_t voices) = 0;
    virtual bool playStream(bool loop) = 0;
    virtual void stopStream() = 0;
    virtual bool setStreamCallbacks(int32_t channels, int32_t bitsPerSample, int32_t samplesPerSec,
                                    KSoundRewindCallback rewind, KSoundFillCallback fill, void *userData,
                                    int32_t halfBufferBytes) = 0;
    virtual void setPaused(bool pause) = 0;
};

class KSound : public KSoundBase {
public:
    static constexpr int32_t kMaxVoices = 16;
    static constexpr int32_t kDefaultHalfBuffer = 32768;
    static constexpr int32_t kThreadPeriodMs = 20;

    // The sample builder's results.
    enum BuildResult {
        kBuilt = 1,
        kNoDevice = 2,
        kOggOpenFailed = 3,
        kDecodeFailed = 4,
        kUnknownType = 5,
        kVoiceFailed = 6,
        kLockFailed = 7,
    };

    KSound();
    ~KSound() override;
    KSound(const KSound &) = delete;
    KSound &operator=(const KSound &) = delete;

    bool loadSample(const char *path, int32_t volume, bool looping, int32_t voices) override;
    void playSample();
    void stopSample();

    bool loadStream(const char *path);
    bool setStreamCallbacks(int32_t channels, int32_t bitsPerSample, int32_t samplesPerSec,
                            KSoundRewindCallback rewind, KSoundFillCallback fill, void *userData,
                            int32_t halfBufferBytes) override;
    bool playStream(bool loop) override;
    void stopStream() override;

    void setPaused(bool pause) override;
    void setVolume(int32_t volume);
    bool isPlaying();
    void unload();

    // 0 for ".wav", 1 for ".ogg" (the text after the last dot, any case), -1
    // otherwise.
    static int32_t getFileType(const char *name);

    static void setMasterVolumes(int32_t streamMaster, int32_t sampleMaster);
    static void suspendAll();
    static void resumeAll();
    static void registerSampleFactory();
    static KSound *createSampleObject();

    // The device, null when none could be made.
    static dsnd::Device *directSound;

    // The stream step: refills the half the play cursor has left; stops a
    // stream that ran dry. True when the stream was stopped.
    bool updateStream();
    // One pass of the sound thread over the playing streams, under the lock.
    static void runStreamPass();

    // Before the first KSound: false keeps the sound thread from starting.
    static void setThreadEnabled(bool enabled);
    // Before the module starts: the backend the device opens (null restores
    // SDL's).
    static void setBackendFactory(dsnd::Backend *(*factory)());
    // Ends the module as the exit hook does (device closed, then the thread
    // stopped and joined); the next KSound starts it afresh. Every KSound of
    // the program is to be deleted first.
    static void shutdownModule();
    static bool isThreadRunning();

    // What tests read back.
    dsnd::Buffer *voice(int32_t index) const {
        return index >= 0 && index < kMaxVoices ? voices[index] : nullptr;
    }
    int32_t getVoiceCount() const { return voiceCount; }
    int32_t getNextVoice() const { return nextVoice; }
    bool isLoaded() const { return loaded != 0; }
    bool isPaused() const { return paused != 0; }
    const dsnd::WaveFormat &getFormat() const { return format; }

    // The decoder's memory source over the file bytes held in memory.
    size_t readFileBytes(void *buffer, size_t size, size_t count);
    void seekFileBytes(int64_t offset, int whence);
    uint32_t tellFileBytes() const;

private:
    // applyVoiceVolume leaves the voice's pan alone.
    static constexpr int32_t kKeepPan = INT32_MIN;

    static void initDirectSound();
    static void streamThreadMain(void *owner, intptr_t argument);
    static void applyVoiceVolume(dsnd::Buffer *buffer, int32_t volume, int32_t master, int32_t pan);

    bool createBuffer(int32_t index, uint32_t bytes);
    int32_t buildSample(unsigned char *bytes, uint32_t size, int32_t type, int32_t volume, bool looping,
                        int32_t voices);
    int32_t parseWav(std::vector<uint8_t> &pcm);
    int32_t decodeOgg(std::vector<uint8_t> &pcm);
    bool openDecoder();
    void closeDecoder();
    bool makeStreamBuffers();
    bool refillStream(int32_t half);
    int32_t readSource(uint8_t *where, int32_t bytes);
    void rewindSource();
    void setFormat(int32_t channels, int32_t bits, int32_t rate);
    int32_t masterFor() const;
    bool resumeSample();
    void rebuildFromKeptBytes();

    int32_t halfBufferSize = kDefaultHalfBuffer;
    OggVorbis_File *vorbisFile = nullptr;
    bool decoderOpen = false;
    dsnd::WaveFormat format;
    dsnd::Buffer *voices[kMaxVoices] = {};
    uint8_t voiceDuplicated[kMaxVoices] = {};
    uint32_t voicePosition[kMaxVoices] = {};
    // The voices a paused looping sample is to play again.
    uint8_t voiceWasPlaying[kMaxVoices] = {};
    uint8_t loaded = 0;
    uint8_t paused = 0;
    uint8_t pausedBySuspend = 0;
    uint8_t looping = 0;
    int32_t volume = 100;
    int32_t pan = 0;
    int32_t voiceCount = 0;
    int32_t nextVoice = 0;
    uint8_t isStream = 0;
    uint8_t inPlayingList = 0;
    uint8_t streamLoops = 0;
    uint8_t reloadLooping = 0;
    int32_t reloadVoices = 0;
    int32_t fileType = -1;
    unsigned char *fileData = nullptr;
    uint32_t fileSize = 0;
    uint32_t readPosition = 0;
    uint8_t *decodeBuffer = nullptr;
    KSoundRewindCallback rewindCallback = nullptr;
    KSoundFillCallback fillCallback = nullptr;
    void *callbackUserData = nullptr;
};
