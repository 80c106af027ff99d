#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "engine/platform/sound/dsound/Backend.h"
#include "engine/platform/sound/dsound/Device.h"
#include "engine/platform/sound/dsound/SdlBackend.h"
#include "tests/support/TestSupport.h"

// The sound device's names without their namespace, in this file only;
// those the graphics device's namespace has too (a batch of the unity build
// may bring that one in) are declared to mean the sound device's.
namespace sound_device_test {
using namespace dsnd;
using dsnd::Device;
using dsnd::HRESULT;

namespace {

WaveFormat pcmFormat(uint16_t channels, uint32_t rate, uint16_t bits) {
    WaveFormat format;
    format.formatTag = WAVE_FORMAT_PCM;
    format.channels = channels;
    format.samplesPerSec = rate;
    format.bitsPerSample = bits;
    format.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    format.avgBytesPerSec = format.blockAlign * rate;
    return format;
}

class SoundDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto output = std::make_unique<ManualBackend>();
        manual = output.get();
        ASSERT_EQ(Device::create(std::move(output), &device), DS_OK);
    }
    void TearDown() override {
        for (Buffer *buffer : made)
            buffer->Release();
        if (device) device->Release();
    }

    Buffer *buffer(const WaveFormat &format, uint32_t bytes) {
        BufferDesc desc;
        desc.flags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN;
        desc.bufferBytes = bytes;
        desc.format = &format;
        Buffer *result = nullptr;
        EXPECT_EQ(device->CreateSoundBuffer(&desc, &result), DS_OK);
        if (result) made.push_back(result);
        return result;
    }

    // Writes bytes at an offset through Lock and Unlock.
    static void write(Buffer *target, uint32_t offset, const std::vector<uint8_t> &bytes) {
        void *a1 = nullptr, *a2 = nullptr;
        uint32_t n1 = 0, n2 = 0;
        ASSERT_EQ(target->Lock(offset, static_cast<uint32_t>(bytes.size()), &a1, &n1, &a2, &n2, 0), DS_OK);
        std::memcpy(a1, bytes.data(), n1);
        if (n2) std::memcpy(a2, bytes.data() + n1, n2);
        ASSERT_EQ(target->Unlock(a1, n1, a2, n2), DS_OK);
    }

    static std::vector<uint8_t> samples16(const std::vector<int16_t> &values) {
        std::vector<uint8_t> out;
        for (int16_t v : values) {
            out.push_back(static_cast<uint8_t>(v));
            out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
        }
        return out;
    }

    std::vector<int16_t> mix(int frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 0x5555);
        device->mix(out.data(), frames);
        return out;
    }

    ManualBackend *manual = nullptr;
    Device *device = nullptr;
    std::vector<Buffer *> made;
};

TEST(DeviceCreate, ABackendThatDoesNotOpenMeansNoDriver) {
    Device *device = reinterpret_cast<Device *>(1);
    EXPECT_EQ(Device::create(std::make_unique<ManualBackend>(false), &device), DSERR_NODRIVER);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(Device::create(nullptr, &device), DSERR_NODRIVER);
}

TEST_F(SoundDeviceTest, VolumeAndPanScaleFullScaleSignalOnEachSide) {
    Buffer *dc = buffer(pcmFormat(2, 44100, 16), 64 * 4);
    write(dc, 0, samples16(std::vector<int16_t>(128, 32767)));
    ASSERT_EQ(dc->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    for (int32_t volume : {0, -12, -831, -5523, -10000}) {
        for (int32_t pan : {0, 500, -500, 10000, -10000}) {
            SCOPED_TRACE(::testing::Message() << "volume " << volume << " pan " << pan);
            ASSERT_EQ(dc->SetVolume(volume), DS_OK);
            ASSERT_EQ(dc->SetPan(pan), DS_OK);
            double gain = volume == -10000 ? 0.0 : std::pow(10.0, volume / 2000.0);
            double opposite = std::pow(10.0, -std::abs(pan) / 2000.0);
            double left = 32767 * gain * (pan > 0 ? opposite : 1.0);
            double right = 32767 * gain * (pan < 0 ? opposite : 1.0);
            std::vector<int16_t> out = mix(100);
            for (int f = 0; f < 100; f += 33) {
                EXPECT_NEAR(out[2 * f], std::round(left), 1);
                EXPECT_NEAR(out[2 * f + 1], std::round(right), 1);
            }
        }
    }
}

TEST_F(SoundDeviceTest, AHalfRateMonoRampResamplesLinearlyToStereo) {
    std::vector<int16_t> ramp;
    for (int i = 0; i < 16; ++i)
        ramp.push_back(static_cast<int16_t>(i * 1000));
    Buffer *mono = buffer(pcmFormat(1, 22050, 16), 32);
    write(mono, 0, samples16(ramp));
    ASSERT_EQ(mono->Play(0, 0, 0), DS_OK);
    std::vector<int16_t> out = mix(30);
    for (int f = 0; f < 30; ++f) {
        int expected = f % 2 == 0 ? ramp[f / 2] : (ramp[f / 2] + ramp[f / 2 + 1]) / 2;
        EXPECT_EQ(out[2 * f], expected) << f;
        EXPECT_EQ(out[2 * f + 1], expected) << f;
    }
}

TEST_F(SoundDeviceTest, EightBitSamplesAreUnsignedAndSumsClampToSixteenBits) {
    Buffer *eight = buffer(pcmFormat(2, 44100, 8), 8);
    write(eight, 0, {255, 0, 255, 0, 255, 0, 255, 0});
    Buffer *loud = buffer(pcmFormat(1, 44100, 16), 8);
    write(loud, 0, samples16({20000, 20000, 20000, 20000}));
    ASSERT_EQ(eight->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    std::vector<int16_t> out = mix(1);
    EXPECT_EQ(out[0], 127 * 256);
    EXPECT_EQ(out[1], -32768);
    ASSERT_EQ(loud->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    out = mix(1);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], -32768 + 20000);
}

TEST_F(SoundDeviceTest, OnlyMonoOrStereoEightOrSixteenBitPcmIsAccepted) {
    struct Case {
        WaveFormat format;
        uint32_t bytes;
        HRESULT expected;
    } cases[] = {
        {pcmFormat(1, 22050, 8), 4, DS_OK},
        {pcmFormat(0, 22050, 16), 64, DSERR_BADFORMAT},
        {pcmFormat(3, 22050, 16), 64, DSERR_BADFORMAT},
        {pcmFormat(2, 0, 16), 64, DSERR_BADFORMAT},
        {pcmFormat(2, 44100, 24), 64, DSERR_BADFORMAT},
        {pcmFormat(2, 44100, 0), 64, DSERR_BADFORMAT},
        {pcmFormat(2, 44100, 16), 3, DSERR_INVALIDPARAM},
    };
    WaveFormat misaligned = pcmFormat(2, 44100, 16);
    misaligned.blockAlign = 2;
    BufferDesc desc;
    desc.bufferBytes = 64;
    desc.format = &misaligned;
    Buffer *none = nullptr;
    EXPECT_EQ(device->CreateSoundBuffer(&desc, &none), DSERR_BADFORMAT);
    desc.format = nullptr;
    EXPECT_EQ(device->CreateSoundBuffer(&desc, &none), DSERR_BADFORMAT);
    for (const Case &c : cases) {
        desc.format = &c.format;
        desc.bufferBytes = c.bytes;
        Buffer *result = nullptr;
        EXPECT_EQ(device->CreateSoundBuffer(&desc, &result), c.expected);
        EXPECT_EQ(result != nullptr, c.expected == DS_OK);
        if (result) result->Release();
    }
}

TEST_F(SoundDeviceTest, ADuplicateSharesTheBytesButNotCursorOrVolume) {
    Buffer *source = buffer(pcmFormat(1, 44100, 16), 64);
    Buffer *copy = nullptr;
    ASSERT_EQ(device->DuplicateSoundBuffer(source, &copy), DS_OK);
    made.push_back(copy);
    write(source, 0, samples16(std::vector<int16_t>(32, 10000)));
    ASSERT_EQ(source->SetVolume(-10000), DS_OK);
    ASSERT_EQ(copy->Play(0, 0, 0), DS_OK);
    std::vector<int16_t> out = mix(8);
    EXPECT_EQ(out[0], 10000); // the copy plays the bytes written to the buffer it duplicates, at its own volume

    uint32_t playSource = 1, playCopy = 0;
    source->GetCurrentPosition(&playSource, nullptr);
    copy->GetCurrentPosition(&playCopy, nullptr);
    EXPECT_EQ(playSource, 0u);
    EXPECT_EQ(playCopy, 16u);
    int32_t volume = 1;
    copy->GetVolume(&volume);
    EXPECT_EQ(volume, 0);
}

TEST_F(SoundDeviceTest, ALoopingBufferWrapsAndAOneShotStopsAtItsEnd) {
    std::vector<int16_t> values;
    for (int i = 1; i <= 10; ++i)
        values.push_back(static_cast<int16_t>(i));
    Buffer *once = buffer(pcmFormat(1, 44100, 16), 20);
    Buffer *loop = buffer(pcmFormat(1, 44100, 16), 20);
    write(once, 0, samples16(values));
    write(loop, 0, samples16(values));

    ASSERT_EQ(once->Play(0, 0, 0), DS_OK);
    std::vector<int16_t> out = mix(15);
    EXPECT_EQ(out[2 * 9], 10);
    EXPECT_EQ(out[2 * 10], 0);
    uint32_t status = 0xFF, cursor = 1;
    once->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    once->GetCurrentPosition(&cursor, nullptr);
    EXPECT_EQ(cursor, 0u);

    ASSERT_EQ(loop->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    out = mix(15);
    EXPECT_EQ(out[2 * 10], 1);
    EXPECT_EQ(out[2 * 14], 5);
    loop->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    loop->GetCurrentPosition(&cursor, nullptr);
    EXPECT_EQ(cursor, 10u);

    // A stopped buffer keeps and reports its place.
    ASSERT_EQ(loop->Stop(), DS_OK);
    mix(4);
    loop->GetCurrentPosition(&cursor, nullptr);
    EXPECT_EQ(cursor, 10u);
    loop->GetStatus(&status);
    EXPECT_EQ(status, 0u);
}

TEST_F(SoundDeviceTest, CursorsMoveAsTheMixerConsumesAndTheWriteCursorIsOnePeriodAhead) {
    Buffer *stream = buffer(pcmFormat(2, 44100, 16), 65536);
    uint32_t play = 1, write = 0;
    stream->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(write, 4096u);
    ASSERT_EQ(stream->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    ASSERT_TRUE(manual->isOpen());
    // The primary starts the backend; only then do pulls mix.
    BufferDesc primaryDesc;
    primaryDesc.flags = DSBCAPS_PRIMARYBUFFER;
    Buffer *primary = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&primaryDesc, &primary), DS_OK);
    made.push_back(primary);
    manual->pull(1024);
    stream->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 0u);
    ASSERT_EQ(primary->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_TRUE(manual->isStarted());
    manual->pull(1024);
    stream->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 4096u);
    EXPECT_EQ(write, 8192u);
    for (int i = 0; i < 15; ++i)
        manual->pull(1024);
    stream->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(write, 4096u);
}

TEST_F(SoundDeviceTest, ThePrimaryFormatSetsTheOutput) {
    BufferDesc desc;
    desc.flags = DSBCAPS_PRIMARYBUFFER;
    Buffer *primary = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&desc, &primary), DS_OK);
    made.push_back(primary);
    EXPECT_EQ(manual->rate(), 44100);
    EXPECT_EQ(manual->channels(), 2);
    WaveFormat eight = pcmFormat(2, 44100, 8);
    EXPECT_EQ(primary->SetFormat(&eight), DSERR_BADFORMAT);
    WaveFormat mono = pcmFormat(1, 22050, 16);
    ASSERT_EQ(primary->SetFormat(&mono), DS_OK);
    EXPECT_EQ(manual->rate(), 22050);
    EXPECT_EQ(manual->channels(), 1);
    EXPECT_EQ(device->outputChannels(), 1);

    Buffer *source = buffer(pcmFormat(2, 22050, 16), 16);
    write(source, 0, samples16({1000, 3000, 1000, 3000, 1000, 3000, 1000, 3000}));
    source->Play(0, 0, DSBPLAY_LOOPING);
    primary->Play(0, 0, DSBPLAY_LOOPING);
    std::vector<int16_t> out = manual->pull(2);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], 2000);
}

TEST_F(SoundDeviceTest, StatusShowsOnlyPlayingLoopingAndLoss) {
    Buffer *voice = buffer(pcmFormat(1, 44100, 16), 64);
    uint32_t status = 0;
    voice->Play(0, 0, 0);
    voice->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING);
    device->injectLost(voice);
    voice->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_BUFFERLOST);
    EXPECT_EQ(voice->Play(0, 0, DSBPLAY_LOOPING), DSERR_BUFFERLOST);
    void *a1 = nullptr;
    uint32_t n1 = 0;
    EXPECT_EQ(voice->Lock(0, 4, &a1, &n1, nullptr, nullptr, 0), DSERR_BUFFERLOST);
    ASSERT_EQ(voice->Restore(), DS_OK);
    EXPECT_EQ(voice->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    voice->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
}

TEST_F(SoundDeviceTest, LockWrapsIntoTwoRegionsAndTheMixerSeesOnlyCommittedBytes) {
    Buffer *voice = buffer(pcmFormat(1, 44100, 16), 8);
    write(voice, 0, samples16({1, 2, 3, 4}));
    void *a1 = nullptr, *a2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    ASSERT_EQ(voice->Lock(4, 8, &a1, &n1, &a2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 4u);
    EXPECT_EQ(n2, 4u);
    // The regions hand out the current bytes: 3, 4 then 1, 2.
    EXPECT_EQ(static_cast<uint8_t *>(a1)[0], 3);
    EXPECT_EQ(static_cast<uint8_t *>(a2)[0], 1);
    std::memset(a1, 0, n1);
    std::memset(a2, 0, n2);
    EXPECT_EQ(voice->Lock(0, 4, &a1, &n1, &a2, &n2, 0), DSERR_INVALIDCALL);
    voice->Play(0, 0, DSBPLAY_LOOPING);
    std::vector<int16_t> out = mix(4);
    EXPECT_EQ(out[0], 1); // still the old bytes while locked
    EXPECT_EQ(out[6], 4);
    ASSERT_EQ(voice->Unlock(a1, n1, a2, n2), DS_OK);
    out = mix(4);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[6], 0);
    EXPECT_EQ(voice->Unlock(a1, n1, a2, n2), DSERR_INVALIDPARAM);
    EXPECT_EQ(voice->Lock(8, 4, &a1, &n1, &a2, &n2, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(voice->Lock(0, 12, &a1, &n1, &a2, &n2, 0), DSERR_INVALIDPARAM);
}

// A backend that reports whether it is open to a flag its owner keeps.
class WatchedBackend : public ManualBackend {
public:
    explicit WatchedBackend(bool *flag) : openFlag(flag) {}
    bool open(int rate, int channels, PullFunction pull) override {
        *openFlag = ManualBackend::open(rate, channels, std::move(pull));
        return *openFlag;
    }
    void close() override {
        ManualBackend::close();
        *openFlag = false;
    }

private:
    bool *openFlag;
};

TEST(DeviceRelease, ReleasingTheDeviceClosesTheOutputAndLeavesBuffersInert) {
    bool open = false;
    Device *device = nullptr;
    ASSERT_EQ(Device::create(std::make_unique<WatchedBackend>(&open), &device), DS_OK);
    EXPECT_TRUE(open);
    WaveFormat format = pcmFormat(1, 44100, 16);
    BufferDesc desc;
    desc.bufferBytes = 64;
    desc.format = &format;
    Buffer *voice = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&desc, &voice), DS_OK);
    EXPECT_EQ(device->AddRef(), 2u);
    EXPECT_EQ(device->Release(), 1u);
    EXPECT_TRUE(open);
    EXPECT_EQ(device->Release(), 0u);
    EXPECT_FALSE(open);
    EXPECT_EQ(voice->Play(0, 0, 0), DSERR_UNINITIALIZED);
    EXPECT_EQ(voice->Release(), 0u);
}

TEST(SdlBackend, TheDummyDriverPullsPeriods) {
    SdlBackend backend;
    std::atomic<int> frames{0};
    ASSERT_TRUE(backend.open(44100, 2, [&frames](int16_t *out, int count) {
        std::memset(out, 0, static_cast<size_t>(count) * 4);
        frames += count;
    }));
    ASSERT_TRUE(backend.start());
    // The dummy driver's thread pulls on its own; wait for it, generously.
    EXPECT_TRUE(testsupport::waitUntil([&frames] { return frames.load() > 0; }));
    backend.close();
    EXPECT_EQ(frames.load() % SdlBackend::kPeriodFrames, 0);
}

} // namespace

} // namespace sound_device_test
