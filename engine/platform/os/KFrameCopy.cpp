#include "engine/platform/os/KFrameCopy.h"

#include <cmath>
#include <cstring>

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

void kCopyChangedRows(const uint8_t *from, int64_t fromPitch, uint8_t *to, int64_t toPitch, int64_t rowBytes,
                      int32_t height, std::vector<KRowBand> &changed) {
    changed.clear();
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t *source = from + row * fromPitch;
        uint8_t *target = to + row * toPitch;
        if (std::memcmp(source, target, size_t(rowBytes)) == 0) continue;
        std::memcpy(target, source, size_t(rowBytes));
        if (!changed.empty() && row - changed.back().bottom < kBandGap) {
            changed.back().bottom = row + 1;
        } else if (changed.size() == kMaxBands) {
            changed.back().bottom = row + 1;
        } else {
            changed.push_back({row, row + 1});
        }
    }
}
