// Sound: the generated sounds (short mono effects and loop-clean stereo
// music) and the Ogg Vorbis encoder that both they and the movie's sound use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include "tools/contentgen/Output.h"

namespace contentgen {

// Appends an Ogg page, its header and then its body, to `out`.
inline void appendOggPage(Bytes &out, const ogg_page &page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Interleaved samples in -1..1.
struct Pcm {
    int channels = 1;
    int rate = 22050;
    std::vector<float> samples;
    size_t frames() const { return samples.size() / static_cast<size_t>(channels); }
};

// A Vorbis encoder writing into one Ogg stream of a fixed serial number.
class VorbisStream {
public:
    VorbisStream(int channels, int rate, float quality, int serial);
    ~VorbisStream();
    VorbisStream(const VorbisStream &) = delete;
    VorbisStream &operator=(const VorbisStream &) = delete;

    bool ok() const { return ok_; }
    // The header pages (the first holds only the identification header).
    void headers(Bytes &firstPage, Bytes &otherPages);
    // Feeds frames (interleaved); an empty call ends the stream.
    void feed(const float *interleaved, size_t frames);
    // Takes the next complete page (forcing out the last one at the end);
    // false when none is ready. `seconds` is the page's end time.
    bool page(Bytes &out, double &seconds, bool flush);

private:
    void drain();

    bool ok_ = false;
    int channels_;
    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    ogg_stream_state stream_{};
};

// Effects: "click", "blip", "chime", "crowd"; a frequency in Hz and a length.
Pcm makeEffect(const std::string &kind, double hz, int milliseconds);
// Music whose every partial makes a whole number of cycles over the length,
// with a repeating envelope, so the end joins the start without a click.
Pcm makeMusic(double rootHz, double seconds, int variant);
Bytes encodeOgg(const Pcm &pcm, int serial);

} // namespace contentgen
