// The state KSound keeps once for the program: the primary buffer, the
// suspended flag, the master volumes, the volume and pan tables, the
// decoder's memory callbacks, the global sound lock, the sound thread and the
// two sound lists. Shared by KSound's source files only.
#pragma once

#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cstdint>

#include "engine/core/KList.h"
#include "engine/core/KSysLock.h"
#include "engine/platform/sound/KSound.h"

namespace dsnd {
class Backend;
class Buffer;
} // namespace dsnd
class KSysThread;

struct KSoundModule {
    static inline dsnd::Buffer *primaryBuffer = nullptr;
    static inline bool started = false;
    static inline bool suspended = false;
    static inline int32_t streamMaster = 100;
    static inline int32_t sampleMaster = 100;
    // Hundredths of a decibel, by volume 0..100.
    static inline int32_t attenuation[101] = {};
    // Hundredths of a decibel, by pan -100..100 at [pan + 100].
    static inline int32_t panTable[201] = {};
    static inline ov_callbacks callbacks = {};
    static inline KSysLock *lock = nullptr;
    static inline KSysThread *thread = nullptr;
    static inline std::atomic<bool> stopThread{false};
    static inline bool threadEnabled = true;
    static inline bool exitHookInstalled = false;
    static inline dsnd::Backend *(*backendFactory)() = nullptr;
    static inline KList<KSound> allSounds;
    static inline KList<KSound> playingStreams;

    // Reads a whole sound file (through the archives) into memory the caller
    // frees with std::free; the size fits the device's 32-bit sizes. A file
    // too large for them is logged and refused.
    static bool loadFile(const char *path, unsigned char **bytes, uint32_t *size);

    static int32_t panFor(int32_t pan) {
        if (pan < -100) pan = -100;
        if (pan > 100) pan = 100;
        return panTable[pan + 100];
    }
};

// Holds the global sound lock for a scope, when the lock exists.
class KSoundLockGuard {
public:
    KSoundLockGuard() : held(KSoundModule::lock) {
        if (held) held->lock();
    }
    ~KSoundLockGuard() {
        if (held) held->unlock();
    }
    KSoundLockGuard(const KSoundLockGuard &) = delete;
    KSoundLockGuard &operator=(const KSoundLockGuard &) = delete;

private:
    KSysLock *held;
};
