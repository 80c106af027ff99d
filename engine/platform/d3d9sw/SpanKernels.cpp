#include "engine/platform/d3d9sw/SpanKernels.h"

#include <cstring>

// The kernels pass wide vectors between inlined helpers only; the ABI note
// GCC gives for such vectors in a baseline function does not apply.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace d3d9sw {

namespace {

// [SECTION] Vector types and exact helpers

// Eight pixels as bytes, and as 16-bit channels.
typedef uint8_t Bytes8 __attribute__((vector_size(32)));
typedef uint16_t Wide8 __attribute__((vector_size(64)));
// Four pixels as bytes, and as 32-bit channels.
typedef uint8_t Bytes4 __attribute__((vector_size(16)));
typedef uint32_t Long4 __attribute__((vector_size(64)));

#define D3D9SW_INLINE static inline __attribute__((always_inline))

// round(a x b / 255) for channels 0..255; every step stays below 65536.
D3D9SW_INLINE Wide8 mul255v(Wide8 a, Wide8 b) {
    Wide8 t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

D3D9SW_INLINE uint32_t mul255s(uint32_t a, uint32_t b) {
    uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

D3D9SW_INLINE Wide8 splat4(uint32_t argb) {
    Wide8 v;
    for (int i = 0; i < 32; ++i)
        v[i] = uint16_t((argb >> (8 * (i & 3))) & 0xFF);
    return v;
}

D3D9SW_INLINE Wide8 splat16(uint32_t value) {
    Wide8 v;
    for (int i = 0; i < 32; ++i)
        v[i] = uint16_t(value);
    return v;
}

D3D9SW_INLINE Bytes8 splatBytes(uint32_t word) {
    Bytes8 v;
    for (int i = 0; i < 32; ++i)
        v[i] = uint8_t(word >> (8 * (i & 3)));
    return v;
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

// [SECTION] Kernel bodies

template <bool Blend, bool Tint>
D3D9SW_INLINE void rowBody(uint32_t *target, const uint32_t *source, uint32_t count, const SpanMode &mode) {
    const Bytes8 sourceOr = splatBytes(mode.sourceOr), destOr = splatBytes(mode.destOr),
                 storeOr = splatBytes(mode.storeOr);
    const Wide8 tint = splat4(mode.tint);
    const Wide8 sourceMask = splat16(mode.sourceAlpha ? 0xFFFF : 0);
    const Wide8 sourceConst = splat16(mode.sourceAlpha ? 0 : mode.sourceConst);
    const Wide8 destMask = splat16(mode.destInvAlpha ? 0xFFFF : 0);
    const Wide8 destConst = splat16(mode.destInvAlpha ? 0 : mode.destConst);
    uint32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        Bytes8 s8;
        std::memcpy(&s8, source + i, sizeof s8);
        Wide8 s = __builtin_convertvector(s8 | sourceOr, Wide8);
        if (Tint) s = mul255v(s, tint);
        if (Blend) {
            Bytes8 d8;
            std::memcpy(&d8, target + i, sizeof d8);
            Wide8 d = __builtin_convertvector(d8 | destOr, Wide8);
            Wide8 sa = __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 19, 19,
                                               19, 19, 23, 23, 23, 23, 27, 27, 27, 27, 31, 31, 31, 31);
            Wide8 fs = (sa & sourceMask) | sourceConst;
            Wide8 fd = ((255 - sa) & destMask) | destConst;
            s = mul255v(s, fs) + mul255v(d, fd);
            // Sums above 255 (at most 510) saturate.
            s |= Wide8{} - (s >> 8);
        }
        Bytes8 out = __builtin_convertvector(s, Bytes8) | storeOr;
        std::memcpy(target + i, &out, sizeof out);
    }
    for (; i < count; ++i)
        target[i] = pixelScalar<Blend, Tint>(target[i], source[i], mode);
}

D3D9SW_INLINE void copyBody(uint32_t *target, const uint32_t *source, uint32_t count, uint32_t orBits) {
    for (uint32_t i = 0; i < count; ++i)
        target[i] = source[i] | orBits;
}

D3D9SW_INLINE void rowDispatch(uint32_t *target, const uint32_t *source, uint32_t count, const SpanMode &mode) {
    bool tint = mode.tint != 0xFFFFFFFF;
    if (!mode.blending) {
        if (!tint) {
            copyBody(target, source, count, mode.sourceOr | mode.storeOr);
        } else {
            rowBody<false, true>(target, source, count, mode);
        }
    } else if (tint) {
        rowBody<true, true>(target, source, count, mode);
    } else {
        rowBody<true, false>(target, source, count, mode);
    }
}

D3D9SW_INLINE void pointBody(uint32_t *out, const uint32_t *row0, const int32_t *column0, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        out[i] = row0[column0[i]];
}

// Per channel: top = t00 x (256 - fu) + t10 x fu, bottom likewise, then
// (top x (256 - fv) + bottom x fv + 32768) >> 16, as the sampler does.
D3D9SW_INLINE void bilinearBody(uint32_t *out, const uint32_t *row0, const uint32_t *row1,
                                const int32_t *column0, const int32_t *column1, const uint8_t *weightX,
                                uint32_t weightY, uint32_t count) {
    Long4 fv, fv1;
    for (int k = 0; k < 16; ++k) {
        fv[k] = weightY;
        fv1[k] = 256 - weightY;
    }
    uint32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        uint32_t w00[4], w10[4], w01[4], w11[4];
        Long4 fu;
        for (int k = 0; k < 4; ++k) {
            w00[k] = row0[column0[i + k]];
            w10[k] = row0[column1[i + k]];
            w01[k] = row1[column0[i + k]];
            w11[k] = row1[column1[i + k]];
            for (int c = 0; c < 4; ++c)
                fu[4 * k + c] = weightX[i + k];
        }
        Bytes4 b00, b10, b01, b11;
        std::memcpy(&b00, w00, 16);
        std::memcpy(&b10, w10, 16);
        std::memcpy(&b01, w01, 16);
        std::memcpy(&b11, w11, 16);
        Long4 fu1 = 256 - fu;
        Long4 top = __builtin_convertvector(b00, Long4) * fu1 + __builtin_convertvector(b10, Long4) * fu;
        Long4 bottom = __builtin_convertvector(b01, Long4) * fu1 + __builtin_convertvector(b11, Long4) * fu;
        Bytes4 result = __builtin_convertvector((top * fv1 + bottom * fv + 32768) >> 16, Bytes4);
        std::memcpy(out + i, &result, 16);
    }
    for (; i < count; ++i) {
        uint32_t t00 = row0[column0[i]], t10 = row0[column1[i]];
        uint32_t t01 = row1[column0[i]], t11 = row1[column1[i]];
        uint32_t fu = weightX[i], result = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            uint32_t top = ((t00 >> shift) & 0xFF) * (256 - fu) + ((t10 >> shift) & 0xFF) * fu;
            uint32_t bottom = ((t01 >> shift) & 0xFF) * (256 - fu) + ((t11 >> shift) & 0xFF) * fu;
            result |= ((top * (256 - weightY) + bottom * weightY + 32768) >> 16) << shift;
        }
        out[i] = result;
    }
}

// [SECTION] The two instruction sets

__attribute__((target("avx2"))) void rowAvx2(uint32_t *target, const uint32_t *source, uint32_t count,
                                             const SpanMode &mode) {
    rowDispatch(target, source, count, mode);
}
void rowBaseline(uint32_t *target, const uint32_t *source, uint32_t count, const SpanMode &mode) {
    rowDispatch(target, source, count, mode);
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
    bilinearBody(out, row0, row1, column0, column1, weightX, weightY, count);
}
void bilinearBaseline(uint32_t *out, const uint32_t *row0, const uint32_t *row1, const int32_t *column0,
                      const int32_t *column1, const uint8_t *weightX, uint32_t weightY, uint32_t count) {
    bilinearBody(out, row0, row1, column0, column1, weightX, weightY, count);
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
