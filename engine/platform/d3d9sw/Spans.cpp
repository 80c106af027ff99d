#include "engine/platform/d3d9sw/Spans.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <immintrin.h>

#include "engine/platform/d3d9sw/FixedPoint.h"
#include "engine/platform/d3d9sw/Format.h"
#include "engine/platform/d3d9sw/Surface.h"
#include "engine/platform/d3d9sw/Texture.h"

namespace d3d9sw {

namespace {

// [SECTION] What the reference pipeline computes, for the checks

bool isLinear(uint32_t filter) {
    return filter == D3DTEXF_LINEAR || filter == D3DTEXF_ANISOTROPIC;
}

// Texel coordinates (in texels) the tables take: far inside the sampler's
// fixed point, where the reference's rounding errors stay below 2^-20 of a
// fixed-point step.
constexpr double kTableCoordLimit = 8192.0;
// How far from a rounding step of the sampler's fixed point (1/65536 texel)
// a coordinate must lie, in such steps: sixteen times the errors of the
// reference and of the tables together.
constexpr double kMargin = 1.0 / 65536.0;
// Rectangles up to this many pixels a side, so that the reference's
// weights and colours stay exact in double.
constexpr int64_t kMaxSide = 8192;
// Pixels per run of the row kernels.
constexpr uint32_t kChunk = 256;

// What axisEntry made of a coordinate.
enum EntryKind { kEntryFar = -1, kEntryExact = 0, kEntryNear = 1 };

// One table entry from the sampler's fixed point `raw` at its pixel:
// kEntryFar when the coordinate is too far out; kEntryNear when it is too
// close to a rounding step for the table to tell which side the reference
// takes (the entry is made as if on the far side of the step).
inline EntryKind axisEntry(double raw, int64_t size, uint32_t addressMode, bool linear, int32_t *index0,
                           int32_t *index1, uint8_t *weight) {
    if (!(std::fabs(raw) < kTableCoordLimit * 65536.0)) return kEntryFar;
    double step = std::floor(raw);
    const bool near = raw - step < kMargin || step + 1.0 - raw < kMargin;
    int64_t fixed = int64_t(step);
    int64_t whole = linear ? fixed >> 16 : (fixed + 0x8000) >> 16;
    *index0 = int32_t(addressTexel(whole, size, addressMode));
    *index1 = linear ? int32_t(addressTexel(whole + 1, size, addressMode)) : *index0;
    *weight = linear ? uint8_t((fixed >> 8) & 0xFF) : 0;
    return near ? kEntryNear : kEntryExact;
}

// The entries of pixels first .. first + count - 1 of one axis, four at a
// time by the same double operations as axisEntry (no fused multiply-add:
// the target adds AVX2 alone), each lane's texels taken as they are where
// every lane's lie inside the row; a block with a texel outside or a
// coordinate near a rounding step, and the last entries, go through
// axisEntry, the pixels of near entries added to `near`. Returns `count`,
// or -1 when a coordinate is too far out.
__attribute__((target("avx2"))) int64_t axisBlocksAvx2(double atLow, double perPixel, int64_t low,
                                                       int32_t first, size_t count, int64_t size,
                                                       uint32_t addressMode, bool linear, int32_t *index0,
                                                       int32_t *index1, uint8_t *weight,
                                                       std::vector<int32_t> &near) {
    const __m256d at = _mm256_set1_pd(atLow), per = _mm256_set1_pd(perPixel);
    const __m256d lowEdge = _mm256_set1_pd(double(low)), subPixels = _mm256_set1_pd(256.0);
    const __m256d limit = _mm256_set1_pd(kTableCoordLimit * 65536.0), margin = _mm256_set1_pd(kMargin);
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    const __m128i last = _mm_set1_epi32(int32_t(std::min<int64_t>(size - 1, INT32_MAX)));
    const __m128i zero = _mm_setzero_si128(), byte = _mm_set1_epi32(0xFF);
    const __m128i roundHalf = _mm_set1_epi32(linear ? 0 : 0x8000), next = _mm_set1_epi32(linear ? 1 : 0);
    __m256d pixel = _mm256_setr_pd(double(first), double(first) + 1.0, double(first) + 2.0, double(first) + 3.0);
    const __m256d four = _mm256_set1_pd(4.0);
    size_t k = 0;
    for (; k + 4 <= count; k += 4, pixel = _mm256_add_pd(pixel, four)) {
        const __m256d raw = _mm256_add_pd(at, _mm256_mul_pd(per, _mm256_sub_pd(_mm256_mul_pd(pixel, subPixels), lowEdge)));
        const __m256d step = _mm256_floor_pd(raw);
        const __m256d inside = _mm256_cmp_pd(_mm256_and_pd(raw, magnitude), limit, _CMP_LT_OQ);
        const __m256d close = _mm256_or_pd(_mm256_cmp_pd(_mm256_sub_pd(raw, step), margin, _CMP_LT_OQ),
                                           _mm256_cmp_pd(_mm256_sub_pd(_mm256_add_pd(step, one), raw), margin,
                                                         _CMP_LT_OQ));
        if (_mm256_movemask_pd(inside) != 0xF) return -1;
        // Below 2^29 in magnitude: exact in 32 bits.
        const __m128i fixed = _mm256_cvttpd_epi32(step);
        const __m128i whole = _mm_srai_epi32(_mm_add_epi32(fixed, roundHalf), 16);
        const __m128i after = _mm_add_epi32(whole, next);
        const __m128i outside = _mm_or_si128(_mm_cmpgt_epi32(zero, whole), _mm_cmpgt_epi32(after, last));
        if (_mm_movemask_epi8(outside) != 0 || _mm256_movemask_pd(close) != 0) {
            alignas(32) double raws[4];
            _mm256_store_pd(raws, raw);
            for (size_t i = 0; i < 4; ++i) {
                if (axisEntry(raws[i], size, addressMode, linear, &index0[k + i], &index1[k + i],
                              &weight[k + i]) == kEntryNear)
                    near.push_back(first + int32_t(k + i));
            }
            continue;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i *>(index0 + k), whole);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(index1 + k), after);
        __m128i fraction = linear ? _mm_and_si128(_mm_srai_epi32(fixed, 8), byte) : _mm_setzero_si128();
        fraction = _mm_packus_epi16(_mm_packs_epi32(fraction, fraction), fraction);
        const int32_t bytes = _mm_cvtsi128_si32(fraction);
        std::memcpy(weight + k, &bytes, sizeof bytes);
    }
    // The last entries one at a time, with this instruction set's floor.
    for (; k < count; ++k) {
        double raw = atLow + perPixel * (double(first + int32_t(k)) * 256.0 - double(low));
        const EntryKind kind = axisEntry(raw, size, addressMode, linear, &index0[k], &index1[k], &weight[k]);
        if (kind == kEntryFar) return -1;
        if (kind == kEntryNear) near.push_back(first + int32_t(k));
    }
    return int64_t(k);
}

} // namespace

// [SECTION] State

bool SpanDraw::readState(const DeviceState &state, const DrawCall &call) {
    switch (call.type) {
    case D3DPT_TRIANGLELIST:
        break;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        if (call.primitiveCount != 2) return false;
        break;
    default:
        return false;
    }
    Surface *target = state.renderTarget;
    if (!target || (target->format() != D3DFMT_X8R8G8B8 && target->format() != D3DFMT_A8R8G8B8)) return false;
    // A draw that writes no colour marks the stencil alone (a clip's mask):
    // it may test alpha and write the stencil.
    const uint32_t writeMask = state.renderState(D3DRS_COLORWRITEENABLE) & 0xF;
    marksOnly = writeMask == 0;
    if (!marksOnly && writeMask != 0xF) return false;
    if (state.renderState(D3DRS_ALPHATESTENABLE) != 0) {
        if (!marksOnly) return false;
        alphaTest = true;
        alphaFunc = state.renderState(D3DRS_ALPHAFUNC);
        alphaRef = state.renderState(D3DRS_ALPHAREF) & 0xFF;
    }
    Surface *depth = state.depthStencil;
    if (depth && state.renderState(D3DRS_ZENABLE) != D3DZB_FALSE) return false;
    if (depth && state.renderState(D3DRS_STENCILENABLE) != 0 && stencilBits(depth->format()) != 0) {
        if (!readStencil(state, depth)) return false;
    } else if (marksOnly) {
        return false;
    }

    if (state.renderState(D3DRS_ALPHABLENDENABLE) != 0) {
        mode.blending = true;
        switch (state.renderState(D3DRS_SRCBLEND)) {
        case D3DBLEND_ZERO:
            mode.sourceConst = 0;
            break;
        case D3DBLEND_ONE:
            mode.sourceConst = 255;
            break;
        case D3DBLEND_SRCALPHA:
            mode.sourceAlpha = true;
            break;
        default:
            return false;
        }
        switch (state.renderState(D3DRS_DESTBLEND)) {
        case D3DBLEND_ZERO:
            mode.destConst = 0;
            break;
        case D3DBLEND_ONE:
            mode.destConst = 255;
            break;
        case D3DBLEND_INVSRCALPHA:
            mode.destInvAlpha = true;
            break;
        case D3DBLEND_SRCCOLOR:
            mode.destSourceColour = true;
            break;
        default:
            return false;
        }
    }
    bool opaqueTarget = target->format() == D3DFMT_X8R8G8B8;
    mode.destOr = opaqueTarget ? 0xFF000000 : 0;
    mode.storeOr = opaqueTarget ? 0xFF000000 : 0;

    // Stage 0 picks texture, vertex colour or their product for colour and
    // for alpha; at stage 0 the current colour is the vertex colour.
    auto argument = [](uint32_t arg, Source *out) {
        switch (arg) {
        case D3DTA_TEXTURE:
            *out = kTexture;
            return true;
        case D3DTA_DIFFUSE:
        case D3DTA_CURRENT:
            *out = kDiffuse;
            return true;
        default:
            return false;
        }
    };
    auto operation = [&](uint32_t op, uint32_t arg1, uint32_t arg2, Source *out) {
        Source a, b;
        switch (op) {
        case D3DTOP_SELECTARG1:
            return argument(arg1, out);
        case D3DTOP_SELECTARG2:
            return argument(arg2, out);
        case D3DTOP_MODULATE:
            if (!argument(arg1, &a) || !argument(arg2, &b) || a == b) return false;
            *out = kModulate;
            return true;
        default:
            return false;
        }
    };
    uint32_t colourOp = state.stageState(0, D3DTSS_COLOROP);
    if (colourOp == D3DTOP_DISABLE) {
        colourSource = alphaSource = kDiffuse;
    } else {
        if (state.stageState(1, D3DTSS_COLOROP) != D3DTOP_DISABLE) return false;
        if (state.stageState(0, D3DTSS_RESULTARG) == D3DTA_TEMP) return false;
        if (!operation(colourOp, state.stageState(0, D3DTSS_COLORARG1), state.stageState(0, D3DTSS_COLORARG2),
                       &colourSource))
            return false;
        uint32_t alphaOp = state.stageState(0, D3DTSS_ALPHAOP);
        if (alphaOp == D3DTOP_DISABLE) {
            alphaSource = kDiffuse;
        } else if (!operation(alphaOp, state.stageState(0, D3DTSS_ALPHAARG1),
                              state.stageState(0, D3DTSS_ALPHAARG2), &alphaSource)) {
            return false;
        }
    }

    // An unbound texture samples opaque white; so does a texture whose
    // level 0 has no ARGB copy.
    Texture *texture = state.textures[0];
    if ((colourSource != kDiffuse || alphaSource != kDiffuse) && texture && texture->level(0)) {
        Surface *level = texture->level(0);
        if (const uint32_t *levelTexels = level->argb()) {
            texels = levelTexels;
            texelOr = level->argbOr();
            texWidth = level->width();
            texHeight = level->height();
            storedColumns = int32_t(level->storedWidth());
            storedRows = int32_t(level->storedHeight());
            texSet = std::min(state.stageState(0, D3DTSS_TEXCOORDINDEX) & 0xFFFF, kTexSets - 1);
            addressU = state.samplerState(0, D3DSAMP_ADDRESSU);
            addressV = state.samplerState(0, D3DSAMP_ADDRESSV);
            minLinear = isLinear(state.samplerState(0, D3DSAMP_MINFILTER));
            magLinear = isLinear(state.samplerState(0, D3DSAMP_MAGFILTER));
            mipmapped =
                state.samplerState(0, D3DSAMP_MIPFILTER) != D3DTEXF_NONE && texture->GetLevelCount() > 1;
            // Only a blend asks; an opaque texture's blend is a store.
            texOpaque = mode.blending && !mipmapped && level->opaque();
            // A picture of mostly mixed alpha (a soft sprite) is blended
            // throughout: the tests for clear and opaque runs cost more than
            // the runs they find.
            if (mode.blending && !mipmapped && !texOpaque) mode.skipClearOrOpaque = level->mostlyClearOrOpaque();
            texStoredOpaque = !mode.blending && !mipmapped && level->opaqueAsStored();
            level0 = level;
        }
    }
    cull = state.renderState(D3DRS_CULLMODE);
    targetBits = target->bits();
    targetPitch = target->pitch();
    return true;
}

// The stencil test as tables over the stored values: which pass, and, for a
// draw that marks the stencil alone, what each becomes when it passes or
// fails. False for a draw of colour whose test would write the stencil.
bool SpanDraw::readStencil(const DeviceState &state, Surface *depth) {
    const uint32_t max = (1u << stencilBits(depth->format())) - 1;
    const uint32_t writeMask = state.renderState(D3DRS_STENCILWRITEMASK);
    const uint32_t failOp = state.renderState(D3DRS_STENCILFAIL), passOp = state.renderState(D3DRS_STENCILPASS);
    const bool writes =
        (writeMask & max) != 0 && (failOp != D3DSTENCILOP_KEEP || passOp != D3DSTENCILOP_KEEP);
    if (max > 0xFF || (writes && !marksOnly)) return false;
    const uint32_t func = state.renderState(D3DRS_STENCILFUNC);
    const uint32_t mask = state.renderState(D3DRS_STENCILMASK);
    const uint32_t reference = state.renderState(D3DRS_STENCILREF);
    // Draws in a row mostly share their stencil state: the tables are kept.
    StencilTables &tables = store.stencilTables;
    const std::array<uint32_t, 7> key{max, writeMask, failOp, passOp, func, mask, reference};
    if (!tables.made || tables.key != key) {
        tables.every = true;
        for (uint32_t stored = 0; stored <= max; ++stored) {
            tables.passes[stored] = compare(func, reference & mask, stored & mask);
            tables.every = tables.every && tables.passes[stored];
            auto after = [&](uint32_t op) {
                return uint8_t(((stored & ~writeMask) | (stencilOp(op, stored, reference, max) & writeMask)) &
                               max);
            };
            tables.after[stored] = tables.passes[stored] ? after(passOp) : after(failOp);
        }
        tables.key = key;
        tables.made = true;
    }
    stencilPasses = tables.passes;
    stencilAfter = tables.after;
    const bool every = tables.every;
    // A test every stored value passes changes nothing for a draw of colour.
    if (marksOnly) {
        stencilShape = depth->stencilShape();
        stencil = depth->stencil();
        stencilPitch = depth->width();
    } else if (!every) {
        // Only read by a draw of colour: a known shape answers the test.
        stencil = const_cast<uint8_t *>(depth->stencilToRead());
        stencilPitch = depth->width();
        stencilShape = depth->stencilShape();
    }
    return true;
}

Surface::StencilShape SpanDraw::shapeAfterMarks() const {
    const Surface::StencilShape unknown;
    if (!marksOnly || !stencil || !stencilShape.known || !everyPieceFast || order.size() != 1 || order[0].quad < 0)
        return unknown;
    // From one value everywhere, one rectangle whose every pixel passed
    // both tests leaves that value around the rectangle's new one.
    const uint8_t before = stencilShape.outside;
    if (!stencilShape.boxEmpty() && stencilShape.inside != before) return unknown;
    const Quad &quad = quads[size_t(order[0].quad)];
    const RECT box{quad.left, std::max(quad.top, rowsTop), quad.right, std::min(quad.bottom, rowsBottom)};
    if (box.left >= box.right || box.top >= box.bottom || (stencilPasses[before] && marked == 0))
        return Surface::StencilShape{true, before, before, {}};
    if (!stencilPasses[before] || marked != uint64_t(box.right - box.left) * uint64_t(box.bottom - box.top))
        return unknown;
    return Surface::StencilShape{true, before, stencilAfter[before], box};
}

// The end of the run of pixels from x on row y (before `end`) that share
// x's stencil result.
int32_t SpanDraw::stencilRun(int32_t y, int32_t x, int32_t end, bool *passes) const {
    if (stencilShape.known) {
        // The run ends at the first edge of the shape's box past x where
        // the result changes.
        *passes = stencilPasses[stencilShape.at(x, y)];
        const bool boxRow = y >= stencilShape.box.top && y < stencilShape.box.bottom;
        for (int32_t at = x;;) {
            int32_t edge = end;
            if (boxRow && at < stencilShape.box.left) {
                edge = std::min(end, stencilShape.box.left);
            } else if (boxRow && at < stencilShape.box.right) {
                edge = std::min(end, stencilShape.box.right);
            }
            if (edge >= end || stencilPasses[stencilShape.at(edge, y)] != *passes) return edge;
            at = edge;
        }
    }
    const uint8_t *row = stencil + size_t(y) * stencilPitch;
    *passes = stencilPasses[row[x]];
    int32_t at = x + 1;
    while (at < end) {
        // A clip's stencil holds long runs of one value: eight at a time
        // while they repeat the value before them.
        const uint64_t repeated = uint64_t(row[at - 1]) * 0x0101010101010101ull;
        while (at + 8 <= end) {
            uint64_t eight;
            std::memcpy(&eight, row + at, sizeof eight);
            if (eight != repeated) break;
            at += 8;
        }
        if (at >= end || stencilPasses[row[at]] != *passes) break;
        ++at;
    }
    return at;
}

// [SECTION] Rectangles

bool SpanDraw::axis(int64_t low, int64_t high, double from, double to, int32_t first, int32_t end,
                    int64_t size, uint32_t addressMode, bool linear, Indices &index0, Indices &index1,
                    Weights &weight, AxisShape &shape, std::vector<int32_t> &near) const {
    if (end <= first) return true;
    size_t base = index0.size(), count = size_t(end - first);
    index0.resize(base + count);
    index1.resize(base + count);
    weight.resize(base + count);
    // The sampler's fixed point at pixel p: floor(texel(p) x 65536 + 0.5),
    // texel(p) = coordinate(p) x size - 0.5. Worked out in double from the
    // snapped edges, its error stays below 2^-22 of a step here.
    double perPixel = (to - from) * double(size) * 65536.0 / double(high - low);
    double atLow = from * double(size) * 65536.0 - 32768.0 + 0.5;
    int32_t *first0 = &index0[base], *first1 = &index1[base];
    uint8_t *firstWeight = &weight[base];
    uint32_t weights = 0, apart = 0;
    size_t k = 0;
    if (wide) {
        const int64_t done = axisBlocksAvx2(atLow, perPixel, low, first, count, size, addressMode, linear, first0,
                                            first1, firstWeight, near);
        if (done < 0) return false;
        k = size_t(done);
    }
    for (; k < count; ++k) {
        double raw = atLow + perPixel * (double(first + int32_t(k)) * 256.0 - double(low));
        const EntryKind kind = axisEntry(raw, size, addressMode, linear, &first0[k], &first1[k], &firstWeight[k]);
        if (kind == kEntryFar) return false;
        if (kind == kEntryNear) near.push_back(first + int32_t(k));
    }
    // Whether every weight is 0 and the texels follow one another.
    for (k = 0; k < count; ++k) {
        weights |= firstWeight[k];
        apart |= uint32_t(first0[k] ^ (first0[0] + int32_t(k)));
    }
    shape.centred = weights == 0;
    shape.straight = apart == 0 ? int32_t(count) : -1;
    return true;
}

// The corners of two triangles that clipping touches, as the reference
// pipeline clips them; false where either is no triangle after clipping, or
// a corner's colour is no whole byte per channel.
bool SpanDraw::clippedCorners(const VertexProcessor &vertices, const uint32_t first[3], const uint32_t second[3],
                              ScreenCorner corner[6]) {
    for (int t = 0; t < 2; ++t) {
        const uint32_t *index = t == 0 ? first : second;
        PipelineVertex unclipped[3];
        bool whole = true;
        for (int k = 0; k < 3 && whole; ++k)
            whole = vertices.point(index[k], &unclipped[k]);
        if (!whole) {
            vertices.triangle(index[0], index[1], index[2], &polygon);
            if (polygon.size() != 3) return false;
            std::copy(polygon.begin(), polygon.end(), unclipped);
        }
        for (int k = 0; k < 3; ++k) {
            const PipelineVertex &from = unclipped[k];
            ScreenCorner &to = corner[3 * t + k];
            to.x = from.x;
            to.y = from.y;
            to.w = from.w;
            to.u = from.u[texSet];
            to.v = from.v[texSet];
            to.colour = 0;
            for (int c = 0; c < 4; ++c) {
                const double channel = from.colour[c];
                if (!(channel >= 0.0 && channel <= 255.0) || channel != std::floor(channel)) return false;
                to.colour = to.colour << 8 | uint32_t(channel);
            }
        }
    }
    return true;
}

bool SpanDraw::makeQuad(const VertexProcessor &vertices, const uint32_t first[3], const uint32_t second[3]) {
    pairTurned = false;
    store.split.clear();
    store.nearColumns.clear();
    store.nearRows.clear();
    ScreenCorner corner[6];
    // The two triangles of a rectangle share two corners, which a list
    // stores twice: a vertex stored as an earlier one is processed once.
    // Rectangles lie inside the guard band almost always: no clipping.
    const uint32_t at[6] = {first[0], first[1], first[2], second[0], second[1], second[2]};
    bool unclipped = true;
    for (int k = 0; k < 6 && unclipped; ++k) {
        int earlier = 0;
        while (earlier < k && !vertices.sameVertex(at[earlier], at[k]))
            ++earlier;
        if (earlier < k) {
            corner[k] = corner[earlier];
        } else {
            unclipped = vertices.corner(at[k], texSet, &corner[k]);
        }
    }
    if (!unclipped && !clippedCorners(vertices, first, second, corner)) return false;
    int64_t x[6], y[6];
    for (int k = 0; k < 6; ++k) {
        x[k] = snapToSubPixel(corner[k].x);
        y[k] = snapToSubPixel(corner[k].y);
        if (corner[k].w != 1.0) return false;
    }
    int64_t left = *std::min_element(x, x + 6), right = *std::max_element(x, x + 6);
    int64_t top = *std::min_element(y, y + 6), bottom = *std::max_element(y, y + 6);
    if (left >= right || top >= bottom) {
        // Corners on one line: both triangles have no area, and the
        // reference draws nothing of them (a picture scaled to nothing on
        // its way in or out).
        Quad none;
        none.left = none.right = area.left;
        none.top = none.bottom = area.top;
        quads.push_back(none);
        return true;
    }
    if (right - left > kMaxSide * 256 || bottom - top > kMaxSide * 256) return false;

    // Each triangle takes three corners of the rectangle, the two share a
    // diagonal, and neither is culled.
    unsigned sets[2] = {0, 0};
    for (int t = 0; t < 2; ++t) {
        for (int k = 3 * t; k < 3 * t + 3; ++k) {
            bool atLeft = x[k] == left, atRight = x[k] == right;
            bool atTop = y[k] == top, atBottom = y[k] == bottom;
            if ((!atLeft && !atRight) || (!atTop && !atBottom)) {
                pairTurned = true;
                return false;
            }
            sets[t] |= 1u << ((atRight ? 1 : 0) | (atBottom ? 2 : 0));
        }
        const int b = 3 * t;
        int64_t twice = (x[b + 1] - x[b]) * (y[b + 2] - y[b]) - (y[b + 1] - y[b]) * (x[b + 2] - x[b]);
        if (twice == 0) return false;
        if ((cull == D3DCULL_CCW && twice < 0) || (cull == D3DCULL_CW && twice > 0)) return false;
    }
    unsigned shared = sets[0] & sets[1];
    if ((sets[0] | sets[1]) != 0xF || (shared != 0x9 && shared != 0x6)) return false;

    // One colour, and texture coordinates that follow x and y alone.
    for (int k = 1; k < 6; ++k) {
        if (corner[k].colour != corner[0].colour) return false;
    }
    double uLeft = 0, uRight = 0, vTop = 0, vBottom = 0;
    bool haveLeft = false, haveRight = false, haveTop = false, haveBottom = false;
    auto same = [](double value, double *slot, bool *have) {
        if (*have) return *slot == value;
        *slot = value;
        *have = true;
        return true;
    };
    for (int k = 0; k < 6; ++k) {
        double u = corner[k].u, v = corner[k].v;
        if (!(x[k] == left ? same(u, &uLeft, &haveLeft) : same(u, &uRight, &haveRight)) ||
            !(y[k] == top ? same(v, &vTop, &haveTop) : same(v, &vBottom, &haveBottom))) {
            pairTurned = true;
            return false;
        }
    }

    Quad quad;
    quad.left = int32_t(std::max<int64_t>(area.left, firstPixelFrom(left)));
    quad.right = int32_t(std::min<int64_t>(area.right, firstPixelFrom(right)));
    quad.top = int32_t(std::max<int64_t>(area.top, firstPixelFrom(top)));
    quad.bottom = int32_t(std::min<int64_t>(area.bottom, firstPixelFrom(bottom)));
    if (quad.left >= quad.right || quad.top >= quad.bottom) {
        quad.right = quad.left;
        quad.bottom = quad.top;
    }
    uint32_t diffuse = corner[0].colour;

    if (!texels) {
        // Texture channels read white: the vertex colour where it takes part.
        uint32_t rgb = colourSource == kTexture ? 0xFFFFFF : diffuse & 0xFFFFFF;
        uint32_t alpha = alphaSource == kTexture ? 0xFF000000 : diffuse & 0xFF000000;
        quad.kind = kSolid;
        quad.colour = rgb | alpha;
        quad.opaque = alpha == 0xFF000000;
    } else {
        quad.colour = (colourSource == kTexture ? 0xFFFFFF : diffuse & 0xFFFFFF) |
                      (alphaSource == kTexture ? 0xFF000000 : diffuse & 0xFF000000);
        quad.opaque = (quad.colour >> 24) == 0xFF && (alphaSource == kDiffuse || texOpaque);
        // Texels per pixel along each axis decide the filter (above one:
        // minified) and, with mipmaps, the level.
        // The scale matters only where it picks the level or the filter.
        bool linear = minLinear, nearOne = false;
        if (mipmapped || minLinear != magLinear) {
            long double stepU =
                ((long double)uRight - uLeft) * texWidth * 256.0L / (long double)(right - left);
            long double stepV =
                ((long double)vBottom - vTop) * texHeight * 256.0L / (long double)(bottom - top);
            long double rho2 = std::max(stepU * stepU, stepV * stepV);
            if (mipmapped && rho2 > 1.999L) return false;
            nearOne = std::fabs(rho2 - 1.0L) < 1e-6L;
            linear = rho2 > 1.0L ? minLinear : magLinear;
            if (nearOne && minLinear != magLinear) linear = true; // must then land on texel centres
        }

        AxisShape across, down;
        if (!axisTables(true, left, right, uLeft, uRight, quad.left, quad.right, linear, quad.columns, across,
                        store.nearColumns) ||
            !axisTables(false, top, bottom, vTop, vBottom, quad.top, quad.bottom, linear, quad.rows, down,
                        store.nearRows) ||
            store.nearColumns.size() > kMaxNearLines || store.nearRows.size() > kMaxNearLines)
            return false;
        // Only a blend asks, as of texOpaque.
        if (!quad.opaque && (quad.colour >> 24) == 0xFF && mode.blending && !mipmapped && !marksOnly &&
            readsOpaqueUsedPart(quad))
            quad.opaque = true;
        const bool centred = across.centred && down.centred;
        const int32_t width = quad.right - quad.left;
        if (nearOne && minLinear != magLinear && !centred) return false;
        if (centred) {
            quad.kind = across.straight >= 0 ? kCopy : kPoint;
            quad.copyEnd = quad.left + across.straight;
            if (width > 0) quad.copyX = column0[quad.columns];
            // A wide blended copy of a picture that is not drawn into (a
            // panel) blends its runs of one colour as such. The runs are
            // worked out here, before any thread draws.
            if (quad.kind == kCopy && mode.blending && !quad.opaque && !marksOnly &&
                width >= int32_t(2 * Surface::kFlatRun) && quad.copyEnd >= quad.right && level0 &&
                !level0->isRenderTarget()) {
                if (!flatRuns) flatRuns = &level0->flatRuns();
                quad.flat = !flatRuns->runs.empty();
            }
        } else {
            quad.kind = linear ? kBilinear : kPoint;
        }
    }
    if (quad.right > quad.left) {
        rowsTop = covered ? std::min(rowsTop, quad.top) : quad.top;
        rowsBottom = covered ? std::max(rowsBottom, quad.bottom) : quad.bottom;
        covered += uint64_t(quad.right - quad.left) * uint64_t(quad.bottom - quad.top);
    }
    if (store.nearColumns.empty() && store.nearRows.empty()) {
        quads.push_back(quad);
        return true;
    }
    splitAroundNearLines(quad);
    return true;
}

bool SpanDraw::readsOpaqueUsedPart(const Quad &quad) const {
    if (!level0 || quad.right <= quad.left || quad.bottom <= quad.top || !level0->usedPartOpaque()) return false;
    // Each axis's tables: a second texel weighed 0 adds nothing.
    auto inside = [](const Indices &index0, const Indices &index1, const Weights &weight, size_t offset,
                     int32_t count, uint32_t used) {
        for (size_t i = offset; i < offset + size_t(count); ++i) {
            if (uint32_t(index0[i]) >= used || (weight[i] != 0 && uint32_t(index1[i]) >= used)) return false;
        }
        return true;
    };
    return inside(column0, column1, columnWeight, quad.columns, quad.right - quad.left, level0->usedPartWidth()) &&
           inside(row0, row1, rowWeight, quad.rows, quad.bottom - quad.top, level0->usedPartHeight());
}

PixelRect SpanDraw::opaquePart(const Quad &quad) const {
    const PixelRect whole{quad.left, quad.top, quad.right, quad.bottom};
    if (whole.empty() || quad.opaque) return whole;
    if (quad.kind == kSolid || !level0 || mipmapped || (quad.colour >> 24) != 0xFF || alphaSource == kDiffuse)
        return PixelRect{};
    const RECT &box = level0->opaqueBox();
    if (box.left >= box.right || box.top >= box.bottom) return PixelRect{};
    // The longest run of pixels along one axis whose texels (those weighed
    // above zero) all lie in [low, high).
    auto longest = [](const Indices &index0, const Indices &index1, const Weights &weight, size_t offset,
                      int32_t first, int32_t count, int32_t low, int32_t high) {
        std::pair<int32_t, int32_t> run{first, first}, now{first, first};
        for (int32_t i = 0; i < count; ++i) {
            const size_t at = offset + size_t(i);
            const bool inside = index0[at] >= low && index0[at] < high &&
                                (weight[at] == 0 || (index1[at] >= low && index1[at] < high));
            if (!inside) {
                now = {first + i + 1, first + i + 1};
                continue;
            }
            now.second = first + i + 1;
            if (now.second - now.first > run.second - run.first) run = now;
        }
        return run;
    };
    const auto across =
        longest(column0, column1, columnWeight, quad.columns, quad.left, quad.right - quad.left, box.left, box.right);
    const auto down = longest(row0, row1, rowWeight, quad.rows, quad.top, quad.bottom - quad.top, box.top, box.bottom);
    return PixelRect{across.first, down.first, across.second, down.second};
}

bool SpanDraw::marksWhole(uint8_t before, PixelRect *box, uint8_t *after) const {
    if (!ok || !marksOnly || !stencil || !everyPieceFast || quads.size() != 1 || order.size() != 1) return false;
    const Quad &quad = quads[0];
    PixelRect marks{quad.left, quad.top, quad.right, quad.bottom};
    if (marks.empty() || !stencilPasses[before]) return false;
    if (alphaTest) {
        // The pixels that form one alpha, as drawQuad forms it, which passes.
        uint32_t alpha = quad.colour >> 24;
        if (quad.kind != kSolid) {
            const uint32_t alphaOr = ((alphaSource == kDiffuse ? 0xFF000000u : 0) | texelOr) >> 24;
            if (alphaOr != 0xFF) marks = opaquePart(quad);
            alpha = mul255(255, quad.colour >> 24);
        }
        if (marks.empty() || !compare(alphaFunc, alpha, alphaRef)) return false;
    }
    *box = marks;
    *after = stencilAfter[before];
    return true;
}

PixelRect SpanDraw::cover(const PixelRect *known, uint8_t value) const {
    PixelRect best;
    if (!ok || marksOnly || !everyPieceFast) return best;
    // Where the stencil test surely lets the draw through.
    PixelRect through = area;
    if (stencil) {
        if (!known || !stencilPasses[value]) return best;
        through = PixelRect{std::max(area.left, known->left), std::max(area.top, known->top),
                            std::min(area.right, known->right), std::min(area.bottom, known->bottom)};
    }
    // Every channel is written; without a blend, or with one that takes the
    // source whole and the target not at all, the source is stored.
    const bool storesAll = !mode.blending || (!mode.sourceAlpha && mode.sourceConst == 255 && !mode.destInvAlpha &&
                                              mode.destConst == 0 && !mode.destSourceColour);
    const bool storesOpaque =
        storesAll || ((mode.sourceAlpha || mode.sourceConst == 255) &&
                      (mode.destInvAlpha || (mode.destConst == 0 && !mode.destSourceColour)));
    if (!storesOpaque) return best;
    auto pixelsOf = [](const PixelRect &r) {
        return r.empty() ? 0 : int64_t(r.right - r.left) * (r.bottom - r.top);
    };
    for (const Quad &quad : quads) {
        PixelRect candidate = storesAll ? PixelRect{quad.left, quad.top, quad.right, quad.bottom} : opaquePart(quad);
        candidate = PixelRect{std::max(candidate.left, through.left), std::max(candidate.top, through.top),
                              std::min(candidate.right, through.right), std::min(candidate.bottom, through.bottom)};
        if (pixelsOf(candidate) > pixelsOf(best)) best = candidate;
    }
    return best;
}

void SpanDraw::splitAroundNearLines(const Quad &quad) {
    std::vector<int32_t> &nearColumns = store.nearColumns, &nearRows = store.nearRows;
    for (std::vector<int32_t> *near : {&nearColumns, &nearRows}) {
        std::sort(near->begin(), near->end());
        near->erase(std::unique(near->begin(), near->end()), near->end());
    }
    // The runs of pixels between the near lines of one axis.
    auto between = [](const std::vector<int32_t> &near, int32_t from, int32_t to, auto &&each) {
        int32_t at = from;
        for (int32_t line : near) {
            if (line > at) each(at, line);
            at = line + 1;
        }
        if (to > at) each(at, to);
    };
    // The rectangles between the lines, each reading its part of the
    // rectangle's tables.
    between(nearRows, quad.top, quad.bottom, [&](int32_t top, int32_t bottom) {
        between(nearColumns, quad.left, quad.right, [&](int32_t left, int32_t right) {
            Quad part = quad;
            part.left = left;
            part.right = right;
            part.top = top;
            part.bottom = bottom;
            part.columns = quad.columns + size_t(left - quad.left);
            part.rows = quad.rows + size_t(top - quad.top);
            if (quad.kind == kCopy) part.copyX = column0[part.columns];
            quads.push_back(part);
            store.split.push_back(Piece{int32_t(quads.size()) - 1, 0, 0, {}});
        });
    });
    // The lines, to the reference: each near column whole, each near row
    // between the near columns.
    uint64_t strips = 0;
    for (int32_t x : nearColumns) {
        if (quad.top >= quad.bottom) break;
        store.split.push_back(Piece{-1, 0, 0, PixelRect{x, quad.top, x + 1, quad.bottom}});
        strips += uint64_t(quad.bottom - quad.top);
    }
    for (int32_t y : nearRows) {
        between(nearColumns, quad.left, quad.right, [&](int32_t left, int32_t right) {
            store.split.push_back(Piece{-1, 0, 0, PixelRect{left, y, right, y + 1}}); // never empty
            strips += uint64_t(right - left);
        });
    }
    covered -= strips;
}

bool SpanDraw::axisTables(bool columns, int64_t low, int64_t high, double from, double to, int32_t first,
                          int32_t end, bool linear, size_t &offset, AxisShape &shape, std::vector<int32_t> &near) {
    Indices &index0 = columns ? column0 : row0;
    Indices &index1 = columns ? column1 : row1;
    Weights &weight = columns ? columnWeight : rowWeight;
    const int64_t span = high - low, phase = int64_t(first) * 256 - low;
    const int32_t count = end - first;
    offset = index0.size();
    if (count <= 0) {
        shape = AxisShape{};
        return true;
    }
    uint64_t bits[2];
    std::memcpy(&bits[0], &from, sizeof from);
    std::memcpy(&bits[1], &to, sizeof to);
    const uint64_t key =
        (uint64_t(span) * 0x9E3779B97F4A7C15ull ^ uint64_t(phase) * 0xC2B2AE3D27D4EB4Full ^
         uint64_t(count) * 0x165667B19E3779F9ull ^ (bits[0] + bits[1] * 31) * 0xD6E8FEB86659FD93ull) +
        (linear ? 1 : 0);
    AxisMemo &memo = (columns ? store.columnMemo : store.rowMemo)[(key * 0x9E3779B97F4A7C15ull) >> 58];
    if (memo.draw == serial && memo.from == from && memo.to == to && memo.span == span &&
        memo.phase == phase && memo.count == count && memo.linear == linear) {
        offset = memo.offset;
        shape = memo.shape;
        return true;
    }
    const int64_t size = columns ? texWidth : texHeight;
    const size_t nearBefore = near.size();
    if (!axis(low, high, from, to, first, end, size, columns ? addressU : addressV, linear, index0, index1,
              weight, shape, near)) {
        index0.resize(offset);
        index1.resize(offset);
        weight.resize(offset);
        return false;
    }
    // A level stored in part: every texel beyond the stored columns and
    // rows reads the stored zero column or row. In a run of consecutive
    // texels those moved there are its end.
    const int32_t stored = columns ? storedColumns : storedRows;
    if (stored < size) {
        int32_t kept = 0;
        for (size_t i = offset; i < index0.size(); ++i) {
            if (index0[i] >= stored) {
                index0[i] = stored - 1;
            } else {
                ++kept;
            }
            index1[i] = std::min(index1[i], stored - 1);
        }
        if (shape.straight >= 0) shape.straight = kept;
    }
    // Tables with near lines are not lent: their lines would be lost.
    if (near.size() == nearBefore) memo = AxisMemo{serial, from, to, span, phase, count, linear, offset, shape};
    return true;
}

void SpanDraw::Tables::clear() {
    quads.clear();
    column0.clear();
    column1.clear();
    row0.clear();
    row1.clear();
    columnWeight.clear();
    rowWeight.clear();
    order.clear();
}

void SpanDraw::Tables::swap(Tables &other) {
    quads.swap(other.quads);
    column0.swap(other.column0);
    column1.swap(other.column1);
    row0.swap(other.row0);
    row1.swap(other.row1);
    columnWeight.swap(other.columnWeight);
    rowWeight.swap(other.rowWeight);
    order.swap(other.order);
}

size_t SpanDraw::Tables::bytes() const {
    return quads.capacity() * sizeof(Quad) + order.capacity() * sizeof(Piece) +
           (column0.capacity() + column1.capacity() + row0.capacity() + row1.capacity()) * sizeof(int32_t) +
           columnWeight.capacity() + rowWeight.capacity();
}

void SpanDraw::Storage::clear() {
    tables.clear();
    polygon.clear();
}

SpanDraw::SpanDraw(const DeviceState &state, const DrawCall &call, const PixelRect &bounds,
                   const VertexProcessor &vertices, bool forceBaseline, Storage &storage)
    : area(bounds), kernels(&spanKernels(forceBaseline)), wide(!forceBaseline && spanHasAvx2()), store(storage),
      quads(storage.tables.quads), polygon(storage.polygon), column0(storage.tables.column0),
      column1(storage.tables.column1), row0(storage.tables.row0), row1(storage.tables.row1),
      columnWeight(storage.tables.columnWeight), rowWeight(storage.tables.rowWeight), order(storage.tables.order) {
    store.clear();
    if (!readState(state, call)) return;
    ok = true;
    rowsTop = rowsBottom = area.top;
    const MadeFrom from = madeFrom(state, call);
    const uint64_t hash = from.hash(call.vertices, size_t(call.vertexCount) * call.stride);
    if (recall(from, call, hash)) return;

    // Pairs of triangles as the reference pipeline walks them.
    auto addPiece = [&](bool fast, uint32_t primitive, uint32_t count) {
        if (fast && !store.split.empty()) {
            // A rectangle split around its near lines: its parts and strips.
            for (Piece piece : store.split) {
                piece.firstPrimitive = primitive;
                piece.primitives = count;
                order.push_back(piece);
                if (piece.quad < 0) everyPieceFast = false;
            }
            store.split.clear();
            return;
        }
        int32_t quad = fast ? int32_t(quads.size()) - 1 : -1;
        if (!fast) {
            everyPieceFast = false;
            referenceWhole = true;
            leftTurned = leftTurned && pairTurned;
        }
        if (!fast && !order.empty() && order.back().quad < 0 && order.back().limit.empty() &&
            order.back().firstPrimitive + order.back().primitives == primitive) {
            order.back().primitives += count;
            return;
        }
        order.push_back(Piece{quad, primitive, count, {}});
    };
    if (call.type == D3DPT_TRIANGLELIST) {
        uint32_t i = 0;
        for (; i + 1 < call.primitiveCount; i += 2) {
            uint32_t a[3] = {3 * i, 3 * i + 1, 3 * i + 2}, b[3] = {3 * i + 3, 3 * i + 4, 3 * i + 5};
            addPiece(makeQuad(vertices, a, b), i, 2);
        }
        pairTurned = false;
        if (i < call.primitiveCount) addPiece(false, i, 1);
    } else if (call.type == D3DPT_TRIANGLESTRIP) {
        uint32_t a[3] = {0, 1, 2}, b[3] = {2, 1, 3};
        addPiece(makeQuad(vertices, a, b), 0, 2);
    } else {
        uint32_t a[3] = {0, 1, 2}, b[3] = {0, 2, 3};
        addPiece(makeQuad(vertices, a, b), 0, 2);
    }
    keep(from, call, hash);
}

// [SECTION] Kept draws

void SpanDraw::MadeFrom::putFloats(const float *values, uint32_t floats) {
    for (uint32_t i = 0; i < floats; i += 2) {
        uint32_t low = 0, high = 0;
        std::memcpy(&low, values + i, 4);
        if (i + 1 < floats) std::memcpy(&high, values + i + 1, 4);
        put(uint64_t(high) << 32 | low);
    }
}

uint64_t SpanDraw::MadeFrom::hash(const uint8_t *vertices, size_t bytes) const {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ bytes;
    auto mix = [&h](uint64_t word) {
        h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    };
    for (uint32_t i = 0; i < count; ++i)
        mix(words[i]);
    // The first and the last 64 bytes of the vertices: the compare that
    // follows a match reads them all.
    const size_t ends = std::min<size_t>(bytes, 64);
    for (size_t at : {size_t(0), bytes - ends}) {
        for (size_t i = 0; i + 8 <= ends; i += 8) {
            uint64_t word;
            std::memcpy(&word, vertices + at + i, 8);
            mix(word);
        }
    }
    return h;
}

SpanDraw::MadeFrom SpanDraw::madeFrom(const DeviceState &state, const DrawCall &call) const {
    MadeFrom from;
    auto pair = [](uint32_t low, uint32_t high) { return uint64_t(high) << 32 | low; };
    from.put(reinterpret_cast<uintptr_t>(texels));
    from.put(reinterpret_cast<uintptr_t>(level0));
    from.put(level0 ? level0->stamp() : 0);
    from.put(uint64_t(texWidth));
    from.put(uint64_t(texHeight));
    from.put(pair(uint32_t(storedColumns), uint32_t(storedRows)));
    from.put(pair(texelOr, texSet));
    from.put(pair(addressU, addressV));
    from.put(pair(cull, uint32_t(call.type)));
    from.put(pair(call.primitiveCount, call.vertexCount));
    from.put(pair(call.stride, call.fvf));
    from.put(pair(uint32_t(area.left), uint32_t(area.top)));
    from.put(pair(uint32_t(area.right), uint32_t(area.bottom)));
    from.put(pair(mode.sourceOr, mode.tint));
    from.put(pair(mode.sourceConst, mode.destConst));
    from.put(pair(mode.destOr, mode.storeOr));
    const bool flags[] = {mode.blending, mode.sourceAlpha, mode.destInvAlpha, mode.destSourceColour, minLinear,
                          magLinear,     mipmapped,        texOpaque,         marksOnly,             wide};
    uint64_t bits = uint64_t(colourSource) | uint64_t(alphaSource) << 8;
    for (size_t i = 0; i < std::size(flags); ++i)
        bits |= uint64_t(flags[i]) << (16 + i);
    from.put(bits);
    from.putFloats(&state.world.m[0][0], 16);
    from.putFloats(&state.view.m[0][0], 16);
    from.putFloats(&state.projection.m[0][0], 16);
    const D3DVIEWPORT9 &view = state.viewport;
    from.put(pair(view.X, view.Y));
    from.put(pair(view.Width, view.Height));
    from.putFloats(&view.MinZ, 1);
    from.putFloats(&view.MaxZ, 1);
    return from;
}

bool SpanDraw::recall(const MadeFrom &from, const DrawCall &call, uint64_t hash) {
    if (store.made.empty()) return false;
    const size_t bytes = size_t(call.vertexCount) * call.stride;
    const size_t first = size_t(hash >> 32) % (kMadeSlots / 2) * 2;
    for (size_t slot = first; slot < first + 2; ++slot) {
        Made &made = store.made[slot];
        if (made.used == 0 || !(made.from == from) || made.vertices.size() != bytes ||
            (bytes && std::memcmp(made.vertices.data(), call.vertices, bytes) != 0))
            continue;
        made.used = ++store.draws;
        store.tables.swap(made.tables);
        lent = &made;
        everyPieceFast = made.everyPieceFast;
        referenceWhole = made.referenceWhole;
        leftTurned = made.leftTurned;
        covered = made.covered;
        rowsTop = made.rowsTop;
        rowsBottom = made.rowsBottom;
        for (const Quad &quad : quads) {
            if (quad.flat) {
                flatRuns = &level0->flatRuns();
                break;
            }
        }
        lendResampled();
        return true;
    }
    return false;
}

void SpanDraw::lendResampled() {
    if (quads.size() != 1 || quads[0].kind != kBilinear || marksOnly) return;
    const Quad &quad = quads[0];
    const size_t width = size_t(quad.right - quad.left), height = size_t(quad.bottom - quad.top);
    if (lent->resampled.empty()) {
        const size_t bytes = width * height * sizeof(uint32_t) + height;
        if (bytes == 0 || bytes > kResampledBytes) return;
        if (store.resampledBytes + bytes > kResampledBytes) {
            for (Made &made : store.made) {
                if (!made.resampled.empty() && made.resampledUsed + kResampledIdle < store.draws)
                    dropResampled(made);
            }
            if (store.resampledBytes + bytes > kResampledBytes) return;
        }
        lent->resampled.resize(width * height);
        lent->resampledRows.assign(height, 0);
        store.resampledBytes += bytes;
    }
    lent->resampledUsed = store.draws;
    resampled = lent->resampled.data();
    resampledReady = lent->resampledRows.data();
}

void SpanDraw::dropResampled(Made &made) {
    store.resampledBytes -= made.resampled.size() * sizeof(uint32_t) + made.resampledRows.size();
    decltype(made.resampled)().swap(made.resampled);
    std::vector<uint8_t>().swap(made.resampledRows);
}

SpanDraw::~SpanDraw() {
    if (lent) store.tables.swap(lent->tables);
}

void SpanDraw::keep(const MadeFrom &from, const DrawCall &call, uint64_t hash) {
    const size_t bytes = size_t(call.vertexCount) * call.stride;
    if (bytes > kMadeVertexBytes) return;
    const size_t first = size_t(hash >> 32) % (kMadeSlots / 2) * 2;
    // The last two draws made once at this pair of places: two draws that
    // come back every frame and share the places are both kept.
    if (store.madeOnce.empty()) store.madeOnce.resize(kMadeSlots);
    if (store.madeOnce[first] != hash && store.madeOnce[first + 1] != hash) {
        store.madeOnce[first + 1] = store.madeOnce[first];
        store.madeOnce[first] = hash;
        return;
    }
    if (store.made.empty()) store.made.resize(kMadeSlots);
    // The pair's empty place, else the one taken longest ago.
    Made &made = store.made[first].used <= store.made[first + 1].used ? store.made[first] : store.made[first + 1];
    store.madeBytes -= made.vertices.capacity() + made.tables.bytes();
    dropResampled(made);
    made.from = from;
    made.vertices.assign(call.vertices, call.vertices + bytes);
    made.used = ++store.draws;
    // Copied: the storage's vectors keep the room the largest draws grew.
    made.tables = store.tables;
    made.everyPieceFast = everyPieceFast;
    made.referenceWhole = referenceWhole;
    made.leftTurned = leftTurned;
    made.covered = covered;
    made.rowsTop = rowsTop;
    made.rowsBottom = rowsBottom;
    store.madeBytes += made.vertices.capacity() + made.tables.bytes();
    if (store.madeBytes > kMadeBytes) {
        std::vector<Made>().swap(store.made);
        store.madeBytes = 0;
        store.resampledBytes = 0;
    }
}

// [SECTION] Drawing

void SpanDraw::drawQuad(size_t index, int32_t top, int32_t bottom) const {
    const Quad &quad = quads[index];
    top = std::max(top, quad.top);
    bottom = std::min(bottom, quad.bottom);
    SpanMode quadMode = mode;
    if (quad.kind == kSolid) {
        quadMode.tint = 0xFFFFFFFF;
        quadMode.sourceOr = 0;
    } else {
        quadMode.tint = quad.colour;
        quadMode.sourceOr =
            (colourSource == kDiffuse ? 0xFFFFFF : 0) | (alphaSource == kDiffuse ? 0xFF000000 : 0) | texelOr;
    }
    // Where every source alpha is 255, a blend that weighs the source by
    // its alpha (or by one) and the target by its inverse (or by zero)
    // stores the source: the rows are copied.
    if (quad.opaque && (mode.sourceAlpha || mode.sourceConst == 255) &&
        (mode.destInvAlpha || (mode.destConst == 0 && !mode.destSourceColour)))
        quadMode.blending = false;
    // An unblended, untinted copy that reads every texel in place, of texels
    // whose alpha is 255 as stored, sets no bits that are not set already:
    // the texels are copied as they are.
    if (!quadMode.blending && quad.kind == kCopy && quad.copyEnd >= quad.right && texStoredOpaque &&
        quadMode.tint == 0xFFFFFFFF && ((quadMode.sourceOr | quadMode.storeOr) & 0x00FFFFFF) == 0) {
        quadMode.sourceOr = 0;
        quadMode.storeOr = 0;
    }
    if (marksOnly) {
        // Which source alphas pass the alpha test, as the stage forms the
        // alpha from the texel and the tint.
        // The quads of a draw mostly share their tint: the table is kept
        // while it is the same (a draw that marks is drawn by one thread).
        const uint32_t tintAlpha = quadMode.tint >> 24, alphaOr = quadMode.sourceOr >> 24;
        const uint32_t key = tintAlpha << 8 | alphaOr;
        if (alphaTest && key != alphaPassesKey) {
            for (uint32_t a = 0; a < 256; ++a)
                alphaPasses[a] = compare(alphaFunc, mul255(a | alphaOr, tintAlpha), alphaRef) ? 1 : 0;
            alphaPassesKey = key;
            int32_t from = 0;
            while (from < 256 && !alphaPasses[from])
                ++from;
            alphaPassFrom = from;
            for (int32_t a = from; a < 256; ++a) {
                if (!alphaPasses[a]) alphaPassFrom = -1;
            }
        }
        // A copy that reads texels of the picture's opaque used part forms
        // one alpha at every pixel: if it passes, every pixel does, and the
        // texels need not be read (a list's mask).
        bool everyPasses = !alphaTest;
        if (!everyPasses && alphaPasses[255] && quad.kind == kCopy && quad.copyEnd >= quad.right && level0 &&
            quad.copyX >= 0 && quad.copyX + (quad.right - quad.left) <= int32_t(level0->usedPartWidth()) &&
            level0->usedPartOpaque()) {
            everyPasses = true;
            for (int32_t y = top; y < bottom && everyPasses; ++y) {
                const int32_t row = row0[quad.rows + size_t(y - quad.top)];
                everyPasses = row >= 0 && row < int32_t(level0->usedPartHeight());
            }
        }
        for (int32_t y = top; y < bottom; ++y)
            markRun(quad, y, everyPasses);
        return;
    }
    // Rows [from, to) drawn whole. A copy that reads every texel in place
    // (a glyph, a panel) draws them in one kernel call.
    const bool inPlace = quad.kind == kCopy && quad.copyEnd >= quad.right && targetPitch % 4 == 0;
    auto wholeRows = [&](int32_t from, int32_t to) {
        if (quad.flat) {
            for (int32_t y = from; y < to; ++y)
                drawFlatRow(quad, y, quadMode);
            return;
        }
        if (!inPlace) {
            for (int32_t y = from; y < to; ++y)
                drawRun(quad, y, quad.left, quad.right, quadMode);
            return;
        }
        if (from >= to) return;
        uint32_t *first = reinterpret_cast<uint32_t *>(targetBits + size_t(from) * targetPitch) + quad.left;
        kernels->rows(first, targetPitch / 4, texels + quad.copyX, size_t(storedColumns),
                      &row0[quad.rows + size_t(from - quad.top)], uint32_t(to - from),
                      uint32_t(quad.right - quad.left), quadMode);
    };
    if (!stencil) {
        // The rectangles a later draw covers that meet this one: their
        // pixels are left as they are.
        constexpr size_t kMostHidden = 16;
        PixelRect meets[kMostHidden];
        size_t meetCount = 0;
        for (size_t i = 0; i < hiddenCount && meetCount < kMostHidden; ++i) {
            const PixelRect part{std::max(hidden[i].left, quad.left), std::max(hidden[i].top, top),
                                 std::min(hidden[i].right, quad.right), std::min(hidden[i].bottom, bottom)};
            if (!part.empty()) meets[meetCount++] = part;
        }
        if (meetCount == 0) {
            wholeRows(top, bottom);
            return;
        }
        // Rows no hidden rectangle meets are drawn whole, together; the
        // others in the runs between the hidden rectangles.
        int32_t wholeFrom = top;
        for (int32_t y = top; y < bottom; ++y) {
            PixelRect *first = meets, *last = meets + meetCount;
            std::pair<int32_t, int32_t> spans[kMostHidden];
            size_t spanCount = 0;
            for (PixelRect *at = first; at < last; ++at) {
                if (y >= at->top && y < at->bottom) spans[spanCount++] = {at->left, at->right};
            }
            if (spanCount == 0) continue;
            wholeRows(wholeFrom, y);
            wholeFrom = y + 1;
            std::sort(spans, spans + spanCount);
            int32_t x = quad.left;
            for (size_t i = 0; i < spanCount; ++i) {
                if (spans[i].first > x) drawRun(quad, y, x, spans[i].first, quadMode);
                x = std::max(x, spans[i].second);
            }
            if (x < quad.right) drawRun(quad, y, x, quad.right, quadMode);
        }
        wholeRows(wholeFrom, bottom);
        return;
    }
    // A clip's stencil of one rectangle that alone passes: the part of the
    // rectangle inside it is drawn, as whole rows where it spans them.
    const Surface::StencilShape &shape = stencilShape;
    if (shape.known && stencilPasses[shape.inside] && !stencilPasses[shape.outside]) {
        const int32_t from = std::max(top, int32_t(shape.box.top)), to = std::min(bottom, int32_t(shape.box.bottom));
        const int32_t left = std::max(quad.left, int32_t(shape.box.left));
        const int32_t right = std::min(quad.right, int32_t(shape.box.right));
        if (from >= to || left >= right) return;
        if (left == quad.left && right == quad.right) {
            wholeRows(from, to);
        } else {
            for (int32_t y = from; y < to; ++y)
                drawRun(quad, y, left, right, quadMode);
        }
        throughStencil.fetch_add(uint64_t(to - from) * uint64_t(right - left), std::memory_order_relaxed);
        return;
    }
    // Only the runs of pixels that pass the stencil test, counted as drawn.
    // Rows that pass whole are drawn together.
    uint64_t drawn = 0;
    int32_t passingFrom = top;
    for (int32_t y = top; y < bottom; ++y) {
        bool passes = false;
        int32_t end = stencilRun(y, quad.left, quad.right, &passes);
        if (passes && end == quad.right) continue;
        wholeRows(passingFrom, y);
        drawn += uint64_t(y - passingFrom) * uint64_t(quad.right - quad.left);
        passingFrom = y + 1;
        for (int32_t x = quad.left; x < quad.right;) {
            if (x > quad.left) end = stencilRun(y, x, quad.right, &passes);
            if (passes) {
                drawRun(quad, y, x, end, quadMode);
                drawn += uint64_t(end - x);
            }
            x = end;
        }
    }
    wholeRows(passingFrom, bottom);
    drawn += uint64_t(bottom - passingFrom) * uint64_t(quad.right - quad.left);
    if (drawn) throughStencil.fetch_add(drawn, std::memory_order_relaxed);
}

const uint32_t *SpanDraw::sourceRun(const Quad &quad, int32_t y, int32_t x, uint32_t count,
                                    uint32_t *buffer) const {
    if (quad.kind == kSolid) {
        std::fill(buffer, buffer + count, quad.colour);
        return buffer;
    }
    size_t r = quad.rows + size_t(y - quad.top);
    size_t c = quad.columns + size_t(x - quad.left);
    const uint32_t *texelRow0 = texels + size_t(row0[r]) * size_t(storedColumns);
    switch (quad.kind) {
    case kSolid: // filled above
        break;
    case kCopy: {
        if (x + int32_t(count) <= quad.copyEnd) return texelRow0 + quad.copyX + (x - quad.left);
        // Past the copy's end the row's last stored texel.
        const uint32_t copied = uint32_t(std::clamp(quad.copyEnd - x, 0, int32_t(count)));
        if (copied) std::copy_n(texelRow0 + quad.copyX + (x - quad.left), copied, buffer);
        std::fill(buffer + copied, buffer + count, texelRow0[storedColumns - 1]);
        break;
    }
    case kPoint:
        kernels->point(buffer, texelRow0, &column0[c], count);
        break;
    case kBilinear:
        linearRun(quad, y, x, count, buffer, 0);
        break;
    }
    return buffer;
}

// [SECTION] Bilinear rows

namespace {

// Columns whose first passes are made together, as runs first reach them
// (a whole number of the kernel's groups of four).
constexpr int32_t kMixBlock = 32;

// What one thread keeps of the bilinear rectangle it draws: for each group
// of four columns, where the first pass reads its texels and how it weighs
// them (SpanKernels::mixColumns); and the first passes of the last two
// texture rows read.
struct LinearRowStore {
    uint64_t draw = 0; // the draw's serial; 0: nothing kept
    size_t quad = 0;
    int32_t left = 0, width = 0;
    std::vector<int32_t, SpanDraw::Unset<int32_t>> window, far;
    std::vector<uint8_t, SpanDraw::Unset<uint8_t>> select, weights;
    struct Row {
        int32_t texel = -1; // the texture row; -1: none
        std::vector<int16_t, SpanDraw::Unset<int16_t>> mix;
        std::vector<uint8_t> ready; // a flag a block
        size_t unready = 0;         // blocks not made yet
    } rows[2];
    int lastUsed = 0;
};

thread_local LinearRowStore linearRowStore;

} // namespace

uint64_t SpanDraw::nextSerial() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void SpanDraw::linearRun(const Quad &quad, int32_t y, int32_t x, uint32_t count, uint32_t *out,
                         uint32_t orBits) const {
    LinearRowStore &kept = linearRowStore;
    const size_t index = size_t(&quad - quads.data());
    if (kept.draw != serial || kept.quad != index) {
        kept.draw = serial;
        kept.quad = index;
        kept.left = quad.left;
        kept.width = quad.right - quad.left;
        const size_t groups = (size_t(kept.width) + 3) / 4;
        kept.window.resize(groups);
        kept.select.resize(8 * groups);
        kept.far.resize(8 * groups);
        kept.weights.resize(8 * groups);
        for (size_t g = 0; g < groups; ++g) {
            int32_t pick[8];
            uint8_t *weight = &kept.weights[8 * g];
            for (size_t k = 0; k < 4; ++k) {
                // Past the last column: the last column again.
                const size_t c = quad.columns + std::min(4 * g + k, size_t(kept.width) - 1);
                const uint32_t f = columnWeight[c];
                // A texel weighed 256 alone is read twice, weighed 128 each
                // time: no weight reaches 256.
                const bool one = f == 0 || column0[c] == column1[c];
                pick[2 * k] = column0[c];
                pick[2 * k + 1] = one ? column0[c] : column1[c];
                weight[2 * k] = uint8_t(one ? 128 : 256 - f);
                weight[2 * k + 1] = uint8_t(one ? 128 : f);
            }
            // Eight texels that lie within eight of the row are read there,
            // from a start that keeps the eight inside the row.
            const int32_t low = *std::min_element(pick, pick + 8), high = *std::max_element(pick, pick + 8);
            if (high - low < 8 && storedColumns >= 8) {
                const int32_t start = std::min(low, storedColumns - 8);
                kept.window[g] = start;
                for (size_t j = 0; j < 8; ++j)
                    kept.select[8 * g + j] = uint8_t(pick[j] - start);
            } else {
                kept.window[g] = -1;
                std::copy(pick, pick + 8, &kept.far[8 * g]);
            }
        }
        for (LinearRowStore::Row &row : kept.rows) {
            row.texel = -1;
            row.mix.resize(16 * groups);
            row.ready.assign((size_t(kept.width) + kMixBlock - 1) / kMixBlock, 0);
            row.unready = row.ready.size();
        }
    }

    // The first pass of texture row `texel` over the columns [first, end)
    // of the rectangle (`first` starts a group).
    auto mixColumns = [&](LinearRowStore::Row &row, int32_t first, int32_t end) {
        const size_t group = size_t(first) / 4;
        kernels->mixColumns(row.mix.data() + 16 * group, texels + size_t(row.texel) * size_t(storedColumns),
                            &kept.window[group], &kept.select[8 * group], &kept.far[8 * group],
                            &kept.weights[8 * group], uint32_t(end - first + 3) / 4);
    };
    // Texture row `texel`, its first pass made for the columns of this run.
    auto rowOf = [&](int32_t texel, int32_t keep) -> const int16_t * {
        int slot = kept.rows[0].texel == texel ? 0 : kept.rows[1].texel == texel ? 1 : -1;
        if (slot < 0) {
            // Replaced: the row not also read now, else the one used first.
            slot = kept.rows[0].texel == keep ? 1 : kept.rows[1].texel == keep ? 0 : 1 - kept.lastUsed;
            kept.rows[slot].texel = texel;
            std::fill(kept.rows[slot].ready.begin(), kept.rows[slot].ready.end(), 0);
            kept.rows[slot].unready = kept.rows[slot].ready.size();
        }
        kept.lastUsed = slot;
        LinearRowStore::Row &row = kept.rows[slot];
        const int32_t from = x - kept.left, to = from + int32_t(count);
        for (int32_t block = from / kMixBlock; row.unready && block * kMixBlock < to;) {
            if (row.ready[size_t(block)]) {
                ++block;
                continue;
            }
            int32_t last = block;
            while ((last + 1) * kMixBlock < to && !row.ready[size_t(last + 1)])
                ++last;
            mixColumns(row, block * kMixBlock, std::min(kept.width, (last + 1) * kMixBlock));
            std::fill(row.ready.begin() + block, row.ready.begin() + last + 1, 1);
            row.unready -= size_t(last + 1 - block);
            block = last + 1;
        }
        return row.mix.data() + 4 * size_t(from);
    };

    const size_t r = quad.rows + size_t(y - quad.top);
    const uint32_t weightY = rowWeight[r];
    // A row weighed 0 leaves the second texture row out of the sum.
    const int32_t texel0 = row0[r], texel1 = weightY ? row1[r] : texel0;
    const int16_t *mix0 = rowOf(texel0, texel1);
    const int16_t *mix1 = texel1 == texel0 ? mix0 : rowOf(texel1, texel0);
    kernels->mixRows(out, mix0, mix1, weightY, orBits, count);
}

void SpanDraw::drawFlatRow(const Quad &quad, int32_t y, const SpanMode &quadMode) const {
    const size_t textureRow = size_t(row0[quad.rows + size_t(y - quad.top)]);
    const uint32_t *source = texels + textureRow * size_t(storedColumns);
    // Texel column c lands on pixel quad.left + c - quad.copyX.
    uint32_t *target = reinterpret_cast<uint32_t *>(targetBits + size_t(y) * targetPitch) + quad.left;
    const int32_t first = quad.copyX, end = quad.copyX + (quad.right - quad.left);
    const uint32_t tintAlpha = quadMode.tint >> 24, alphaOr = quadMode.sourceOr >> 24;
    // The runs left to the row kernel hold those of clear texels.
    SpanMode rowMode = quadMode;
    rowMode.skipClearOrOpaque = true;
    // A run of opaque texels, under a blend that then weighs the source by
    // one and the target by zero, stores its one colour (a panel's
    // inside): filled without a blend.
    SpanMode storeMode = quadMode;
    storeMode.blending = false;
    const bool opaqueStores = (quadMode.sourceAlpha || quadMode.sourceConst == 255) &&
                              (quadMode.destInvAlpha || (quadMode.destConst == 0 && !quadMode.destSourceColour));
    int32_t done = first;
    for (uint32_t r = flatRuns->rowStart[textureRow]; r < flatRuns->rowStart[textureRow + 1]; ++r) {
        const std::pair<uint32_t, uint32_t> &run = flatRuns->runs[r];
        if (int32_t(run.first) >= end) break;
        const int32_t from = std::max(first, int32_t(run.first)), to = std::min(end, int32_t(run.second));
        if (to - from < int32_t(Surface::kFlatRun)) continue;
        // Clear texels have a quicker path in the row kernel.
        const uint32_t alpha = mul255((source[from] >> 24) | alphaOr, tintAlpha);
        if (alpha == 0 || (alpha == 255 && !opaqueStores)) continue;
        if (from > done) kernels->row(target + (done - first), source + done, uint32_t(from - done), rowMode);
        kernels->fill(target + (from - first), source[from], uint32_t(to - from), alpha == 255 ? storeMode : quadMode);
        done = to;
    }
    if (end > done) kernels->row(target + (done - first), source + done, uint32_t(end - done), rowMode);
}

void SpanDraw::drawRun(const Quad &quad, int32_t y, int32_t left, int32_t right,
                       const SpanMode &quadMode) const {
    uint32_t *row = reinterpret_cast<uint32_t *>(targetBits + size_t(y) * targetPitch);
    if (quad.kind == kSolid) {
        kernels->fill(row + left, quad.colour, uint32_t(right - left), quadMode);
        return;
    }
    // A kept draw's row resampled before is read as it was made; a whole
    // row not made yet is made there first.
    if (quad.kind == kBilinear && resampled) {
        const size_t r = size_t(y - quad.top), width = size_t(quad.right - quad.left);
        uint32_t *kept = resampled + r * width;
        // Made whole even for a part of it (a row a stencil or a later draw
        // cuts): frame after frame the part is read from it.
        if (!resampledReady[r]) {
            linearRun(quad, y, quad.left, uint32_t(width), kept, 0);
            resampledReady[r] = 1;
        }
        const uint32_t *source = kept + (left - quad.left);
        const uint32_t count = uint32_t(right - left);
        if (!quadMode.blending && quadMode.tint == 0xFFFFFFFF) {
            const uint32_t orBits = quadMode.sourceOr | quadMode.storeOr;
            if (orBits == 0) {
                std::memcpy(row + left, source, size_t(count) * 4);
            } else {
                for (uint32_t i = 0; i < count; ++i)
                    row[left + int32_t(i)] = source[i] | orBits;
            }
        } else {
            kernels->row(row + left, source, count, quadMode);
        }
        return;
    }
    // Stored without blend or tint, the texels are the pixels: resampled
    // straight into the target.
    if (quad.kind == kBilinear && !quadMode.blending && quadMode.tint == 0xFFFFFFFF) {
        linearRun(quad, y, left, uint32_t(right - left), row + left, quadMode.sourceOr | quadMode.storeOr);
        return;
    }
    uint32_t buffer[kChunk];
    for (int32_t x = left; x < right;) {
        int32_t end = std::min(right, x + int32_t(kChunk));
        // A copy's texels are read in place up to its end.
        if (x < quad.copyEnd && end > quad.copyEnd && quad.kind == kCopy) end = quad.copyEnd;
        const uint32_t count = uint32_t(end - x);
        kernels->row(row + x, sourceRun(quad, y, x, count, buffer), count, quadMode);
        x = end;
    }
}

namespace {

// Whether the eight stencil values from `marks` are one value.
bool sameEight(const uint8_t *marks) {
    uint64_t eight;
    std::memcpy(&eight, marks, sizeof eight);
    return eight == uint64_t(uint8_t(eight)) * 0x0101010101010101ull;
}

// Which of the eight pixels from `source` have an alpha of at least
// `from` (0 to 256), one bit each.
uint32_t alphasFrom(const uint32_t *source, int32_t from) {
    const __m128i below = _mm_set1_epi32(from - 1);
    const __m128i low = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(source)), 24);
    const __m128i high = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(source + 4)), 24);
    return uint32_t(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(low, below)))) |
           uint32_t(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(high, below)))) << 4;
}

} // namespace

void SpanDraw::markRun(const Quad &quad, int32_t y, bool everyPasses) const {
    uint8_t *marks = stencil + size_t(y) * stencilPitch;
    uint64_t passed = 0;
    // One pixel that passes the alpha test (`passes` 1) or fails it: where
    // it passes, the stored value's new one, counted where the stencil test
    // passes too.
    auto markOne = [&](uint8_t *mark, uint8_t passes) {
        const uint8_t stored = *mark;
        passed += passes & uint8_t(stencilPasses[stored]);
        *mark = passes ? stencilAfter[stored] : stored;
    };
    // A clip's stencil holds long runs of one value: eight pixels of one
    // stored value that all pass the alpha test take that value's new one.
    auto markSame = [&](uint8_t *mark) {
        const uint8_t stored = mark[0];
        passed += stencilPasses[stored] ? 8 : 0;
        std::memset(mark, stencilAfter[stored], 8);
    };
    if (everyPasses && order.size() == 1 && stencilShape.known &&
        (stencilShape.boxEmpty() || stencilShape.inside == stencilShape.outside)) {
        // One stored value throughout as the draw's one rectangle began (a
        // clip's first mark in a cleared stencil): the row takes its new one.
        const uint8_t stored = stencilShape.outside;
        std::memset(marks + quad.left, stencilAfter[stored], size_t(quad.right - quad.left));
        marked += stencilPasses[stored] ? uint64_t(quad.right - quad.left) : 0;
        return;
    }
    if (everyPasses) {
        // The texels are not read.
        int32_t x = quad.left;
        for (; x + 8 <= quad.right; x += 8) {
            if (sameEight(marks + x)) {
                markSame(marks + x);
                continue;
            }
            for (int32_t i = x; i < x + 8; ++i)
                markOne(marks + i, 1);
        }
        for (; x < quad.right; ++x)
            markOne(marks + x, 1);
        marked += passed;
        return;
    }
    uint32_t buffer[kChunk];
    for (int32_t x = quad.left; x < quad.right; x += int32_t(kChunk)) {
        uint32_t count = uint32_t(std::min<int32_t>(int32_t(kChunk), quad.right - x));
        const uint32_t *source = sourceRun(quad, y, x, count, buffer);
        uint8_t *mark = marks + x;
        uint32_t i = 0;
        // Where the passing alphas are those from one up, eight pixels at a
        // time: none passing leaves them, all passing over one stored value
        // marks them alike.
        if (alphaPassFrom >= 0) {
            for (; i + 8 <= count; i += 8) {
                const uint32_t passing = alphasFrom(source + i, alphaPassFrom);
                if (passing == 0) continue;
                if (passing == 0xFF && sameEight(mark + i)) {
                    markSame(mark + i);
                    continue;
                }
                for (uint32_t k = 0; k < 8; ++k)
                    markOne(mark + i + k, uint8_t(passing >> k & 1));
            }
        }
        // Without branches: a mask's edges pass and fail by turns.
        for (; i < count; ++i)
            markOne(mark + i, alphaPasses[source[i] >> 24]);
    }
    marked += passed;
}

void SpanDraw::drawRows(int32_t top, int32_t bottom) const {
    for (size_t i = 0; i < quads.size(); ++i)
        drawQuad(i, top, bottom);
}

// [SECTION] Worker

SpanWorker::SpanWorker() : thread([this] { loop(); }) {}

SpanWorker::~SpanWorker() {
    {
        std::lock_guard<std::mutex> guard(lock);
        quit = true;
    }
    changed.notify_all();
    thread.join();
}

void SpanWorker::start(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> guard(lock);
        pending = std::move(job);
        busy = true;
    }
    changed.notify_all();
}

void SpanWorker::wait() {
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [this] { return !busy; });
}

void SpanWorker::loop() {
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
        changed.wait(guard, [this] { return quit || (busy && pending); });
        if (quit) return;
        std::function<void()> job = std::move(pending);
        pending = nullptr;
        guard.unlock();
        job();
        guard.lock();
        busy = false;
        changed.notify_all();
    }
}

} // namespace d3d9sw
