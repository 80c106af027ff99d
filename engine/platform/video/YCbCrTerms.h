// The terms of the movies' Y'CbCr to RGB conversion for every byte value,
// computed once: a pixel then takes table loads and additions where it took
// three divisions and five multiplications.
//   - red depends on luma and Cr alone, blue on luma and Cb alone: their
//     bytes are tabled whole (64 KB each), computed by the conversion's own
//     double expression, clamped to a byte
//   - green needs all three: it is summed in fixed point with 28 fraction
//     bits, each term the double times 255 · 2^28 rounded, which gives the
//     very bytes of the double expression for every luma, Cb and Cr (checked
//     over all of them by the video tests); the two chroma terms of a sample
//     are summed once for the pixels that share it
#pragma once

#include <cmath>
#include <cstdint>

namespace ycbcr {

inline uint8_t clampByte(int value) {
    return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

struct Terms {
    static constexpr int kGreenFraction = 28;

    double y[256], redCr[256], greenCb[256], greenCr[256], blueCb[256];
    uint8_t red[256][256];  // [cr][luma]
    uint8_t blue[256][256]; // [cb][luma]
    int64_t greenY[256], greenFromCb[256], greenFromCr[256];

    Terms() {
        const double fixedScale = std::ldexp(255.0, kGreenFraction);
        for (int value = 0; value < 256; ++value) {
            y[value] = (value - 16) / 219.0;
            double chroma = (value - 128) / 224.0;
            redCr[value] = 1.402 * chroma;
            greenCb[value] = 0.3441363 * chroma;
            greenCr[value] = 0.7141363 * chroma;
            blueCb[value] = 1.772 * chroma;
            greenY[value] = std::llround(y[value] * fixedScale);
            greenFromCb[value] = std::llround(greenCb[value] * fixedScale);
            greenFromCr[value] = std::llround(greenCr[value] * fixedScale);
        }
        for (int chroma = 0; chroma < 256; ++chroma)
            for (int luma = 0; luma < 256; ++luma) {
                red[chroma][luma] = clampByte(int((y[luma] + redCr[chroma]) * 255));
                blue[chroma][luma] = clampByte(int((y[luma] + blueCb[chroma]) * 255));
            }
    }

    // The chroma part of green for one sample, shared by its pixels.
    int64_t greenChroma(unsigned cb, unsigned cr) const {
        return greenFromCb[cb] + greenFromCr[cr];
    }
    uint8_t green(unsigned luma, int64_t chroma) const {
        const int64_t value = greenY[luma] - chroma;
        if (value < 0) return 0;
        return value >= (int64_t(256) << kGreenFraction) ? 255 : static_cast<uint8_t>(value >> kGreenFraction);
    }
    // Green by the conversion's double expression, which the fixed point
    // reproduces.
    uint8_t greenByDoubles(unsigned luma, unsigned cb, unsigned cr) const {
        return clampByte(int((y[luma] - greenCb[cb] - greenCr[cr]) * 255));
    }
};

inline const Terms &terms() {
    static const Terms table;
    return table;
}

} // namespace ycbcr
