#include "engine/platform/video/KVideo.h"

#include <gtest/gtest.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/platform/sound/KSound.h"
#include "tests/engine/core/KImageTestSupport.h"
#include "tests/engine/platform/sound/SoundTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using VideoBytes = std::vector<unsigned char>;

constexpr int kWidth = 64, kHeight = 48, kFps = 10, kFrames = 20, kRate = 22050;

// Frame i is a flat grey whose luma is its marker.
int lumaOf(int frame) {
    return 32 + frame * 8;
}
int redOf(int luma) {
    return int((luma - 16) / 219.0 * 255);
}

void appendPage(VideoBytes &out, const ogg_page &page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}
void flushAll(VideoBytes &out, ogg_stream_state &stream) {
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) > 0)
        appendPage(out, page);
}

// Frames held from kHeldFrom: the encoder's empty duplicate packets.
constexpr int kHeldFrom = 5, kHeld = 4;

// A 64 x 48 Theora movie at 10 frames a second, one page a frame, with a
// mono Vorbis track when asked for; with `hold`, frame kHeldFrom stands for
// the kHeld frames after it too, as duplicates.
VideoBytes makeMovie(bool withSound, int frames = kFrames, int (*luma)(int) = lumaOf, bool hold = false) {
    VideoBytes out;
    th_info info;
    th_info_init(&info);
    info.frame_width = info.pic_width = kWidth;
    info.frame_height = info.pic_height = kHeight;
    info.pixel_fmt = TH_PF_420;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.fps_numerator = kFps;
    info.fps_denominator = 1;
    info.quality = 63;
    info.keyframe_granule_shift = 6;
    th_enc_ctx *encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    th_comment comment;
    th_comment_init(&comment);
    ogg_stream_state video, audio;
    ogg_stream_init(&video, 1);
    ogg_stream_init(&audio, 2);
    ogg_packet packet;

    vorbis_info vi;
    vorbis_comment vc;
    vorbis_dsp_state vd;
    vorbis_block vb;
    if (withSound) {
        vorbis_info_init(&vi);
        vorbis_encode_init_vbr(&vi, 1, kRate, 0.3f);
        vorbis_comment_init(&vc);
        vorbis_analysis_init(&vd, &vi);
        vorbis_block_init(&vd, &vb);
    }

    th_encode_flushheader(encoder, &comment, &packet);
    ogg_stream_packetin(&video, &packet);
    flushAll(out, video);
    ogg_packet h1, h2, h3;
    if (withSound) {
        vorbis_analysis_headerout(&vd, &vc, &h1, &h2, &h3);
        ogg_stream_packetin(&audio, &h1);
        flushAll(out, audio);
    }
    while (th_encode_flushheader(encoder, &comment, &packet) > 0)
        ogg_stream_packetin(&video, &packet);
    flushAll(out, video);
    if (withSound) {
        ogg_stream_packetin(&audio, &h2);
        ogg_stream_packetin(&audio, &h3);
        flushAll(out, audio);
    }

    std::vector<unsigned char> y(kWidth * kHeight), c(kWidth * kHeight / 4, 128);
    for (int i = 0; i < frames; i++) {
        int repeats = hold && i == kHeldFrom ? kHeld : 0;
        if (repeats > 0) th_encode_ctl(encoder, TH_ENCCTL_SET_DUP_COUNT, &repeats, sizeof(repeats));
        std::fill(y.begin(), y.end(), static_cast<unsigned char>(luma(i)));
        th_ycbcr_buffer planes = {{kWidth, kHeight, kWidth, y.data()},
                                  {kWidth / 2, kHeight / 2, kWidth / 2, c.data()},
                                  {kWidth / 2, kHeight / 2, kWidth / 2, c.data()}};
        th_encode_ycbcr_in(encoder, planes);
        i += repeats;
        while (th_encode_packetout(encoder, i == frames - 1, &packet) > 0)
            ogg_stream_packetin(&video, &packet);
        flushAll(out, video);
        if (withSound) {
            int samples = kRate / kFps;
            float **buffer = vorbis_analysis_buffer(&vd, samples);
            for (int s = 0; s < samples; s++)
                buffer[0][s] = 0.25f * std::sin(float(i * samples + s) * 0.05f);
            vorbis_analysis_wrote(&vd, samples);
            if (i == frames - 1) vorbis_analysis_wrote(&vd, 0);
            while (vorbis_analysis_blockout(&vd, &vb) == 1) {
                vorbis_analysis(&vb, nullptr);
                vorbis_bitrate_addblock(&vb);
                while (vorbis_bitrate_flushpacket(&vd, &packet))
                    ogg_stream_packetin(&audio, &packet);
            }
            flushAll(out, audio);
        }
    }
    th_encode_free(encoder);
    th_comment_clear(&comment);
    ogg_stream_clear(&video);
    ogg_stream_clear(&audio);
    if (withSound) {
        vorbis_block_clear(&vb);
        vorbis_dsp_clear(&vd);
        vorbis_comment_clear(&vc);
        vorbis_info_clear(&vi);
    }
    return out;
}

int32_t fakeNowVideo = 0;
int32_t fakeClockVideo() {
    return fakeNowVideo;
}
void fakeSleepVideo(int milliseconds) {
    fakeNowVideo += milliseconds;
}

dsnd::Backend *manualBackendVideo() {
    return new dsnd::ManualBackend();
}

class KVideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakeNowVideo = 100000;
        KMiscTools::setClockSource(fakeClockVideo);
        KMiscTools::setSleepFunction(fakeSleepVideo);
        KVideo::setThreadEnabled(false);
    }
    void TearDown() override {
        KVideo::setThreadEnabled(true);
        KMiscTools::setClockSource(nullptr);
        KMiscTools::setSleepFunction(nullptr);
    }

    std::string file(const std::string &name, const VideoBytes &bytes) {
        std::string path = dir.file(name);
        EXPECT_TRUE(soundtest::writeBytes(path, bytes));
        return path;
    }
    std::string silentMovie() { return file("movie.ogv", makeMovie(false)); }

    // Lets the decoder run ahead, then shows the frame that is due.
    static void step(KVideo &video) {
        for (int i = 0; i < 3; i++)
            video.decodePass();
        video.readFrame();
    }
    static int shownRed(KVideo &video) {
        const uint32_t *pixels = video.getShownPixels();
        return pixels ? int(pixels[kWidth * 10 + 10] & 0xFF) : -1;
    }
    // Moves the clock to 1 ms past `ms` after the open (frame times are
    // rounded doubles) and shows the due frame.
    static void showAt(KVideo &video, int32_t start, int32_t ms) {
        fakeNowVideo = start + ms + 1;
        step(video);
    }

    imagetest::LogCapture log;
    testsupport::TempDir dir;
};

TEST_F(KVideoTest, OnlyOgvAndOggNamesOpen) {
    VideoBytes movie = makeMovie(false, 3);
    for (const char *name : {"a.avi", "noext", "a.ogv.avi"}) {
        KVideo video;
        EXPECT_FALSE(video.openVideo(file(name, movie).c_str(), false, nullptr, nullptr, false, false))
            << name;
    }
    for (const char *name : {"a.ogv", "b.OGV", "c.ogg"}) {
        KVideo video;
        EXPECT_TRUE(video.openVideo(file(name, movie).c_str(), false, nullptr, nullptr, false, false))
            << name;
        EXPECT_EQ(video.getFrameWidth(), float(kWidth));
        EXPECT_EQ(video.getFrameHeight(), float(kHeight));
    }
}

TEST_F(KVideoTest, AFileCutInsideItsHeadersFailsWithTheEndOfFileLine) {
    VideoBytes movie = makeMovie(false, 3);
    for (size_t cut : {size_t(0), size_t(100), size_t(1000)}) {
        for (bool preload : {false, true}) {
            std::string path = file("cut.ogv", VideoBytes(movie.begin(), movie.begin() + long(cut)));
            KVideo video;
            EXPECT_FALSE(video.openVideo(path.c_str(), preload, nullptr, nullptr, false, false));
            EXPECT_EQ(video.getFrameWidth(), 0.0f);
        }
    }
    std::vector<std::string> lines = log.messages();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("KVideo: " + dir.file("cut.ogv") +
                                ": end of file while searching for codec headers, ERROR"),
              std::string::npos);
}

TEST_F(KVideoTest, AVideoOnlyFileShowsEachFrameWhenItsTimeComesThenEnds) {
    KVideo video;
    ASSERT_TRUE(video.openVideo(silentMovie().c_str(), false, nullptr, nullptr, false, false));
    EXPECT_FALSE(video.hasAudioStream());
    int32_t start = fakeNowVideo;
    EXPECT_FALSE(video.hasPicture());
    for (int i = 0; i < kFrames; i++) {
        showAt(video, start, i * 100);
        ASSERT_TRUE(video.hasPicture());
        EXPECT_EQ(video.getFrameNumber(), i);
        EXPECT_NEAR(shownRed(video), redOf(lumaOf(i)), 4) << "frame " << i;
        // Not yet due: the frame stays.
        showAt(video, start, i * 100 + 50);
        EXPECT_EQ(video.getFrameNumber(), i);
        EXPECT_EQ(video.isEnded(), i == kFrames - 1);
    }
    showAt(video, start, 2500);
    showAt(video, start, 2600);
    EXPECT_TRUE(video.isEnded());
}

// A held picture's empty packets show the picture they repeat, byte for
// byte. The file is small enough that the opening reads all of it in its
// first chunk: its frames must still play.
TEST_F(KVideoTest, DuplicateFramesShowThePictureTheyRepeat) {
    const VideoBytes bytes = makeMovie(false, kFrames, lumaOf, true);
    ASSERT_LT(bytes.size(), size_t(KVideo::kChunk));
    KVideo video;
    ASSERT_TRUE(video.openVideo(file("held.ogv", bytes).c_str(), false, nullptr, nullptr, false, false));
    const int32_t start = fakeNowVideo;
    const size_t count = size_t(kWidth) * kHeight;
    std::vector<uint32_t> held;
    for (int i = 0; i < kFrames; i++) {
        showAt(video, start, i * 100);
        ASSERT_TRUE(video.hasPicture()) << "frame " << i;
        EXPECT_EQ(video.getFrameNumber(), i);
        const int shown = i >= kHeldFrom && i <= kHeldFrom + kHeld ? kHeldFrom : i;
        EXPECT_NEAR(shownRed(video), redOf(lumaOf(shown)), 4) << "frame " << i;
        const uint32_t *pixels = video.getShownPixels();
        if (shown != kHeldFrom) continue;
        if (held.empty()) held.assign(pixels, pixels + count);
        EXPECT_TRUE(std::equal(held.begin(), held.end(), pixels)) << "frame " << i;
    }
    showAt(video, start, 2100);
    EXPECT_TRUE(video.isEnded());
}

TEST_F(KVideoTest, WithTheLoopFlagFrameZeroFollowsTheLastAndTheTimeFallsBack) {
    KVideo video;
    ASSERT_TRUE(video.openVideo(silentMovie().c_str(), true, nullptr, nullptr, true, false));
    int32_t start = fakeNowVideo;
    for (int i = 0; i < kFrames; i++)
        showAt(video, start, i * 100);
    EXPECT_EQ(video.getFrameNumber(), kFrames - 1);
    EXPECT_NEAR(video.getTime(), 1.9, 0.01);
    showAt(video, start, 2000);
    EXPECT_EQ(video.getFrameNumber(), 0);
    EXPECT_NEAR(shownRed(video), redOf(lumaOf(0)), 4);
    EXPECT_LT(video.getTime(), 0.1);
    showAt(video, start, 2100);
    EXPECT_EQ(video.getFrameNumber(), 1);
    EXPECT_FALSE(video.isEnded());
}

TEST_F(KVideoTest, PausingFiveSecondsThenResumingGoesOnWhereItStopped) {
    KVideo video;
    ASSERT_TRUE(video.openVideo(silentMovie().c_str(), false, nullptr, nullptr, false, false));
    int32_t start = fakeNowVideo;
    for (int i = 0; i <= 4; i++)
        showAt(video, start, i * 100);
    video.pause();
    double paused = video.getTime();
    fakeNowVideo += 5000;
    step(video);
    EXPECT_EQ(video.getFrameNumber(), 4);
    EXPECT_NEAR(video.getTime(), paused, 0.001);
    video.resume();
    EXPECT_NEAR(video.getTime(), paused, 0.001);
    fakeNowVideo += 100;
    step(video);
    EXPECT_EQ(video.getFrameNumber(), 5);
}

TEST_F(KVideoTest, TheSeekIndexGivesDurationFrameCountAndSeekTargets) {
    std::string path = silentMovie();
    {
        KVideo video;
        ASSERT_TRUE(video.openVideo(path.c_str(), false, nullptr, nullptr, false, false));
        EXPECT_EQ(video.getDuration(), 0.0);
        EXPECT_EQ(video.getFrameCount(), 0);
        video.seekToTime(1.0);
        EXPECT_EQ(video.getSeekPosition(), -1);
    }
    KVideo video;
    ASSERT_TRUE(video.openVideo(path.c_str(), false, nullptr, nullptr, false, true));
    EXPECT_NEAR(video.getDuration(), 2.0, 0.1);
    EXPECT_EQ(video.getFrameCount(), kFrames);
    video.seekToTime(99.0);
    EXPECT_EQ(video.getSeekPosition(), -1);
    video.seekToTime(1.05);
    auto entry = video.getTimeIndex().lower_bound(1.05);
    ASSERT_NE(entry, video.getTimeIndex().end());
    EXPECT_GE(entry->first, 1.05);
    EXPECT_EQ(video.getSeekPosition(), entry->second);
    // The decoder takes the position and goes on showing frames.
    step(video);
    EXPECT_EQ(video.getSeekPosition(), -1);
    EXPECT_TRUE(video.hasPicture());
}

TEST_F(KVideoTest, AnAlphaVideoGivesTheColourVideoItsBrightnessAsAlpha) {
    std::string colour = silentMovie();
    std::string mask = file("mask.ogv", makeMovie(false, kFrames, [](int i) { return 235 - i * 10; }));
    KVideo alpha, video;
    ASSERT_TRUE(alpha.openVideo(mask.c_str(), false, nullptr, nullptr, false, false));
    ASSERT_TRUE(video.openVideo(colour.c_str(), false, &alpha, nullptr, false, false));
    int32_t start = fakeNowVideo;
    for (int i : {0, 1, 2, 3}) {
        for (int k = 0; k < 3; k++)
            alpha.decodePass();
        showAt(video, start, i * 100);
        ASSERT_NE(video.getShownPixels(), nullptr);
        uint32_t pixel = video.getShownPixels()[kWidth * 20 + 20];
        EXPECT_NEAR(int(pixel >> 24), redOf(235 - i * 10), 4) << "frame " << i;
        EXPECT_NEAR(int(pixel & 0xFF), redOf(lumaOf(i)), 4) << "frame " << i;
    }
}

TEST_F(KVideoTest, OpeningAndClosingWithTheThreadRunsClean) {
    KMiscTools::setClockSource(nullptr);
    KMiscTools::setSleepFunction(nullptr);
    KVideo::setThreadEnabled(true);
    std::string path = silentMovie();
    KVideo video;
    for (int i = 0; i < 10; i++) {
        ASSERT_TRUE(video.openVideo(path.c_str(), i % 2 == 0, nullptr, nullptr, true, i % 3 == 0));
        video.readFrame();
        video.closeVideo();
        EXPECT_EQ(video.getFrameWidth(), 0.0f);
    }
    ASSERT_TRUE(video.openVideo(path.c_str(), false, nullptr, nullptr, true, false));
}

class KVideoSoundTest : public KVideoTest {
protected:
    void SetUp() override {
        KVideoTest::SetUp();
        KSound::shutdownModule();
        KSound::setBackendFactory(manualBackendVideo);
        KSound::setThreadEnabled(false);
    }
    void TearDown() override {
        KSound::shutdownModule();
        KVideoTest::TearDown();
    }
};

TEST_F(KVideoSoundTest, TheTimeWaitsForTheAudioThenFollowsItsPosition) {
    std::string path = file("talk.ogv", makeMovie(true));
    KSound sound;
    {
        KVideo video;
        ASSERT_TRUE(video.openVideo(path.c_str(), false, nullptr, &sound, false, false));
        ASSERT_TRUE(video.hasAudioStream());
        // Mono 22050 Hz at 10 frames a second: 8820 bytes a half buffer.
        EXPECT_EQ(video.getAudioBufferSize(), 8820);
        fakeNowVideo += 300;
        EXPECT_EQ(video.getTime(), 0.0);
        step(video);
        EXPECT_TRUE(video.hasPicture());
        EXPECT_EQ(video.getFrameNumber(), 0);
        double started = video.getTime();
        EXPECT_NEAR(started, 0.0, 0.05);
        // One half buffer (0.4 s) pulled at the device's rate, then refilled.
        soundtest::backend()->pull(44100 * 4 / 10);
        KSound::runStreamPass();
        EXPECT_NEAR(video.getTime(), started + 0.4, 0.05);
        video.closeVideo();
    }
    // Without a sound the audio stream is not looked for.
    KVideo silent;
    ASSERT_TRUE(silent.openVideo(path.c_str(), false, nullptr, nullptr, false, false));
    EXPECT_FALSE(silent.hasAudioStream());
}

TEST_F(KVideoSoundTest, AMovieWhoseSoundCannotPlayStillEnds) {
    std::string path = file("talk.ogv", makeMovie(true));
    KSound::shutdownModule();
    KSound::setBackendFactory([]() -> dsnd::Backend * { return new dsnd::ManualBackend(false); });
    KSound sound;
    KVideo video;
    ASSERT_TRUE(video.openVideo(path.c_str(), false, nullptr, &sound, false, false));
    ASSERT_TRUE(video.hasAudioStream());
    // The movie runs on the program clock and ends after its 2 seconds.
    int32_t start = fakeNowVideo;
    for (int32_t ms = 0; ms <= 3000 && !video.isEnded(); ms += 50)
        showAt(video, start, ms);
    EXPECT_TRUE(video.isEnded());
    EXPECT_EQ(video.getFrameNumber(), kFrames - 1);
    video.closeVideo();
    KSound::shutdownModule();
    KSound::setBackendFactory(manualBackendVideo);
}

} // namespace
