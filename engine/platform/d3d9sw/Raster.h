// Rasterizing of the reference pipeline: screen-space triangles, lines and
// points become fragments for the pixel stages.
//  - Triangles: positions snapped to 1/256 pixel, 64-bit edge functions
//    evaluated at pixel centres (i, j), the top-left fill rule (so triangles
//    that share an edge never both take a pixel of it), culling by the sign
//    of the area unless CULLMODE is NONE, colour interpolated linearly in
//    screen space (Gouraud) and texture coordinates through rhw (perspective
//    correct), with their one-pixel differences for the mip level.
//  - Lines: one pixel per step of the major axis, half-open: from the pixel
//    the start rounds to, up to but not including the one the end rounds to.
//  - Points: the pixel whose centre the position rounds to.
// Everything outside the pipeline's bounds (viewport, target) is skipped.
#pragma once

#include <cstdint>

#include "engine/platform/d3d9sw/Pixel.h"
#include "engine/platform/d3d9sw/Vertex.h"

namespace d3d9sw {

class Raster {
public:
    Raster(PixelPipeline &pixels, uint32_t cullMode);

    void triangle(const PipelineVertex &a, const PipelineVertex &b, const PipelineVertex &c);
    // Triangles shade only the pixels inside `area` as well (the strips of
    // a rectangle the fast paths leave); an empty rectangle lifts it.
    void limitTriangles(const PixelRect &area) { limit = area; }
    void line(const PipelineVertex &a, const PipelineVertex &b);
    void point(const PipelineVertex &vertex);

private:
    // A fragment at (x, y) with the attributes of `vertex` (no derivatives).
    Fragment fragmentAt(int32_t x, int32_t y, const PipelineVertex &vertex) const;

    PixelPipeline &pixels;
    uint32_t cull;
    PixelRect limit;
};

} // namespace d3d9sw
