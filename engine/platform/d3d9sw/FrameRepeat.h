// Frames that repeat. A still screen is drawn again frame after frame with
// the same draws over the same textures; drawing it again leaves the back
// buffer as it was. The device logs each frame's state changes, clears and
// draws (their vertex bytes and the stamps of the textures they read), and
// compares the log with the frame before at Present:
//  - Two equal frames in a row are watched: the back buffer (and depth and
//    stencil) after the second is kept, and if the third, equal again, leaves
//    them the same, the frame is known to leave its picture unchanged.
//  - From then on a frame's work is held back and only logged. At Present, a
//    log equal to the one before means the back buffer holds the frame
//    already; any other is drawn then, from the state the frame began in.
//  - Whatever could see held-back work or change what it reads draws it at
//    once, and the frame goes on drawing as it comes: a lock of any surface
//    and the end of a write lock (draws held since read the texels from
//    before it),
//    a resource going away, a read-back, a change of target (which also
//    leaves the frame out of the comparison).
// A frame whose log grows past kMaxLogBytes (a caller that never presents)
// is left out of the comparison and logs nothing more.
// The same comparison tells which rows a frame drew otherwise than the frame
// before (redrawnRows): the rows of every clear and draw that differ from
// their counterpart in the log before, in its state, bytes or texels, or
// that read depth or stencil (which a window does not show, so a change of
// them is not seen). A row outside these that the frame before did not
// change is drawn as it was and holds what it held: a window that keeps the
// last frame's changed rows need look at no others.
// The device itself draws such a frame in those rows alone (changed rows):
// once a frame is known to have changed only some rows of the picture (a
// copy of the picture before it, compared row by row after it), the next
// frame is held back as a repeat is, and at Present it draws only the rows
// it draws otherwise than the frame before, and those the frame before
// changed; every other row already holds what the frame would draw there.
// The rows it draws are kept beforehand and compared after, which tells the
// next frame the rows this one changed. The rows a held draw may write are
// reckoned from its vertices (all of them, within the viewport), so that
// the comparison need not draw it. A frame that uses depth or stencil, or
// whose held work is drawn early, is drawn whole, and the rows it changed
// are not known until a later frame is compared whole again.
// Banded frames (whether frames repeat or not): once a frame was presented,
// each frame is held back, and a frame drawn whole at Present is drawn band
// of rows by band, every clear and draw that reaches a band drawn within
// it, in order. A pixel gets the same operations in the same order, so the
// same bytes; a band of the back buffer stays in the processor's cache
// while the frame's layers (a background, a dim over it, a panel) are
// drawn over it, instead of each layer going through the whole picture in
// memory. A frame that uses depth or stencil (a stencil marked in bands
// leaves no clip shape the fast paths can draw through), or whose held
// work is drawn early, is drawn whole, and the frames after it are drawn
// as they come for a while.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/platform/d3d9sw/D3D9Types.h"
#include "engine/platform/d3d9sw/DeviceState.h"
#include "engine/platform/d3d9sw/Rasterizer.h"
#include "engine/platform/d3d9sw/Resource.h"

namespace d3d9sw {

class Device;
class Surface;

class FrameRepeat : public HeldWork {
public:
    static constexpr size_t kMaxLogBytes = size_t(32) << 20;
    // A frame left out keeps at most this much of its log's memory.
    static constexpr size_t kKeptLogBytes = size_t(4) << 20;
    // A banded frame's bands: as many rows as fit in this many bytes of the
    // back buffer (a share of a core's cache), at least kLeastBandRows.
    static constexpr size_t kBandBytes = size_t(192) << 10;
    static constexpr int32_t kLeastBandRows = 16;

    explicit FrameRepeat(Device &owner) : device(owner) {}
    FrameRepeat(const FrameRepeat &) = delete;
    FrameRepeat &operator=(const FrameRepeat &) = delete;

    void setEnabled(bool on) { enabled = on; }
    void setBanded(bool on) { banded = on; }

    // What the frame does, as it is done: `field` (of `state`, `bytes` long)
    // was just set; a clear; a draw.
    void patch(const DeviceState &state, const void *field, size_t bytes);
    void clear(uint32_t count, const D3DRECT *rects, uint32_t flags, uint32_t colour, float z,
               uint32_t stencil);
    void draw(const DeviceState &state, const DrawCall &call);
    // Whether clears and draws are held back now (else the device does them).
    bool holding() const { return held; }
    // The frame changes target: its held work is done and it is not compared.
    void breakFrame();
    // Ends the frame before the back buffer is shown: draws what is held
    // unless the frame repeats the one before (true: it did, and was not
    // drawn). `state` is the device's as the next frame begins.
    bool endFrame(const DeviceState &state, Surface *backBuffer);
    // Forgets every frame without drawing (a lost or reset device); the next
    // begins in `state`.
    void drop(const DeviceState &state, Surface *backBuffer);
    // Draws the held work now; the rest of the frame is drawn as it comes.
    void finish() override;
    // The clear or draw just done may have written the target's rows [top,
    // bottom).
    void drawn(int32_t top, int32_t bottom) {
        if (logging && !drawingRows) rows.emplace_back(top, bottom);
    }
    // After endFrame: whether the frame just ended was compared with the one
    // before, and if so the rows it drew otherwise, as sorted bands
    // [first, second) that do not touch.
    bool redrawnRows(const std::vector<std::pair<int32_t, int32_t>> **bands) const {
        *bands = &redrawn;
        return redrawnKnown;
    }
    // After endFrame: whether the frame just ended drew only some rows (true)
    // and which, as sorted bands that do not touch.
    bool drewRowsOnly(const std::vector<std::pair<int32_t, int32_t>> **bands) const {
        *bands = &drawnOnly;
        return drewOnly;
    }

private:
    enum class Stage { Watching, Checking, Repeating };
    enum class Kind : uint32_t { Patch, Clear, Draw };
    struct Entry {
        Kind kind;
        uint32_t bytes; // of the payload that follows, padded to kAlign
    };
    static constexpr size_t kAlign = 16;

    using Bands = std::vector<std::pair<int32_t, int32_t>>;

    void *append(Kind kind, size_t bytes);
    void beginFrame(const DeviceState &state, Surface *backBuffer);
    // Draws the log from the state the frame began in: whole, or (`only`
    // given) each clear and draw within those of the bands that meet its
    // rows in `rows`, the kinds of the draws marked in `kinds` (one per
    // clear or draw) where given; with `hide`, each draw leaves undrawn
    // the pixels that `covers` says a later draw replaces, and a clear of
    // the target that a later draw covers whole is left out.
    void replay(const Bands *only = nullptr, std::vector<DrawKinds> *kinds = nullptr, bool hide = false);
    // Fills `covers` for the held log: the pixels each of its larger draws
    // is sure to replace whatever they hold (Device::coverOf), as the
    // draw's place among the clears and draws and the rectangle, in order.
    void findCovers();
    // Fills `rows` for the held log from its clears and vertices; false when
    // a clear or draw of it uses depth or stencil.
    bool reckonRows(Surface *backBuffer);
    // Draws the held frame in the rows it draws otherwise than the frame
    // before and those the frame before changed, and finds the rows it
    // changed; false (nothing drawn) when it cannot.
    bool drawChangedRows(Surface *backBuffer);
    // Draws the held frame whole: band by band where it is banded and uses
    // neither depth nor stencil, else in one pass.
    void replayWhole(Surface *backBuffer);
    // The picture's changed rows, found by comparing rows kept before with
    // the back buffer: `pictureBefore` holds the rows of `bands`, one after another.
    void findChanges(Surface *backBuffer, const Bands &bands);
    // Keeps the back buffer and what the depth-stencil surface stores, as
    // they are now; whether they are as kept.
    void keepPicture(Surface *backBuffer, Surface *depth);
    bool samePicture(Surface *backBuffer, Surface *depth) const;
    // Works out `redrawn` from log and rows against lastLog and lastRows;
    // false when the logs cannot be matched.
    bool findRedrawn();

    Device &device;
    bool enabled = true;
    bool logging = false; // this frame is logged (and compared)
    bool held = false;    // this frame's clears and draws are held back
    bool replaying = false;
    Stage stage = Stage::Watching;
    std::vector<uint8_t> log, lastLog;
    std::vector<uint8_t> start, lastStart; // the state each frame began in
    bool lastLogged = false;
    // The rows each clear and draw of the log (and of lastLog) could write.
    std::vector<std::pair<int32_t, int32_t>> rows, lastRows;
    std::vector<std::pair<int32_t, int32_t>> redrawn;
    bool redrawnKnown = false;
    std::vector<uint8_t> kept; // the picture a repeat must leave unchanged
    bool unchanging = true;    // false: these frames change their own picture
    // The frame is held to be a repeat (else to be drawn in its changed rows).
    bool heldForRepeat = false;
    // The frame is held to be drawn in its changed rows.
    bool wantedRows = false;
    // The rows the last frame changed are known: every other row holds what
    // it held before that frame.
    bool changesKnown = false;
    Bands changes;
    // The picture before this frame is kept whole (`pictureBefore`), to find the
    // rows the frame changes.
    bool comparingWhole = false;
    std::vector<uint8_t> pictureBefore;
    // Frames to go before the picture is kept whole again, after a frame
    // that could not draw its changed rows alone; and the next such wait.
    uint32_t wholeWait = 0, nextWait = kFirstWait;
    static constexpr uint32_t kFirstWait = 8, kLongestWait = 256;
    bool drawingRows = false; // a replay limited to some rows is drawing
    bool banded = true;
    // A frame was presented since the device was set up: from the next on,
    // banded frames are held.
    bool presented = false;
    // This frame is held to be drawn in bands; frames to go before one is
    // held so again, after one that could not be banded or drawn at the end.
    bool heldForBands = false;
    uint32_t bandWait = 0;
    static constexpr uint32_t kBandWait = 32;
    std::vector<DrawKinds> bandKinds;
    // Frames drawn whole at Present are held too (where banded frames are):
    // every draw leaves undrawn what a later one covers.
    bool heldWhole = false;
    std::vector<std::pair<size_t, PixelRect>> covers;
    std::vector<PixelRect> coverRects; // of `covers`, in the same order
    // Covers smaller than this many pixels are not looked for; at most
    // kMostCovers, the largest, are kept.
    static constexpr int64_t kLeastCover = 64 * 64;
    static constexpr size_t kMostCovers = 32;
    bool drewOnly = false;
    Bands drawnOnly;
};

} // namespace d3d9sw
