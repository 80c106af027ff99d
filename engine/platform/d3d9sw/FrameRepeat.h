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
//    once, and the frame goes on drawing as it comes: a lock of any surface,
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
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/platform/d3d9sw/D3D9Types.h"
#include "engine/platform/d3d9sw/DeviceState.h"
#include "engine/platform/d3d9sw/Resource.h"

namespace d3d9sw {

class Device;
class Surface;

class FrameRepeat : public HeldWork {
public:
    static constexpr size_t kMaxLogBytes = size_t(32) << 20;
    // A frame left out keeps at most this much of its log's memory.
    static constexpr size_t kKeptLogBytes = size_t(4) << 20;

    explicit FrameRepeat(Device &owner) : device(owner) {}
    FrameRepeat(const FrameRepeat &) = delete;
    FrameRepeat &operator=(const FrameRepeat &) = delete;

    void setEnabled(bool on) { enabled = on; }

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
        if (logging) rows.emplace_back(top, bottom);
    }
    // After endFrame: whether the frame just ended was compared with the one
    // before, and if so the rows it drew otherwise, as sorted bands
    // [first, second) that do not touch.
    bool redrawnRows(const std::vector<std::pair<int32_t, int32_t>> **bands) const {
        *bands = &redrawn;
        return redrawnKnown;
    }

private:
    enum class Stage { Watching, Checking, Repeating };
    enum class Kind : uint32_t { Patch, Clear, Draw };
    struct Entry {
        Kind kind;
        uint32_t bytes; // of the payload that follows, padded to kAlign
    };
    static constexpr size_t kAlign = 16;

    void *append(Kind kind, size_t bytes);
    void beginFrame(const DeviceState &state, Surface *backBuffer);
    void replay();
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
};

} // namespace d3d9sw
