#include "engine/platform/d3d9sw/Rasterizer.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/platform/d3d9sw/Pixel.h"
#include "engine/platform/d3d9sw/Raster.h"
#include "engine/platform/d3d9sw/Spans.h"
#include "engine/platform/d3d9sw/Surface.h"
#include "engine/platform/d3d9sw/Vertex.h"

namespace d3d9sw {

namespace {

// Draws of more pixels than this are shared between two threads.
constexpr uint64_t kSplitPixels = 64 * 1024;

} // namespace

Rasterizer::Rasterizer(const SoftDeviceConfig &config)
    : threads(config.threads ? config.threads : 1), fastPaths(config.fastPaths),
      baselineSpans(config.baselineSpans), spanStorage(std::make_unique<SpanDraw::Storage>()) {}

Rasterizer::~Rasterizer() = default;

PixelRect Rasterizer::cover(const DeviceState &state, const DrawCall &call, const PixelRect *known, uint8_t value) {
    if (!fastPaths) return PixelRect{};
    PixelPipeline pixels(state);
    if (!pixels.ready() || pixels.bounds().empty()) return PixelRect{};
    VertexProcessor vertices(state, call);
    const SpanDraw spans(state, call, pixels.bounds(), vertices, baselineSpans, *spanStorage);
    return spans.usable() ? spans.cover(known, value) : PixelRect{};
}

bool Rasterizer::marksWhole(const DeviceState &state, const DrawCall &call, uint8_t before, PixelRect *box,
                            uint8_t *after) {
    if (!fastPaths) return false;
    PixelPipeline pixels(state);
    if (!pixels.ready() || pixels.bounds().empty()) return false;
    VertexProcessor vertices(state, call);
    const SpanDraw spans(state, call, pixels.bounds(), vertices, baselineSpans, *spanStorage);
    return spans.usable() && spans.marksWhole(before, box, after);
}

std::pair<int32_t, int32_t> Rasterizer::draw(const DeviceState &state, const DrawCall &call, DeviceStats &stats,
                                             const std::pair<int32_t, int32_t> *limit, DrawKinds *kinds,
                                             const PixelRect *hidden, size_t hiddenCount) {
    PixelPipeline pixels(state);
    if (!pixels.ready() || pixels.bounds().empty()) return {0, 0};
    VertexProcessor vertices(state, call);
    Raster raster(pixels, state.renderState(D3DRS_CULLMODE));

    // The reference pipeline: primitive i is assembled from the draw's
    // vertices, processed, rasterized and shaded on this thread.
    PipelineVertex a, b;
    std::vector<PipelineVertex> polygon;
    auto triangle = [&](uint32_t i0, uint32_t i1, uint32_t i2) {
        vertices.triangle(i0, i1, i2, &polygon);
        for (size_t k = 1; k + 1 < polygon.size(); ++k)
            raster.triangle(polygon[0], polygon[k], polygon[k + 1]);
    };
    auto primitive = [&](uint32_t i) {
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
    };

    uint64_t spanPixels = 0;
    DrawKinds drawn;
    // The rows the draw may write: the rectangles' and those of the pixels
    // the reference pipeline shaded, within the clip.
    int32_t writtenTop = 0, writtenBottom = 0;
    std::optional<SpanDraw> fast;
    // A draw limited to some rows makes its rectangles and tables for those
    // rows alone, as for a viewport of those rows.
    if (limit) {
        pixels.limitRows(limit->first, limit->second);
        if (pixels.bounds().empty()) return {0, 0};
    }
    if (fastPaths) fast.emplace(state, call, pixels.bounds(), vertices, baselineSpans, *spanStorage);
    if (fast && fast->usable()) {
        fast->hide(hidden, hiddenCount);
        const SpanDraw &spans = *fast;
        const int32_t first = std::max(spans.firstRow(), pixels.bounds().top);
        const int32_t end = std::max(first, std::min(spans.endRow(), pixels.bounds().bottom));
        if (spans.splittable() && threads >= 2 && spans.coverage() > kSplitPixels && end - first >= 2) {
            // Bands of rows do not meet, so each thread can draw every
            // rectangle in order within its own band.
            int32_t middle = first + (end - first) / 2;
            if (!worker) worker = std::make_unique<SpanWorker>();
            worker->start([&spans, first, middle] { spans.drawRows(first, middle); });
            spans.drawRows(middle, end);
            worker->wait();
        } else {
            for (const SpanDraw::Piece &piece : spans.pieces()) {
                if (piece.quad >= 0) {
                    spans.drawQuad(size_t(piece.quad), first, end);
                } else {
                    raster.limitTriangles(piece.limit);
                    for (uint32_t i = 0; i < piece.primitives; ++i)
                        primitive(piece.firstPrimitive + i);
                    raster.limitTriangles(PixelRect{});
                }
            }
        }
        // Marks drawn in some rows only leave a shape that is no longer known.
        if (spans.marksStencil())
            state.depthStencil->setStencilShape(limit ? Surface::StencilShape{} : spans.shapeAfterMarks());
        spanPixels = spans.pixels();
        writtenTop = spans.firstRow();
        writtenBottom = spans.endRow();
        drawn.kept = spans.kept();
        drawn.strip = !spans.allFast() && spans.onlyStrips();
        drawn.generic = !spans.allFast() && !spans.onlyStrips();
        drawn.turned = !spans.onlyStrips() && spans.leftOnlyTurned();
    } else {
        for (uint32_t i = 0; i < call.primitiveCount; ++i)
            primitive(i);
        drawn.generic = true;
    }
    if (kinds) {
        kinds->kept |= drawn.kept;
        kinds->generic |= drawn.generic;
        kinds->turned |= drawn.turned;
        kinds->strip |= drawn.strip;
    } else {
        drawn.countIn(stats);
    }
    stats.pixels += pixels.written() + spanPixels;
    stats.spanPixels += spanPixels;
    if (pixels.firstShadedRow() < pixels.endShadedRow()) {
        writtenTop = writtenTop < writtenBottom ? std::min(writtenTop, pixels.firstShadedRow())
                                                : pixels.firstShadedRow();
        writtenBottom = std::max(writtenBottom, pixels.endShadedRow());
    }
    writtenTop = std::max(writtenTop, pixels.bounds().top);
    writtenBottom = std::min(writtenBottom, pixels.bounds().bottom);
    if (writtenTop >= writtenBottom) writtenTop = writtenBottom = 0;
    // Every pixel written lies within the bounds' columns.
    state.renderTarget->markDrawn(writtenTop, writtenBottom, pixels.bounds().left, pixels.bounds().right);
    return {writtenTop, writtenBottom};
}

} // namespace d3d9sw
