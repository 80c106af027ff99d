// The DirectSound-like sound device: one primary buffer that sets the output
// format and starts the backend, and software secondary buffers that a pull
// mixer plays into the output.
//
// [SECTION] Device: reference counted; create opens the backend (44100 Hz
//   stereo until the primary's format says otherwise) and answers
//   DSERR_NODRIVER when it cannot. mix() is what the backend pulls; a test may
//   call it directly. Releasing the last reference closes the backend before
//   anything else goes, so no pull runs while buffers are freed.
// [SECTION] Buffer: reference counted; a duplicate shares the sample bytes,
//   never the cursor, volume or pan. Lock hands out a staging copy that Unlock
//   commits under the mixer lock, so the mixer never reads half-written bytes.
//   Status shows PLAYING, LOOPING and BUFFERLOST only.
// [SECTION] Mixer: per playing buffer a 32.32 frame position advanced by
//   buffer rate / output rate, linear interpolation, gain 10^(volume / 2000)
//   (exactly 0 at DSBVOLUME_MIN), pan lowering the opposite side by
//   10^(-|pan| / 2000), sums clamped to 16 bits.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/platform/sound/dsound/Backend.h"
#include "engine/platform/sound/dsound/DSoundTypes.h"

namespace dsnd {

class Device;

class Buffer {
public:
    uint32_t AddRef();
    uint32_t Release();

    HRESULT Lock(uint32_t offset, uint32_t bytes, void **audio1, uint32_t *bytes1, void **audio2,
                 uint32_t *bytes2, uint32_t flags);
    HRESULT Unlock(void *audio1, uint32_t bytes1, void *audio2, uint32_t bytes2);
    HRESULT Play(uint32_t reserved, uint32_t priority, uint32_t flags);
    HRESULT Stop();
    HRESULT SetCurrentPosition(uint32_t position);
    HRESULT GetCurrentPosition(uint32_t *playCursor, uint32_t *writeCursor);
    HRESULT GetStatus(uint32_t *status);
    HRESULT SetVolume(int32_t volume);
    HRESULT GetVolume(int32_t *volume);
    HRESULT SetPan(int32_t pan);
    HRESULT GetPan(int32_t *pan);
    HRESULT GetFormat(WaveFormat *format);
    // Primary buffer only: PCM, 16 bits, 1 or 2 channels.
    HRESULT SetFormat(const WaveFormat *format);
    // Clears a loss; the bytes must be written again.
    HRESULT Restore();

    bool isPrimary() const { return primary; }
    uint32_t size() const { return bytes; }

private:
    friend class Device;
    Buffer() = default;
    ~Buffer() = default;
    Buffer(const Buffer &) = delete;
    Buffer &operator=(const Buffer &) = delete;

    uint32_t frameCount() const { return format.blockAlign ? bytes / format.blockAlign : 0; }
    uint32_t playFrame() const { return static_cast<uint32_t>(position >> 32); }
    // Both cursors in bytes; the caller holds the mixer lock.
    void cursors(uint32_t *playCursor, uint32_t *writeCursor) const;

    std::atomic<uint32_t> references{1};
    Device *device = nullptr; // null once the device is gone
    bool primary = false;
    WaveFormat format;
    uint32_t bytes = 0;
    std::shared_ptr<std::vector<uint8_t>> data;

    // Mixer state, under the device's mixer lock.
    uint64_t position = 0; // frames, 32.32 fixed point
    bool playing = false;
    bool looping = false;
    bool lost = false;
    int32_t volume = 0;
    int32_t pan = 0;

    // The open Lock, if any.
    std::vector<uint8_t> staging;
    bool locked = false;
    uint32_t lockOffset = 0;
    uint32_t lockFirst = 0;
    uint32_t lockSecond = 0;
};

class Device {
public:
    static constexpr int kDefaultRate = 44100;
    static constexpr int kDefaultChannels = 2;
    static constexpr int kPeriodFrames = 1024;

    // The device on the backend (owned from now on); DSERR_NODRIVER when the
    // backend does not open, and then *device stays null.
    static HRESULT create(std::unique_ptr<Backend> backend, Device **device);

    uint32_t AddRef();
    uint32_t Release();

    HRESULT SetCooperativeLevel(void *window, uint32_t level);
    HRESULT CreateSoundBuffer(const BufferDesc *desc, Buffer **buffer);
    HRESULT DuplicateSoundBuffer(Buffer *source, Buffer **duplicate);

    // Mixes the next frames of every playing secondary buffer into out
    // (frames × output channels values).
    void mix(int16_t *out, int frames);
    // The next Play of the buffer answers DSERR_BUFFERLOST, and its status
    // shows the loss, until it is restored or released.
    void injectLost(Buffer *buffer);

    Backend *backend() const { return output.get(); }
    int outputRate() const { return rate; }
    int outputChannels() const { return channels; }

private:
    friend class Buffer;
    Device() = default;
    ~Device() = default;
    Device(const Device &) = delete;
    Device &operator=(const Device &) = delete;

    bool openOutput(int newRate, int newChannels);
    void forget(Buffer *buffer);
    void mixBuffer(Buffer &buffer, int32_t *sum, int frames);

    std::atomic<uint32_t> references{1};
    std::unique_ptr<Backend> output;
    int rate = kDefaultRate;
    int channels = kDefaultChannels;
    std::mutex mixerLock;
    std::vector<Buffer *> buffers; // every live buffer, primary included
    std::vector<int32_t> sumScratch;
};

// The gain of a volume in hundredths of a decibel: 10^(volume / 2000), 0 at
// DSBVOLUME_MIN and below.
double volumeGain(int32_t volume);

} // namespace dsnd
