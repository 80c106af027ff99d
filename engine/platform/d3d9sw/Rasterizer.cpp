#include "engine/platform/d3d9sw/Rasterizer.h"

#include <vector>

#include "engine/platform/d3d9sw/Pixel.h"
#include "engine/platform/d3d9sw/Raster.h"
#include "engine/platform/d3d9sw/Surface.h"
#include "engine/platform/d3d9sw/Vertex.h"

namespace d3d9sw {

Rasterizer::Rasterizer(const SoftDeviceConfig &config) : threads(config.threads ? config.threads : 1) {}

Rasterizer::~Rasterizer() = default;

// The reference pipeline: primitives are assembled from the draw's vertices,
// processed, rasterized and shaded one after the other, on this thread.
void Rasterizer::draw(const DeviceState &state, const DrawCall &call, DeviceStats &stats) {
    PixelPipeline pixels(state);
    if (!pixels.ready() || pixels.bounds().empty()) return;
    VertexProcessor vertices(state, call);
    Raster raster(pixels, state.renderState(D3DRS_CULLMODE));

    PipelineVertex a, b;
    std::vector<PipelineVertex> polygon;
    auto triangle = [&](uint32_t i0, uint32_t i1, uint32_t i2) {
        vertices.triangle(i0, i1, i2, &polygon);
        for (size_t k = 1; k + 1 < polygon.size(); ++k)
            raster.triangle(polygon[0], polygon[k], polygon[k + 1]);
    };
    for (uint32_t i = 0; i < call.primitiveCount; ++i) {
        switch (call.type) {
        case D3DPT_POINTLIST:
            if (vertices.point(i, &a)) raster.point(a);
            break;
        case D3DPT_LINELIST:
            if (vertices.line(2 * i, 2 * i + 1, &a, &b)) raster.line(a, b);
            break;
        case D3DPT_LINESTRIP:
            if (vertices.line(i, i + 1, &a, &b)) raster.line(a, b);
            break;
        case D3DPT_TRIANGLELIST:
            triangle(3 * i, 3 * i + 1, 3 * i + 2);
            break;
        case D3DPT_TRIANGLESTRIP:
            // Every second triangle of a strip is turned back to the strip's winding.
            if (i % 2 == 0) {
                triangle(i, i + 1, i + 2);
            } else {
                triangle(i + 1, i, i + 2);
            }
            break;
        case D3DPT_TRIANGLEFAN:
            triangle(0, i + 1, i + 2);
            break;
        }
    }
    stats.pixels += pixels.written();
    state.renderTarget->markDrawn();
}

} // namespace d3d9sw
