#include "engine/platform/video/YCbCrTerms.h"

#include <gtest/gtest.h>

namespace {

// The fixed-point green stands in for the double expression only if it
// gives the same byte for every luma, Cb and Cr a movie can hold.
TEST(YCbCrTermsTest, FixedPointGreenGivesTheDoublesBytesForEveryLumaAndChroma) {
    const ycbcr::Terms &terms = ycbcr::terms();
    int differing = 0;
    unsigned firstLuma = 0, firstCb = 0, firstCr = 0;
    for (unsigned cb = 0; cb < 256; ++cb)
        for (unsigned cr = 0; cr < 256; ++cr) {
            const int64_t chroma = terms.greenChroma(cb, cr);
            for (unsigned luma = 0; luma < 256; ++luma)
                if (terms.green(luma, chroma) != terms.greenByDoubles(luma, cb, cr) && differing++ == 0) {
                    firstLuma = luma;
                    firstCb = cb;
                    firstCr = cr;
                }
        }
    EXPECT_EQ(differing, 0) << "first at luma " << firstLuma << ", Cb " << firstCb << ", Cr " << firstCr;
}

} // namespace
