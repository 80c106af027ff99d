// The software device's fast paths: a draw whose pixels the reference
// pipeline would form by one texture stage and a plain blend is drawn here
// row by row, with the reference's bytes.
//  - What is taken: triangle lists (in pairs), and strips and fans of two
//    triangles, whose pairs form axis-aligned rectangles with one colour,
//    texture coordinates that follow x and y alone, w = 1; drawn into an
//    X8R8G8B8 or A8R8G8B8 target without depth or alpha test, with a
//    stencil test only where it writes no stencil (a clip drawn through: the
//    rows are drawn in the runs of pixels that pass), with every channel
//    written (or none, into the stencil alone, after an alpha test: a
//    clip's mask); stage 0 selecting or modulating texture and
//    vertex colour, stage 1 off; blending off or with source factor ZERO,
//    ONE or SRCALPHA and destination factor ZERO, ONE, INVSRCALPHA or
//    SRCCOLOR (a multiply: the night's shade over the town).
//  - Such a rectangle becomes a solid fill, a row copy or row blend at unit
//    texel scale, or a point or bilinear resampling by per-column and per-row
//    tables. A table is made only when every pixel's texel coordinate lies
//    clear of the rounding steps of the reference sampler, so the table
//    gives the texel the reference would take; otherwise the rectangle is
//    left to the reference pipeline. So is every pair that is no such
//    rectangle, which keeps glyph lists with a stray triangle on this path.
//  - Pixels are shaded by the row kernels (SpanKernels.h).
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/d3d9sw/DeviceState.h"
#include "engine/platform/d3d9sw/Pixel.h"
#include "engine/platform/d3d9sw/SpanKernels.h"
#include "engine/platform/d3d9sw/Surface.h"
#include "engine/platform/d3d9sw/Vertex.h"

namespace d3d9sw {

class SpanDraw {
public:
    enum Kind : uint8_t { kSolid, kCopy, kPoint, kBilinear };

    struct Quad {
        int32_t left = 0, top = 0, right = 0, bottom = 0; // pixels, right and bottom exclusive
        Kind kind = kSolid;
        uint32_t colour = 0; // the solid colour, or the tint
        int32_t copyX = 0;   // kCopy: the texel column of pixel `left`
        // kCopy: the pixel where the copy ends; every pixel from there on
        // reads the row's last stored texel (a level stored in part).
        int32_t copyEnd = 0;
        size_t columns = 0;  // offset of the quad's column tables
        size_t rows = 0;     // offset of the quad's row tables
        bool opaque = false; // every source alpha is 255
        // kCopy blended: each row is drawn by the texture's flat runs, a
        // run of one colour blended as that colour.
        bool flat = false;
    };

    // A run of the draw's primitives in draw order: one rectangle drawn here
    // (quad >= 0), or primitives the reference pipeline draws (quad < 0),
    // only inside `limit` where that is not empty (a strip of a rectangle
    // whose other pixels are drawn here).
    struct Piece {
        int32_t quad = -1;
        uint32_t firstPrimitive = 0;
        uint32_t primitives = 0;
        PixelRect limit;
    };
    // A rectangle may leave this many columns and as many rows to the
    // reference pipeline, as strips, before it is left to it whole.
    static constexpr size_t kMaxNearLines = 16;

    // Elements a table grows by are left unwritten: every one is set
    // before it is read.
    template <class T> struct Unset : std::allocator<T> {
        Unset() = default;
        template <class U> Unset(const Unset<U> &) {}
        template <class U> struct rebind {
            using other = Unset<U>;
        };
        template <class U> void construct(U *p) noexcept { ::new (static_cast<void *>(p)) U; }
        template <class U, class... Args> void construct(U *p, Args &&...args) {
            ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
        }
    };

    // What a table holds throughout (true for an empty one): every weight
    // 0, and how many leading entries have texel indices that go up by one
    // from pixel to pixel where every later one is the last stored texel
    // (all of them, or none: -1 where the table is no such run).
    struct AxisShape {
        bool centred = true;
        int32_t straight = 0;
    };
    // The tables of one axis that a rectangle of the draw was given, where
    // they begin and what they hold. A rectangle that is an earlier one
    // moved by whole pixels (an outlined text draws each glyph at eight such
    // places) reads the same texels: it is given the same tables.
    struct AxisMemo {
        uint64_t draw = 0; // the draw's serial (0: none yet)
        double from = 0.0, to = 0.0;
        int64_t span = 0;  // high - low (1/256 pixel)
        int64_t phase = 0; // first pixel x 256 - low
        int32_t count = 0; // pixels
        bool linear = false;
        size_t offset = 0;
        AxisShape shape;
    };
    static constexpr size_t kAxisMemos = 64;

    // The stencil test as tables over the stored values, and the state they
    // were made for.
    struct StencilTables {
        bool made = false;
        // The largest stored value, the write mask, the fail and pass
        // operations, the function, the read mask and the reference.
        std::array<uint32_t, 7> key{};
        bool every = true; // every stored value passes
        bool passes[256] = {};
        uint8_t after[256] = {};
    };

    // What a draw's rectangles, tables and order are made from, beside the
    // bytes of its vertices: the state read for it, and the transforms and
    // viewport that place its vertices, as words compared one by one.
    struct MadeFrom {
        static constexpr uint32_t kWords = 64; // more than madeFrom() puts
        std::array<uint64_t, kWords> words{};
        uint32_t count = 0;
        void put(uint64_t word) { words[count++] = word; }
        void putFloats(const float *values, uint32_t floats);
        bool operator==(const MadeFrom &other) const { return count == other.count && words == other.words; }
        // Of the words and of the vertices' first and last bytes.
        uint64_t hash(const uint8_t *vertices, size_t bytes) const;
    };
    // A draw's rectangles, their tables and its draw order.
    struct Tables {
        std::vector<Quad> quads;
        std::vector<int32_t, Unset<int32_t>> column0, column1, row0, row1;
        std::vector<uint8_t, Unset<uint8_t>> columnWeight, rowWeight;
        std::vector<Piece> order;

        void clear();
        // Exchanges the contents: each vector stays where it is.
        void swap(Tables &other);
        // Bytes held, reserved ones included.
        size_t bytes() const;
    };
    // A draw's tables, kept with what they were made from.
    struct Made {
        MadeFrom from;
        std::vector<uint8_t> vertices;
        uint64_t used = 0; // when last made or taken (a count of draws)
        Tables tables;
        bool everyPieceFast = true;
        bool referenceWhole = false;
        bool leftTurned = true;
        uint64_t covered = 0;
        int32_t rowsTop = 0, rowsBottom = 0;
        // A draw of one bilinear rectangle: its resampled texels row by
        // row (as linearRun forms them, no bits set), each row once it was
        // resampled whole, and when they were last read (a count of draws).
        std::vector<uint32_t, Unset<uint32_t>> resampled;
        std::vector<uint8_t> resampledRows;
        uint64_t resampledUsed = 0;
    };
    // Kept draws, two places for each hash. The UI draws the same texts and
    // panels frame after frame: such a draw takes what it made the frame
    // before instead of making it again. A draw is kept the second time it
    // is made (a moving sprite, drawn anew each frame, is not). Once the
    // kept bytes pass kMadeBytes all are let go.
    static constexpr size_t kMadeSlots = 1024;
    static constexpr size_t kMadeBytes = size_t(8) << 20;
    // Draws of more vertex bytes are not kept.
    static constexpr size_t kMadeVertexBytes = size_t(256) << 10;
    // A kept draw of one bilinear rectangle, drawn again from the same
    // texels, reads the texels it resampled the time before instead of
    // resampling them again (a scaled background, frame after frame). Those
    // of all kept draws take at most kResampledBytes; where another does
    // not fit, those not read for kResampledIdle draws are let go first.
    static constexpr size_t kResampledBytes = size_t(24) << 20;
    static constexpr uint64_t kResampledIdle = 4096;

    // The rectangles, their tables and the draw order of one draw. The
    // rasterizer keeps one from draw to draw, so a draw reuses what the
    // ones before it grew and allocates nothing in the common case.
    struct Storage {
        Tables tables;
        std::vector<PipelineVertex> polygon; // a clipped triangle
        // The columns and rows of a rectangle whose texel coordinates lie
        // too close to a rounding step to be put in a table, and the pieces
        // the rectangle was split into around them.
        std::vector<int32_t> nearColumns, nearRows;
        std::vector<Piece> split;
        AxisMemo columnMemo[kAxisMemos], rowMemo[kAxisMemos];
        StencilTables stencilTables;
        std::vector<Made> made; // kMadeSlots once the first is kept
        // The hashes of the last two draws made at each pair of places and
        // not kept.
        std::vector<uint64_t> madeOnce;
        size_t madeBytes = 0;
        size_t resampledBytes = 0;
        uint64_t draws = 0;

        void clear();
    };

    // Looks at the draw's state and at every pair of its triangles.
    // `bounds` is the reference pipeline's bounds for the draw.
    // `storage` is cleared and holds the draw's rectangles and tables while
    // this object lives.
    SpanDraw(const DeviceState &state, const DrawCall &call, const PixelRect &bounds,
             const VertexProcessor &vertices, bool forceBaseline, Storage &storage);
    // A kept draw's rectangles and tables go back to where it keeps them.
    ~SpanDraw();
    SpanDraw(const SpanDraw &) = delete;
    SpanDraw &operator=(const SpanDraw &) = delete;

    // False when the state is one the spans do not cover: the reference
    // pipeline draws the whole draw.
    bool usable() const { return ok; }
    const std::vector<Piece> &pieces() const { return order; }
    // Every primitive is in a rectangle drawn here.
    bool allFast() const { return everyPieceFast; }
    // What the reference pipeline draws of this draw is strips of
    // rectangles drawn here otherwise (none where allFast()).
    bool onlyStrips() const { return !referenceWhole; }
    // Every pair of triangles the reference pipeline draws whole is a
    // turned picture: a rectangle at an angle to the target's axes, or one
    // whose texture runs across it (a quarter turn), which the spans do not
    // resample (true where it draws none whole).
    bool leftOnlyTurned() const { return leftTurned; }
    // Pixels the rectangles write (through a stencil test, or for a draw
    // that marks the stencil: those that passed its tests, known once
    // drawn), and the rows they span.
    uint64_t pixels() const {
        return marksOnly ? marked : stencil ? throughStencil.load(std::memory_order_relaxed) : covered;
    }
    // The rectangles, tables and order were those a draw before made.
    bool kept() const { return lent != nullptr; }
    // Pixels the rectangles cover, whatever a stencil test lets through.
    uint64_t coverage() const { return covered; }
    // Bands of rows can be drawn by two threads at once.
    bool splittable() const { return everyPieceFast && !marksOnly; }
    // A draw that marks the stencil alone: the stencil's shape once it is
    // drawn (unknown where the draw leaves no plain shape).
    bool marksStencil() const { return marksOnly && stencil; }
    Surface::StencilShape shapeAfterMarks() const;
    int32_t firstRow() const { return rowsTop; }
    int32_t endRow() const { return rowsBottom; }

    // The pixels this draw is sure to replace, whatever they held: those of
    // its largest rectangle where it stores its source unblended, or of its
    // largest opaquePart under a blend that then weighs the target by zero.
    // A draw through a stencil test covers only within `known`, where the
    // stencil is taken to hold `value` when it draws (nowhere when null).
    // Empty for a draw that marks the stencil, or that the reference
    // pipeline draws in part.
    PixelRect cover(const PixelRect *known, uint8_t value) const;
    // For a draw that marks the stencil alone, over a stencil that holds
    // `before` throughout: whether it surely marks every pixel of `box` (its
    // one rectangle, or the part of it that forms an alpha the test
    // passes), each of them then holding `after`.
    bool marksWhole(uint8_t before, PixelRect *box, uint8_t *after) const;
    // Pixels within `rects` (count of them) are left undrawn by the
    // rectangles that draw colour, where no stencil test decides: a later
    // draw of the frame covers them. Set before drawing; `rects` must live
    // while it draws.
    void hide(const PixelRect *rects, size_t count) {
        hidden = rects;
        hiddenCount = count;
    }

    // Draws the rows [top, bottom) of rectangle `quad`.
    void drawQuad(size_t quad, int32_t top, int32_t bottom) const;
    // Draws the rows [top, bottom) of every rectangle, in order (for a draw
    // that is allFast(): bands of rows can then be drawn apart).
    void drawRows(int32_t top, int32_t bottom) const;

private:
    enum Source : uint8_t { kTexture, kDiffuse, kModulate };

    // One axis of the texture mapping: texel indices and 8-bit weights for
    // the pixels [first, end), the coordinate running from `from` at the
    // edge `low` to `to` at `high` (1/256 pixel). False when a pixel's
    // coordinate is too close to a rounding step, or too far out.
    using Indices = std::vector<int32_t, Unset<int32_t>>;
    using Weights = std::vector<uint8_t, Unset<uint8_t>>;
    // The pixels of coordinates too close to a rounding step for a table
    // are added to `near` (their entries are made all the same).
    bool axis(int64_t low, int64_t high, double from, double to, int32_t first, int32_t end, int64_t size,
              uint32_t mode, bool linear, Indices &index0, Indices &index1, Weights &weight,
              AxisShape &shape, std::vector<int32_t> &near) const;
    // The tables of the rectangle's columns (or rows) from `low` to `high`
    // covering pixels [first, end): an earlier rectangle's where it is this
    // one moved by whole pixels, else made, with every texel beyond the
    // stored part read from the stored zero column (or row). `offset` is
    // where they begin; false when axis() finds no tables.
    bool axisTables(bool columns, int64_t low, int64_t high, double from, double to, int32_t first,
                    int32_t end, bool linear, size_t &offset, AxisShape &shape, std::vector<int32_t> &near);
    bool readState(const DeviceState &state, const DrawCall &call);
    // What this draw's rectangles are made from (after readState).
    MadeFrom madeFrom(const DeviceState &state, const DrawCall &call) const;
    // Takes the rectangles, tables and order of a kept draw made from the
    // same (lent, for as long as this draw lives); false when there is none.
    bool recall(const MadeFrom &from, const DrawCall &call, uint64_t hash);
    // Keeps what this draw made.
    void keep(const MadeFrom &from, const DrawCall &call, uint64_t hash);
    // Gives the lent draw's bilinear rectangle its resampled rows where the
    // memory allows.
    void lendResampled();
    // Lets go of a kept draw's resampled rows.
    void dropResampled(Made &made);
    bool readStencil(const DeviceState &state, Surface *depth);
    // The end of the run from x (before `end`) on row y whose pixels all
    // pass the stencil test or all fail it; which, in `passes`.
    int32_t stencilRun(int32_t y, int32_t x, int32_t end, bool *passes) const;
    // `count` source texels of row y of the rectangle from pixel x: in
    // `buffer`, or in the texture itself.
    const uint32_t *sourceRun(const Quad &quad, int32_t y, int32_t x, uint32_t count, uint32_t *buffer) const;
    // `count` bilinear texels of row y of the rectangle from pixel x, with
    // `orBits` set, into `out`: the second pass over the first passes of
    // the two texture rows that the row reads, which each thread keeps
    // while it draws the rectangle (a texture row's first pass serves every
    // row that reads it).
    void linearRun(const Quad &quad, int32_t y, int32_t x, uint32_t count, uint32_t *out, uint32_t orBits) const;
    // A number no other draw of the process has: the key of the kept passes.
    static uint64_t nextSerial();
    // Pixels [left, right) of row y of the rectangle.
    void drawRun(const Quad &quad, int32_t y, int32_t left, int32_t right, const SpanMode &quadMode) const;
    // Row y of a flat kCopy rectangle, whole: its texture row's runs of one
    // colour (those the blend neither skips nor stores) by the fill kernel,
    // the texels between them by the row kernel.
    void drawFlatRow(const Quad &quad, int32_t y, const SpanMode &quadMode) const;
    // Row y of the rectangle into the stencil alone: the alpha test by
    // `alphaPasses`, the stencil test and the stencil's new values.
    void markRun(const Quad &quad, int32_t y, bool everyPasses) const;
    // Rectangle of the triangles (a, b, c) and (d, e, f); false: not one.
    // A rectangle with columns or rows that no table can give is split:
    // its other parts as rectangles and those lines as strips the
    // reference draws, in store.split (empty for a rectangle made whole).
    bool makeQuad(const VertexProcessor &vertices, const uint32_t first[3], const uint32_t second[3]);
    void splitAroundNearLines(const Quad &quad);
    // Every texel the rectangle reads with a weight above zero lies in the
    // used part of level 0, and that part is opaque: every pixel forms
    // alpha 255 from it (a picture padded to a power of two, whose stored
    // zero column and row alone are clear).
    bool readsOpaqueUsedPart(const Quad &quad) const;
    // The pixels of the rectangle that surely form alpha 255: all of them
    // where it is opaque, else the largest rectangle of them whose texels
    // (those weighed above zero) lie in level 0's opaqueBox, untinted by
    // alpha; empty where there is none.
    PixelRect opaquePart(const Quad &quad) const;
    bool clippedCorners(const VertexProcessor &vertices, const uint32_t first[3], const uint32_t second[3],
                        ScreenCorner corner[6]);

    const uint32_t *texels = nullptr; // level 0 of the stage-0 texture (ARGB copy)
    uint32_t texelOr = 0;             // set in each of them (Surface::argbOr)
    int64_t texWidth = 0, texHeight = 0;
    // Columns (texels per stored row) and rows stored: a level stored in
    // part reads its stored zero column or row for every texel beyond.
    int32_t storedColumns = 0, storedRows = 0;
    uint32_t texSet = 0;
    uint32_t addressU = 0, addressV = 0;
    bool minLinear = false, magLinear = false;
    bool mipmapped = false; // the mip level can change with the scale
    bool texOpaque = false; // level 0 is opaque throughout (asked for blends only)
    // Level 0's texels have alpha 255 as stored (asked for unblended draws only).
    bool texStoredOpaque = false;
    // Level 0, and its flat runs once a rectangle asked for them.
    Surface *level0 = nullptr;
    const Surface::FlatRuns *flatRuns = nullptr;
    Source colourSource = kModulate, alphaSource = kModulate;
    uint32_t cull = 0;

    // The stencil (null: no test), its row length, which stored values
    // pass, and what a draw that marks the stencil alone makes of each
    // value (what it becomes where it passes, or where it fails).
    uint8_t *stencil = nullptr;
    size_t stencilPitch = 0;
    const bool *stencilPasses = nullptr;
    const uint8_t *stencilAfter = nullptr;
    // What was known of the stencil's shape as the draw began.
    Surface::StencilShape stencilShape;
    // The draw writes no colour: the stencil alone, after an alpha test.
    bool marksOnly = false;
    bool alphaTest = false;
    uint32_t alphaFunc = 0, alphaRef = 0;
    // Whether the alpha test passes (1) or fails (0), by the texel's alpha,
    // for the tint's alpha and forced alpha bits of alphaPassesKey (their
    // alpha << 8 | forced bits; none yet: above 16 bits).
    mutable uint8_t alphaPasses[256] = {};
    mutable uint32_t alphaPassesKey = 0x10000;
    // The least alpha that passes where exactly the alphas from it up pass
    // (256: none passes); -1 where the passing alphas are no such range.
    mutable int32_t alphaPassFrom = -1;
    // Pixels that passed both tests while the stencil was marked.
    mutable uint64_t marked = 0;
    // Pixels drawn through a stencil test, counted as the rows are drawn
    // (by both threads when the rows are shared).
    mutable std::atomic<uint64_t> throughStencil{0};

    uint8_t *targetBits = nullptr;
    size_t targetPitch = 0;
    PixelRect area;
    SpanMode mode;
    const SpanKernels *kernels = nullptr;
    bool wide = false; // tables four entries at a time (AVX2)
    const uint64_t serial = nextSerial();

    Storage &store;
    std::vector<Quad> &quads;
    std::vector<PipelineVertex> &polygon;
    Indices &column0, &column1, &row0, &row1;
    Weights &columnWeight, &rowWeight;
    std::vector<Piece> &order;
    bool ok = false;
    bool everyPieceFast = true;
    bool referenceWhole = false; // a piece the reference draws has no limit
    bool leftTurned = true;      // every such piece is a turned rectangle
    bool pairTurned = false;     // makeQuad's last pair was refused as turned
    // The kept draw whose rectangles and tables this draw holds, lent.
    Made *lent = nullptr;
    // Its resampled rows and which of them are made (null: none kept).
    uint32_t *resampled = nullptr;
    uint8_t *resampledReady = nullptr;
    uint64_t covered = 0;
    int32_t rowsTop = 0, rowsBottom = 0;
    const PixelRect *hidden = nullptr;
    size_t hiddenCount = 0;
};

// A second thread that draws one band of rows while the calling thread
// draws the other.
class SpanWorker {
public:
    SpanWorker();
    ~SpanWorker();
    SpanWorker(const SpanWorker &) = delete;
    SpanWorker &operator=(const SpanWorker &) = delete;

    // Runs `job` on the worker; wait() returns once it has finished.
    void start(std::function<void()> job);
    void wait();

private:
    void loop();

    std::mutex lock;
    std::condition_variable changed;
    std::function<void()> pending;
    bool busy = false;
    bool quit = false;
    std::thread thread;
};

} // namespace d3d9sw
