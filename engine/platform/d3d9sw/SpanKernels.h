// Row kernels of the software device's fast paths: integer-only loops over
// 8-bit ARGB pixels that give the bytes of the reference pipeline's texture
// stage and blend for the states the fast paths take.
//  - spanRow: source texels (forced bits, tint by mul255) blended into or
//    stored over a target row of X8R8G8B8 or A8R8G8B8 pixels.
//  - point: a row of texels fetched through a per-column table, as the
//    reference sampler reads them.
//  - mixColumns and mixRows: a bilinear sample in two passes. The first
//    weighs the two texels of each column along a texture row; the second
//    weighs two such rows. Both sums are kept whole and rounded once at the
//    end, as the reference sampler does, so the order of the passes leaves
//    the bytes unchanged, and a texture row's first pass serves every
//    target row that reads it.
// Each kernel exists twice: compiled for AVX2 and for the baseline (SSE2)
// instruction set. Both run the same integer operations, so they write the
// same bytes; the AVX2 one is used when the processor has it, unless the
// baseline one is forced.
#pragma once

#include <cstddef>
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
    // (0 or 255)); destination x (255 - source alpha if destInvAlpha, the
    // source's own channel if destSourceColour (a multiply), else
    // destConst).
    bool sourceAlpha = false;
    uint32_t sourceConst = 255;
    bool destInvAlpha = false;
    uint32_t destConst = 0;
    bool destSourceColour = false;
    // Bits set in every destination pixel read (the X byte of X8R8G8B8 reads
    // 255) and in every pixel stored (the X byte is stored as 255).
    uint32_t destOr = 0;
    uint32_t storeOr = 0;
    // A plain blend (source alpha and its inverse) looks for runs of wholly
    // clear or wholly opaque texels and leaves or stores them without the
    // blend: worth its tests where such runs are common.
    bool skipClearOrOpaque = true;
};

// Kernels of one instruction set.
struct SpanKernels {
    // Writes `count` pixels of `target` from `source` by `mode`.
    void (*row)(uint32_t *target, const uint32_t *source, uint32_t count, const SpanMode &mode);
    // row() on `rows` rows: row r of the target begins r x targetStride
    // pixels after `target` and reads its texels from sourceRows[r] x
    // sourceStride texels after `source`. What the mode asks is set up once
    // for them all: a rectangle of short rows (a glyph) in one call.
    void (*rows)(uint32_t *target, size_t targetStride, const uint32_t *source, size_t sourceStride,
                 const int32_t *sourceRows, uint32_t rows, uint32_t count, const SpanMode &mode);
    // The same with every source texel `colour`.
    void (*fill)(uint32_t *target, uint32_t colour, uint32_t count, const SpanMode &mode);
    // out[i] = row0[column0[i]] for `count` pixels.
    void (*point)(uint32_t *out, const uint32_t *row0, const int32_t *column0, uint32_t count);
    // The first pass, four pixels a group. Group g reads its eight texels,
    // two a pixel, at row[window[g] + select[8 g + j]] (j = 0..7; a window
    // has its eight texels in the row), or at row[far[8 g + j]] where
    // window[g] < 0 (far is read for such groups only). Pixel k weighs its
    // two texels with the bytes weights[8 g + 2 k] and weights[8 g + 2 k + 1],
    // which add up to 256: a pixel that reads one texel reads it twice,
    // weighed 128 and 128. Channel c of pixel k: out[16 g + 4 k + c] = its
    // sum (at most 65280) - kMixBias.
    void (*mixColumns)(int16_t *out, const uint32_t *row, const int32_t *window, const uint8_t *select,
                       const int32_t *far, const uint8_t *weights, uint32_t groups);
    // out[i] = the rounded mix of two such rows, weighed 256 - weightY and
    // weightY (0..255): (sum0 (256 - weightY) + sum1 weightY + 32768) >> 16
    // a channel, with `orBits` set.
    void (*mixRows)(uint32_t *out, const int16_t *mix0, const int16_t *mix1, uint32_t weightY, uint32_t orBits,
                    uint32_t count);
};

// What mixColumns takes off each sum so that it fits 16 signed bits; it is
// chosen so that the second pass's sum, shifted down, lands 128 below the
// channel, which a flip of the top bit of each byte then restores.
constexpr int32_t kMixBias = 32640;

// The kernels to use: AVX2 when the processor has it and `forceBaseline` is
// false, else the baseline ones.
const SpanKernels &spanKernels(bool forceBaseline);
// Whether the AVX2 kernels can run here.
bool spanHasAvx2();

} // namespace d3d9sw
