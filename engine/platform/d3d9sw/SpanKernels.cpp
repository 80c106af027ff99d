#include "engine/platform/d3d9sw/SpanKernels.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

namespace d3d9sw {

namespace {

// [SECTION] Exact helpers

#define D3D9SW_INLINE static inline __attribute__((always_inline))

D3D9SW_INLINE uint32_t mul255s(uint32_t a, uint32_t b) {
    uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// One pixel by the mode, the reference's formulas channel by channel.
template <bool Blend, bool Tint>
D3D9SW_INLINE uint32_t pixelScalar(uint32_t target, uint32_t source, const SpanMode &mode) {
    source |= mode.sourceOr;
    uint32_t out = 0;
    uint32_t sa = mul255s(source >> 24, Tint ? mode.tint >> 24 : 255);
    uint32_t d = target | mode.destOr;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t s = (source >> shift) & 0xFF;
        if (Tint) s = mul255s(s, (mode.tint >> shift) & 0xFF);
        if (Blend) {
            uint32_t fs = mode.sourceAlpha ? sa : mode.sourceConst;
            uint32_t fd = mode.destInvAlpha ? 255 - sa : mode.destSourceColour ? s : mode.destConst;
            s = mul255s(s, fs) + mul255s((d >> shift) & 0xFF, fd);
            if (s > 255) s = 255;
        }
        out |= s << shift;
    }
    return out | mode.storeOr;
}

// The second pass for one pixel.
D3D9SW_INLINE uint32_t mixRowScalar(const int16_t *mix0, const int16_t *mix1, uint32_t fv) {
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        int32_t sum = int32_t(mix0[c]) * int32_t(256 - fv) + int32_t(mix1[c]) * int32_t(fv);
        out |= uint32_t((sum >> 16) + 128) << (8 * c);
    }
    return out;
}

// A vector of pixels at `at`: whole, or where `partial` only the lanes of
// `lanes` (all bits set), the others reading 0 and left unwritten. Only the
// AVX2 kernels have masked loads and stores; the baseline ones end a row
// pixel by pixel and never ask for part of a vector.
D3D9SW_INLINE __m128i loadRun_mm(const uint32_t *at, bool, __m128i) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
}
D3D9SW_INLINE void storeRun_mm(uint32_t *at, bool, __m128i, __m128i value) {
    _mm_storeu_si128(reinterpret_cast<__m128i *>(at), value);
}
__attribute__((target("avx2"))) D3D9SW_INLINE __m256i loadRun_mm256(const uint32_t *at, bool partial,
                                                                     __m256i lanes) {
    return partial ? _mm256_maskload_epi32(reinterpret_cast<const int *>(at), lanes)
                   : _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at));
}
__attribute__((target("avx2"))) D3D9SW_INLINE void storeRun_mm256(uint32_t *at, bool partial, __m256i lanes,
                                                                   __m256i value) {
    if (partial) {
        _mm256_maskstore_epi32(reinterpret_cast<int *>(at), lanes, value);
    } else {
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(at), value);
    }
}
// The lanes below `count` of a vector of `lanes` 32-bit lanes.
__attribute__((target("avx2"))) D3D9SW_INLINE __m256i firstLanes_mm256(uint32_t count) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(int(count)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}
D3D9SW_INLINE __m128i firstLanes_mm(uint32_t count) {
    return _mm_cmpgt_epi32(_mm_set1_epi32(int(count)), _mm_setr_epi32(0, 1, 2, 3));
}

// Each pixel's alpha (the fourth of its four 16-bit channels) in all four.
D3D9SW_INLINE __m128i spreadAlpha_mm(__m128i channels) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(channels, 0xFF), 0xFF);
}
__attribute__((target("avx2"))) D3D9SW_INLINE __m256i spreadAlpha_mm256(__m256i channels) {
    const __m256i alphaBytes = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6,
                                                7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    return _mm256_shuffle_epi8(channels, alphaBytes);
}

// [SECTION] Kernel bodies
// Channels are widened to 16 bits. mul255 stays below 65536 throughout; the
// blend's sum (at most 510) saturates when packed back to bytes.

#define D3D9SW_KERNELS(V, P, ATTR, STEP)                                                                     \
    /* (t + (t >> 8)) >> 8 of t = a b + 128 is the high half of t x 257 for every t below 65536 (t   */      \
    /* + t / 256 and t + floor(t / 256) have the same floor over 256): one multiply for two shifts  */       \
    /* and an add.                                                                                   */      \
    ATTR D3D9SW_INLINE V mul255##P(V a, V b, V c128) {                                                       \
        V t = P##_add_epi16(P##_mullo_epi16(a, b), c128);                                                    \
        return P##_mulhi_epu16(t, P##_set1_epi16(257));                                                      \
    }                                                                                                        \
    template <bool Blend, bool Tint, bool Plain>                                                             \
    ATTR D3D9SW_INLINE void row##P(uint32_t *target, const uint32_t *source, uint32_t count,                 \
                                   const SpanMode &mode) {                                                   \
        const V zero = P##_setzero_si##STEP();                                                               \
        const V sourceOr = P##_set1_epi32(int(mode.sourceOr)), destOr = P##_set1_epi32(int(mode.destOr));    \
        const V storeOr = P##_set1_epi32(int(mode.storeOr));                                                 \
        const V tint = P##_unpacklo_epi8(P##_set1_epi32(int(mode.tint)), zero);                              \
        const V sourceMask = P##_set1_epi16(mode.sourceAlpha ? -1 : 0);                                      \
        const V sourceConst = P##_set1_epi16(short(mode.sourceAlpha ? 0 : mode.sourceConst));                \
        const V destMask = P##_set1_epi16(mode.destInvAlpha ? -1 : 0);                                       \
        const V destConst = P##_set1_epi16(short(mode.destInvAlpha ? 0 : mode.destConst));                   \
        const V destColourMask = P##_set1_epi16(mode.destSourceColour ? -1 : 0);                             \
        const V c128 = P##_set1_epi16(128), c255 = P##_set1_epi16(255);                                      \
        constexpr uint32_t kStep = sizeof(V) / 4;                                                            \
        const V alphaBits = P##_set1_epi32(int(0xFF000000u));                                                \
        const int allLanes = int(uint32_t((uint64_t(1) << sizeof(V)) - 1));                                  \
        /* AVX2: the last pixels of the row, fewer than a vector, go through masked loads and stores  */     \
        /* (each lane gets the same operations); the baseline ends the row pixel by pixel.            */     \
        constexpr bool kMasked = sizeof(V) == 32;                                                            \
        const uint32_t vectorEnd = kMasked ? count : count - count % kStep;                                  \
        uint32_t i = 0;                                                                                      \
        for (; i < vectorEnd; i += kStep) {                                                                  \
            const bool partial = kMasked && i + kStep > count;                                               \
            const V lanes = partial ? firstLanes##P(count - i) : P##_set1_epi32(-1);                         \
            V s = P##_or_si##STEP(loadRun##P(source + i, partial, lanes), sourceOr);                         \
            if (Blend && Plain && mode.skipClearOrOpaque) {                                                  \
                /* Wholly opaque untinted pixels replace the target, unread. Wholly clear ones (a     */     \
                /* tint keeps their alpha 0) leave it, stored again only where the store's bits are   */     \
                /* not set yet.                                                                        */    \
                const V alpha = P##_and_si##STEP(s, alphaBits);                                              \
                const int opaque = Tint ? 0 : P##_movemask_epi8(P##_cmpeq_epi32(alpha, alphaBits));          \
                const int clear = P##_movemask_epi8(P##_cmpeq_epi32(alpha, zero));                           \
                if (opaque == allLanes || clear == allLanes) {                                               \
                    V kept = P##_or_si##STEP(s, storeOr);                                                    \
                    if (clear == allLanes) {                                                                 \
                        const V raw = loadRun##P(target + i, partial, lanes);                                \
                        kept = P##_or_si##STEP(raw, P##_or_si##STEP(destOr, storeOr));                       \
                        if (P##_movemask_epi8(P##_cmpeq_epi32(kept, raw)) == allLanes) continue;             \
                    }                                                                                        \
                    storeRun##P(target + i, partial, lanes, kept);                                           \
                    continue;                                                                                \
                }                                                                                            \
            }                                                                                                \
            V low = P##_unpacklo_epi8(s, zero), high = P##_unpackhi_epi8(s, zero);                           \
            if (Tint) {                                                                                      \
                low = mul255##P(low, tint, c128);                                                            \
                high = mul255##P(high, tint, c128);                                                          \
            }                                                                                                \
            if (Blend) {                                                                                     \
                V d = P##_or_si##STEP(loadRun##P(target + i, partial, lanes), destOr);                       \
                V dLow = P##_unpacklo_epi8(d, zero), dHigh = P##_unpackhi_epi8(d, zero);                     \
                V aLow = spreadAlpha##P(low), aHigh = spreadAlpha##P(high);                                  \
                /* Plain: source alpha and its inverse; else chosen by masks. */                             \
                V fsLow = Plain ? aLow : P##_or_si##STEP(P##_and_si##STEP(aLow, sourceMask), sourceConst);   \
                V fsHigh =                                                                                   \
                    Plain ? aHigh : P##_or_si##STEP(P##_and_si##STEP(aHigh, sourceMask), sourceConst);       \
                V fdLow = P##_sub_epi16(c255, aLow), fdHigh = P##_sub_epi16(c255, aHigh);                    \
                if (!Plain) {                                                                                \
                    fdLow = P##_or_si##STEP(P##_and_si##STEP(fdLow, destMask), destConst);                   \
                    fdHigh = P##_or_si##STEP(P##_and_si##STEP(fdHigh, destMask), destConst);                 \
                    fdLow = P##_or_si##STEP(fdLow, P##_and_si##STEP(low, destColourMask));                   \
                    fdHigh = P##_or_si##STEP(fdHigh, P##_and_si##STEP(high, destColourMask));                \
                }                                                                                            \
                low = P##_add_epi16(mul255##P(low, fsLow, c128), mul255##P(dLow, fdLow, c128));              \
                high = P##_add_epi16(mul255##P(high, fsHigh, c128), mul255##P(dHigh, fdHigh, c128));         \
            }                                                                                                \
            V out = P##_or_si##STEP(P##_packus_epi16(low, high), storeOr);                                   \
            storeRun##P(target + i, partial, lanes, out);                                                    \
        }                                                                                                    \
        for (; i < count; ++i) {                                                                             \
            if (Blend && Plain && ((source[i] | mode.sourceOr) >> 24) == 0) {                                \
                target[i] |= mode.destOr | mode.storeOr;                                                     \
                continue;                                                                                    \
            }                                                                                                \
            target[i] = pixelScalar<Blend, Tint>(target[i], source[i], mode);                                \
        }                                                                                                    \
    }                                                                                                        \
    /* row##P on each row; untinted and unblended, the texels with the bits set that the mode sets.  */      \
    /* The mode is read into a local first, which no store to a target can change, so that what the  */      \
    /* kernel sets up from it is set up once for all the rows.                                       */      \
    template <bool Blend, bool Tint, bool Plain>                                                             \
    ATTR D3D9SW_INLINE void rows##P(uint32_t *target, size_t targetStride, const uint32_t *source,           \
                                    size_t sourceStride, const int32_t *sourceRows, uint32_t rows,           \
                                    uint32_t count, const SpanMode &shared) {                                \
        const SpanMode mode = shared;                                                                        \
        const uint32_t orBits = mode.sourceOr | mode.storeOr;                                                \
        for (uint32_t r = 0; r < rows; ++r) {                                                                \
            uint32_t *to = target + r * targetStride;                                                        \
            const uint32_t *from = source + size_t(sourceRows[r]) * sourceStride;                            \
            if (Blend || Tint) {                                                                             \
                row##P<Blend, Tint, Plain>(to, from, count, mode);                                           \
            } else if (orBits == 0 && count != 0) {                                                          \
                std::memcpy(to, from, size_t(count) * 4);                                                    \
            } else {                                                                                         \
                for (uint32_t i = 0; i < count; ++i)                                                         \
                    to[i] = from[i] | orBits;                                                                \
            }                                                                                                \
        }                                                                                                    \
    }                                                                                                        \
    ATTR D3D9SW_INLINE void rowsDispatch##P(uint32_t *target, size_t targetStride, const uint32_t *source,   \
                                            size_t sourceStride, const int32_t *sourceRows, uint32_t rows,   \
                                            uint32_t count, const SpanMode &mode) {                          \
        bool tint = mode.tint != 0xFFFFFFFF;                                                                 \
        if (!mode.blending && !tint) {                                                                       \
            rows##P<false, false, false>(target, targetStride, source, sourceStride, sourceRows, rows,       \
                                         count, mode);                                                       \
        } else if (!mode.blending) {                                                                         \
            rows##P<false, true, false>(target, targetStride, source, sourceStride, sourceRows, rows,        \
                                        count, mode);                                                        \
        } else if (mode.sourceAlpha && mode.destInvAlpha) {                                                  \
            if (tint) {                                                                                      \
                rows##P<true, true, true>(target, targetStride, source, sourceStride, sourceRows, rows,      \
                                          count, mode);                                                      \
            } else {                                                                                         \
                rows##P<true, false, true>(target, targetStride, source, sourceStride, sourceRows, rows,     \
                                           count, mode);                                                     \
            }                                                                                                \
        } else if (tint) {                                                                                   \
            rows##P<true, true, false>(target, targetStride, source, sourceStride, sourceRows, rows,         \
                                       count, mode);                                                         \
        } else {                                                                                             \
            rows##P<true, false, false>(target, targetStride, source, sourceStride, sourceRows, rows,        \
                                        count, mode);                                                        \
        }                                                                                                    \
    }

// A run of one source colour: its share of the blend is worked out once.
#define D3D9SW_FILL(V, P, ATTR, STEP)                                                                        \
    ATTR D3D9SW_INLINE void fill##P(uint32_t *target, uint32_t colour, uint32_t count,                       \
                                    const SpanMode &mode) {                                                  \
        uint32_t source = pixelScalar<false, true>(0, colour, SpanMode{mode.sourceOr, mode.tint});           \
        if (!mode.blending) {                                                                                \
            for (uint32_t i = 0; i < count; ++i)                                                             \
                target[i] = source | mode.storeOr;                                                           \
            return;                                                                                          \
        }                                                                                                    \
        uint32_t sa = source >> 24, part = 0;                                                                \
        for (int shift = 0; shift < 32; shift += 8)                                                          \
            part |= mul255s((source >> shift) & 0xFF, mode.sourceAlpha ? sa : mode.sourceConst) << shift;    \
        uint32_t fd = mode.destInvAlpha ? 255 - sa : mode.destConst;                                         \
        const V zero = P##_setzero_si##STEP();                                                               \
        const V sourcePart = P##_unpacklo_epi8(P##_set1_epi32(int(part)), zero);                             \
        const V destFactor = mode.destSourceColour ? P##_unpacklo_epi8(P##_set1_epi32(int(source)), zero)   \
                                                   : P##_set1_epi16(short(fd));                              \
        const V c128 = P##_set1_epi16(128);                                                                  \
        const V destOr = P##_set1_epi32(int(mode.destOr)), storeOr = P##_set1_epi32(int(mode.storeOr));      \
        constexpr uint32_t kStep = sizeof(V) / 4;                                                            \
        constexpr bool kMasked = sizeof(V) == 32;                                                            \
        const uint32_t vectorEnd = kMasked ? count : count - count % kStep;                                  \
        uint32_t i = 0;                                                                                      \
        for (; i < vectorEnd; i += kStep) {                                                                  \
            const bool partial = kMasked && i + kStep > count;                                               \
            const V lanes = partial ? firstLanes##P(count - i) : P##_set1_epi32(-1);                         \
            V d = P##_or_si##STEP(loadRun##P(target + i, partial, lanes), destOr);                           \
            V low = P##_add_epi16(sourcePart, mul255##P(P##_unpacklo_epi8(d, zero), destFactor, c128));      \
            V high = P##_add_epi16(sourcePart, mul255##P(P##_unpackhi_epi8(d, zero), destFactor, c128));     \
            V out = P##_or_si##STEP(P##_packus_epi16(low, high), storeOr);                                   \
            storeRun##P(target + i, partial, lanes, out);                                                    \
        }                                                                                                    \
        for (; i < count; ++i)                                                                               \
            target[i] = pixelScalar<true, true>(target[i], colour, mode);                                    \
    }

D3D9SW_KERNELS(__m128i, _mm, , 128)
D3D9SW_KERNELS(__m256i, _mm256, __attribute__((target("avx2"))), 256)
D3D9SW_FILL(__m128i, _mm, , 128)
D3D9SW_FILL(__m256i, _mm256, __attribute__((target("avx2"))), 256)

D3D9SW_INLINE void pointBody(uint32_t *out, const uint32_t *row0, const int32_t *column0, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        out[i] = row0[column0[i]];
}

// [SECTION] Bilinear passes
// First pass: the bytes of a pixel's two texels are interleaved channel by
// channel, so that one pair-wise multiply-add of bytes weighs both: the
// weights as unsigned bytes, the texels less 128 as signed ones (their sum
// less 128 x 256 fits 16 signed bits).
// Second pass: the two rows' sums, less kMixBias, fit 16 signed bits; one
// pair-wise multiply-add with (256 - fv, fv) gives the whole sum less
// 128 x 65536 (the bias x 256 and the rounding's 32768 together), whose top
// 16 bits are the channel less 128.

D3D9SW_INLINE void mixColumnsSse2(int16_t *out, const uint32_t *row, const int32_t *window,
                                  const uint8_t *select, const int32_t *far, const uint8_t *weights,
                                  uint32_t groups) {
    const __m128i zero = _mm_setzero_si128(), bias = _mm_set1_epi32(kMixBias);
    for (uint32_t g = 0; g < groups; ++g) {
        const int32_t at = window[g];
        auto texel = [&](int j) {
            return int(at >= 0 ? row[at + select[8 * size_t(g) + size_t(j)]] : row[far[8 * size_t(g) + size_t(j)]]);
        };
        const uint8_t *weight = weights + 8 * size_t(g);
        auto sums = [&](int k) {
            __m128i texels = _mm_unpacklo_epi8(_mm_cvtsi32_si128(texel(2 * k)), _mm_cvtsi32_si128(texel(2 * k + 1)));
            __m128i pair = _mm_set1_epi32(int(uint32_t(weight[2 * k]) | uint32_t(weight[2 * k + 1]) << 16));
            return _mm_sub_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(texels, zero), pair), bias);
        };
        __m128i *to = reinterpret_cast<__m128i *>(out + 16 * size_t(g));
        _mm_storeu_si128(to, _mm_packs_epi32(sums(0), sums(1)));
        _mm_storeu_si128(to + 1, _mm_packs_epi32(sums(2), sums(3)));
    }
}

D3D9SW_INLINE void mixRowsSse2(uint32_t *out, const int16_t *mix0, const int16_t *mix1, uint32_t weightY,
                               uint32_t orBits, uint32_t count) {
    const __m128i weights = _mm_set1_epi32(int(weightY << 16 | (256 - weightY)));
    const __m128i flip = _mm_set1_epi8(char(0x80)), set = _mm_set1_epi32(int(orBits));
    uint32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i *a = reinterpret_cast<const __m128i *>(mix0 + 4 * size_t(i));
        const __m128i *b = reinterpret_cast<const __m128i *>(mix1 + 4 * size_t(i));
        __m128i a01 = _mm_loadu_si128(a), a23 = _mm_loadu_si128(a + 1);
        __m128i b01 = _mm_loadu_si128(b), b23 = _mm_loadu_si128(b + 1);
        __m128i p0 = _mm_srai_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(a01, b01), weights), 16);
        __m128i p1 = _mm_srai_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(a01, b01), weights), 16);
        __m128i p2 = _mm_srai_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(a23, b23), weights), 16);
        __m128i p3 = _mm_srai_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(a23, b23), weights), 16);
        __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(p0, p1), _mm_packs_epi32(p2, p3));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_or_si128(_mm_xor_si128(bytes, flip), set));
    }
    for (; i < count; ++i)
        out[i] = mixRowScalar(mix0 + 4 * size_t(i), mix1 + 4 * size_t(i), weightY) | orBits;
}

// A group's eight texels are picked from the eight at its window by one
// permute (or gathered where it has none); the byte shuffle then pairs them
// channel by channel, leaving pixels (0 1 | 2 3) in order, and another
// spreads each pixel's weights over its channels.
__attribute__((target("avx2"))) void mixColumnsAvx2(int16_t *out, const uint32_t *row, const int32_t *window,
                                                    const uint8_t *select, const int32_t *far,
                                                    const uint8_t *weights, uint32_t groups) {
    const __m256i interleave = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1, 5,
                                                2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m256i spread = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 2, 3, 4, 5, 4, 5, 4, 5, 4, 5,
                                            6, 7, 6, 7, 6, 7, 6, 7);
    const __m256i flip = _mm256_set1_epi8(char(0x80)), bias = _mm256_set1_epi16(short(32768 - kMixBias));
    for (uint32_t g = 0; g < groups; ++g) {
        int64_t eight;
        std::memcpy(&eight, select + 8 * size_t(g), sizeof eight);
        __m256i texels;
        if (window[g] >= 0) {
            texels = _mm256_permutevar8x32_epi32(
                _mm256_loadu_si256(reinterpret_cast<const __m256i *>(row + window[g])),
                _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(eight)));
        } else {
            texels = _mm256_i32gather_epi32(reinterpret_cast<const int *>(row),
                                            _mm256_loadu_si256(reinterpret_cast<const __m256i *>(far + 8 * size_t(g))), 4);
        }
        texels = _mm256_xor_si256(_mm256_shuffle_epi8(texels, interleave), flip);
        std::memcpy(&eight, weights + 8 * size_t(g), sizeof eight);
        __m256i weight = _mm256_shuffle_epi8(_mm256_set1_epi64x(eight), spread);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + 16 * size_t(g)),
                            _mm256_add_epi16(_mm256_maddubs_epi16(weight, texels), bias));
    }
}

// Four pixels of the second pass, as 16-bit channels less 128 in order: the
// unpacks give pixels (0 | 2) and (1 | 3), which packing puts in order.
__attribute__((target("avx2"))) D3D9SW_INLINE __m256i mixFourAvx2(const __m256i *a, const __m256i *b,
                                                                  __m256i weights) {
    __m256i x = _mm256_loadu_si256(a), y = _mm256_loadu_si256(b);
    __m256i even = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(x, y), weights), 16);
    __m256i odd = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(x, y), weights), 16);
    return _mm256_packs_epi32(even, odd);
}

// Eight pixels a step; the byte pack leaves (0 1, 4 5 | 2 3, 6 7).
__attribute__((target("avx2"))) void mixRowsAvx2(uint32_t *out, const int16_t *mix0, const int16_t *mix1,
                                                 uint32_t weightY, uint32_t orBits, uint32_t count) {
    const __m256i weights = _mm256_set1_epi32(int(weightY << 16 | (256 - weightY)));
    const __m256i flip = _mm256_set1_epi8(char(0x80)), set = _mm256_set1_epi32(int(orBits));
    uint32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i *a = reinterpret_cast<const __m256i *>(mix0 + 4 * size_t(i));
        const __m256i *b = reinterpret_cast<const __m256i *>(mix1 + 4 * size_t(i));
        __m256i bytes = _mm256_permute4x64_epi64(
            _mm256_packs_epi16(mixFourAvx2(a, b, weights), mixFourAvx2(a + 1, b + 1, weights)), 0xD8);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + i),
                            _mm256_or_si256(_mm256_xor_si256(bytes, flip), set));
    }
    mixRowsSse2(out + i, mix0 + 4 * size_t(i), mix1 + 4 * size_t(i), weightY, orBits, count - i);
}

// [SECTION] The two instruction sets

constexpr int32_t kFirstRow = 0;

__attribute__((target("avx2"))) void rowAvx2(uint32_t *target, const uint32_t *source, uint32_t count,
                                             const SpanMode &mode) {
    rowsDispatch_mm256(target, 0, source, 0, &kFirstRow, 1, count, mode);
}
void rowBaseline(uint32_t *target, const uint32_t *source, uint32_t count, const SpanMode &mode) {
    rowsDispatch_mm(target, 0, source, 0, &kFirstRow, 1, count, mode);
}
__attribute__((target("avx2"))) void rowsAvx2(uint32_t *target, size_t targetStride, const uint32_t *source,
                                              size_t sourceStride, const int32_t *sourceRows, uint32_t rows,
                                              uint32_t count, const SpanMode &mode) {
    rowsDispatch_mm256(target, targetStride, source, sourceStride, sourceRows, rows, count, mode);
}
void rowsBaseline(uint32_t *target, size_t targetStride, const uint32_t *source, size_t sourceStride,
                  const int32_t *sourceRows, uint32_t rows, uint32_t count, const SpanMode &mode) {
    rowsDispatch_mm(target, targetStride, source, sourceStride, sourceRows, rows, count, mode);
}

__attribute__((target("avx2"))) void pointAvx2(uint32_t *out, const uint32_t *row0, const int32_t *column0,
                                               uint32_t count) {
    pointBody(out, row0, column0, count);
}
void pointBaseline(uint32_t *out, const uint32_t *row0, const int32_t *column0, uint32_t count) {
    pointBody(out, row0, column0, count);
}

void mixColumnsBaseline(int16_t *out, const uint32_t *row, const int32_t *window, const uint8_t *select,
                        const int32_t *far, const uint8_t *weights, uint32_t groups) {
    mixColumnsSse2(out, row, window, select, far, weights, groups);
}
void mixRowsBaseline(uint32_t *out, const int16_t *mix0, const int16_t *mix1, uint32_t weightY, uint32_t orBits,
                     uint32_t count) {
    mixRowsSse2(out, mix0, mix1, weightY, orBits, count);
}

__attribute__((target("avx2"))) void fillAvx2(uint32_t *target, uint32_t colour, uint32_t count,
                                              const SpanMode &mode) {
    fill_mm256(target, colour, count, mode);
}
void fillBaseline(uint32_t *target, uint32_t colour, uint32_t count, const SpanMode &mode) {
    fill_mm(target, colour, count, mode);
}

const SpanKernels kAvx2{rowAvx2, rowsAvx2, fillAvx2, pointAvx2, mixColumnsAvx2, mixRowsAvx2};
const SpanKernels kBaseline{rowBaseline, rowsBaseline, fillBaseline, pointBaseline, mixColumnsBaseline,
                            mixRowsBaseline};

} // namespace

bool spanHasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

const SpanKernels &spanKernels(bool forceBaseline) {
    return !forceBaseline && spanHasAvx2() ? kAvx2 : kBaseline;
}

} // namespace d3d9sw
