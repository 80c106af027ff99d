#include "tools/contentlint/Media.h"

#include <cstring>
#include <map>
#include <vector>

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include "engine/core/KImage.h"
#include "engine/core/KMiscTools.h"
#include "engine/platform/sound/KSound.h"
#include "engine/platform/video/KVideo.h"
#include "engine/platform/sound/dsound/Backend.h"

namespace contentlint {

namespace {

bool startsWith(const std::string &bytes, const char *magic, size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

const char *kindOf(const std::string &bytes) {
    if (startsWith(bytes, "\x89PNG", 4)) return "PNG";
    if (startsWith(bytes, "\xFF\xD8\xFF", 3)) return "JPEG";
    if (startsWith(bytes, "GIF8", 4)) return "GIF";
    if (startsWith(bytes, "BM", 2)) return "BMP";
    if (startsWith(bytes, "OggS", 4)) return "Ogg";
    return "unknown";
}

bool endsWith(const std::string &name, const char *suffix) {
    size_t n = std::strlen(suffix);
    return name.size() >= n && name.compare(name.size() - n, n, suffix) == 0;
}

// The engine's sound device on a backend that never plays, and a movie
// clock that moves only when the check moves it.
dsnd::Backend *silentBackend() { return new dsnd::ManualBackend(); }
int32_t g_movieClock = 0;
int32_t movieClock() { return g_movieClock; }
void movieSleep(int milliseconds) { g_movieClock += milliseconds; }

// Plays the movie without sound on the check's clock, 10 ms a step, and
// gives the time at which it ended (negative when it ran past a minute).
double movieEnd(const std::string &path) {
    KVideo video;
    if (!video.openVideo(path.c_str(), false, nullptr, nullptr, false, false)) return -1;
    const int32_t start = g_movieClock;
    while (!video.isEnded() && g_movieClock - start < 60000) {
        g_movieClock += 10;
        for (int i = 0; i < 3; ++i) video.decodePass();
        video.readFrame();
    }
    return video.isEnded() ? (g_movieClock - start) / 1000.0 : -1;
}

} // namespace

void checkPicture(const std::string &name, const std::string &bytes, Report &report) {
    if (endsWith(name, ".jpg") || endsWith(name, ".jpeg")) {
        if (std::strcmp(kindOf(bytes), "JPEG") != 0) {
            report.error(name, 1, std::string("a \".jpg\" file that holds ") + kindOf(bytes) + " data, not JPEG");
            return;
        }
    } else if (endsWith(name, ".png") && std::strcmp(kindOf(bytes), "PNG") != 0) {
        report.error(name, 1, std::string("a \".png\" file that holds ") + kindOf(bytes) + " data, not PNG");
        return;
    }
    int32_t format = KImage::detectFormat(name.c_str());
    KImage image;
    if (format < 0 || !image.decodeImage(format, reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size()))
        report.error(name, 1, "the picture does not decode");
    else if (image.getWidth() <= 0 || image.getHeight() <= 0)
        report.error(name, 1, "the picture is empty");
}

void startMediaEngine() {
    KSound::shutdownModule();
    KSound::setThreadEnabled(false);
    KSound::setBackendFactory(silentBackend);
    KVideo::setThreadEnabled(false);
    KMiscTools::setClockSource(movieClock);
    KMiscTools::setSleepFunction(movieSleep);
}

void stopMediaEngine() {
    KMiscTools::setClockSource(nullptr);
    KMiscTools::setSleepFunction(nullptr);
    KSound::shutdownModule();
}

void checkSound(const std::string &name, const std::string &path, const std::string &bytes, Report &report) {
    if (!startsWith(bytes, "OggS", 4)) {
        report.error(name, 1, std::string("a sound that holds ") + kindOf(bytes) + " data, not Ogg Vorbis");
        return;
    }
    KSound sound;
    if (!KSound::directSound) {
        report.error(name, 1, "the engine's sound device cannot be made");
        return;
    }
    if (!sound.loadSample(path.c_str(), 100, false, 1)) {
        report.error(name, 1, "KSound cannot load the sound (not Ogg Vorbis, or damaged)");
        return;
    }
    const dsnd::WaveFormat &format = sound.getFormat();
    if (format.channels < 1 || format.channels > 2 || format.samplesPerSec < 8000)
        report.error(name, 1, "a Vorbis stream of an unusual form (channels or rate)");
}

void checkMovie(const std::string &name, const std::string &path, const std::string &bytes, bool intro,
                Report &report) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char *buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));

    struct Stream {
        ogg_stream_state state;
        bool theora = false, vorbis = false, decided = false;
    };
    std::map<int, Stream> streams;
    th_info info;
    th_comment comment;
    th_setup_info *setup = nullptr;
    th_info_init(&info);
    th_comment_init(&comment);
    int theoraSerial = -1, theoraHeaders = 0;
    bool vorbis = false;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        int serial = ogg_page_serialno(&page);
        auto found = streams.find(serial);
        if (found == streams.end()) {
            found = streams.emplace(serial, Stream{}).first;
            ogg_stream_init(&found->second.state, serial);
        }
        Stream &s = found->second;
        ogg_stream_pagein(&s.state, &page);
        ogg_packet packet;
        while (ogg_stream_packetout(&s.state, &packet) == 1) {
            if (!s.decided) {
                s.decided = true;
                if (packet.bytes >= 7 && std::memcmp(packet.packet + 1, "theora", 6) == 0 && theoraSerial < 0) {
                    s.theora = true;
                    theoraSerial = serial;
                } else if (packet.bytes >= 7 && std::memcmp(packet.packet + 1, "vorbis", 6) == 0) {
                    s.vorbis = vorbis = true;
                }
            }
            if (s.theora && theoraHeaders < 3) {
                if (th_decode_headerin(&info, &comment, &setup, &packet) > 0) ++theoraHeaders;
                else {
                    report.error(name, 1, "the Theora headers are damaged");
                    theoraHeaders = 4;
                }
            }
        }
    }
    if (theoraSerial < 0) report.error(name, 1, "the movie has no Theora stream");
    else if (theoraHeaders != 3)
        report.error(name, 1, "the Theora stream's headers are incomplete");
    else {
        if (info.pixel_fmt != TH_PF_420) report.error(name, 1, "the Theora stream is not 4:2:0");
        if (!vorbis) report.error(name, 1, "the movie has no Vorbis sound");
        // The intro is scaled to fill the screen: 16:9, large enough not to
        // blur at full screen.
        if (intro && (info.pic_width * 9 != info.pic_height * 16 || info.pic_width < 1280))
            report.error(name, 1, "the intro movie's picture is not 16:9 of at least 1280 x 720");
    }
    // The engine's player: the movie opens with its sound, and played on
    // its own it ends after 3 to 6 seconds.
    if (intro && theoraSerial >= 0) {
        KSound sound;
        KVideo video;
        if (!video.openVideo(path.c_str(), false, nullptr, &sound, false, true)) {
            report.error(name, 1, "KVideo cannot open the movie");
        } else {
            if (!video.hasAudioStream()) report.error(name, 1, "KVideo finds no sound in the movie");
            const double duration = video.getDuration();
            if (duration < 3.0 || duration > 6.0)
                report.error(name, 1, "the intro movie does not last 3 to 6 seconds (" + std::to_string(duration) +
                                          " s by KVideo's index)");
            video.closeVideo();
            const double end = movieEnd(path);
            if (end < 3.0 || end > 6.0)
                report.error(name, 1, "KVideo does not end the intro movie between 3 and 6 seconds (" +
                                          (end < 0 ? std::string("no end") : std::to_string(end) + " s") + ")");
        }
    }
    th_setup_free(setup);
    th_comment_clear(&comment);
    th_info_clear(&info);
    for (auto &[serial, s] : streams) ogg_stream_clear(&s.state);
    ogg_sync_clear(&sync);
}

} // namespace contentlint
