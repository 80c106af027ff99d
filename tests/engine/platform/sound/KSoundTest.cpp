#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sound/KSound.h"
#include "engine/platform/sound/dsound/Backend.h"
#include "engine/platform/sound/dsound/Device.h"
#include "tests/engine/core/KImageTestSupport.h"
#include "tests/engine/platform/sound/SoundTestSupport.h"
#include "tests/support/TestSupport.h"

// The sound device's names without their namespace, in this file only;
// those the graphics device's namespace has too (a batch of the unity build
// may bring that one in) are declared to mean the sound device's.
namespace sound_test {
using namespace dsnd;
using dsnd::Device;
using dsnd::HRESULT;
using soundtest::Bytes;

namespace {

Backend *manualBackend() {
    return new ManualBackend();
}
Backend *missingBackend() {
    return new ManualBackend(false);
}

uint32_t status(Buffer *buffer) {
    uint32_t value = 0;
    if (buffer) buffer->GetStatus(&value);
    return value;
}
uint32_t playCursor(Buffer *buffer) {
    uint32_t value = 0;
    if (buffer) buffer->GetCurrentPosition(&value, nullptr);
    return value;
}
int32_t volumeOf(Buffer *buffer) {
    int32_t value = 1;
    if (buffer) buffer->GetVolume(&value);
    return value;
}

// Each test starts the sound module afresh on a hand-pulled backend, without
// the thread, and ends it again.
class KSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        KSound::shutdownModule();
        KSound::setBackendFactory(manualBackend);
        KSound::setThreadEnabled(false);
    }
    void TearDown() override {
        KSound::shutdownModule();
        KSound::setBackendFactory(manualBackend);
        KSound::setThreadEnabled(false);
    }

    std::string file(const std::string &name, const Bytes &bytes) {
        std::string path = dir.file(name);
        EXPECT_TRUE(soundtest::writeBytes(path, bytes));
        return path;
    }
    // A mono 16-bit 44100 Hz WAV of `frames` frames of one value.
    std::string monoWav(int frames, int16_t value = 1000) {
        return file("mono.wav", soundtest::simpleWav(1, 44100, 16,
                                                     soundtest::pcm16(std::vector<int16_t>(frames, value))));
    }
    static void pull(int frames) { soundtest::backend()->pull(frames); }

    imagetest::LogCapture log;
    testsupport::TempDir dir;
};

TEST_F(KSoundTest, FileTypeComesFromTheLastExtensionInAnyCase) {
    struct {
        const char *name;
        int32_t type;
    } cases[] = {{"music/Theme.WAV", 0}, {"a.b.Ogg", 1}, {"click.wav", 0},     {"noextension", -1},
                 {"song.mp3", -1},       {"wav", -1},    {"dir.ogg/file", -1}, {nullptr, -1}};
    for (const auto &c : cases)
        EXPECT_EQ(KSound::getFileType(c.name), c.type) << (c.name ? c.name : "null");
}

TEST_F(KSoundTest, WithoutADeviceLoadsFailAndPlaysDoNothing) {
    KSound::setBackendFactory(missingBackend);
    std::string wav = monoWav(100);
    std::string ogg = file("music.ogg", soundtest::oggVorbis(2, 44100, 4000));
    KSound sound;
    EXPECT_EQ(KSound::directSound, nullptr);
    EXPECT_TRUE(log.contains("Sound: DirectSoundCreate returned 0x88780078, ERROR"));
    EXPECT_FALSE(sound.loadSample(wav.c_str(), 100, false, 1));
    sound.playSample();
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_FALSE(sound.loadStream(ogg.c_str()));
    EXPECT_FALSE(sound.setStreamCallbacks(
        2, 16, 44100, nullptr, [](void *, void *, int32_t) -> int32_t { return 0; }, nullptr, 4096));
    EXPECT_TRUE(sound.playStream(false));
    EXPECT_FALSE(sound.isPlaying());
    KSound::suspendAll();
    KSound::resumeAll();
}

TEST_F(KSoundTest, TheFirstSoundStartsTheDeviceAndThePrimaryBuffer) {
    KSound sound;
    ASSERT_NE(KSound::directSound, nullptr);
    std::vector<std::string> lines = log.messages();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Sound: DirectSound initialized"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Sound: primary buffer started"), lines.end());
    EXPECT_TRUE(soundtest::backend()->isStarted());
    EXPECT_EQ(soundtest::backend()->rate(), 44100);
    EXPECT_EQ(soundtest::backend()->channels(), 2);
    EXPECT_FALSE(KSound::isThreadRunning());
}

TEST_F(KSoundTest, VoiceVolumeUsesTheMasterAndNeverTheTopStep) {
    std::string wav = monoWav(100);
    KSound sound;
    ASSERT_TRUE(sound.loadSample(wav.c_str(), 100, false, 1));
    sound.playSample();
    EXPECT_EQ(volumeOf(sound.voice(0)), -12);
    sound.setVolume(50);
    EXPECT_EQ(volumeOf(sound.voice(0)), -831);
    sound.setVolume(1);
    EXPECT_EQ(volumeOf(sound.voice(0)), -5523);
    sound.setVolume(100);
    KSound::setMasterVolumes(100, 0);
    EXPECT_EQ(volumeOf(sound.voice(0)), -10000);
    KSound::setMasterVolumes(100, 50);
    EXPECT_EQ(volumeOf(sound.voice(0)), -831);
    int32_t pan = 1;
    sound.voice(0)->GetPan(&pan);
    EXPECT_EQ(pan, 0);
}

TEST_F(KSoundTest, TheWavWalkReadsChunksInAnyOrderAndStaysInsideTheFile) {
    Bytes pcm = soundtest::pcm16({100, 200, 300, 400});
    Bytes fmt = soundtest::fmtData(2, 22050, 16);
    Bytes shortFmt(fmt.begin(), fmt.begin() + 14);
    Bytes truncated = soundtest::wavFile({{"fmt ", fmt}, {"data", pcm}});
    truncated[truncated.size() - 12] = 0xE8; // data chunk says 1000 bytes: the file ends sooner
    truncated[truncated.size() - 11] = 0x03;
    Bytes notRiff = soundtest::simpleWav(2, 22050, 16, pcm);
    notRiff[0] = 'X';
    struct Case {
        const char *what;
        Bytes bytes;
        bool loads;
        uint32_t pcmBytes;
    } cases[] = {
        {"plain", soundtest::simpleWav(2, 22050, 16, pcm), true, 8},
        {"data before fmt", soundtest::wavFile({{"data", pcm}, {"fmt ", fmt}}), true, 8},
        {"odd chunk, no pad byte", soundtest::wavFile({{"junk", {1, 2, 3}}, {"fmt ", fmt}, {"data", pcm}}),
         true, 8},
        {"data past the end", truncated, true, 8},
        {"riff size past the end", soundtest::wavFile({{"fmt ", fmt}, {"data", pcm}}, 4000), true, 8},
        {"no fmt", soundtest::wavFile({{"data", pcm}}), false, 0},
        {"fmt too short", soundtest::wavFile({{"fmt ", shortFmt}, {"data", pcm}}), false, 0},
        {"riff size below 12", soundtest::wavFile({{"fmt ", fmt}, {"data", pcm}}, 8), false, 0},
        {"zero channels", soundtest::simpleWav(0, 22050, 16, pcm), false, 0},
        {"zero rate", soundtest::simpleWav(2, 0, 16, pcm), false, 0},
        {"24 bits", soundtest::simpleWav(2, 22050, 24, pcm), false, 0},
        {"huge counts", soundtest::simpleWav(65535, 0xFFFFFFFF, 65535, pcm), false, 0},
        {"no data", soundtest::wavFile({{"fmt ", fmt}}), false, 0},
        {"not RIFF", notRiff, false, 0},
        {"eleven bytes", Bytes(notRiff.begin() + 1, notRiff.begin() + 12), false, 0},
    };
    KSound sound;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = file("case.wav", c.bytes);
        EXPECT_EQ(sound.loadSample(path.c_str(), 100, false, 1), c.loads);
        EXPECT_EQ(sound.isLoaded(), c.loads);
        if (!c.loads) continue;
        ASSERT_NE(sound.voice(0), nullptr);
        EXPECT_EQ(sound.voice(0)->size(), c.pcmBytes);
        EXPECT_EQ(soundtest::bufferBytes(sound.voice(0)), pcm);
        EXPECT_EQ(sound.getFormat().channels, 2);
        EXPECT_EQ(sound.getFormat().samplesPerSec, 22050u);
        EXPECT_EQ(sound.getFormat().blockAlign, 4);
        EXPECT_EQ(sound.getFormat().avgBytesPerSec, 88200u);
    }
}

TEST_F(KSoundTest, VoicesAreClampedAndPlayInTurnRestartingTheOldest) {
    std::string wav = monoWav(4000);
    KSound sound;
    ASSERT_TRUE(sound.loadSample(wav.c_str(), 100, false, 0));
    sound.playSample();
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_EQ(sound.voice(0), nullptr);

    ASSERT_TRUE(sound.loadSample(wav.c_str(), 100, false, 40));
    EXPECT_EQ(sound.getVoiceCount(), 16);
    EXPECT_NE(sound.voice(15), nullptr);

    ASSERT_TRUE(sound.loadSample(wav.c_str(), 100, false, 3));
    for (int i = 0; i < 3; ++i) {
        sound.playSample();
        pull(100);
    }
    EXPECT_EQ(playCursor(sound.voice(0)), 600u);
    EXPECT_EQ(playCursor(sound.voice(2)), 200u);
    EXPECT_EQ(sound.getNextVoice(), 0);
    sound.playSample();
    EXPECT_EQ(playCursor(sound.voice(0)), 0u);
    EXPECT_EQ(status(sound.voice(0)), DSBSTATUS_PLAYING);
    EXPECT_EQ(playCursor(sound.voice(1)), 400u);
    EXPECT_EQ(sound.getNextVoice(), 1);
    EXPECT_TRUE(sound.isPlaying());
    sound.stopSample();
    EXPECT_FALSE(sound.isPlaying());
}

TEST_F(KSoundTest, ALostVoiceIsRebuiltFromTheKeptBytesAndPlays) {
    std::string wav = monoWav(4000, 1234);
    KSound sound;
    ASSERT_TRUE(sound.loadSample(wav.c_str(), 100, false, 2));
    KSound::directSound->injectLost(sound.voice(0));
    sound.playSample();
    EXPECT_TRUE(log.contains("Sound: buffer lost, reloading sample before playing"));
    EXPECT_EQ(status(sound.voice(0)), DSBSTATUS_PLAYING);
    EXPECT_EQ(soundtest::bufferBytes(sound.voice(0)).size(), 8000u);
    std::vector<int16_t> out = soundtest::backend()->pull(4);
    EXPECT_NEAR(out[0], 1234 * std::pow(10.0, -12 / 2000.0), 1);
}

TEST_F(KSoundTest, AnOggSampleDecodesWholeThroughTheMemoryCallbacks) {
    std::string ogg = file("tune.ogg", soundtest::oggVorbis(2, 44100, 3000));
    Bytes garbage(200, 'x');
    std::string bad = file("bad.ogg", garbage);
    KSound sound;
    ASSERT_TRUE(sound.loadSample(ogg.c_str(), 80, true, 2));
    EXPECT_EQ(sound.getFormat().channels, 2);
    EXPECT_EQ(sound.getFormat().samplesPerSec, 44100u);
    EXPECT_EQ(sound.getFormat().bitsPerSample, 16);
    EXPECT_EQ(sound.voice(0)->size(), 3000u * 4);
    sound.playSample();
    EXPECT_EQ(status(sound.voice(0)), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    EXPECT_FALSE(sound.loadSample(bad.c_str(), 80, true, 2));
    EXPECT_FALSE(sound.isLoaded());
}

TEST_F(KSoundTest, PausingResumesALoopingSampleButStopsAOneShot) {
    std::string wav = monoWav(4000);
    KSound looping, once;
    ASSERT_TRUE(looping.loadSample(wav.c_str(), 100, true, 2));
    ASSERT_TRUE(once.loadSample(wav.c_str(), 100, false, 1));
    looping.playSample();
    once.playSample();
    pull(100);
    looping.setPaused(true);
    once.setPaused(true);
    EXPECT_TRUE(looping.isPaused());
    EXPECT_FALSE(once.isPaused());
    EXPECT_FALSE(looping.isPlaying());
    EXPECT_FALSE(once.isPlaying());
    pull(100);
    looping.setPaused(false);
    once.setPaused(false);
    EXPECT_FALSE(looping.isPaused());
    EXPECT_EQ(playCursor(looping.voice(0)), 200u);
    EXPECT_EQ(status(looping.voice(0)), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    // The voice that was not playing stays silent.
    EXPECT_EQ(status(looping.voice(1)), 0u);
    EXPECT_FALSE(once.isPlaying());

    // A voice lost while paused: the sample is rebuilt and resumes in place.
    pull(100);
    looping.setPaused(true);
    KSound::directSound->injectLost(looping.voice(0));
    looping.setPaused(false);
    EXPECT_TRUE(log.contains("Sound: buffer lost, reloading sample before resuming"));
    EXPECT_FALSE(looping.isPaused());
    EXPECT_EQ(playCursor(looping.voice(0)), 400u);
    EXPECT_EQ(status(looping.voice(0)), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    EXPECT_EQ(status(looping.voice(1)), 0u);
}

// [SECTION] Streams

// A fill source over a byte pattern, counting rewinds.
struct Source {
    Bytes data;
    size_t at = 0;
    int rewinds = 0;
    int32_t failWith = 0;

    explicit Source(size_t size) {
        for (size_t i = 0; i < size; ++i)
            data.push_back(static_cast<unsigned char>((i * 7 + 3) % 251));
    }
    Bytes slice(size_t from, size_t count) const {
        return Bytes(data.begin() + static_cast<long>(from), data.begin() + static_cast<long>(from + count));
    }
    static void rewind(void *user) {
        auto *self = static_cast<Source *>(user);
        self->at = 0;
        self->rewinds++;
    }
    static int32_t fill(void *user, void *buffer, int32_t bytes) {
        auto *self = static_cast<Source *>(user);
        if (self->failWith) return self->failWith;
        size_t given = std::min(static_cast<size_t>(bytes), self->data.size() - self->at);
        if (given > 0) std::memcpy(buffer, self->data.data() + self->at, given);
        self->at += given;
        return static_cast<int32_t>(given);
    }
};

constexpr uint32_t kHalf = 32768;

Bytes half(KSound &stream, int index) {
    Bytes all = soundtest::bufferBytes(stream.voice(0));
    if (all.size() < 2 * kHalf) return {};
    return Bytes(all.begin() + index * kHalf, all.begin() + (index + 1) * kHalf);
}

TEST_F(KSoundTest, AStreamRefillsTheHalfThePlayCursorHasLeft) {
    Source source(5 * kHalf);
    KSound stream;
    ASSERT_TRUE(stream.setStreamCallbacks(2, 16, 44100, Source::rewind, Source::fill, &source, kHalf));
    ASSERT_TRUE(stream.playStream(false));
    EXPECT_EQ(source.rewinds, 1);
    EXPECT_EQ(half(stream, 0), source.slice(0, kHalf));
    EXPECT_EQ(half(stream, 1), source.slice(kHalf, kHalf));
    EXPECT_TRUE(stream.isPlaying());

    KSound::runStreamPass();
    EXPECT_EQ(source.at, 2 * kHalf); // the cursor is still in half 0
    pull(8192);
    EXPECT_EQ(playCursor(stream.voice(0)), kHalf);
    KSound::runStreamPass();
    EXPECT_EQ(half(stream, 0), source.slice(2 * kHalf, kHalf));
    EXPECT_EQ(stream.getNextVoice(), 1);
    pull(8192);
    KSound::runStreamPass();
    EXPECT_EQ(half(stream, 1), source.slice(3 * kHalf, kHalf));
    EXPECT_EQ(stream.getNextVoice(), 0);
}

TEST_F(KSoundTest, AStreamThatRunsDryIsPaddedAndStopsOnePassLater) {
    Source source(2 * kHalf + kHalf / 2);
    KSound stream;
    ASSERT_TRUE(stream.setStreamCallbacks(2, 16, 44100, nullptr, Source::fill, &source, kHalf));
    ASSERT_TRUE(stream.playStream(false));
    pull(8192);
    KSound::runStreamPass();
    Bytes expected = source.slice(2 * kHalf, kHalf / 2);
    expected.resize(kHalf, 0);
    EXPECT_EQ(half(stream, 0), expected);
    EXPECT_TRUE(stream.isPlaying());
    pull(8192);
    KSound::runStreamPass();
    EXPECT_FALSE(stream.isPlaying());
    EXPECT_EQ(status(stream.voice(0)), 0u);
}

TEST_F(KSoundTest, ALoopingStreamRewindsAndKeepsFilling) {
    Source source(kHalf + kHalf / 2);
    KSound stream;
    ASSERT_TRUE(stream.setStreamCallbacks(2, 16, 44100, Source::rewind, Source::fill, &source, kHalf));
    ASSERT_TRUE(stream.playStream(true));
    EXPECT_EQ(source.rewinds, 1);
    pull(8192);
    KSound::runStreamPass();
    EXPECT_EQ(source.rewinds, 2);
    EXPECT_EQ(half(stream, 0), source.slice(0, kHalf));
    EXPECT_TRUE(stream.isPlaying());

    // A source with nothing even after its rewind ends the filling.
    Source empty(0);
    KSound silent;
    ASSERT_TRUE(silent.setStreamCallbacks(2, 16, 44100, Source::rewind, Source::fill, &empty, kHalf));
    EXPECT_FALSE(silent.playStream(true));
}

TEST_F(KSoundTest, AStreamWhoseVoiceWasLostIsMadeAgainAndPlaysNextTime) {
    Source source(8 * kHalf);
    KSound stream;
    ASSERT_TRUE(stream.setStreamCallbacks(2, 16, 44100, Source::rewind, Source::fill, &source, kHalf));
    KSound::directSound->injectLost(stream.voice(0));
    EXPECT_TRUE(stream.playStream(false));
    std::vector<std::string> lines = log.messages();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Sound: buffer lost, re-creating for stream"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Sound: Play returned 0x88780096 for stream, WARNING"),
              lines.end());
    EXPECT_EQ(status(stream.voice(0)), 0u);
    ASSERT_TRUE(stream.playStream(false));
    EXPECT_EQ(status(stream.voice(0)), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
}

TEST_F(KSoundTest, StreamCallbacksNeedAFillAndAPositiveHalf) {
    Source source(kHalf);
    KSound stream;
    EXPECT_FALSE(stream.setStreamCallbacks(2, 16, 44100, Source::rewind, nullptr, &source, kHalf));
    EXPECT_FALSE(stream.isLoaded());
    EXPECT_FALSE(stream.setStreamCallbacks(2, 16, 44100, Source::rewind, Source::fill, &source, 0));
    EXPECT_FALSE(stream.isLoaded());
    EXPECT_FALSE(stream.setStreamCallbacks(5, 16, 44100, Source::rewind, Source::fill, &source, kHalf));
    EXPECT_FALSE(stream.isLoaded());
    source.failWith = -1;
    ASSERT_TRUE(stream.setStreamCallbacks(2, 16, 44100, Source::rewind, Source::fill, &source, kHalf));
    EXPECT_FALSE(stream.playStream(false));
    EXPECT_FALSE(stream.isPlaying());
}

TEST_F(KSoundTest, APausedStreamResumesWhereItWas) {
    Source source(8 * kHalf);
    KSound stream;
    ASSERT_TRUE(stream.setStreamCallbacks(2, 16, 44100, Source::rewind, Source::fill, &source, kHalf));
    ASSERT_TRUE(stream.playStream(false));
    pull(1024);
    stream.setPaused(true);
    EXPECT_FALSE(stream.isPlaying());
    EXPECT_FALSE(stream.playStream(false));
    pull(1024);
    EXPECT_EQ(playCursor(stream.voice(0)), 4096u);
    stream.setPaused(false);
    EXPECT_TRUE(stream.isPlaying());
    pull(1024);
    EXPECT_EQ(playCursor(stream.voice(0)), 8192u);

    // A lost voice is made again on resume and plays from its start.
    stream.setPaused(true);
    KSound::directSound->injectLost(stream.voice(0));
    stream.setPaused(false);
    EXPECT_TRUE(log.contains("Sound: buffer lost, re-creating for stream"));
    EXPECT_FALSE(stream.isPaused());
    EXPECT_EQ(status(stream.voice(0)), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
}

TEST_F(KSoundTest, SuspendingTwiceAndResumingOnceRestoresExactlyWhatWasPaused) {
    Source a(8 * kHalf), b(8 * kHalf);
    std::string wav = monoWav(40000);
    KSound first, second, loop, once;
    ASSERT_TRUE(first.setStreamCallbacks(2, 16, 44100, nullptr, Source::fill, &a, kHalf));
    ASSERT_TRUE(second.setStreamCallbacks(2, 16, 44100, nullptr, Source::fill, &b, kHalf));
    ASSERT_TRUE(loop.loadSample(wav.c_str(), 100, true, 1));
    ASSERT_TRUE(once.loadSample(wav.c_str(), 100, false, 1));
    ASSERT_TRUE(first.playStream(true));
    ASSERT_TRUE(second.playStream(true));
    loop.playSample();
    once.playSample();
    second.setPaused(true);

    KSound::suspendAll();
    KSound::suspendAll();
    EXPECT_TRUE(first.isPaused());
    EXPECT_TRUE(loop.isPaused());
    EXPECT_EQ(status(first.voice(0)), 0u);
    EXPECT_EQ(status(once.voice(0)), 0u);
    EXPECT_FALSE(first.isPlaying());
    // While suspended, loads and plays do nothing.
    EXPECT_FALSE(once.loadSample(wav.c_str(), 100, false, 1));
    once.playSample();
    EXPECT_EQ(status(once.voice(0)), 0u);

    KSound::resumeAll();
    EXPECT_TRUE(first.isPlaying());
    EXPECT_TRUE(loop.isPlaying());
    EXPECT_TRUE(second.isPaused());
    EXPECT_FALSE(second.isPlaying());
    EXPECT_FALSE(once.isPlaying());
}

TEST_F(KSoundTest, AnOggStreamPlaysFromTheFileHeldInMemory) {
    std::string ogg = file("music.ogg", soundtest::oggVorbis(2, 44100, 20000));
    KSound stream;
    ASSERT_TRUE(stream.loadStream(ogg.c_str()));
    EXPECT_EQ(stream.getFormat().channels, 2);
    EXPECT_EQ(stream.voice(0)->size(), 2 * kHalf);
    ASSERT_TRUE(stream.playStream(false));
    Bytes first = half(stream, 0);
    EXPECT_NE(first, Bytes(kHalf, 0));
    // 20000 frames are 80000 bytes: the third half holds the last 14464.
    pull(8192);
    KSound::runStreamPass();
    Bytes third = half(stream, 0);
    EXPECT_EQ(Bytes(third.begin() + 14464, third.end()), Bytes(kHalf - 14464, 0));
    EXPECT_NE(Bytes(third.begin(), third.begin() + 14464), Bytes(14464, 0));
    // Played again, it starts from the beginning.
    ASSERT_TRUE(stream.playStream(false));
    EXPECT_EQ(half(stream, 0), first);
    EXPECT_FALSE(stream.loadStream(dir.file("missing.ogg").c_str()));
}

// [SECTION] The sound thread

TEST_F(KSoundTest, TheThreadRunsOnlyWhenAskedAndJoinsWhenTheModuleEnds) {
    KSound::setThreadEnabled(true);
    {
        KSound sound;
        EXPECT_TRUE(KSound::isThreadRunning());
    }
    KSound::shutdownModule();
    EXPECT_FALSE(KSound::isThreadRunning());
    EXPECT_EQ(KSound::directSound, nullptr);
}

TEST_F(KSoundTest, TheThreadIsStoppedAtExit) {
    EXPECT_EXIT(
        {
            KSound::setThreadEnabled(true);
            // Still alive at exit, with the thread running.
            static KSound *kept = new KSound();
            (void)kept;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace

} // namespace sound_test
