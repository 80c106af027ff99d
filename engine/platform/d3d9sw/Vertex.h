// Vertex processing of the reference pipeline: reads a draw's vertices by
// their flexible vertex format (position, diffuse colour, texture sets; a
// normal or point size is skipped, a missing colour is white, lighting is
// never evaluated), takes XYZ positions through world, view and projection in
// float (row vectors, as Direct3D 9 reads a matrix) and the viewport, with
// Direct3D 9's pixel centres: pixel (i, j) samples at (i, j). XYZRHW
// positions are pixels already. Triangles and lines are clipped where they
// reach w <= epsilon (only transformed vertices can) and to a guard band far
// outside any target, so the rasterizer's fixed point never overflows.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/platform/d3d9sw/DeviceState.h"
#include "engine/platform/d3d9sw/Pixel.h"

namespace d3d9sw {

// A vertex on its way through the pipeline. In clip space (x, y, z, w) with
// plain texture coordinates; in screen space x and y in pixels, z the depth
// 0..1, w = 1 / w of clip space (rhw), and u and v multiplied by rhw, so that
// every field varies linearly across the screen. Colour channels a, r, g, b
// as 0..255.
struct PipelineVertex {
    double x = 0.0, y = 0.0, z = 0.0, w = 1.0;
    double colour[4] = {255.0, 255.0, 255.0, 255.0};
    double u[kTexSets] = {};
    double v[kTexSets] = {};
};

// What the fast paths read of a vertex in screen space: its position, w,
// diffuse colour (0xAARRGGBB) and one texture set, each exactly as
// VertexProcessor::point() gives it.
// Every field is set by whoever fills one: a rectangle's six are not set
// twice.
struct ScreenCorner {
    double x, y, w;
    uint32_t colour;
    double u, v;
};

// `a` + (`b` - `a`) x t, field by field.
PipelineVertex lerp(const PipelineVertex &a, const PipelineVertex &b, double t);

class VertexProcessor {
public:
    VertexProcessor(const DeviceState &state, const DrawCall &call);

    // Vertex `index` in screen space; false when it lies behind the eye or
    // outside the guard band, or is not a number. Three such vertices are
    // what triangle() gives for a triangle that no clipping touches.
    bool point(uint32_t index, PipelineVertex *out) const;
    // The segment between vertices `a` and `b` in screen space, clipped;
    // false when nothing is left.
    bool line(uint32_t a, uint32_t b, PipelineVertex *outA, PipelineVertex *outB) const;
    // The triangle (a, b, c) in screen space, clipped: a convex polygon of
    // three or more vertices in the triangle's winding, or empty.
    void triangle(uint32_t a, uint32_t b, uint32_t c, std::vector<PipelineVertex> *polygon) const;

    // point() for vertex `index`, keeping texture set `set` alone, without
    // the whole pipeline vertex: true exactly where point() is.
    bool corner(uint32_t index, uint32_t set, ScreenCorner *out) const;

    // Vertices `a` and `b` are stored with the same bytes, so every
    // operation here gives the same for both.
    bool sameVertex(uint32_t a, uint32_t b) const {
        if (a == b) return true;
        // Compared here eight bytes at a time: a vertex is a few dozen bytes.
        const uint8_t *p = call.vertices + size_t(a) * call.stride, *q = call.vertices + size_t(b) * call.stride;
        size_t i = 0;
        for (; i + 8 <= call.stride; i += 8) {
            uint64_t x, y;
            std::memcpy(&x, p + i, 8);
            std::memcpy(&y, q + i, 8);
            if (x != y) return false;
        }
        for (; i < call.stride; ++i)
            if (p[i] != q[i]) return false;
        return true;
    }

private:
    // Vertex `index` as stored: clip space for XYZ, screen space for XYZRHW.
    PipelineVertex fetch(uint32_t index) const;
    // The position of the vertex at `bytes`: clip space for XYZ (through
    // world, view and projection), as stored for XYZRHW.
    void position(const uint8_t *bytes, float out[4]) const;
    // Clip space to screen space (w > epsilon).
    PipelineVertex project(const PipelineVertex &clip) const;
    // The screen position (x, y, z) of clip-space `clip` (x, y, z, w); returns rhw.
    float toScreen(const double clip[4], double screen[3]) const;
    static bool finite(const PipelineVertex &vertex);

    const DeviceState &state;
    const DrawCall &call;
    bool pretransformed = false;
    bool hasW = false;          // XYZW: the position carries its own w
    bool worldIdentity = false; // the world transform changes nothing
    uint32_t diffuseOffset = 0; // 0: no diffuse colour
    uint32_t texOffset = 0;
    uint32_t texSetCount = 0;
    uint32_t texFloats[kTexSets] = {};
    uint32_t texAt[kTexSets] = {}; // byte offset of each texture set
};

} // namespace d3d9sw
