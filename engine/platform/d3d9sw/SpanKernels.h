// Row kernels of the software device's fast paths: integer-only loops over
// 8-bit ARGB pixels that give the bytes of the reference pipeline's texture
// stage and blend for the states the fast paths take.
//  - spanRow: source texels (forced bits, tint by mul255) blended into or
//    stored over a target row of X8R8G8B8 or A8R8G8B8 pixels.
//  - sampleRow: a row of texels fetched through per-column tables, point
//    (one index) or bilinear (two indices and an 8-bit weight per column,
//    two rows and a weight per row), as the reference sampler reads them.
// Each kernel exists twice: compiled for AVX2 and for the baseline (SSE2)
// instruction set. Both run the same integer operations, so they write the
// same bytes; the AVX2 one is used when the processor has it, unless the
// baseline one is forced.
#pragma once

#include <cstdint>

namespace d3d9sw {

// How spanRow forms and stores a pixel; fixed per draw.
struct SpanMode {
    // Bits set in every source texel before the tint: the channels that come
    // from the vertex colour alone read 255 there.
    uint32_t sourceOr = 0;
    // Each source channel is mul255(channel, tint's channel).
    uint32_t tint = 0xFFFFFFFF;
    bool blending = false;
    // Factors: source x (source alpha if sourceAlpha, else sourceConst
    // (0 or 255)); destination x (255 - source alpha if destInvAlpha, else
    // destConst).
    bool sourceAlpha = false;
    uint32_t sourceConst = 255;
    bool destInvAlpha = false;
    uint32_t destConst = 0;
    // Bits set in every destination pixel read (the X byte of X8R8G8B8 reads
    // 255) and in every pixel stored (the X byte is stored as 255).
    uint32_t destOr = 0;
    uint32_t storeOr = 0;
};

// Kernels of one instruction set.
struct SpanKernels {
    // Writes `count` pixels of `target` from `source` by `mode`.
    void (*row)(uint32_t *target, const uint32_t *source, uint32_t count, const SpanMode &mode);
    // The same with every source texel `colour`.
    void (*fill)(uint32_t *target, uint32_t colour, uint32_t count, const SpanMode &mode);
    // out[i] = row0[column0[i]] for `count` pixels.
    void (*point)(uint32_t *out, const uint32_t *row0, const int32_t *column0, uint32_t count);
    // out[i] = the bilinear mix of row0/row1 at column0[i]/column1[i] with
    // horizontal weight weightX[i] and vertical weight weightY (0..255).
    void (*bilinear)(uint32_t *out, const uint32_t *row0, const uint32_t *row1, const int32_t *column0,
                     const int32_t *column1, const uint8_t *weightX, uint32_t weightY, uint32_t count);
};

// The kernels to use: AVX2 when the processor has it and `forceBaseline` is
// false, else the baseline ones.
const SpanKernels &spanKernels(bool forceBaseline);
// Whether the AVX2 kernels can run here.
bool spanHasAvx2();

} // namespace d3d9sw
