// The fixed-point steps that the reference pipeline (rasterizer and pixel
// stages) and the span tables' checks share, so that both round alike.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/platform/d3d9sw/D3D9Types.h"

namespace d3d9sw {

// A position in 1/256 pixel, rounded to nearest.
inline int64_t snapToSubPixel(double value) {
    // The floor of a number within reach of 64 bits: truncated, and one
    // down where that went up (a negative one with a fraction). This is
    // std::floor's result without its library call on every corner.
    const double scaled = value * 256.0 + 0.5;
    const int64_t truncated = int64_t(scaled);
    return truncated - (double(truncated) > scaled ? 1 : 0);
}

// The first pixel whose centre is at or after `position` (1/256 pixel).
inline int64_t firstPixelFrom(int64_t position) {
    return -((-position) >> 8);
}

// The texel `index` addresses in a row or column of `size` texels under an
// addressing mode; CLAMP for the modes the device does not offer.
inline int64_t addressTexel(int64_t index, int64_t size, uint32_t mode) {
    // Every mode leaves a texel inside the row where it is: no division.
    if (index >= 0 && index < size) return index;
    switch (mode) {
    case D3DTADDRESS_WRAP:
        return ((index % size) + size) % size;
    case D3DTADDRESS_MIRROR: {
        int64_t period = ((index % (2 * size)) + 2 * size) % (2 * size);
        return period < size ? period : 2 * size - 1 - period;
    }
    default:
        return std::clamp<int64_t>(index, 0, size - 1);
    }
}

} // namespace d3d9sw
