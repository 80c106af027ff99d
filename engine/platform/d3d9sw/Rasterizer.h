// The seam between the device and its drawing pipeline. The device checks a
// draw (scene open, vertex format, stream, counts, device not lost), counts it,
// and hands it here with the state in force; the pipeline writes into the
// state's render target (calling Surface::markDrawn on it) and depth-stencil
// surface, and adds the pixels it wrote to the stats. It runs the fixed
// function only: lighting, lights and material are ignored (lit draws come
// out unlit) and a pixel shader that is set is never run.
// Each draw is offered to the fast paths (Spans.h) first, unless the
// configuration turns them off; what they do not take is drawn by the
// reference pipeline (Vertex, Raster, Pixel), which gives the same bytes. A
// large draw that the fast paths take whole is shared by two threads, one
// band of rows each, when the configuration allows two.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/platform/d3d9sw/DeviceState.h"
#include "engine/platform/d3d9sw/SoftDeviceConfig.h"
#include "engine/platform/d3d9sw/Spans.h"

namespace d3d9sw {

// Which of the stats' kinds of draw a draw was, in any of its bands of rows.
struct DrawKinds {
    bool kept = false, generic = false, turned = false, strip = false;
    void countIn(DeviceStats &stats) const {
        stats.keptDraws += kept;
        stats.genericDraws += generic;
        stats.turnedDraws += turned;
        stats.stripDraws += strip;
    }
};

class Rasterizer {
public:
    explicit Rasterizer(const SoftDeviceConfig &config);
    ~Rasterizer();
    Rasterizer(const Rasterizer &) = delete;
    Rasterizer &operator=(const Rasterizer &) = delete;

    // Draws one checked draw call with `state`, within the target's rows
    // `limit` ([first, second)) alone when given; the rows [first, second)
    // it may have written (empty when it wrote nothing). Every pixel of the
    // rows drawn gets the bytes the whole draw gives it. With `kinds`, what
    // kind of draw it was is marked there instead of counted in the stats
    // (a draw done in bands of rows counts once, when its last band is done).
    // Pixels within `hidden` (hiddenCount rectangles) may be left undrawn:
    // a later draw of the frame replaces them whatever they hold.
    std::pair<int32_t, int32_t> draw(const DeviceState &state, const DrawCall &call, DeviceStats &stats,
                                     const std::pair<int32_t, int32_t> *limit = nullptr,
                                     DrawKinds *kinds = nullptr, const PixelRect *hidden = nullptr,
                                     size_t hiddenCount = 0);
    // The pixels a checked draw with `state` is sure to replace whatever they
    // hold, the stencil taken to hold `value` within `known` (SpanDraw::cover);
    // empty where the fast paths would not say.
    PixelRect cover(const DeviceState &state, const DrawCall &call, const PixelRect *known, uint8_t value);
    // Whether a checked draw with `state` marks the stencil alone, surely
    // every pixel of `box`, over a stencil that holds `before` throughout
    // (SpanDraw::marksWhole).
    bool marksWhole(const DeviceState &state, const DrawCall &call, uint8_t before, PixelRect *box, uint8_t *after);

    // Threads the pipeline may use (at least 1).
    uint32_t threadCount() const { return threads; }

private:
    uint32_t threads;
    bool fastPaths;
    bool baselineSpans;
    std::unique_ptr<SpanWorker> worker; // made at the first draw it shares
    // The fast paths' rectangles and tables, kept from draw to draw.
    std::unique_ptr<SpanDraw::Storage> spanStorage;
};

} // namespace d3d9sw
