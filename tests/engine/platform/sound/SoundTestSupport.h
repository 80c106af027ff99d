// Fixtures for the sound tests: WAV files chunk by chunk, Ogg Vorbis files
// encoded with libvorbisenc, and the hand-pulled backend of the running sound
// module.
#pragma once

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/sound/KSound.h"
#include "engine/platform/sound/dsound/Backend.h"
#include "engine/platform/sound/dsound/Device.h"
#include "tests/support/TestSupport.h"

namespace soundtest {

using Bytes = std::vector<unsigned char>;

inline void put16(Bytes &out, uint32_t value) {
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}
inline void put32(Bytes &out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

struct Chunk {
    std::string id;
    Bytes data;
};

// The 16 bytes of a PCM "fmt " chunk's data.
inline Bytes fmtData(uint32_t channels, uint32_t rate, uint32_t bits) {
    Bytes out;
    put16(out, 1);
    put16(out, channels);
    put32(out, rate);
    put32(out, rate * channels * bits / 8);
    put16(out, channels * bits / 8);
    put16(out, bits);
    return out;
}

inline Bytes pcm16(const std::vector<int16_t> &samples) {
    Bytes out;
    for (int16_t s : samples)
        put16(out, static_cast<uint16_t>(s));
    return out;
}

// A RIFF WAVE file of the chunks in order, without pad bytes; riffSize
// overrides the size field when not 0.
inline Bytes wavFile(const std::vector<Chunk> &chunks, uint32_t riffSize = 0) {
    Bytes body;
    for (const Chunk &chunk : chunks) {
        body.insert(body.end(), chunk.id.begin(), chunk.id.end());
        put32(body, static_cast<uint32_t>(chunk.data.size()));
        body.insert(body.end(), chunk.data.begin(), chunk.data.end());
    }
    Bytes out = {'R', 'I', 'F', 'F'};
    put32(out, riffSize ? riffSize : static_cast<uint32_t>(body.size() + 4));
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline Bytes simpleWav(uint32_t channels, uint32_t rate, uint32_t bits, const Bytes &pcm) {
    return wavFile({{"fmt ", fmtData(channels, rate, bits)}, {"data", pcm}});
}

inline bool writeBytes(const std::string &path, const Bytes &bytes) {
    return testsupport::writeFile(path, std::string(bytes.begin(), bytes.end()));
}

// An Ogg Vorbis file of a quiet sine, `frames` long.
inline Bytes oggVorbis(int channels, int rate, int frames) {
    Bytes out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.3f) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 7);
    ogg_page page;
    auto appendPage = [&out, &page]() {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page))
        appendPage();

    float **buffer = vorbis_analysis_buffer(&dsp, frames);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            buffer[c][f] = 0.25f * std::sin(0.05f * static_cast<float>(f));
    vorbis_analysis_wrote(&dsp, frames);
    vorbis_analysis_wrote(&dsp, 0);
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page))
                appendPage();
        }
    }
    while (ogg_stream_flush(&stream, &page))
        appendPage();

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// The backend of the running module (the test main installs ManualBackend).
inline dsnd::ManualBackend *backend() {
    return KSound::directSound ? static_cast<dsnd::ManualBackend *>(KSound::directSound->backend()) : nullptr;
}

// The bytes of a buffer, read through Lock.
inline Bytes bufferBytes(dsnd::Buffer *buffer) {
    Bytes out;
    void *area = nullptr;
    uint32_t size = 0;
    if (!buffer ||
        buffer->Lock(0, 0, &area, &size, nullptr, nullptr, dsnd::DSBLOCK_ENTIREBUFFER) != dsnd::DS_OK)
        return out;
    out.assign(static_cast<unsigned char *>(area), static_cast<unsigned char *>(area) + size);
    buffer->Unlock(area, 0, nullptr, 0);
    return out;
}

} // namespace soundtest
