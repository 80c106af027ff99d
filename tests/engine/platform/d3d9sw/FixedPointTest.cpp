// The rounding steps the reference pipeline and the fast paths share.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/platform/d3d9sw/FixedPoint.h"

namespace d3d9swtest {
namespace {

// A position snaps to the nearest 1/256 pixel, halves upwards, on either
// side of zero: the floor of value x 256 + 1/2.
TEST(FixedPointTest, PositionsSnapToTheNearestSubPixelWithHalvesUp) {
    const double halfStep = 0.5 / 256.0, tiny = 1e-12;
    const double values[] = {0.0,
                             -0.0,
                             halfStep,
                             -halfStep,
                             halfStep - tiny,
                             -halfStep - tiny,
                             -halfStep + tiny,
                             1.0,
                             -1.0,
                             -1.0 - halfStep,
                             100.25,
                             -100.25,
                             -3.0 / 512.0,
                             1199.999,
                             -8191.99999,
                             8191.99999,
                             1e9 + 0.3,
                             -1e9 - 0.3};
    for (double value : values) {
        const int64_t floored = int64_t(std::floor(value * 256.0 + 0.5));
        EXPECT_EQ(d3d9sw::snapToSubPixel(value), floored) << "value " << value;
    }
    EXPECT_EQ(d3d9sw::snapToSubPixel(-halfStep), 0);
    EXPECT_EQ(d3d9sw::snapToSubPixel(-halfStep - tiny), -1);
    EXPECT_EQ(d3d9sw::snapToSubPixel(-1.0 - halfStep), -256);
}

} // namespace
} // namespace d3d9swtest
