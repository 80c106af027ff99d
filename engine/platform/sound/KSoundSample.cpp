// KSound's samples: loading, the sample builder (WAV walk, Ogg Vorbis decode,
// voices), playing and stopping.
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
using dsnd::DSBLOCK_ENTIREBUFFER;
using dsnd::DSBPLAY_LOOPING;
using dsnd::DSBSIZE_MAX;
using dsnd::DSERR_BUFFERLOST;
using dsnd::failed;

namespace {

uint32_t le32(const uint8_t *p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t le16(const uint8_t *p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

} // namespace

bool KSound::loadSample(const char *path, int32_t sampleVolume, bool sampleLooping, int32_t voiceTotal) {
    if (KSoundModule::suspended || !directSound || !path) return false;
    unsigned char *bytes = nullptr;
    uint32_t size = 0;
    if (!KSoundModule::loadFile(path, &bytes, &size)) return false;
    return buildSample(bytes, size, getFileType(path), sampleVolume, sampleLooping,
                       voiceTotal) == kBuilt;
}

int32_t KSound::buildSample(unsigned char *bytes, uint32_t size, int32_t type, int32_t sampleVolume,
                            bool sampleLooping, int32_t voiceTotal) {
    unload();
    // The bytes are ours from here on; every failure releases them through
    // unload, once.
    reloadLooping = sampleLooping;
    fileData = bytes;
    fileSize = size;
    reloadVoices = voiceTotal;
    fileType = type;
    readPosition = 0;
    if (!directSound) {
        unload();
        return kNoDevice;
    }

    std::vector<uint8_t> pcm;
    int32_t result = type == 0 ? parseWav(pcm) : type == 1 ? decodeOgg(pcm) : kUnknownType;
    if (result != kBuilt) {
        unload();
        return result;
    }

    voiceCount = std::clamp(voiceTotal, 0, kMaxVoices);
    const uint32_t pcmBytes = static_cast<uint32_t>(pcm.size());
    for (int32_t i = 0; i < voiceCount; ++i) {
        if (i > 0 && voices[0] && !failed(directSound->DuplicateSoundBuffer(voices[0], &voices[i]))) {
            voiceDuplicated[i] = 1;
            // A duplicate takes its volume only once it has been changed.
            int32_t current = 0;
            voices[i]->GetVolume(&current);
            voices[i]->SetVolume(current == 0 ? 100 : 0);
            voices[i]->SetVolume(current);
        } else {
            createBuffer(i, pcmBytes);
        }
        if (!voices[i]) {
            unload();
            return kVoiceFailed;
        }
    }

    loaded = 1;
    for (int32_t i = 0; i < voiceCount; ++i) {
        void *area = nullptr;
        uint32_t areaBytes = 0;
        dsnd::HRESULT locked = voices[i]->Lock(0, 0, &area, &areaBytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
        if (failed(locked)) {
            KMiscTools::logLine("Sound: Lock (sample) returned 0x%X, ERROR", locked);
            unload();
            return kLockFailed;
        }
        std::memcpy(area, pcm.data(), std::min(areaBytes, pcmBytes));
        voices[i]->Unlock(area, areaBytes, nullptr, 0);
        voices[i]->SetVolume(KSoundModule::attenuation[std::clamp(sampleVolume, 0, 99)]);
        voices[i]->SetPan(KSoundModule::panFor(pan));
    }
    looping = sampleLooping;
    volume = sampleVolume;
    return kBuilt;
}

int32_t KSound::parseWav(std::vector<uint8_t> &pcm) {
    const uint8_t *bytes = fileData;
    if (!bytes || fileSize < 12 || std::memcmp(bytes, "RIFF", 4) != 0 ||
        std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return kDecodeFailed;
    const uint64_t end = std::min<uint64_t>(static_cast<uint64_t>(le32(bytes + 4)) + 8, fileSize);
    if (end < 20) return kDecodeFailed;

    bool haveFormat = false, haveData = false;
    uint16_t channels = 0, bits = 0;
    uint32_t rate = 0;
    uint64_t at = 12;
    while (!(haveFormat && haveData) && at + 8 <= end) {
        const uint8_t *header = bytes + at;
        const uint64_t start = at + 8;
        const uint64_t length = le32(header + 4);
        const uint64_t stop = std::min(start + length, end);
        if (std::memcmp(header, "fmt ", 4) == 0) {
            // Channels at 10, rate at 12, bits at 22 from the chunk's id: a
            // chunk too short for them counts as missing.
            if (start + 16 <= stop) {
                channels = le16(header + 10);
                rate = le32(header + 12);
                bits = le16(header + 22);
                haveFormat = true;
            }
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (stop - start > DSBSIZE_MAX - pcm.size()) return kDecodeFailed;
            pcm.insert(pcm.end(), bytes + start, bytes + stop);
            haveData = true;
        }
        at = start + length;
    }
    if (!haveFormat) return kDecodeFailed;
    setFormat(channels, bits, static_cast<int32_t>(std::min<uint32_t>(rate, INT32_MAX)));
    return kBuilt;
}

int32_t KSound::decodeOgg(std::vector<uint8_t> &pcm) {
    if (!openDecoder()) return kOggOpenFailed;
    vorbis_info *info = ov_info(vorbisFile, -1);
    if (!info) {
        closeDecoder();
        return kDecodeFailed;
    }
    setFormat(info->channels, 16, static_cast<int32_t>(std::clamp<long>(info->rate, 0, INT32_MAX)));
    std::vector<char> chunk(static_cast<size_t>(halfBufferSize));
    int32_t result = kBuilt;
    for (;;) {
        int section = 0;
        long got = ov_read(vorbisFile, chunk.data(), halfBufferSize, 0, 2, 1, &section);
        if (got == 0) break;
        // The decoded sound must fit one device buffer.
        if (got < 0 || static_cast<uint64_t>(got) > DSBSIZE_MAX - pcm.size()) {
            result = kDecodeFailed;
            break;
        }
        pcm.insert(pcm.end(), chunk.data(), chunk.data() + got);
    }
    closeDecoder();
    return result;
}

void KSound::rebuildFromKeptBytes() {
    // The builder takes the bytes over; they must not be freed on its way in.
    unsigned char *bytes = fileData;
    uint32_t size = fileSize;
    fileData = nullptr;
    fileSize = 0;
    if (!bytes) {
        unload();
        return;
    }
    buildSample(bytes, size, fileType, volume, reloadLooping != 0, reloadVoices);
}

void KSound::playSample() {
    if (!loaded || paused || KSoundModule::suspended) return;
    const int32_t index = nextVoice;
    if (index >= 0 && index < kMaxVoices && voices[index]) {
        const uint32_t flags = looping ? DSBPLAY_LOOPING : 0;
        applyVoiceVolume(voices[index], volume, KSoundModule::sampleMaster, pan);
        voices[index]->SetCurrentPosition(0);
        dsnd::HRESULT result = voices[index]->Play(0, 0, flags);
        if (result == DSERR_BUFFERLOST) {
            KMiscTools::logLine("Sound: buffer lost, reloading sample before playing");
            rebuildFromKeptBytes();
            if (voices[index]) {
                applyVoiceVolume(voices[index], volume, KSoundModule::sampleMaster, pan);
                voices[index]->SetCurrentPosition(0);
                result = voices[index]->Play(0, 0, flags);
            }
        }
        if (failed(result))
            KMiscTools::logLine("Sound: Play returned 0x%X for sample when playing, WARNING", result);
    }
    nextVoice++;
    if (nextVoice >= voiceCount) nextVoice = 0;
}

void KSound::stopSample() {
    if (!loaded || KSoundModule::suspended) return;
    for (dsnd::Buffer *buffer : voices)
        if (buffer) buffer->Stop();
    paused = 0;
}
