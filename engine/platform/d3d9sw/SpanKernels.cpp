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
            uint32_t fd = mode.destInvAlpha ? 255 - sa : mode.destConst;
            s = mul255s(s, fs) + mul255s((d >> shift) & 0xFF, fd);
            if (s > 255) s = 255;
        }
        out |= s << shift;
    }
    return out | mode.storeOr;
}

D3D9SW_INLINE uint32_t bilinearScalar(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t fu,
                                      uint32_t fv) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t top = ((t00 >> shift) & 0xFF) * (256 - fu) + ((t10 >> shift) & 0xFF) * fu;
        uint32_t bottom = ((t01 >> shift) & 0xFF) * (256 - fu) + ((t11 >> shift) & 0xFF) * fu;
        result |= ((top * (256 - fv) + bottom * fv + 32768) >> 16) << shift;
    }
    return result;
}

// Part of a vector: the lanes of `lanes` (all bits set) are loaded or
// stored, the others read 0 and are left. Only the AVX2 kernels have masked
// loads and stores; the baseline ones end a row pixel by pixel.
D3D9SW_INLINE __m128i loadPart_mm(const uint32_t *at, __m128i) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at)); }
D3D9SW_INLINE void storePart_mm(uint32_t *at, __m128i, __m128i value) { _mm_storeu_si128(reinterpret_cast<__m128i *>(at), value); }
__attribute__((target("avx2"))) D3D9SW_INLINE __m256i loadPart_mm256(const uint32_t *at, __m256i lanes) {
    return _mm256_maskload_epi32(reinterpret_cast<const int *>(at), lanes);
}
__attribute__((target("avx2"))) D3D9SW_INLINE void storePart_mm256(uint32_t *at, __m256i lanes, __m256i value) {
    _mm256_maskstore_epi32(reinterpret_cast<int *>(at), lanes, value);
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
// blend's sum (at most 510) saturates when packed back to bytes. Bilinear:
// the first mix of two texels (at most 65280 a channel) is split into its
// high and low bytes, so that the second mix is two pair-wise multiply-adds
// of 16-bit numbers.

#define D3D9SW_KERNELS(V, P, ATTR, STEP)                                                                     \
    /* (t + (t >> 8)) >> 8 of t = a b + 128 is the high half of t x 257 for every t below 65536 (t   */ \
    /* + t / 256 and t + floor(t / 256) have the same floor over 256): one multiply for two shifts  */ \
    /* and an add.                                                                                   */ \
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
        const V c128 = P##_set1_epi16(128), c255 = P##_set1_epi16(255);                                      \
        constexpr uint32_t kStep = sizeof(V) / 4;                                                            \
        const V alphaBits = P##_set1_epi32(int(0xFF000000u));                                                \
        const int allLanes = int(uint32_t((uint64_t(1) << sizeof(V)) - 1));                                  \
        /* AVX2: the last pixels of the row, fewer than a vector, go through masked loads and stores  */ \
        /* (each lane gets the same operations); the baseline ends the row pixel by pixel.            */ \
        constexpr bool kMasked = sizeof(V) == 32;                                                           \
        const uint32_t vectorEnd = kMasked ? count : count - count % kStep;                                  \
        uint32_t i = 0;                                                                                      \
        for (; i < vectorEnd; i += kStep) {                                                                  \
            const bool partial = kMasked && i + kStep > count;                                               \
            const V lanes = partial ? firstLanes##P(count - i) : P##_set1_epi32(-1);                         \
            V s = P##_or_si##STEP(partial ? loadPart##P(source + i, lanes)                                   \
                                          : P##_loadu_si##STEP(reinterpret_cast<const V *>(source + i)),     \
                                  sourceOr);                                                                 \
            if (Blend && Plain) {                                                                            \
                /* Wholly opaque untinted pixels replace the target, unread. Wholly clear ones (a     */ \
                /* tint keeps their alpha 0) leave it, stored again only where the store's bits are   */ \
                /* not set yet.                                                                        */ \
                const V alpha = P##_and_si##STEP(s, alphaBits);                                              \
                const int opaque = Tint ? 0 : P##_movemask_epi8(P##_cmpeq_epi32(alpha, alphaBits));          \
                const int clear = P##_movemask_epi8(P##_cmpeq_epi32(alpha, zero));                           \
                if (opaque == allLanes || clear == allLanes) {                                               \
                    V kept = P##_or_si##STEP(s, storeOr);                                                    \
                    if (clear == allLanes) {                                                                 \
                        const V raw = partial ? loadPart##P(target + i, lanes)                               \
                                              : P##_loadu_si##STEP(reinterpret_cast<const V *>(target + i)); \
                        kept = P##_or_si##STEP(raw, P##_or_si##STEP(destOr, storeOr));                       \
                        if (P##_movemask_epi8(P##_cmpeq_epi32(kept, raw)) == allLanes) continue;             \
                    }                                                                                        \
                    if (partial) {                                                                           \
                        storePart##P(target + i, lanes, kept);                                               \
                    } else {                                                                                 \
                        P##_storeu_si##STEP(reinterpret_cast<V *>(target + i), kept);                        \
                    }                                                                                        \
                    continue;                                                                                \
                }                                                                                            \
            }                                                                                                \
            V low = P##_unpacklo_epi8(s, zero), high = P##_unpackhi_epi8(s, zero);                           \
            if (Tint) {                                                                                      \
                low = mul255##P(low, tint, c128);                                                            \
                high = mul255##P(high, tint, c128);                                                          \
            }                                                                                                \
            if (Blend) {                                                                                     \
                V d = P##_or_si##STEP(partial ? loadPart##P(target + i, lanes)                               \
                                              : P##_loadu_si##STEP(reinterpret_cast<const V *>(target + i)), \
                                      destOr);                                                               \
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
                }                                                                                            \
                low = P##_add_epi16(mul255##P(low, fsLow, c128), mul255##P(dLow, fdLow, c128));              \
                high = P##_add_epi16(mul255##P(high, fsHigh, c128), mul255##P(dHigh, fdHigh, c128));         \
            }                                                                                                \
            V out = P##_or_si##STEP(P##_packus_epi16(low, high), storeOr);                                   \
            if (partial) {                                                                                   \
                storePart##P(target + i, lanes, out);                                                        \
            } else {                                                                                         \
                P##_storeu_si##STEP(reinterpret_cast<V *>(target + i), out);                                 \
            }                                                                                                \
        }                                                                                                    \
        for (; i < count; ++i) {                                                                             \
            if (Blend && Plain && ((source[i] | mode.sourceOr) >> 24) == 0) {                                \
                target[i] |= mode.destOr | mode.storeOr;                                                     \
                continue;                                                                                    \
            }                                                                                                \
            target[i] = pixelScalar<Blend, Tint>(target[i], source[i], mode);                                \
        }                                                                                                    \
    }                                                                                                        \
    ATTR D3D9SW_INLINE void rowDispatch##P(uint32_t *target, const uint32_t *source, uint32_t count,         \
                                           const SpanMode &mode) {                                           \
        bool tint = mode.tint != 0xFFFFFFFF;                                                                 \
        if (!mode.blending && !tint) {                                                                       \
            uint32_t orBits = mode.sourceOr | mode.storeOr;                                                  \
            for (uint32_t i = 0; i < count; ++i)                                                             \
                target[i] = source[i] | orBits;                                                              \
        } else if (!mode.blending) {                                                                         \
            row##P<false, true, false>(target, source, count, mode);                                         \
        } else if (mode.sourceAlpha && mode.destInvAlpha) {                                                  \
            if (tint) {                                                                                      \
                row##P<true, true, true>(target, source, count, mode);                                       \
            } else {                                                                                         \
                row##P<true, false, true>(target, source, count, mode);                                      \
            }                                                                                                \
        } else if (tint) {                                                                                   \
            row##P<true, true, false>(target, source, count, mode);                                          \
        } else {                                                                                             \
            row##P<true, false, false>(target, source, count, mode);                                         \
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
        const V destFactor = P##_set1_epi16(short(fd)), c128 = P##_set1_epi16(128);                          \
        const V destOr = P##_set1_epi32(int(mode.destOr)), storeOr = P##_set1_epi32(int(mode.storeOr));      \
        constexpr uint32_t kStep = sizeof(V) / 4;                                                            \
        constexpr bool kMasked = sizeof(V) == 32;                                                           \
        const uint32_t vectorEnd = kMasked ? count : count - count % kStep;                                  \
        uint32_t i = 0;                                                                                      \
        for (; i < vectorEnd; i += kStep) {                                                                  \
            const bool partial = kMasked && i + kStep > count;                                               \
            const V lanes = partial ? firstLanes##P(count - i) : P##_set1_epi32(-1);                         \
            V d = P##_or_si##STEP(partial ? loadPart##P(target + i, lanes)                                   \
                                          : P##_loadu_si##STEP(reinterpret_cast<const V *>(target + i)),     \
                                  destOr);                                                                   \
            V low = P##_add_epi16(sourcePart, mul255##P(P##_unpacklo_epi8(d, zero), destFactor, c128));      \
            V high = P##_add_epi16(sourcePart, mul255##P(P##_unpackhi_epi8(d, zero), destFactor, c128));     \
            V out = P##_or_si##STEP(P##_packus_epi16(low, high), storeOr);                                   \
            if (partial) {                                                                                   \
                storePart##P(target + i, lanes, out);                                                        \
            } else {                                                                                         \
                P##_storeu_si##STEP(reinterpret_cast<V *>(target + i), out);                                 \
            }                                                                                                \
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

// The vertical mix of a row's mixes `top` and `bottom` (16-bit lanes): by
// their high and low bytes, weighed (256 - fv, fv) in pairs.
#define D3D9SW_VERTICAL(V, P, STEP, top, bottom, weights, c255, c32768, outLow, outHigh)                     \
    {                                                                                                        \
        V th = P##_srli_epi16(top, 8), tl = P##_and_si##STEP(top, c255);                                     \
        V bh = P##_srli_epi16(bottom, 8), bl = P##_and_si##STEP(bottom, c255);                               \
        V h0 = P##_madd_epi16(P##_unpacklo_epi16(th, bh), weights);                                          \
        V h1 = P##_madd_epi16(P##_unpackhi_epi16(th, bh), weights);                                          \
        V l0 = P##_madd_epi16(P##_unpacklo_epi16(tl, bl), weights);                                          \
        V l1 = P##_madd_epi16(P##_unpackhi_epi16(tl, bl), weights);                                          \
        outLow = P##_srli_epi32(P##_add_epi32(P##_add_epi32(P##_slli_epi32(h0, 8), l0), c32768), 16);        \
        outHigh = P##_srli_epi32(P##_add_epi32(P##_add_epi32(P##_slli_epi32(h1, 8), l1), c32768), 16);       \
    }

// Two pixels a step.
D3D9SW_INLINE void bilinearSse2(uint32_t *out, const uint32_t *row0, const uint32_t *row1,
                                const int32_t *column0, const int32_t *column1, const uint8_t *weightX,
                                uint32_t weightY, uint32_t count) {
    const __m128i zero = _mm_setzero_si128(), c256 = _mm_set1_epi16(256), c255 = _mm_set1_epi16(255);
    const __m128i c32768 = _mm_set1_epi32(32768);
    const __m128i weights = _mm_set1_epi32(int(weightY << 16 | (256 - weightY)));
    uint32_t i = 0;
    for (; i + 2 <= count; i += 2) {
        auto pair = [&](const uint32_t *row, const int32_t *column) {
            return _mm_unpacklo_epi8(_mm_set_epi32(0, 0, int(row[column[i + 1]]), int(row[column[i]])), zero);
        };
        __m128i a = pair(row0, column0), b = pair(row0, column1), c = pair(row1, column0),
                d = pair(row1, column1);
        short f0 = short(weightX[i]), f1 = short(weightX[i + 1]);
        __m128i fu = _mm_set_epi16(f1, f1, f1, f1, f0, f0, f0, f0), fu1 = _mm_sub_epi16(c256, fu);
        __m128i top = _mm_add_epi16(_mm_mullo_epi16(a, fu1), _mm_mullo_epi16(b, fu));
        __m128i bottom = _mm_add_epi16(_mm_mullo_epi16(c, fu1), _mm_mullo_epi16(d, fu));
        __m128i r0, r1;
        D3D9SW_VERTICAL(__m128i, _mm, 128, top, bottom, weights, c255, c32768, r0, r1)
        __m128i packed = _mm_packus_epi16(_mm_packs_epi32(r0, r1), zero);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + i), packed);
    }
    for (; i < count; ++i)
        out[i] = bilinearScalar(row0[column0[i]], row0[column1[i]], row1[column0[i]], row1[column1[i]],
                                weightX[i], weightY);
}

// Columns a row's vertical mixes are made for at most, per run.
constexpr int32_t kMixColumns = 1024;

// Vertical mix first: each texel column the run reads is mixed once between
// the two rows (16-bit channels, as exact as the horizontal-first order, the
// rounding coming at the end only), then each pixel mixes two columns.
// Runs that read a wide range of columns (minified or wrapped) gather the
// four texels of each pixel instead.
__attribute__((target("avx2"))) void bilinearAvx2(uint32_t *out, const uint32_t *row0, const uint32_t *row1,
                                                  const int32_t *column0, const int32_t *column1,
                                                  const uint8_t *weightX, uint32_t weightY, uint32_t count) {
    int32_t low = column0[0], high = column1[0];
    for (uint32_t i = 0; i < count; ++i) {
        low = std::min(low, std::min(column0[i], column1[i]));
        high = std::max(high, std::max(column0[i], column1[i]));
    }
    int32_t columns = high - low + 1;
    if (columns > kMixColumns || columns > 2 * int32_t(count) + 8) {
        bilinearSse2(out, row0, row1, column0, column1, weightX, weightY, count);
        return;
    }
    alignas(32) uint64_t mix[kMixColumns];
    const __m256i fv = _mm256_set1_epi16(short(weightY)), fv1 = _mm256_set1_epi16(short(256 - weightY));
    int32_t k = 0;
    for (; k + 4 <= columns; k += 4) {
        __m256i a = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(row0 + low + k)));
        __m256i b = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(row1 + low + k)));
        __m256i v = _mm256_add_epi16(_mm256_mullo_epi16(a, fv1), _mm256_mullo_epi16(b, fv));
        _mm256_store_si256(reinterpret_cast<__m256i *>(mix + k), v);
    }
    for (; k < columns; ++k) {
        uint64_t v = 0;
        for (int c = 0; c < 4; ++c) {
            uint64_t t0 = (row0[low + k] >> (8 * c)) & 0xFF, t1 = (row1[low + k] >> (8 * c)) & 0xFF;
            v |= (t0 * (256 - weightY) + t1 * weightY) << (16 * c);
        }
        mix[k] = v;
    }
    // The mix of texel column c is mix[c - low] (a pointer moved back by
    // `low` would point before the array, which is undefined).
    auto at = [&mix, low](int32_t column) { return mix[column - low]; };
    // A mix (at most 65280) is split into its high and low bytes, so that
    // each is weighed with (256 - fu, fu) by one pair-wise multiply-add.
    const __m256i c32768 = _mm256_set1_epi32(32768), c256 = _mm256_set1_epi32(256);
    const __m256i lowByte = _mm256_set1_epi16(0xFF);
    const __m256i even = _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2),
                  odd = _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3);
    uint32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        __m256i v0 = _mm256_setr_epi64x(int64_t(at(column0[i])), int64_t(at(column0[i + 1])),
                                        int64_t(at(column0[i + 2])), int64_t(at(column0[i + 3])));
        __m256i v1 = _mm256_setr_epi64x(int64_t(at(column1[i])), int64_t(at(column1[i + 1])),
                                        int64_t(at(column1[i + 2])), int64_t(at(column1[i + 3])));
        uint32_t fourWeights;
        std::memcpy(&fourWeights, weightX + i, 4);
        __m256i fu = _mm256_castsi128_si256(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(int(fourWeights))));
        __m256i pairs = _mm256_or_si256(_mm256_slli_epi32(fu, 16), _mm256_sub_epi32(c256, fu));
        __m256i weightsEven = _mm256_permutevar8x32_epi32(pairs, even); // pixels 0 | 2
        __m256i weightsOdd = _mm256_permutevar8x32_epi32(pairs, odd);   // pixels 1 | 3
        __m256i h0 = _mm256_srli_epi16(v0, 8), l0 = _mm256_and_si256(v0, lowByte);
        __m256i h1 = _mm256_srli_epi16(v1, 8), l1 = _mm256_and_si256(v1, lowByte);
        __m256i hEven = _mm256_madd_epi16(_mm256_unpacklo_epi16(h0, h1), weightsEven);
        __m256i lEven = _mm256_madd_epi16(_mm256_unpacklo_epi16(l0, l1), weightsEven);
        __m256i hOdd = _mm256_madd_epi16(_mm256_unpackhi_epi16(h0, h1), weightsOdd);
        __m256i lOdd = _mm256_madd_epi16(_mm256_unpackhi_epi16(l0, l1), weightsOdd);
        __m256i rEven = _mm256_srli_epi32(
            _mm256_add_epi32(_mm256_add_epi32(_mm256_slli_epi32(hEven, 8), lEven), c32768), 16);
        __m256i rOdd = _mm256_srli_epi32(
            _mm256_add_epi32(_mm256_add_epi32(_mm256_slli_epi32(hOdd, 8), lOdd), c32768), 16);
        // Lanes hold pixels (0 1 | 2 3) once packed.
        __m256i packed = _mm256_packus_epi32(rEven, rOdd);
        packed = _mm256_packus_epi16(packed, packed);
        packed = _mm256_permute4x64_epi64(packed, 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm256_castsi256_si128(packed));
    }
    for (; i < count; ++i) {
        uint64_t v0 = at(column0[i]), v1 = at(column1[i]);
        uint32_t fu = weightX[i], result = 0;
        for (int c = 0; c < 4; ++c) {
            uint32_t a = uint32_t(v0 >> (16 * c)) & 0xFFFF, b = uint32_t(v1 >> (16 * c)) & 0xFFFF;
            result |= ((a * (256 - fu) + b * fu + 32768) >> 16) << (8 * c);
        }
        out[i] = result;
    }
}

// [SECTION] The two instruction sets

__attribute__((target("avx2"))) void rowAvx2(uint32_t *target, const uint32_t *source, uint32_t count,
                                             const SpanMode &mode) {
    rowDispatch_mm256(target, source, count, mode);
}
void rowBaseline(uint32_t *target, const uint32_t *source, uint32_t count, const SpanMode &mode) {
    rowDispatch_mm(target, source, count, mode);
}

__attribute__((target("avx2"))) void pointAvx2(uint32_t *out, const uint32_t *row0, const int32_t *column0,
                                               uint32_t count) {
    pointBody(out, row0, column0, count);
}
void pointBaseline(uint32_t *out, const uint32_t *row0, const int32_t *column0, uint32_t count) {
    pointBody(out, row0, column0, count);
}

void bilinearBaseline(uint32_t *out, const uint32_t *row0, const uint32_t *row1, const int32_t *column0,
                      const int32_t *column1, const uint8_t *weightX, uint32_t weightY, uint32_t count) {
    bilinearSse2(out, row0, row1, column0, column1, weightX, weightY, count);
}

__attribute__((target("avx2"))) void fillAvx2(uint32_t *target, uint32_t colour, uint32_t count,
                                              const SpanMode &mode) {
    fill_mm256(target, colour, count, mode);
}
void fillBaseline(uint32_t *target, uint32_t colour, uint32_t count, const SpanMode &mode) {
    fill_mm(target, colour, count, mode);
}

const SpanKernels kAvx2{rowAvx2, fillAvx2, pointAvx2, bilinearAvx2};
const SpanKernels kBaseline{rowBaseline, fillBaseline, pointBaseline, bilinearBaseline};

} // namespace

bool spanHasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

const SpanKernels &spanKernels(bool forceBaseline) {
    return !forceBaseline && spanHasAvx2() ? kAvx2 : kBaseline;
}

} // namespace d3d9sw
