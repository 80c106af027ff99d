#include "engine/platform/d3d9sw/Spans.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
            texStride = level->storedWidth();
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
    bool every = true;
    for (uint32_t stored = 0; stored <= max; ++stored) {
        stencilPasses[stored] = compare(func, reference & mask, stored & mask);
        every = every && stencilPasses[stored];
        auto after = [&](uint32_t op) {
            return uint8_t(((stored & ~writeMask) | (stencilOp(op, stored, reference, max) & writeMask)) & max);
        };
        stencilAfter[stored] = stencilPasses[stored] ? after(passOp) : after(failOp);
    }
    // A test every stored value passes changes nothing for a draw of colour.
    if (!every || marksOnly) {
        stencil = depth->stencil();
        stencilPitch = depth->width();
    }
    return true;
}

// The end of the run of pixels from x on row y (before `end`) that share
// x's stencil result.
int32_t SpanDraw::stencilRun(int32_t y, int32_t x, int32_t end, bool *passes) const {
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
                    Weights &weight) const {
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
    for (size_t k = 0; k < count; ++k) {
        double raw = atLow + perPixel * (double(first + int32_t(k)) * 256.0 - double(low));
        if (!(std::fabs(raw) < kTableCoordLimit * 65536.0)) return false;
        double step = std::floor(raw);
        if (raw - step < kMargin || step + 1.0 - raw < kMargin) return false;
        int64_t fixed = int64_t(step);
        int64_t whole = linear ? fixed >> 16 : (fixed + 0x8000) >> 16;
        index0[base + k] = int32_t(addressTexel(whole, size, addressMode));
        index1[base + k] = linear ? int32_t(addressTexel(whole + 1, size, addressMode)) : index0[base + k];
        weight[base + k] = linear ? uint8_t((fixed >> 8) & 0xFF) : 0;
    }
    return true;
}

bool SpanDraw::makeQuad(const VertexProcessor &vertices, const uint32_t first[3], const uint32_t second[3]) {
    PipelineVertex corner[6];
    // The two triangles of a rectangle share two corners, which a list
    // stores twice: a vertex stored as an earlier one is processed once.
    const uint32_t at[6] = {first[0], first[1], first[2], second[0], second[1], second[2]};
    bool placed[6] = {};
    for (int t = 0; t < 2; ++t) {
        const uint32_t *index = t == 0 ? first : second;
        // Rectangles lie inside the guard band almost always: no clipping.
        bool unclipped = true;
        for (int k = 3 * t; k < 3 * t + 3 && unclipped; ++k) {
            int earlier = 0;
            while (earlier < k && !(placed[earlier] && vertices.sameVertex(at[earlier], at[k])))
                ++earlier;
            if (earlier < k) {
                corner[k] = corner[earlier];
            } else {
                unclipped = vertices.point(at[k], &corner[k]);
            }
            placed[k] = unclipped;
        }
        if (unclipped) continue;
        vertices.triangle(index[0], index[1], index[2], &polygon);
        if (polygon.size() != 3) return false;
        for (int k = 0; k < 3; ++k)
            corner[3 * t + k] = polygon[size_t(k)];
    }
    int64_t x[6], y[6];
    for (int k = 0; k < 6; ++k) {
        x[k] = snapToSubPixel(corner[k].x);
        y[k] = snapToSubPixel(corner[k].y);
        if (corner[k].w != 1.0) return false;
    }
    int64_t left = *std::min_element(x, x + 6), right = *std::max_element(x, x + 6);
    int64_t top = *std::min_element(y, y + 6), bottom = *std::max_element(y, y + 6);
    if (left >= right || top >= bottom) return false;
    if (right - left > kMaxSide * 256 || bottom - top > kMaxSide * 256) return false;

    // Each triangle takes three corners of the rectangle, the two share a
    // diagonal, and neither is culled.
    unsigned sets[2] = {0, 0};
    for (int t = 0; t < 2; ++t) {
        for (int k = 3 * t; k < 3 * t + 3; ++k) {
            bool atLeft = x[k] == left, atRight = x[k] == right;
            bool atTop = y[k] == top, atBottom = y[k] == bottom;
            if ((!atLeft && !atRight) || (!atTop && !atBottom)) return false;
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
        if (!std::equal(corner[k].colour, corner[k].colour + 4, corner[0].colour)) return false;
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
        double u = corner[k].u[texSet], v = corner[k].v[texSet];
        if (!(x[k] == left ? same(u, &uLeft, &haveLeft) : same(u, &uRight, &haveRight))) return false;
        if (!(y[k] == top ? same(v, &vTop, &haveTop) : same(v, &vBottom, &haveBottom))) return false;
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
    uint32_t diffuse = uint32_t(corner[0].colour[0]) << 24 | uint32_t(corner[0].colour[1]) << 16 |
                       uint32_t(corner[0].colour[2]) << 8 | uint32_t(corner[0].colour[3]);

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
        long double stepU = ((long double)uRight - uLeft) * texWidth * 256.0L / (long double)(right - left);
        long double stepV = ((long double)vBottom - vTop) * texHeight * 256.0L / (long double)(bottom - top);
        long double rho2 = std::max(stepU * stepU, stepV * stepV);
        if (mipmapped && rho2 > 1.999L) return false;
        bool nearOne = std::fabs(rho2 - 1.0L) < 1e-6L;
        bool linear = rho2 > 1.0L ? minLinear : magLinear;
        if (nearOne && minLinear != magLinear) linear = true; // must then land on texel centres

        quad.columns = column0.size();
        quad.rows = row0.size();
        if (!axis(left, right, uLeft, uRight, quad.left, quad.right, texWidth, addressU, linear, column0,
                  column1, columnWeight) ||
            !axis(top, bottom, vTop, vBottom, quad.top, quad.bottom, texHeight, addressV, linear, row0, row1,
                  rowWeight)) {
            column0.resize(quad.columns);
            column1.resize(quad.columns);
            columnWeight.resize(quad.columns);
            row0.resize(quad.rows);
            row1.resize(quad.rows);
            rowWeight.resize(quad.rows);
            return false;
        }
        if (storedColumns < texWidth) {
            for (size_t i = quad.columns; i < column0.size(); ++i) {
                column0[i] = std::min(column0[i], storedColumns - 1);
                column1[i] = std::min(column1[i], storedColumns - 1);
            }
        }
        if (storedRows < texHeight) {
            for (size_t i = quad.rows; i < row0.size(); ++i) {
                row0[i] = std::min(row0[i], storedRows - 1);
                row1[i] = std::min(row1[i], storedRows - 1);
            }
        }
        bool centred = true, contiguous = true;
        int32_t width = quad.right - quad.left, height = quad.bottom - quad.top;
        for (int32_t i = 0; i < width; ++i) {
            centred = centred && columnWeight[quad.columns + size_t(i)] == 0;
            contiguous = contiguous && column0[quad.columns + size_t(i)] == column0[quad.columns] + i;
        }
        for (int32_t j = 0; j < height; ++j)
            centred = centred && rowWeight[quad.rows + size_t(j)] == 0;
        if (nearOne && minLinear != magLinear && !centred) return false;
        if (centred) {
            quad.kind = contiguous ? kCopy : kPoint;
            if (width > 0) quad.copyX = column0[quad.columns];
        } else {
            quad.kind = linear ? kBilinear : kPoint;
        }
    }
    if (quad.right > quad.left) {
        rowsTop = covered ? std::min(rowsTop, quad.top) : quad.top;
        rowsBottom = covered ? std::max(rowsBottom, quad.bottom) : quad.bottom;
        covered += uint64_t(quad.right - quad.left) * uint64_t(quad.bottom - quad.top);
    }
    quads.push_back(quad);
    return true;
}

void SpanDraw::Storage::clear() {
    quads.clear();
    polygon.clear();
    column0.clear();
    column1.clear();
    row0.clear();
    row1.clear();
    columnWeight.clear();
    rowWeight.clear();
    order.clear();
}

SpanDraw::SpanDraw(const DeviceState &state, const DrawCall &call, const PixelRect &bounds,
                   const VertexProcessor &vertices, bool forceBaseline, Storage &storage)
    : area(bounds), kernels(&spanKernels(forceBaseline)), store(storage), quads(storage.quads),
      polygon(storage.polygon), column0(storage.column0), column1(storage.column1), row0(storage.row0),
      row1(storage.row1), columnWeight(storage.columnWeight), rowWeight(storage.rowWeight),
      order(storage.order) {
    store.clear();
    if (!readState(state, call)) return;
    ok = true;
    rowsTop = rowsBottom = area.top;

    // Pairs of triangles as the reference pipeline walks them.
    auto addPiece = [&](bool fast, uint32_t primitive, uint32_t count) {
        int32_t quad = fast ? int32_t(quads.size()) - 1 : -1;
        if (!fast && !order.empty() && order.back().quad < 0 &&
            order.back().firstPrimitive + order.back().primitives == primitive) {
            order.back().primitives += count;
            return;
        }
        order.push_back(Piece{quad, primitive, count});
        if (!fast) everyPieceFast = false;
    };
    if (call.type == D3DPT_TRIANGLELIST) {
        uint32_t i = 0;
        for (; i + 1 < call.primitiveCount; i += 2) {
            uint32_t a[3] = {3 * i, 3 * i + 1, 3 * i + 2}, b[3] = {3 * i + 3, 3 * i + 4, 3 * i + 5};
            addPiece(makeQuad(vertices, a, b), i, 2);
        }
        if (i < call.primitiveCount) addPiece(false, i, 1);
    } else if (call.type == D3DPT_TRIANGLESTRIP) {
        uint32_t a[3] = {0, 1, 2}, b[3] = {2, 1, 3};
        addPiece(makeQuad(vertices, a, b), 0, 2);
    } else {
        uint32_t a[3] = {0, 1, 2}, b[3] = {0, 2, 3};
        addPiece(makeQuad(vertices, a, b), 0, 2);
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
    if (quad.opaque && (mode.sourceAlpha || mode.sourceConst == 255) && (mode.destInvAlpha || mode.destConst == 0))
        quadMode.blending = false;
    if (marksOnly) {
        // Which source alphas pass the alpha test, as the stage forms the
        // alpha from the texel and the tint.
        bool alphaPasses[256];
        const uint32_t tintAlpha = quadMode.tint >> 24, alphaOr = quadMode.sourceOr >> 24;
        for (uint32_t a = 0; a < 256; ++a)
            alphaPasses[a] = !alphaTest || compare(alphaFunc, mul255(a | alphaOr, tintAlpha), alphaRef);
        for (int32_t y = top; y < bottom; ++y)
            markRun(quad, y, alphaPasses);
        return;
    }
    if (!stencil) {
        for (int32_t y = top; y < bottom; ++y)
            drawRun(quad, y, quad.left, quad.right, quadMode);
        return;
    }
    // Only the runs of pixels that pass the stencil test, counted as drawn.
    uint64_t drawn = 0;
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = quad.left; x < quad.right;) {
            bool passes = false;
            const int32_t end = stencilRun(y, x, quad.right, &passes);
            if (passes) {
                drawRun(quad, y, x, end, quadMode);
                drawn += uint64_t(end - x);
            }
            x = end;
        }
    }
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
    const uint32_t *texelRow0 = texels + size_t(row0[r]) * size_t(texStride);
    switch (quad.kind) {
    case kSolid: // filled above
        break;
    case kCopy:
        return texelRow0 + quad.copyX + (x - quad.left);
    case kPoint:
        kernels->point(buffer, texelRow0, &column0[c], count);
        break;
    case kBilinear:
        kernels->bilinear(buffer, texelRow0, texels + size_t(row1[r]) * size_t(texStride), &column0[c],
                          &column1[c], &columnWeight[c], rowWeight[r], count);
        break;
    }
    return buffer;
}

void SpanDraw::drawRun(const Quad &quad, int32_t y, int32_t left, int32_t right,
                       const SpanMode &quadMode) const {
    uint32_t *row = reinterpret_cast<uint32_t *>(targetBits + size_t(y) * targetPitch);
    if (quad.kind == kSolid) {
        kernels->fill(row + left, quad.colour, uint32_t(right - left), quadMode);
        return;
    }
    uint32_t buffer[kChunk];
    for (int32_t x = left; x < right; x += int32_t(kChunk)) {
        uint32_t count = uint32_t(std::min<int32_t>(int32_t(kChunk), right - x));
        kernels->row(row + x, sourceRun(quad, y, x, count, buffer), count, quadMode);
    }
}

void SpanDraw::markRun(const Quad &quad, int32_t y, const bool alphaPasses[256]) const {
    uint8_t *marks = stencil + size_t(y) * stencilPitch;
    uint32_t buffer[kChunk];
    uint64_t passed = 0;
    for (int32_t x = quad.left; x < quad.right; x += int32_t(kChunk)) {
        uint32_t count = uint32_t(std::min<int32_t>(int32_t(kChunk), quad.right - x));
        const uint32_t *source = sourceRun(quad, y, x, count, buffer);
        uint8_t *mark = marks + x;
        for (uint32_t i = 0; i < count; ++i) {
            if (!alphaPasses[source[i] >> 24]) continue;
            passed += stencilPasses[mark[i]] ? 1 : 0;
            mark[i] = stencilAfter[mark[i]];
        }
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
