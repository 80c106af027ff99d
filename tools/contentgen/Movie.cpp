#include "tools/contentgen/Movie.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <theora/theoraenc.h>

#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/Sound.h"

namespace contentgen {

namespace {

constexpr int kVideoSerial = 0x4f560001;
constexpr int kAudioSerial = 0x4f560002;

struct Planes {
    int width, height; // the coded frame
    std::vector<uint8_t> y, cb, cr;
};

// One frame of a card: the card's text drawn on a dark blue ground, the
// whole picture faded towards black by `level` (0..256).
void drawCard(Planes &planes, int picWidth, int picHeight, const TitleCard &card, int level, Font &titleFont,
              Font &bodyFont) {
    Canvas canvas(picWidth, picHeight, {16, 24, 48, 255});
    canvas.roundedRect(picWidth / 8, picHeight / 4, picWidth * 3 / 4, picHeight / 2, 24, {40, 64, 120, 255});
    canvas.text(titleFont, picHeight / 8, card.title, picWidth / 2, picHeight / 2 - picHeight / 16,
                {250, 240, 210, 255});
    if (!card.subtitle.empty())
        canvas.text(bodyFont, picHeight / 18, card.subtitle, picWidth / 2, picHeight / 2 + picHeight / 10,
                    {200, 210, 230, 255});
    std::fill(planes.y.begin(), planes.y.end(), 16);
    std::fill(planes.cb.begin(), planes.cb.end(), 128);
    std::fill(planes.cr.begin(), planes.cr.end(), 128);
    for (int y = 0; y < picHeight; ++y)
        for (int x = 0; x < picWidth; ++x) {
            Colour c = canvas.get(x, y);
            int r = c.r * level / 256, g = c.g * level / 256, b = c.b * level / 256;
            planes.y[static_cast<size_t>(y) * planes.width + x] =
                static_cast<uint8_t>(16 + ((66 * r + 129 * g + 25 * b + 128) >> 8));
            if ((x & 1) == 0 && (y & 1) == 0) {
                size_t at = static_cast<size_t>(y / 2) * (planes.width / 2) + x / 2;
                planes.cb[at] = static_cast<uint8_t>(128 + ((-38 * r - 74 * g + 112 * b + 128) >> 8));
                planes.cr[at] = static_cast<uint8_t>(128 + ((112 * r - 94 * g - 18 * b + 128) >> 8));
            }
        }
}

} // namespace

Bytes makeMovie(const MovieSpec &spec, Font &titleFont, Font &bodyFont) {
    th_info info;
    th_info_init(&info);
    info.frame_width = static_cast<ogg_uint32_t>((spec.width + 15) & ~15);
    info.frame_height = static_cast<ogg_uint32_t>((spec.height + 15) & ~15);
    info.pic_width = static_cast<ogg_uint32_t>(spec.width);
    info.pic_height = static_cast<ogg_uint32_t>(spec.height);
    info.pic_x = 0;
    info.pic_y = 0;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    info.fps_numerator = static_cast<ogg_uint32_t>(spec.fps);
    info.fps_denominator = 1;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.target_bitrate = 0;
    info.quality = 40;
    info.keyframe_granule_shift = 6;
    th_enc_ctx *encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    if (!encoder) return {};

    ogg_stream_state video;
    ogg_stream_init(&video, kVideoSerial);
    th_comment comment;
    th_comment_init(&comment);
    Bytes out, videoHeaders, audioFirst, audioHeaders;
    ogg_packet packet;
    ogg_page page;
    bool first = true;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&video, &packet);
        while (ogg_stream_flush(&video, &page)) appendOggPage(first ? out : videoHeaders, page);
        first = false;
    }
    th_comment_clear(&comment);

    VorbisStream audio(2, 44100, 0.1f, kAudioSerial);
    if (!audio.ok()) {
        th_encode_free(encoder);
        ogg_stream_clear(&video);
        return {};
    }
    // Beginning-of-stream pages first, then the other header pages.
    audio.headers(audioFirst, audioHeaders);
    out.insert(out.end(), audioFirst.begin(), audioFirst.end());
    out.insert(out.end(), videoHeaders.begin(), videoHeaders.end());
    out.insert(out.end(), audioHeaders.begin(), audioHeaders.end());

    double total = 0;
    for (const TitleCard &card : spec.cards) total += card.seconds;
    int frames = static_cast<int>(std::lround(total * spec.fps));
    Pcm sound = makeMusic(110.0, static_cast<double>(frames) / spec.fps, 1);
    // The sound fades with the pictures at the very start and end.
    size_t n = sound.frames();
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / sound.rate, left = static_cast<double>(n - i) / sound.rate;
        double gain = std::min({1.0, t / 0.5, left / 0.5});
        sound.samples[i * 2] *= static_cast<float>(gain);
        sound.samples[i * 2 + 1] *= static_cast<float>(gain);
    }
    audio.feed(sound.samples.data(), n);
    audio.feed(nullptr, 0);

    Planes planes;
    planes.width = (spec.width + 15) & ~15;
    planes.height = (spec.height + 15) & ~15;
    planes.y.resize(static_cast<size_t>(planes.width) * planes.height);
    planes.cb.resize(planes.y.size() / 4);
    planes.cr.resize(planes.y.size() / 4);

    Bytes audioPage;
    double audioTime = -1; // end time of the held audio page; -1 when none is held
    bool audioDone = false;
    // Every sound packet is already in the stream: full pages first, then
    // the rest flushed.
    auto nextAudio = [&]() {
        audioPage.clear();
        double time = std::max(0.0, audioTime);
        if (!audioDone && (audio.page(audioPage, time, false) || audio.page(audioPage, time, true))) {
            audioTime = time;
            return;
        }
        audioDone = true;
        audioTime = -1;
    };
    nextAudio();

    int frame = 0;
    for (const TitleCard &card : spec.cards) {
        int cardFrames = static_cast<int>(std::lround(card.seconds * spec.fps));
        // A quarter-second fade each way, so that a card of a second and a
        // half stands fully lit for a second: long enough to read.
        int fade = std::min(spec.fps / 4, cardFrames / 3);
        for (int f = 0; f < cardFrames && frame < frames; ++f, ++frame) {
            int level = 256;
            if (f < fade) level = 256 * f / fade;
            if (cardFrames - 1 - f < fade) level = 256 * (cardFrames - 1 - f) / fade;
            drawCard(planes, spec.width, spec.height, card, level, titleFont, bodyFont);
            // The card held between its fades is one picture: its later
            // frames go out as empty duplicate packets, which a player
            // shows without decoding anything.
            int repeats = 0;
            if (f >= fade)
                repeats = std::min(cardFrames - fade - 1 - f, frames - 1 - frame);
            if (repeats > 0) th_encode_ctl(encoder, TH_ENCCTL_SET_DUP_COUNT, &repeats, sizeof(repeats));
            th_ycbcr_buffer buffer;
            buffer[0] = {planes.width, planes.height, planes.width, planes.y.data()};
            buffer[1] = {planes.width / 2, planes.height / 2, planes.width / 2, planes.cb.data()};
            buffer[2] = {planes.width / 2, planes.height / 2, planes.width / 2, planes.cr.data()};
            th_encode_ycbcr_in(encoder, buffer);
            if (repeats > 0) {
                f += repeats;
                frame += repeats;
            }
            bool last = frame == frames - 1;
            while (th_encode_packetout(encoder, last ? 1 : 0, &packet) > 0) ogg_stream_packetin(&video, &packet);
            while (last ? ogg_stream_flush(&video, &page) : ogg_stream_pageout(&video, &page)) {
                double videoTime = th_granule_time(encoder, ogg_page_granulepos(&page));
                // Audio pages that end before this video page go first.
                while (audioTime >= 0 && audioTime <= videoTime) {
                    out.insert(out.end(), audioPage.begin(), audioPage.end());
                    nextAudio();
                }
                appendOggPage(out, page);
            }
        }
    }
    // What is left of the sound.
    while (audioTime >= 0) {
        out.insert(out.end(), audioPage.begin(), audioPage.end());
        nextAudio();
    }
    th_encode_free(encoder);
    ogg_stream_clear(&video);
    return out;
}

} // namespace contentgen
