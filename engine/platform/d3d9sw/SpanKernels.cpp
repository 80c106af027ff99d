#include "engine/platform/d3d9sw/SpanKernels.h"


#include <immintrin.h>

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

// [SECTION] Kernel bodies
// Channels are widened to 16 bits. mul255 stays below 65536 throughout; the
// blend's sum (at most 510) saturates when packed back to bytes. Bilinear:
// a row's mix (at most 65280) is split into its high and low bytes so the
// vertical mix is two pair-wise multiply-adds of 16-bit numbers.

#define D3D9SW_KERNELS(V, P, ATTR, STEP)                                                                          \
    ATTR D3D9SW_INLINE V mul255##P(V a, V b, V c128) {                                                            \
        V t = P##_add_epi16(P##_mullo_epi16(a, b), c128);                                                         \
        return P##_srli_epi16(P##_add_epi16(t, P##_srli_epi16(t, 8)), 8);                                         \
    }                                                                                                             \
    template <bool Blend, bool Tint>                                                                              \
    ATTR D3D9SW_INLINE void row##P(uint32_t *target, const uint32_t *source, uint32_t count,                      \
                                   const SpanMode &mode) {                                                        \
        const V zero = P##_setzero_si##STEP();                                                                    \
        const V sourceOr = P##_set1_epi32(int(mode.sourceOr)), destOr = P##_set1_epi32(int(mode.destOr));         \
        const V storeOr = P##_set1_epi32(int(mode.storeOr));                                                      \
        const V tint = P##_unpacklo_epi8(P##_set1_epi32(int(mode.tint)), zero);                                   \
        const V sourceMask = P##_set1_epi16(mode.sourceAlpha ? -1 : 0);                                           \
        const V sourceConst = P##_set1_epi16(short(mode.sourceAlpha ? 0 : mode.sourceConst));                     \
        const V destMask = P##_set1_epi16(mode.destInvAlpha ? -1 : 0);                                            \
        const V destConst = P##_set1_epi16(short(mode.destInvAlpha ? 0 : mode.destConst));                        \
        const V c128 = P##_set1_epi16(128), c255 = P##_set1_epi16(255);                                           \
        constexpr uint32_t kStep = sizeof(V) / 4;                                                                 \
        uint32_t i = 0;                                                                                           \
        for (; i + kStep <= count; i += kStep) {                                                                  \
            V s = P##_or_si##STEP(P##_loadu_si##STEP(reinterpret_cast<const V *>(source + i)), sourceOr);         \
            V low = P##_unpacklo_epi8(s, zero), high = P##_unpackhi_epi8(s, zero);                                \
            if (Tint) {                                                                                           \
                low = mul255##P(low, tint, c128);                                                                 \
                high = mul255##P(high, tint, c128);                                                               \
            }                                                                                                     \
            if (Blend) {                                                                                          \
                V d = P##_or_si##STEP(P##_loadu_si##STEP(reinterpret_cast<const V *>(target + i)), destOr);       \
                V dLow = P##_unpacklo_epi8(d, zero), dHigh = P##_unpackhi_epi8(d, zero);                          \
                V aLow = P##_shufflehi_epi16(P##_shufflelo_epi16(low, 0xFF), 0xFF);                               \
                V aHigh = P##_shufflehi_epi16(P##_shufflelo_epi16(high, 0xFF), 0xFF);                             \
                V fsLow = P##_or_si##STEP(P##_and_si##STEP(aLow, sourceMask), sourceConst);                       \
                V fsHigh = P##_or_si##STEP(P##_and_si##STEP(aHigh, sourceMask), sourceConst);                     \
                V fdLow = P##_or_si##STEP(P##_and_si##STEP(P##_sub_epi16(c255, aLow), destMask), destConst);      \
                V fdHigh = P##_or_si##STEP(P##_and_si##STEP(P##_sub_epi16(c255, aHigh), destMask), destConst);    \
                low = P##_add_epi16(mul255##P(low, fsLow, c128), mul255##P(dLow, fdLow, c128));                   \
                high = P##_add_epi16(mul255##P(high, fsHigh, c128), mul255##P(dHigh, fdHigh, c128));              \
            }                                                                                                     \
            V out = P##_or_si##STEP(P##_packus_epi16(low, high), storeOr);                                        \
            P##_storeu_si##STEP(reinterpret_cast<V *>(target + i), out);                                          \
        }                                                                                                         \
        for (; i < count; ++i)                                                                                    \
            target[i] = pixelScalar<Blend, Tint>(target[i], source[i], mode);                                     \
    }                                                                                                             \
    ATTR D3D9SW_INLINE void rowDispatch##P(uint32_t *target, const uint32_t *source, uint32_t count,              \
                                           const SpanMode &mode) {                                                \
        bool tint = mode.tint != 0xFFFFFFFF;                                                                      \
        if (!mode.blending && !tint) {                                                                            \
            uint32_t orBits = mode.sourceOr | mode.storeOr;                                                       \
            for (uint32_t i = 0; i < count; ++i)                                                                  \
                target[i] = source[i] | orBits;                                                                   \
        } else if (!mode.blending) {                                                                              \
            row##P<false, true>(target, source, count, mode);                                                     \
        } else if (tint) {                                                                                        \
            row##P<true, true>(target, source, count, mode);                                                      \
        } else {                                                                                                  \
            row##P<true, false>(target, source, count, mode);                                                     \
        }                                                                                                         \
    }

D3D9SW_KERNELS(__m128i, _mm, , 128)
D3D9SW_KERNELS(__m256i, _mm256, __attribute__((target("avx2"))), 256)

D3D9SW_INLINE void pointBody(uint32_t *out, const uint32_t *row0, const int32_t *column0, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        out[i] = row0[column0[i]];
}

// The vertical mix of a row's mixes `top` and `bottom` (16-bit lanes): by
// their high and low bytes, weighed (256 - fv, fv) in pairs.
#define D3D9SW_VERTICAL(V, P, STEP, top, bottom, weights, c255, c32768, outLow, outHigh)                                \
    {                                                                                                             \
        V th = P##_srli_epi16(top, 8), tl = P##_and_si##STEP(top, c255);                                          \
        V bh = P##_srli_epi16(bottom, 8), bl = P##_and_si##STEP(bottom, c255);                                    \
        V h0 = P##_madd_epi16(P##_unpacklo_epi16(th, bh), weights);                                               \
        V h1 = P##_madd_epi16(P##_unpackhi_epi16(th, bh), weights);                                               \
        V l0 = P##_madd_epi16(P##_unpacklo_epi16(tl, bl), weights);                                               \
        V l1 = P##_madd_epi16(P##_unpackhi_epi16(tl, bl), weights);                                               \
        outLow = P##_srli_epi32(P##_add_epi32(P##_add_epi32(P##_slli_epi32(h0, 8), l0), c32768), 16);            \
        outHigh = P##_srli_epi32(P##_add_epi32(P##_add_epi32(P##_slli_epi32(h1, 8), l1), c32768), 16);           \
    }

// Two pixels a step.
D3D9SW_INLINE void bilinearSse2(uint32_t *out, const uint32_t *row0, const uint32_t *row1, const int32_t *column0,
                                const int32_t *column1, const uint8_t *weightX, uint32_t weightY, uint32_t count) {
    const __m128i zero = _mm_setzero_si128(), c256 = _mm_set1_epi16(256), c255 = _mm_set1_epi16(255);
    const __m128i c32768 = _mm_set1_epi32(32768);
    const __m128i weights = _mm_set1_epi32(int(weightY << 16 | (256 - weightY)));
    uint32_t i = 0;
    for (; i + 2 <= count; i += 2) {
        auto pair = [&](const uint32_t *row, const int32_t *column) {
            return _mm_unpacklo_epi8(_mm_set_epi32(0, 0, int(row[column[i + 1]]), int(row[column[i]])), zero);
        };
        __m128i a = pair(row0, column0), b = pair(row0, column1), c = pair(row1, column0), d = pair(row1, column1);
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
        out[i] = bilinearScalar(row0[column0[i]], row0[column1[i]], row1[column0[i]], row1[column1[i]], weightX[i],
                                weightY);
}

// Four pixels a step.
__attribute__((target("avx2"))) D3D9SW_INLINE void
bilinearAvx2Body(uint32_t *out, const uint32_t *row0, const uint32_t *row1, const int32_t *column0,
                 const int32_t *column1, const uint8_t *weightX, uint32_t weightY, uint32_t count) {
    const __m256i zero = _mm256_setzero_si256(), c256 = _mm256_set1_epi16(256), c255 = _mm256_set1_epi16(255);
    const __m256i c32768 = _mm256_set1_epi32(32768);
    const __m256i weights = _mm256_set1_epi32(int(weightY << 16 | (256 - weightY)));
    uint32_t i = 0;
    for (; i + 4 <= count; i += 4) {
#define D3D9SW_FOUR(row, column)                                                                                  \
    _mm256_cvtepu8_epi16(_mm_set_epi32(int(row[column[i + 3]]), int(row[column[i + 2]]), int(row[column[i + 1]]), \
                                       int(row[column[i]])))
        __m256i a = D3D9SW_FOUR(row0, column0), b = D3D9SW_FOUR(row0, column1);
        __m256i c = D3D9SW_FOUR(row1, column0), d = D3D9SW_FOUR(row1, column1);
#undef D3D9SW_FOUR
        short f0 = short(weightX[i]), f1 = short(weightX[i + 1]), f2 = short(weightX[i + 2]),
              f3 = short(weightX[i + 3]);
        __m256i fu = _mm256_setr_epi16(f0, f0, f0, f0, f1, f1, f1, f1, f2, f2, f2, f2, f3, f3, f3, f3);
        __m256i fu1 = _mm256_sub_epi16(c256, fu);
        __m256i top = _mm256_add_epi16(_mm256_mullo_epi16(a, fu1), _mm256_mullo_epi16(b, fu));
        __m256i bottom = _mm256_add_epi16(_mm256_mullo_epi16(c, fu1), _mm256_mullo_epi16(d, fu));
        __m256i r0, r1; // pixels 0 and 2, 1 and 3
        D3D9SW_VERTICAL(__m256i, _mm256, 256, top, bottom, weights, c255, c32768, r0, r1)
        __m256i packed = _mm256_packus_epi16(_mm256_packs_epi32(r0, r1), zero);
        packed = _mm256_permute4x64_epi64(packed, 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm256_castsi256_si128(packed));
    }
    for (; i < count; ++i)
        out[i] = bilinearScalar(row0[column0[i]], row0[column1[i]], row1[column0[i]], row1[column1[i]], weightX[i],
                                weightY);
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

__attribute__((target("avx2"))) void bilinearAvx2(uint32_t *out, const uint32_t *row0, const uint32_t *row1,
                                                  const int32_t *column0, const int32_t *column1,
                                                  const uint8_t *weightX, uint32_t weightY, uint32_t count) {
    bilinearAvx2Body(out, row0, row1, column0, column1, weightX, weightY, count);
}
void bilinearBaseline(uint32_t *out, const uint32_t *row0, const uint32_t *row1, const int32_t *column0,
                      const int32_t *column1, const uint8_t *weightX, uint32_t weightY, uint32_t count) {
    bilinearSse2(out, row0, row1, column0, column1, weightX, weightY, count);
}

const SpanKernels kAvx2{rowAvx2, pointAvx2, bilinearAvx2};
const SpanKernels kBaseline{rowBaseline, pointBaseline, bilinearBaseline};

} // namespace

bool spanHasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

const SpanKernels &spanKernels(bool forceBaseline) {
    return !forceBaseline && spanHasAvx2() ? kAvx2 : kBaseline;
}

} // namespace d3d9sw
