#include "tools/contentlint/Media.h"

#include <cstring>
#include <map>
#include <vector>

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisfile.h>

#include "engine/core/KImage.h"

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

struct Memory {
    const std::string &bytes;
    size_t at = 0;
};

size_t memoryRead(void *out, size_t size, size_t count, void *source) {
    auto *m = static_cast<Memory *>(source);
    if (size == 0) return 0;
    size_t n = std::min(count, (m->bytes.size() - m->at) / size);
    std::memcpy(out, m->bytes.data() + m->at, n * size);
    m->at += n * size;
    return n;
}

int memorySeek(void *source, ogg_int64_t offset, int whence) {
    auto *m = static_cast<Memory *>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->at)
                                                                   : static_cast<ogg_int64_t>(m->bytes.size());
    ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(m->bytes.size())) return -1;
    m->at = static_cast<size_t>(to);
    return 0;
}

long memoryTell(void *source) { return static_cast<long>(static_cast<Memory *>(source)->at); }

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

void checkSound(const std::string &name, const std::string &bytes, Report &report) {
    if (!startsWith(bytes, "OggS", 4)) {
        report.error(name, 1, std::string("a sound that holds ") + kindOf(bytes) + " data, not Ogg Vorbis");
        return;
    }
    Memory memory{bytes};
    OggVorbis_File file;
    ov_callbacks callbacks{memoryRead, memorySeek, nullptr, memoryTell};
    if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) != 0) {
        report.error(name, 1, "not an Ogg Vorbis stream");
        return;
    }
    vorbis_info *info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate < 8000)
        report.error(name, 1, "a Vorbis stream of an unusual form (channels or rate)");
    char buffer[4096];
    int section = 0;
    long total = 0, got;
    while ((got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) > 0) total += got;
    if (got < 0) report.error(name, 1, "the Vorbis stream is damaged");
    else if (total == 0)
        report.error(name, 1, "the sound is empty");
    ov_clear(&file);
}

void checkMovie(const std::string &name, const std::string &bytes, bool intro, Report &report) {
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
    ogg_int64_t lastGranule = -1;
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
        if (serial == theoraSerial && ogg_page_granulepos(&page) >= 0) lastGranule = ogg_page_granulepos(&page);
    }
    if (theoraSerial < 0) report.error(name, 1, "the movie has no Theora stream");
    else if (theoraHeaders != 3)
        report.error(name, 1, "the Theora stream's headers are incomplete");
    else {
        if (info.pixel_fmt != TH_PF_420) report.error(name, 1, "the Theora stream is not 4:2:0");
        if (!vorbis) report.error(name, 1, "the movie has no Vorbis sound");
        if (intro) {
            if (info.pic_width != 640 || info.pic_height != 360)
                report.error(name, 1, "the intro movie's picture is not 640 x 360");
            double seconds = -1;
            if (lastGranule >= 0 && info.fps_numerator > 0) {
                int shift = info.keyframe_granule_shift;
                ogg_int64_t frames = (lastGranule >> shift) + (lastGranule & ((ogg_int64_t(1) << shift) - 1));
                seconds = static_cast<double>(frames) * info.fps_denominator / info.fps_numerator;
            }
            if (seconds < 3.0 || seconds > 6.0) report.error(name, 1, "the intro movie does not last 3 to 6 seconds");
        }
    }
    th_setup_free(setup);
    th_comment_clear(&comment);
    th_info_clear(&info);
    for (auto &[serial, s] : streams) ogg_stream_clear(&s.state);
    ogg_sync_clear(&sync);
}

} // namespace contentlint
