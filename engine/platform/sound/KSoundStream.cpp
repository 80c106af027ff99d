// KSound's streams: an Ogg Vorbis file held in memory or a fill callback,
// played through one looping buffer of two halves that the stream step
// refills behind the play cursor; and the sound thread that runs the step.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/KMiscTools.h"
#include "engine/platform/sound/KSound.h"
#include "engine/platform/sound/KSoundModule.h"
#include "engine/platform/sound/dsound/Device.h"

// The sound device's names used here; HRESULT and Device stay qualified, as
// the graphics device has names of its own for them.
using dsnd::DSBPLAY_LOOPING;
using dsnd::DSBSIZE_MAX;
using dsnd::DSERR_BUFFERLOST;
using dsnd::failed;

bool KSound::loadStream(const char *path) {
    if (KSoundModule::suspended || !path) return false;
    unsigned char *bytes = nullptr;
    uint32_t size = 0;
    if (!KSoundModule::loadFile(path, &bytes, &size)) return false;
    unload();
    halfBufferSize = kDefaultHalfBuffer;
    fileType = 1;
    fileData = bytes;
    fileSize = size;
    readPosition = 0;
    if (!openDecoder()) {
        std::free(fileData);
        fileData = nullptr;
        fileSize = 0;
        return false;
    }
    vorbis_info *info = ov_info(vorbisFile, -1);
    if (!info) return false;
    setFormat(info->channels, 16, static_cast<int32_t>(std::clamp<long>(info->rate, 0, INT32_MAX)));
    return makeStreamBuffers();
}

bool KSound::setStreamCallbacks(int32_t channels, int32_t bitsPerSample, int32_t samplesPerSec,
                                KSoundRewindCallback rewind, KSoundFillCallback fill, void *userData,
                                int32_t halfBufferBytes) {
    unload();
    if (!fill || halfBufferBytes <= 0) return false;
    halfBufferSize = halfBufferBytes;
    fileType = 1;
    rewindCallback = rewind;
    fillCallback = fill;
    callbackUserData = userData;
    setFormat(channels, bitsPerSample, samplesPerSec);
    return makeStreamBuffers();
}

bool KSound::makeStreamBuffers() {
    // Both halves must fit one device buffer.
    if (static_cast<uint64_t>(halfBufferSize) * 2 > DSBSIZE_MAX) return false;
    decodeBuffer = static_cast<uint8_t *>(std::malloc(static_cast<size_t>(halfBufferSize)));
    if (!decodeBuffer) return false;
    if (!createBuffer(0, static_cast<uint32_t>(halfBufferSize) * 2)) {
        std::free(decodeBuffer);
        decodeBuffer = nullptr;
        return false;
    }
    loaded = 1;
    voiceCount = 1;
    isStream = 1;
    return true;
}

bool KSound::playStream(bool loop) {
    if (paused && !KSoundModule::suspended) return false;
    stopStream();
    if (!loaded || !voices[0]) return true;
    // Which list holds the stream is read here, before the flags are reset:
    // while sound is suspended stopStream has not moved it.
    const bool wasPlayingListed = inPlayingList != 0;
    streamLoops = 0;
    nextVoice = 0;
    if (fillCallback && rewindCallback) rewindCallback(callbackUserData);
    if (!refillStream(0) || !refillStream(1)) return false;
    applyVoiceVolume(voices[0], volume, KSoundModule::streamMaster, pan);
    voices[0]->SetCurrentPosition(0);
    dsnd::HRESULT result = voices[0]->Play(0, 0, DSBPLAY_LOOPING);
    if (result == DSERR_BUFFERLOST) {
        KMiscTools::logLine("Sound: buffer lost, re-creating for stream");
        createBuffer(0, static_cast<uint32_t>(halfBufferSize) * 2);
    }
    if (failed(result)) KMiscTools::logLine("Sound: Play returned 0x%X for stream, WARNING", result);

    KSoundLockGuard guard;
    if (wasPlayingListed)
        KSoundModule::playingStreams.remove(this);
    else
        KSoundModule::allSounds.remove(this);
    KSoundModule::playingStreams.append(this);
    inPlayingList = 1;
    streamLoops = loop;
    return true;
}

void KSound::stopStream() {
    if (KSoundModule::suspended) return;
    KSoundLockGuard guard;
    if (inPlayingList) {
        KSoundModule::playingStreams.remove(this);
        KSoundModule::allSounds.append(this);
    }
    if (loaded && isStream && voices[0]) {
        voices[0]->Stop();
        if (!fillCallback && decoderOpen) ov_time_seek(vorbisFile, 0);
    }
    voicePosition[0] = UINT32_MAX;
    paused = 0;
    inPlayingList = 0;
    streamLoops = 0;
}

int32_t KSound::readSource(uint8_t *where, int32_t bytes) {
    if (fillCallback) {
        int32_t given = fillCallback(callbackUserData, where, bytes);
        return std::min(given, bytes);
    }
    if (!decoderOpen) return -1;
    int section = 0;
    long got = ov_read(vorbisFile, reinterpret_cast<char *>(where), bytes, 0, 2, 1, &section);
    return static_cast<int32_t>(std::clamp<long>(got, -1, bytes));
}

void KSound::rewindSource() {
    if (fillCallback) {
        if (rewindCallback) rewindCallback(callbackUserData);
    } else if (decoderOpen) {
        ov_time_seek(vorbisFile, 0);
    }
}

bool KSound::refillStream(int32_t half) {
    if (!voices[0] || !decodeBuffer) return false;
    int32_t got = 0;
    bool justRewound = false;
    while (got < halfBufferSize) {
        int32_t given = readSource(decodeBuffer + got, halfBufferSize - got);
        if (given < 0) return false;
        if (given == 0) {
            // A source that is still empty right after its rewind has nothing
            // to loop: the filling stops rather than spin.
            if (!streamLoops || justRewound) break;
            rewindSource();
            justRewound = true;
            continue;
        }
        justRewound = false;
        got += given;
    }

    void *area = nullptr;
    uint32_t areaBytes = 0;
    dsnd::HRESULT result =
        voices[0]->Lock(static_cast<uint32_t>(half) * static_cast<uint32_t>(halfBufferSize),
                        static_cast<uint32_t>(halfBufferSize), &area, &areaBytes, nullptr, nullptr, 0);
    if (failed(result)) {
        KMiscTools::logLine("Sound: Lock (stream) returned 0x%X, FAILED", result);
        return got > 0;
    }
    uint32_t copied = std::min(areaBytes, static_cast<uint32_t>(got));
    std::memcpy(area, decodeBuffer, copied);
    std::memset(static_cast<uint8_t *>(area) + copied, 0, areaBytes - copied);
    voices[0]->Unlock(area, areaBytes, nullptr, 0);
    return got > 0;
}

bool KSound::updateStream() {
    if (!voices[0] || paused) return false;
    uint32_t playCursor = 0;
    if (failed(voices[0]->GetCurrentPosition(&playCursor, nullptr))) return false;
    const uint32_t half = static_cast<uint32_t>(halfBufferSize);
    bool got;
    if (nextVoice == 0 && playCursor >= half) {
        got = refillStream(0);
        nextVoice = 1;
    } else if (nextVoice == 1 && playCursor < half) {
        got = refillStream(1);
        nextVoice = 0;
    } else {
        return false;
    }
    if (got || streamLoops) return false;
    stopStream();
    return true;
}

void KSound::runStreamPass() {
    KSoundLockGuard guard;
    for (KSound *stream = KSoundModule::playingStreams.head; stream; stream = KList<KSound>::nextOf(stream))
        // A stopped stream has left the list: the pass ends there.
        if (stream->updateStream()) break;
}
