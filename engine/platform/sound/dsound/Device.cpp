#include "engine/platform/sound/dsound/Device.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dsnd {

namespace {

constexpr uint32_t kMinRate = 100;
constexpr uint32_t kMaxRate = 200000;

// One sample of a frame as a signed 16-bit value; mono gives both sides.
inline void readFrame(const uint8_t *data, uint32_t frame, const WaveFormat &format, int32_t &left,
                      int32_t &right) {
    const uint8_t *p = data + static_cast<size_t>(frame) * format.blockAlign;
    if (format.bitsPerSample == 8) {
        left = (static_cast<int32_t>(p[0]) - 128) * 256;
        right = format.channels == 2 ? (static_cast<int32_t>(p[1]) - 128) * 256 : left;
    } else {
        left = static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
        right = format.channels == 2 ? static_cast<int16_t>(static_cast<uint16_t>(p[2] | (p[3] << 8))) : left;
    }
}

bool validSecondaryFormat(const WaveFormat &format) {
    if (format.formatTag != WAVE_FORMAT_PCM) return false;
    if (format.channels != 1 && format.channels != 2) return false;
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return false;
    if (format.samplesPerSec < kMinRate || format.samplesPerSec > kMaxRate) return false;
    return format.blockAlign == format.channels * format.bitsPerSample / 8;
}

} // namespace

double volumeGain(int32_t volume) {
    if (volume <= DSBVOLUME_MIN) return 0.0;
    return std::pow(10.0, static_cast<double>(volume) / 2000.0);
}

// [SECTION] Device

HRESULT Device::create(std::unique_ptr<Backend> backend, Device **device) {
    if (!device) return DSERR_INVALIDPARAM;
    *device = nullptr;
    if (!backend) return DSERR_NODRIVER;
    auto *made = new Device();
    made->output = std::move(backend);
    if (!made->openOutput(kDefaultRate, kDefaultChannels)) {
        delete made;
        return DSERR_NODRIVER;
    }
    *device = made;
    return DS_OK;
}

bool Device::openOutput(int newRate, int newChannels) {
    // Never under the mixer lock: closing waits for a running pull, which
    // takes that lock.
    output->close();
    {
        std::lock_guard<std::mutex> guard(mixerLock);
        rate = newRate;
        channels = newChannels;
    }
    return output->open(newRate, newChannels, [this](int16_t *out, int frames) { mix(out, frames); });
}

uint32_t Device::AddRef() {
    return ++references;
}

uint32_t Device::Release() {
    uint32_t left = --references;
    if (left > 0) return left;
    // The output stops first, so no pull runs while the buffers go.
    if (output) output->close();
    {
        std::lock_guard<std::mutex> guard(mixerLock);
        for (Buffer *buffer : buffers) {
            buffer->device = nullptr;
            buffer->playing = false;
        }
        buffers.clear();
    }
    delete this;
    return 0;
}

HRESULT Device::SetCooperativeLevel(void *, uint32_t level) {
    return level >= 1 && level <= 3 ? DS_OK : DSERR_INVALIDPARAM;
}

HRESULT Device::CreateSoundBuffer(const BufferDesc *desc, Buffer **buffer) {
    if (!desc || !buffer) return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    auto *made = new Buffer();
    made->device = this;
    if (desc->flags & DSBCAPS_PRIMARYBUFFER) {
        made->primary = true;
        made->format.formatTag = WAVE_FORMAT_PCM;
        made->format.channels = static_cast<uint16_t>(channels);
        made->format.samplesPerSec = static_cast<uint32_t>(rate);
        made->format.bitsPerSample = 16;
        made->format.blockAlign = static_cast<uint16_t>(2 * channels);
        made->format.avgBytesPerSec = made->format.samplesPerSec * made->format.blockAlign;
    } else {
        if (!desc->format || !validSecondaryFormat(*desc->format)) {
            delete made;
            return DSERR_BADFORMAT;
        }
        if (desc->bufferBytes < DSBSIZE_MIN || desc->bufferBytes > DSBSIZE_MAX) {
            delete made;
            return DSERR_INVALIDPARAM;
        }
        made->format = *desc->format;
        made->bytes = desc->bufferBytes;
        made->data = std::make_shared<std::vector<uint8_t>>(desc->bufferBytes, 0);
    }
    std::lock_guard<std::mutex> guard(mixerLock);
    buffers.push_back(made);
    *buffer = made;
    return DS_OK;
}

HRESULT Device::DuplicateSoundBuffer(Buffer *source, Buffer **duplicate) {
    if (!source || !duplicate || source->primary || source->device != this) return DSERR_INVALIDPARAM;
    *duplicate = nullptr;
    std::lock_guard<std::mutex> guard(mixerLock);
    auto *made = new Buffer();
    made->device = this;
    made->format = source->format;
    made->bytes = source->bytes;
    made->data = source->data;
    made->volume = source->volume;
    made->pan = source->pan;
    buffers.push_back(made);
    *duplicate = made;
    return DS_OK;
}

void Device::injectLost(Buffer *buffer) {
    if (!buffer) return;
    std::lock_guard<std::mutex> guard(mixerLock);
    buffer->lost = true;
    buffer->playing = false;
}

void Device::forget(Buffer *buffer) {
    buffers.erase(std::remove(buffers.begin(), buffers.end(), buffer), buffers.end());
}

// [SECTION] Mixer

void Device::mix(int16_t *out, int frames) {
    if (!out || frames <= 0) return;
    std::lock_guard<std::mutex> guard(mixerLock);
    size_t values = static_cast<size_t>(frames) * static_cast<size_t>(channels);
    sumScratch.assign(values, 0);
    for (Buffer *buffer : buffers)
        if (!buffer->primary && buffer->playing) mixBuffer(*buffer, sumScratch.data(), frames);
    for (size_t i = 0; i < values; ++i)
        out[i] = static_cast<int16_t>(std::clamp<int32_t>(sumScratch[i], INT16_MIN, INT16_MAX));
}

void Device::mixBuffer(Buffer &buffer, int32_t *sum, int frames) {
    const uint32_t count = buffer.frameCount();
    if (count == 0 || !buffer.data) {
        buffer.playing = false;
        return;
    }
    const uint64_t step =
        (static_cast<uint64_t>(buffer.format.samplesPerSec) << 32) / static_cast<uint64_t>(rate);
    const uint64_t end = static_cast<uint64_t>(count) << 32;
    double gain = volumeGain(buffer.volume);
    double leftGain = gain, rightGain = gain;
    double panGain = std::pow(10.0, -std::abs(static_cast<double>(buffer.pan)) / 2000.0);
    if (buffer.pan < 0) rightGain *= panGain;
    if (buffer.pan > 0) leftGain *= panGain;

    const uint8_t *data = buffer.data->data();
    uint64_t position = buffer.position;
    for (int f = 0; f < frames; ++f) {
        uint32_t frame = static_cast<uint32_t>(position >> 32);
        uint32_t following = frame + 1 < count ? frame + 1 : (buffer.looping ? 0 : frame);
        double fraction = static_cast<double>(position & 0xFFFFFFFFu) / 4294967296.0;
        int32_t l0, r0, l1, r1;
        readFrame(data, frame, buffer.format, l0, r0);
        readFrame(data, following, buffer.format, l1, r1);
        double left = (l0 + (l1 - l0) * fraction) * leftGain;
        double right = (r0 + (r1 - r0) * fraction) * rightGain;
        if (channels == 2) {
            sum[2 * f] += static_cast<int32_t>(std::lrint(left));
            sum[2 * f + 1] += static_cast<int32_t>(std::lrint(right));
        } else {
            sum[f] += static_cast<int32_t>(std::lrint((left + right) / 2));
        }
        position += step;
        if (position >= end) {
            if (!buffer.looping) {
                buffer.playing = false;
                position = 0;
                break;
            }
            position %= end;
        }
    }
    buffer.position = position;
}

// [SECTION] Buffer

uint32_t Buffer::AddRef() {
    return ++references;
}

uint32_t Buffer::Release() {
    uint32_t left = --references;
    if (left > 0) return left;
    if (device) {
        std::lock_guard<std::mutex> guard(device->mixerLock);
        device->forget(this);
    }
    delete this;
    return 0;
}

HRESULT Buffer::Lock(uint32_t offset, uint32_t count, void **audio1, uint32_t *bytes1, void **audio2,
                     uint32_t *bytes2, uint32_t flags) {
    if (!device) return DSERR_UNINITIALIZED;
    if (!audio1 || !bytes1) return DSERR_INVALIDPARAM;
    if (primary) return DSERR_INVALIDCALL;
    std::lock_guard<std::mutex> guard(device->mixerLock);
    if (lost) return DSERR_BUFFERLOST;
    if (locked) return DSERR_INVALIDCALL;
    if (flags & DSBLOCK_ENTIREBUFFER) {
        offset = 0;
        count = bytes;
    } else if (flags & DSBLOCK_FROMWRITECURSOR) {
        uint32_t play = 0;
        cursors(&play, &offset);
    }
    if (count == 0 || count > bytes || offset >= bytes) return DSERR_INVALIDPARAM;
    uint32_t first = std::min(count, bytes - offset);
    uint32_t second = count - first;
    if (second > 0 && (!audio2 || !bytes2)) return DSERR_INVALIDPARAM;
    staging.resize(count);
    std::memcpy(staging.data(), data->data() + offset, first);
    if (second > 0) std::memcpy(staging.data() + first, data->data(), second);
    locked = true;
    lockOffset = offset;
    lockFirst = first;
    lockSecond = second;
    *audio1 = staging.data();
    *bytes1 = first;
    if (audio2) *audio2 = second > 0 ? staging.data() + first : nullptr;
    if (bytes2) *bytes2 = second;
    return DS_OK;
}

HRESULT Buffer::Unlock(void *audio1, uint32_t bytes1, void *, uint32_t bytes2) {
    if (!device) return DSERR_UNINITIALIZED;
    std::lock_guard<std::mutex> guard(device->mixerLock);
    if (!locked || audio1 != staging.data()) return DSERR_INVALIDPARAM;
    uint32_t first = std::min(bytes1, lockFirst);
    uint32_t second = std::min(bytes2, lockSecond);
    std::memcpy(data->data() + lockOffset, staging.data(), first);
    if (second > 0) std::memcpy(data->data(), staging.data() + lockFirst, second);
    locked = false;
    std::vector<uint8_t>().swap(staging);
    return DS_OK;
}

HRESULT Buffer::Play(uint32_t, uint32_t, uint32_t flags) {
    if (!device) return DSERR_UNINITIALIZED;
    if (primary) {
        if (!device->output->start()) return DSERR_GENERIC;
        std::lock_guard<std::mutex> guard(device->mixerLock);
        playing = true;
        looping = (flags & DSBPLAY_LOOPING) != 0;
        return DS_OK;
    }
    std::lock_guard<std::mutex> guard(device->mixerLock);
    if (lost) return DSERR_BUFFERLOST;
    playing = true;
    looping = (flags & DSBPLAY_LOOPING) != 0;
    return DS_OK;
}

HRESULT Buffer::Stop() {
    if (!device) return DSERR_UNINITIALIZED;
    std::lock_guard<std::mutex> guard(device->mixerLock);
    playing = false;
    return DS_OK;
}

HRESULT Buffer::SetCurrentPosition(uint32_t offset) {
    if (!device) return DSERR_UNINITIALIZED;
    if (primary) return DSERR_INVALIDCALL;
    std::lock_guard<std::mutex> guard(device->mixerLock);
    if (offset >= bytes) return DSERR_INVALIDPARAM;
    position = static_cast<uint64_t>(offset / format.blockAlign) << 32;
    return DS_OK;
}

HRESULT Buffer::GetCurrentPosition(uint32_t *playCursor, uint32_t *writeCursor) {
    if (!device) return DSERR_UNINITIALIZED;
    std::lock_guard<std::mutex> guard(device->mixerLock);
    cursors(playCursor, writeCursor);
    return DS_OK;
}

void Buffer::cursors(uint32_t *playCursor, uint32_t *writeCursor) const {
    uint32_t count = frameCount();
    uint32_t play = 0, write = 0;
    if (!primary && count > 0) {
        uint32_t frame = playFrame();
        // The write cursor is one output period ahead, in the buffer's frames.
        uint64_t ahead = (static_cast<uint64_t>(Device::kPeriodFrames) * format.samplesPerSec +
                          static_cast<uint64_t>(device->rate) - 1) /
                         static_cast<uint64_t>(device->rate);
        play = frame * format.blockAlign;
        write = static_cast<uint32_t>((frame + ahead) % count) * format.blockAlign;
    }
    if (playCursor) *playCursor = play;
    if (writeCursor) *writeCursor = write;
}

HRESULT Buffer::GetStatus(uint32_t *status) {
    if (!status) return DSERR_INVALIDPARAM;
    *status = 0;
    if (!device) return DSERR_UNINITIALIZED;
    std::lock_guard<std::mutex> guard(device->mixerLock);
    if (playing) *status |= DSBSTATUS_PLAYING | (looping ? DSBSTATUS_LOOPING : 0);
    if (lost) *status |= DSBSTATUS_BUFFERLOST;
    return DS_OK;
}

HRESULT Buffer::SetVolume(int32_t value) {
    if (!device) return DSERR_UNINITIALIZED;
    if (value < DSBVOLUME_MIN || value > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> guard(device->mixerLock);
    volume = value;
    return DS_OK;
}

HRESULT Buffer::GetVolume(int32_t *value) {
    if (!value) return DSERR_INVALIDPARAM;
    if (!device) return DSERR_UNINITIALIZED;
    std::lock_guard<std::mutex> guard(device->mixerLock);
    *value = volume;
    return DS_OK;
}

HRESULT Buffer::SetPan(int32_t value) {
    if (!device) return DSERR_UNINITIALIZED;
    if (value < DSBPAN_LEFT || value > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> guard(device->mixerLock);
    pan = value;
    return DS_OK;
}

HRESULT Buffer::GetPan(int32_t *value) {
    if (!value) return DSERR_INVALIDPARAM;
    if (!device) return DSERR_UNINITIALIZED;
    std::lock_guard<std::mutex> guard(device->mixerLock);
    *value = pan;
    return DS_OK;
}

HRESULT Buffer::GetFormat(WaveFormat *out) {
    if (!out) return DSERR_INVALIDPARAM;
    if (!device) return DSERR_UNINITIALIZED;
    std::lock_guard<std::mutex> guard(device->mixerLock);
    *out = format;
    return DS_OK;
}

HRESULT Buffer::SetFormat(const WaveFormat *wanted) {
    if (!device) return DSERR_UNINITIALIZED;
    if (!primary) return DSERR_INVALIDCALL;
    if (!wanted || wanted->formatTag != WAVE_FORMAT_PCM || wanted->bitsPerSample != 16 ||
        (wanted->channels != 1 && wanted->channels != 2) || wanted->samplesPerSec < kMinRate ||
        wanted->samplesPerSec > kMaxRate)
        return DSERR_BADFORMAT;
    int newRate = static_cast<int>(wanted->samplesPerSec);
    int newChannels = wanted->channels;
    if (newRate != device->rate || newChannels != device->channels) {
        bool wasPlaying = playing;
        if (!device->openOutput(newRate, newChannels)) return DSERR_NODRIVER;
        if (wasPlaying) device->output->start();
    }
    std::lock_guard<std::mutex> guard(device->mixerLock);
    format = *wanted;
    format.blockAlign = static_cast<uint16_t>(2 * newChannels);
    format.avgBytesPerSec = format.samplesPerSec * format.blockAlign;
    return DS_OK;
}

HRESULT Buffer::Restore() {
    if (!device) return DSERR_UNINITIALIZED;
    std::lock_guard<std::mutex> guard(device->mixerLock);
    lost = false;
    return DS_OK;
}

} // namespace dsnd
