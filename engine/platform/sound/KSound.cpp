// [SECTION] Module start and end: the device, the tables, the lock, the thread
// [SECTION] Construction and destruction
// [SECTION] Decoder memory callbacks
// [SECTION] Volume, pausing, suspension
#include "engine/platform/sound/KSound.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <strings.h>
#include <thread>

#include "engine/platform/rendering/KDisplay.h"
#include "engine/platform/sound/KManagedSampleList.h"
#include "engine/core/KMiscTools.h"
#include "engine/core/KResource.h"
#include "engine/core/KSysThread.h"
#include "engine/platform/sound/KSoundModule.h"
#include "engine/platform/sound/dsound/Device.h"
#include "engine/platform/sound/dsound/SdlBackend.h"

// The sound device's names used here; HRESULT and Device stay qualified, as
// the graphics device has names of its own for them.
using dsnd::Backend;
using dsnd::BufferDesc;
using dsnd::DSBCAPS_CTRLPAN;
using dsnd::DSBCAPS_CTRLVOLUME;
using dsnd::DSBCAPS_GETCURRENTPOSITION2;
using dsnd::DSBCAPS_GLOBALFOCUS;
using dsnd::DSBCAPS_LOCSOFTWARE;
using dsnd::DSBCAPS_PRIMARYBUFFER;
using dsnd::DSBLOCK_ENTIREBUFFER;
using dsnd::DSBPAN_LEFT;
using dsnd::DSBPAN_RIGHT;
using dsnd::DSBPLAY_LOOPING;
using dsnd::DSBVOLUME_MIN;
using dsnd::DSERR_BUFFERLOST;
using dsnd::DSSCL_PRIORITY;
using dsnd::DS_OK;
using dsnd::SdlBackend;
using dsnd::WAVE_FORMAT_PCM;
using dsnd::WaveFormat;
using dsnd::failed;

dsnd::Device *KSound::directSound = nullptr;

namespace {

size_t memoryRead(void *buffer, size_t size, size_t count, void *source) {
    auto *sound = static_cast<KSound *>(source);
    return sound->readFileBytes(buffer, size, count);
}

int memorySeek(void *source, ogg_int64_t offset, int whence) {
    static_cast<KSound *>(source)->seekFileBytes(offset, whence);
    return 0;
}

int memoryClose(void *source) {
    static_cast<KSound *>(source)->seekFileBytes(0, SEEK_SET);
    return 0;
}

long memoryTell(void *source) {
    return static_cast<long>(static_cast<KSound *>(source)->tellFileBytes());
}

void exitHook() {
    KSound::shutdownModule();
}

} // namespace

// [SECTION] Module start and end

bool KSoundModule::loadFile(const char *path, unsigned char **bytes, uint32_t *size) {
    size_t length = 0;
    if (!KResource::loadResource(path, bytes, &length)) return false;
    if (length > UINT32_MAX) {
        KMiscTools::logLine("Sound: '%s' is too large to load, ERROR", path);
        std::free(*bytes);
        *bytes = nullptr;
        return false;
    }
    *size = static_cast<uint32_t>(length);
    return true;
}

void KSound::initDirectSound() {
    Backend *backend = KSoundModule::backendFactory ? KSoundModule::backendFactory() : new SdlBackend();
    dsnd::HRESULT result = dsnd::Device::create(std::unique_ptr<Backend>(backend), &directSound);
    if (failed(result)) {
        KMiscTools::logLine("Sound: DirectSoundCreate returned 0x%X, ERROR", result);
        directSound = nullptr;
        return;
    }

    KSoundModule::attenuation[0] = DSBVOLUME_MIN;
    for (int i = 1; i <= 100; ++i) {
        double value = std::trunc(-100.0 * std::log(i / 100.0) / std::log(0.92));
        KSoundModule::attenuation[i] = value < DSBVOLUME_MIN ? DSBVOLUME_MIN : static_cast<int32_t>(value);
    }
    KSoundModule::panTable[100] = 0;
    for (int k = 1; k <= 99; ++k) {
        double value = std::trunc(-100.0 * std::log((100 - k) / 100.0) / std::log(0.954999));
        int32_t left = value < DSBPAN_LEFT ? DSBPAN_LEFT : static_cast<int32_t>(value);
        KSoundModule::panTable[100 - k] = left;
        KSoundModule::panTable[100 + k] = -left;
    }
    KSoundModule::panTable[0] = DSBPAN_LEFT;
    KSoundModule::panTable[200] = DSBPAN_RIGHT;
    KMiscTools::logLine("Sound: DirectSound initialized");

    result = directSound->SetCooperativeLevel(KDisplay::gameWindow, DSSCL_PRIORITY);
    if (failed(result)) {
        KMiscTools::logLine("Sound: SetCooperativeLevel returned 0x%X, ERROR", result);
        return;
    }
    BufferDesc desc;
    desc.flags = DSBCAPS_PRIMARYBUFFER;
    result = directSound->CreateSoundBuffer(&desc, &KSoundModule::primaryBuffer);
    if (failed(result)) {
        KMiscTools::logLine("Sound: CreateSoundBuffer (primary) returned 0x%X, ERROR", result);
        return;
    }
    WaveFormat output;
    output.formatTag = WAVE_FORMAT_PCM;
    output.channels = 2;
    output.samplesPerSec = 44100;
    output.bitsPerSample = 16;
    output.blockAlign = 4;
    output.avgBytesPerSec = 176400;
    result = KSoundModule::primaryBuffer->SetFormat(&output);
    if (failed(result)) {
        KMiscTools::logLine("Sound: SetFormat (primary) returned 0x%X, ERROR", result);
        return;
    }
    result = KSoundModule::primaryBuffer->Play(0, 0, DSBPLAY_LOOPING);
    if (failed(result)) {
        KMiscTools::logLine("Sound: play (primary) returned 0x%X, ERROR", result);
        return;
    }
    KMiscTools::logLine("Sound: primary buffer started");
}

void KSound::streamThreadMain(void *, intptr_t) {
    // Real sleeping, not KMiscTools::sleepMs: a test's fake sleep must not
    // turn this loop into a spin.
    while (!KSoundModule::stopThread.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kThreadPeriodMs));
        if (KSoundModule::stopThread.load()) break;
        runStreamPass();
    }
}

void KSound::shutdownModule() {
    if (!KSoundModule::started) return;
    {
        // Holding the sound lock, so no stream pass uses a buffer while the
        // device goes. The output closes before any buffer is released.
        KSoundLockGuard guard;
        if (KSoundModule::primaryBuffer) KSoundModule::primaryBuffer->Release();
        KSoundModule::primaryBuffer = nullptr;
        if (directSound) directSound->Release();
        directSound = nullptr;
        KSoundModule::stopThread.store(true);
    }
    delete KSoundModule::thread; // joins
    KSoundModule::thread = nullptr;
    KSoundModule::started = false;
    KSoundModule::suspended = false;
    KSoundModule::streamMaster = 100;
    KSoundModule::sampleMaster = 100;
}

void KSound::setThreadEnabled(bool enabled) {
    KSoundModule::threadEnabled = enabled;
}

void KSound::setBackendFactory(dsnd::Backend *(*factory)()) {
    KSoundModule::backendFactory = factory;
}

bool KSound::isThreadRunning() {
    return KSoundModule::thread != nullptr;
}

// [SECTION] Construction and destruction

KSound::KSound() {
    if (!KSoundModule::started) {
        initDirectSound();
        KSoundModule::callbacks = {memoryRead, memorySeek, memoryClose, memoryTell};
        if (!KSoundModule::lock) KSoundModule::lock = new KSysLock();
        KSoundModule::stopThread.store(false);
        if (KSoundModule::threadEnabled) {
            KSoundModule::thread = new KSysThread(streamThreadMain, nullptr);
            KSoundModule::thread->setHighestPriority();
        }
        KSoundModule::started = true;
        if (!KSoundModule::exitHookInstalled) {
            KSoundModule::exitHookInstalled = true;
            std::atexit(exitHook);
        }
    }
    vorbisFile = new OggVorbis_File();
    KSoundModule::allSounds.append(this);
}

KSound::~KSound() {
    if (inPlayingList) {
        KSoundLockGuard guard;
        KSoundModule::playingStreams.remove(this);
    } else {
        KSoundModule::allSounds.remove(this);
    }
    inPlayingList = 0;
    unload();
    delete vorbisFile;
}

void KSound::registerSampleFactory() {
    KManagedSampleList::sampleFactory = createSampleObject;
}

KSound *KSound::createSampleObject() {
    return new KSound();
}

int32_t KSound::getFileType(const char *name) {
    if (!name) return -1;
    const char *dot = std::strrchr(name, '.');
    if (!dot) return -1;
    if (strcasecmp(dot + 1, "wav") == 0) return 0;
    if (strcasecmp(dot + 1, "ogg") == 0) return 1;
    return -1;
}

void KSound::unload() {
    if (isStream) stopStream();
    closeDecoder();
    isStream = 0;
    for (int i = 0; i < kMaxVoices; ++i) {
        if (voices[i]) {
            voices[i]->Stop();
            voices[i]->Release();
            voices[i] = nullptr;
        }
        voiceDuplicated[i] = 0;
    }
    loaded = 0;
    std::free(decodeBuffer);
    decodeBuffer = nullptr;
    std::free(fileData);
    fileData = nullptr;
    fileSize = 0;
    readPosition = 0;
    rewindCallback = nullptr;
    fillCallback = nullptr;
    callbackUserData = nullptr;
}

// [SECTION] Decoder memory callbacks

size_t KSound::readFileBytes(void *buffer, size_t size, size_t count) {
    if (!fileData || !buffer || readPosition >= fileSize) return 0;
    size_t wanted = 0;
    if (__builtin_mul_overflow(size, count, &wanted)) wanted = SIZE_MAX;
    size_t available = fileSize - readPosition;
    size_t given = wanted < available ? wanted : available;
    std::memcpy(buffer, fileData + readPosition, given);
    readPosition += static_cast<uint32_t>(given);
    return given;
}

void KSound::seekFileBytes(int64_t offset, int whence) {
    int64_t base = whence == SEEK_CUR ? readPosition : whence == SEEK_END ? fileSize : 0;
    int64_t target = offset > INT64_MAX - base ? INT64_MAX : base + offset;
    if (target < 0) target = 0;
    if (target > fileSize) target = fileSize;
    readPosition = static_cast<uint32_t>(target);
}

uint32_t KSound::tellFileBytes() const {
    return readPosition;
}

bool KSound::openDecoder() {
    closeDecoder();
    readPosition = 0;
    decoderOpen = ov_open_callbacks(this, vorbisFile, nullptr, 0, KSoundModule::callbacks) == 0;
    return decoderOpen;
}

void KSound::closeDecoder() {
    if (decoderOpen) ov_clear(vorbisFile);
    decoderOpen = false;
}

void KSound::setFormat(int32_t channels, int32_t bits, int32_t rate) {
    format = WaveFormat();
    format.formatTag = WAVE_FORMAT_PCM;
    format.channels = static_cast<uint16_t>(channels);
    format.samplesPerSec = static_cast<uint32_t>(rate);
    format.bitsPerSample = static_cast<uint16_t>(bits);
    // Wide arithmetic: the values may come from a file; the device refuses
    // any layout but mono or stereo at 8 or 16 bits.
    format.blockAlign = static_cast<uint16_t>(static_cast<int64_t>(channels) * bits / 8);
    format.avgBytesPerSec =
        static_cast<uint32_t>(static_cast<uint64_t>(format.blockAlign) * format.samplesPerSec);
}

bool KSound::createBuffer(int32_t index, uint32_t bytes) {
    if (voices[index]) {
        voices[index]->Stop();
        voices[index]->Release();
        voices[index] = nullptr;
    }
    voiceDuplicated[index] = 0;
    if (!directSound) return false;
    BufferDesc desc;
    desc.flags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN |
                 DSBCAPS_LOCSOFTWARE;
    desc.bufferBytes = bytes;
    desc.format = &format;
    dsnd::HRESULT result = directSound->CreateSoundBuffer(&desc, &voices[index]);
    if (failed(result)) {
        KMiscTools::logLine("Sound: CreateSoundBuffer (secondary) returned 0x%X, ERROR", result);
        voices[index] = nullptr;
        return false;
    }
    void *area = nullptr;
    uint32_t areaBytes = 0;
    result = voices[index]->Lock(0, 0, &area, &areaBytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
    if (failed(result)) {
        KMiscTools::logLine("Sound: Lock (create secondary) returned 0x%X, ERROR", result);
        return true;
    }
    std::memset(area, 0, areaBytes);
    voices[index]->Unlock(area, areaBytes, nullptr, 0);
    return true;
}

// [SECTION] Volume, pausing, suspension

int32_t KSound::masterFor() const {
    return isStream ? KSoundModule::streamMaster : KSoundModule::sampleMaster;
}

void KSound::applyVoiceVolume(dsnd::Buffer *buffer, int32_t volume, int32_t master, int32_t pan) {
    if (!buffer) return;
    int64_t index = static_cast<int64_t>(volume) * master / 100;
    if (index < 0) index = 0;
    if (index > 99) index = 99;
    buffer->SetVolume(KSoundModule::attenuation[index]);
    if (pan != kKeepPan) buffer->SetPan(KSoundModule::panFor(pan));
}

void KSound::setVolume(int32_t value) {
    volume = value;
    if (!loaded || KSoundModule::suspended) return;
    for (dsnd::Buffer *buffer : voices)
        applyVoiceVolume(buffer, volume, masterFor(), kKeepPan);
}

bool KSound::isPlaying() {
    if (!loaded || paused || KSoundModule::suspended) return false;
    if (isStream) return inPlayingList != 0;
    for (dsnd::Buffer *buffer : voices) {
        uint32_t status = 0;
        if (buffer && !failed(buffer->GetStatus(&status)) && (status & 0x1D)) return true;
    }
    return false;
}

void KSound::setPaused(bool pause) {
    if (!loaded || KSoundModule::suspended) return;
    if (pause) {
        if (paused) return;
        if (isStream) {
            KSoundLockGuard guard;
            if (inPlayingList && voices[0]) {
                voices[0]->GetCurrentPosition(&voicePosition[0], nullptr);
                voices[0]->Stop();
                paused = 1;
            }
        } else if (looping) {
            paused = 1;
            for (int i = 0; i < kMaxVoices; ++i) {
                voiceWasPlaying[i] = 0;
                uint32_t status = 0;
                if (voices[i] && !failed(voices[i]->GetStatus(&status)) && (status & 0x1D)) {
                    voices[i]->GetCurrentPosition(&voicePosition[i], nullptr);
                    voices[i]->Stop();
                    voiceWasPlaying[i] = 1;
                }
            }
        } else {
            // A one-shot sample is stopped; there is nothing to resume.
            stopSample();
        }
        return;
    }

    if (!paused) return;
    if (isStream) {
        KSoundLockGuard guard;
        if (!inPlayingList || !voices[0]) return;
        applyVoiceVolume(voices[0], volume, KSoundModule::streamMaster, pan);
        voices[0]->SetCurrentPosition(voicePosition[0]);
        dsnd::HRESULT result = voices[0]->Play(0, 0, DSBPLAY_LOOPING);
        if (result == DSERR_BUFFERLOST) {
            KMiscTools::logLine("Sound: buffer lost, re-creating for stream");
            createBuffer(0, static_cast<uint32_t>(halfBufferSize) * 2);
            voicePosition[0] = 0;
            result = voices[0] ? voices[0]->Play(0, 0, DSBPLAY_LOOPING) : DSERR_BUFFERLOST;
        }
        if (failed(result)) {
            KMiscTools::logLine("Sound: Play returned 0x%X for stream, WARNING", result);
            return;
        }
        paused = 0;
        voicePosition[0] = UINT32_MAX;
        return;
    }
    if (resumeSample()) paused = 0;
}

bool KSound::resumeSample() {
    dsnd::HRESULT result = DS_OK;
    bool lost = false;
    for (int i = 0; i < kMaxVoices && !lost; ++i) {
        if (!voices[i] || !voiceWasPlaying[i]) continue;
        applyVoiceVolume(voices[i], volume, KSoundModule::sampleMaster, pan);
        voices[i]->SetCurrentPosition(voicePosition[i]);
        result = voices[i]->Play(0, 0, DSBPLAY_LOOPING);
        lost = result == DSERR_BUFFERLOST;
    }
    if (lost) {
        KMiscTools::logLine("Sound: buffer lost, reloading sample before resuming");
        rebuildFromKeptBytes();
        result = DS_OK;
        for (int i = 0; i < kMaxVoices; ++i) {
            if (!voices[i] || !voiceWasPlaying[i]) continue;
            applyVoiceVolume(voices[i], volume, KSoundModule::sampleMaster, pan);
            voices[i]->SetCurrentPosition(voicePosition[i]);
            dsnd::HRESULT played = voices[i]->Play(0, 0, DSBPLAY_LOOPING);
            if (failed(played) && !failed(result)) result = played;
        }
    }
    if (failed(result)) {
        KMiscTools::logLine("Sound: Play returned 0x%X for sample when resuming, WARNING", result);
        return false;
    }
    for (uint8_t &flag : voiceWasPlaying)
        flag = 0;
    return true;
}

void KSound::setMasterVolumes(int32_t streamMaster, int32_t sampleMaster) {
    if (KSoundModule::suspended) return;
    KSoundLockGuard guard;
    KSoundModule::streamMaster = streamMaster;
    KSoundModule::sampleMaster = sampleMaster;
    for (KSound *s = KSoundModule::playingStreams.head; s; s = KList<KSound>::nextOf(s))
        s->setVolume(s->volume);
    for (KSound *s = KSoundModule::allSounds.head; s; s = KList<KSound>::nextOf(s))
        s->setVolume(s->volume);
}

void KSound::suspendAll() {
    if (!KSoundModule::started || KSoundModule::suspended) return;
    KSoundLockGuard guard;
    for (KSound *s = KSoundModule::playingStreams.head; s; s = KList<KSound>::nextOf(s)) {
        if (s->paused) continue;
        s->setPaused(true);
        if (s->paused) s->pausedBySuspend = 1;
    }
    for (KSound *s = KSoundModule::allSounds.head; s; s = KList<KSound>::nextOf(s)) {
        if (s->paused || !s->isPlaying()) continue;
        s->setPaused(true);
        if (s->paused) s->pausedBySuspend = 1;
    }
    KSoundModule::suspended = true;
}

void KSound::resumeAll() {
    if (!KSoundModule::suspended) return;
    KSoundLockGuard guard;
    KSoundModule::suspended = false;
    for (KSound *s = KSoundModule::playingStreams.head; s; s = KList<KSound>::nextOf(s)) {
        if (!s->pausedBySuspend) continue;
        s->setPaused(false);
        s->pausedBySuspend = 0;
    }
    for (KSound *s = KSoundModule::allSounds.head; s; s = KList<KSound>::nextOf(s)) {
        if (!s->pausedBySuspend) continue;
        s->setPaused(false);
        s->pausedBySuspend = 0;
    }
}
