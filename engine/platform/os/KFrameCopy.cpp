#include "engine/platform/os/KFrameCopy.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

KLetterbox KLetterbox::fit(int32_t backWidth, int32_t backHeight, int32_t windowWidth, int32_t windowHeight) {
    KLetterbox box;
    if (backWidth <= 0 || backHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return box;
    // Whichever side fills the window first decides the scale; the other is
    // rounded down so the box never leaves the window.
    if (int64_t(windowWidth) * backHeight <= int64_t(windowHeight) * backWidth) {
        box.width = windowWidth;
        box.height = int32_t(int64_t(backHeight) * windowWidth / backWidth);
    } else {
        box.height = windowHeight;
        box.width = int32_t(int64_t(backWidth) * windowHeight / backHeight);
    }
    box.x = (windowWidth - box.width) / 2;
    box.y = (windowHeight - box.height) / 2;
    return box;
}

void KLetterbox::windowToBack(int32_t backWidth, int32_t backHeight, int32_t &px, int32_t &py) const {
    if (width <= 0 || height <= 0) return;
    px = int32_t(std::floor(double(px - x) * backWidth / width));
    py = int32_t(std::floor(double(py - y) * backHeight / height));
}

void KLetterbox::backToWindow(int32_t backWidth, int32_t backHeight, int32_t &px, int32_t &py) const {
    if (backWidth <= 0 || backHeight <= 0) return;
    px = x + int32_t(std::floor(double(px) * width / backWidth));
    py = y + int32_t(std::floor(double(py) * height / backHeight));
}

size_t kFirstDifference(const uint8_t *a, const uint8_t *b, size_t bytes) {
    size_t at = 0;
#if defined(__SSE2__)
    // 64 bytes a step; the step that differs is looked at again below.
    for (; at + 64 <= bytes; at += 64) {
        const auto load = [](const uint8_t *p) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        };
        const __m128i same =
            _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(load(a + at), load(b + at)),
                                        _mm_cmpeq_epi8(load(a + at + 16), load(b + at + 16))),
                          _mm_and_si128(_mm_cmpeq_epi8(load(a + at + 32), load(b + at + 32)),
                                        _mm_cmpeq_epi8(load(a + at + 48), load(b + at + 48))));
        if (_mm_movemask_epi8(same) != 0xFFFF) break;
    }
#else
    for (; at + 8 <= bytes; at += 8) {
        uint64_t left, right;
        std::memcpy(&left, a + at, 8);
        std::memcpy(&right, b + at, 8);
        if (left != right) break;
    }
#endif
    while (at < bytes && a[at] == b[at])
        ++at;
    return at;
}

void kCopyChangedRows(const uint8_t *from, int64_t fromPitch, uint8_t *to, int64_t toPitch, int64_t rowBytes,
                      int32_t height, std::vector<KRowBand> &changed) {
    changed.clear();
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t *source = from + row * fromPitch;
        uint8_t *target = to + row * toPitch;
        // The part before the first difference is left as it is: a changed
        // row costs about one copy, compared or copied, not both.
        const size_t start = kFirstDifference(source, target, size_t(rowBytes));
        if (start == size_t(rowBytes)) continue;
        std::memcpy(target + start, source + start, size_t(rowBytes) - start);
        if (!changed.empty() && row - changed.back().bottom < kBandGap) {
            changed.back().bottom = row + 1;
        } else if (changed.size() == kMaxBands) {
            changed.back().bottom = row + 1;
        } else {
            changed.push_back({row, row + 1});
        }
    }
}

void kCopyRedrawnRows(const uint8_t *from, int64_t fromPitch, uint8_t *to, int64_t toPitch, int64_t rowBytes,
                      int32_t top, int32_t bottom, const std::vector<std::pair<int32_t, int32_t>> *redrawn,
                      KShownRows &shown, std::vector<KRowBand> &changed) {
    // The rows to look at, as sorted bands that do not touch.
    std::vector<KRowBand> look;
    auto add = [&](int32_t first, int32_t end) {
        first = std::max(first, top);
        end = std::min(end, bottom);
        if (first < end) look.push_back({first, end});
    };
    if (redrawn && shown.known) {
        for (const std::pair<int32_t, int32_t> &band : *redrawn)
            add(band.first, band.second);
        for (const KRowBand &band : shown.changed)
            add(band.top, band.bottom);
        std::sort(look.begin(), look.end(),
                  [](const KRowBand &a, const KRowBand &b) { return a.top < b.top; });
        size_t kept = 0;
        for (const KRowBand &band : look) {
            if (kept > 0 && band.top <= look[kept - 1].bottom) {
                look[kept - 1].bottom = std::max(look[kept - 1].bottom, band.bottom);
            } else {
                look[kept++] = band;
            }
        }
        look.resize(kept);
    } else {
        add(top, bottom);
    }
    changed.clear();
    std::vector<KRowBand> part;
    for (const KRowBand &band : look) {
        kCopyChangedRows(from + int64_t(band.top) * fromPitch, fromPitch, to + int64_t(band.top) * toPitch, toPitch,
                         rowBytes, band.bottom - band.top, part);
        for (const KRowBand &rows : part)
            changed.push_back({band.top + rows.top, band.top + rows.bottom});
    }
    shown.known = true;
    shown.changed = changed;
}
