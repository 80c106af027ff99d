// Frames put on a window without a renderer: where the back buffer lands in
// the window (kept whole, its aspect kept, centred between black bars), the
// pointer's way between window and back-buffer pixels, and the copy of a
// frame into pixels that hold the frame before, which writes and reports
// only the rows that changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Where a back buffer of backWidth x backHeight is shown in a window of
// windowWidth x windowHeight pixels.
struct KLetterbox {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    // The largest size of the back buffer's aspect inside the window, centred;
    // when the aspects agree it fills the window.
    static KLetterbox fit(int32_t backWidth, int32_t backHeight, int32_t windowWidth, int32_t windowHeight);
    // Whether the back buffer is shown at its own size (only moved).
    bool unscaled(int32_t backWidth, int32_t backHeight) const {
        return width == backWidth && height == backHeight;
    }
    // A window pixel as a back-buffer pixel (outside the box: beyond the
    // buffer's edges, as a pointer on a bar is), and back.
    void windowToBack(int32_t backWidth, int32_t backHeight, int32_t &px, int32_t &py) const;
    void backToWindow(int32_t backWidth, int32_t backHeight, int32_t &px, int32_t &py) const;
};

// Rows [top, bottom) of a frame.
struct KRowBand {
    int32_t top = 0;
    int32_t bottom = 0;
};

// The offset of the first byte at which a and b differ; `bytes` when they
// agree.
size_t kFirstDifference(const uint8_t *a, const uint8_t *b, size_t bytes);

// Copies `height` rows of `rowBytes` from `from` into `to`, writing only
// the rows that differ (from their first difference on), and lists them as
// bands in `changed` (emptied first).
// Bands fewer than kBandGap rows apart are joined, and no more than
// kMaxBands are listed (the last takes in the rest).
void kCopyChangedRows(const uint8_t *from, int64_t fromPitch, uint8_t *to, int64_t toPitch, int64_t rowBytes,
                      int32_t height, std::vector<KRowBand> &changed);

constexpr int32_t kBandGap = 8;
constexpr size_t kMaxBands = 16;

// What a target knows of the frame it holds: the rows the copy of it found
// changed (bands [top, bottom), within the frame's rows), when `known`.
struct KShownRows {
    bool known = false;
    std::vector<KRowBand> changed;
};

// Copies the frame `from` (rows `fromPitch` bytes apart) into `to`, which
// holds the frame before as `shown` describes it, as kCopyChangedRows does;
// lists the rows written in `changed` (in the frame's rows) and keeps them in
// `shown`. Only rows [top, bottom) are looked at, and of those, when
// `redrawn` is given and `shown` known, only the rows `redrawn` lists and
// those the frame before changed: a row drawn as before over what it held
// before holds the same again. A blend drawn over itself keeps changing
// its rows frame after frame, and each change is found by the comparison.
void kCopyRedrawnRows(const uint8_t *from, int64_t fromPitch, uint8_t *to, int64_t toPitch, int64_t rowBytes,
                      int32_t top, int32_t bottom, const std::vector<std::pair<int32_t, int32_t>> *redrawn,
                      KShownRows &shown, std::vector<KRowBand> &changed);
