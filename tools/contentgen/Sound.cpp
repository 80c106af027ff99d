#include "tools/contentgen/Sound.h"

#include <cmath>

#include <vorbis/vorbisenc.h>

namespace contentgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The deterministic generator of the project's content: x = x * 214013 + 2531011.
struct Noise {
    uint32_t x;
    float next() {
        x = x * 214013u + 2531011u;
        return static_cast<float>((x >> 16) & 0x7FFF) / 16383.5f - 1.0f;
    }
};

} // namespace

VorbisStream::VorbisStream(int channels, int rate, float quality, int serial) : channels_(channels) {
    vorbis_info_init(&info_);
    if (vorbis_encode_init_vbr(&info_, channels, rate, quality) != 0) return;
    vorbis_comment_init(&comment_);
    vorbis_analysis_init(&dsp_, &info_);
    vorbis_block_init(&dsp_, &block_);
    ogg_stream_init(&stream_, serial);
    ok_ = true;
}

VorbisStream::~VorbisStream() {
    if (ok_) {
        ogg_stream_clear(&stream_);
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&dsp_);
        vorbis_comment_clear(&comment_);
    }
    vorbis_info_clear(&info_);
}

void VorbisStream::headers(Bytes &firstPage, Bytes &otherPages) {
    ogg_packet id, comments, code;
    vorbis_analysis_headerout(&dsp_, &comment_, &id, &comments, &code);
    ogg_stream_packetin(&stream_, &id);
    ogg_page page;
    while (ogg_stream_flush(&stream_, &page)) appendOggPage(firstPage, page);
    ogg_stream_packetin(&stream_, &comments);
    ogg_stream_packetin(&stream_, &code);
    while (ogg_stream_flush(&stream_, &page)) appendOggPage(otherPages, page);
}

void VorbisStream::feed(const float *interleaved, size_t frames) {
    if (frames == 0) {
        vorbis_analysis_wrote(&dsp_, 0);
        drain();
        return;
    }
    const size_t chunk = 1024;
    for (size_t done = 0; done < frames; done += chunk) {
        size_t n = std::min(chunk, frames - done);
        float **buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < channels_; ++c)
                buffer[c][i] = interleaved[(done + i) * static_cast<size_t>(channels_) + static_cast<size_t>(c)];
        vorbis_analysis_wrote(&dsp_, static_cast<int>(n));
        drain();
    }
}

void VorbisStream::drain() {
    while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
        vorbis_analysis(&block_, nullptr);
        vorbis_bitrate_addblock(&block_);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp_, &packet)) ogg_stream_packetin(&stream_, &packet);
    }
}

bool VorbisStream::page(Bytes &out, double &seconds, bool flush) {
    ogg_page page;
    int got = flush ? ogg_stream_flush(&stream_, &page) : ogg_stream_pageout(&stream_, &page);
    if (!got) return false;
    appendOggPage(out, page);
    // A page that completes no packet has no time of its own.
    if (ogg_page_granulepos(&page) >= 0) seconds = vorbis_granule_time(&dsp_, ogg_page_granulepos(&page));
    return true;
}

Pcm makeEffect(const std::string &kind, double hz, int milliseconds) {
    Pcm pcm;
    pcm.channels = 1;
    pcm.rate = 22050;
    size_t n = static_cast<size_t>(pcm.rate) * static_cast<size_t>(milliseconds) / 1000;
    pcm.samples.resize(n);
    Noise noise{0x5eed0001u};
    double low = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / pcm.rate;
        double u = static_cast<double>(i) / static_cast<double>(n); // 0..1 through the sound
        double v = 0;
        if (kind == "click") {
            v = std::exp(-t * 400.0) * (0.6 * std::sin(2 * kPi * hz * t) + 0.4 * noise.next());
        } else if (kind == "blip") {
            v = std::exp(-u * 5.0) * std::sin(2 * kPi * hz * (1.0 + 0.5 * u) * t);
        } else if (kind == "chime") {
            v = std::exp(-u * 4.0) * (std::sin(2 * kPi * hz * t) + 0.5 * std::sin(2 * kPi * hz * 1.5 * t)) / 1.5;
        } else { // "crowd": filtered noise swelling and fading
            low = low * 0.9 + 0.1 * noise.next();
            v = std::sin(kPi * u) * low * 4.0;
        }
        double attack = std::min(1.0, t * 2000.0); // 0.5 ms, so no effect starts with a click
        pcm.samples[i] = static_cast<float>(0.7 * attack * v);
    }
    return pcm;
}

Pcm makeMusic(double rootHz, double seconds, int variant) {
    Pcm pcm;
    pcm.channels = 2;
    pcm.rate = 44100;
    size_t n = static_cast<size_t>(seconds * pcm.rate);
    double length = static_cast<double>(n) / pcm.rate;
    // Partials rounded to whole cycles over the loop.
    auto whole = [length](double hz) { return std::round(hz * length) / length; };
    static const double kChords[4][3] = {{1.0, 1.25, 1.5}, {1.0, 1.2, 1.5}, {1.0, 1.333, 1.667}, {1.0, 1.5, 2.0}};
    const double *chord = kChords[variant & 3];
    double beats = 4.0 * std::max(1.0, std::round(length)); // whole beats over the loop
    pcm.samples.resize(n * 2);
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / pcm.rate;
        double beat = std::fmod(t * beats / length, 1.0);
        double pulse = 0.55 + 0.45 * std::cos(2 * kPi * beat);
        double left = 0, right = 0;
        for (int k = 0; k < 3; ++k) {
            double f = whole(rootHz * chord[k]);
            double s = std::sin(2 * kPi * f * t);
            left += s * (k == 1 ? 0.6 : 1.0);
            right += s * (k == 2 ? 0.6 : 1.0);
        }
        double bass = std::sin(2 * kPi * whole(rootHz / 2) * t) * pulse;
        pcm.samples[i * 2] = static_cast<float>(0.18 * left + 0.25 * bass);
        pcm.samples[i * 2 + 1] = static_cast<float>(0.18 * right + 0.25 * bass);
    }
    return pcm;
}

Bytes encodeOgg(const Pcm &pcm, int serial) {
    VorbisStream stream(pcm.channels, pcm.rate, 0.1f, serial);
    if (!stream.ok()) return {};
    Bytes out, rest;
    stream.headers(out, rest);
    out.insert(out.end(), rest.begin(), rest.end());
    stream.feed(pcm.samples.data(), pcm.frames());
    stream.feed(nullptr, 0);
    double seconds = 0;
    while (stream.page(out, seconds, true)) {
    }
    return out;
}

} // namespace contentgen
