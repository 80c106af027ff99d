// Frames put on a window without a renderer: the letterbox, the pointer's
// way through it, and the copy that writes only the rows that changed.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/platform/os/KFrameCopy.h"

namespace {

TEST(KLetterbox, TheBackBufferFitsTheWindowWithItsAspectKept) {
    struct Case {
        int32_t backWidth, backHeight, windowWidth, windowHeight;
        KLetterbox box;
    };
    const Case cases[] = {
        {1600, 1200, 1600, 1200, {0, 0, 1600, 1200}}, // the same size
        {1600, 900, 1600, 1200, {0, 150, 1600, 900}}, // bars above and below, not scaled
        {1200, 900, 1600, 900, {200, 0, 1200, 900}},  // bars left and right
        {1200, 900, 1024, 768, {0, 0, 1024, 768}},    // smaller, same aspect
        {640, 480, 1920, 1080, {240, 0, 1440, 1080}}, // larger
        {1000, 3, 999, 999, {0, 498, 999, 2}},        // rounded down, inside the window
        {0, 900, 1600, 900, {0, 0, 0, 0}},            // nothing to show
    };
    for (const Case &c : cases) {
        const KLetterbox box = KLetterbox::fit(c.backWidth, c.backHeight, c.windowWidth, c.windowHeight);
        SCOPED_TRACE(std::to_string(c.backWidth) + "x" + std::to_string(c.backHeight) + " in " +
                     std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight));
        EXPECT_EQ(box.x, c.box.x);
        EXPECT_EQ(box.y, c.box.y);
        EXPECT_EQ(box.width, c.box.width);
        EXPECT_EQ(box.height, c.box.height);
        EXPECT_LE(box.x + box.width, c.windowWidth);
        EXPECT_LE(box.y + box.height, c.windowHeight);
    }
}

TEST(KLetterbox, PointsGoBetweenWindowAndBackBuffer) {
    const KLetterbox box = KLetterbox::fit(1600, 900, 1600, 1200);
    int32_t x = 800, y = 150;
    box.windowToBack(1600, 900, x, y);
    EXPECT_EQ(x, 800);
    EXPECT_EQ(y, 0);
    // On the upper bar: above the buffer.
    x = 4, y = 4;
    box.windowToBack(1600, 900, x, y);
    EXPECT_EQ(y, -146);
    x = 100, y = 899;
    box.backToWindow(1600, 900, x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 1049);

    const KLetterbox half = KLetterbox::fit(1200, 900, 600, 450);
    x = 301, y = 449;
    half.windowToBack(1200, 900, x, y);
    EXPECT_EQ(x, 602);
    EXPECT_EQ(y, 898);
    half.backToWindow(1200, 900, x, y);
    EXPECT_EQ(x, 301);
    EXPECT_EQ(y, 449);
}

TEST(FirstDifference, FindsTheFirstDifferingByteWhereverItIs) {
    // Lengths around the 64-byte step, differences at each edge of it.
    for (size_t bytes : {0u, 1u, 63u, 64u, 65u, 200u}) {
        std::vector<uint8_t> a(bytes, 7), b(bytes, 7);
        EXPECT_EQ(kFirstDifference(a.data(), b.data(), bytes), bytes) << bytes;
        for (size_t at : {0u, 15u, 16u, 63u, 64u, 127u, 130u, 199u}) {
            if (at >= bytes) continue;
            std::vector<uint8_t> c = b;
            c[at] ^= 0x80;
            if (at + 1 < bytes) c[bytes - 1] ^= 1; // a later difference does not count
            EXPECT_EQ(kFirstDifference(a.data(), c.data(), bytes), at) << bytes << " at " << at;
        }
    }
}

class ChangedRows : public ::testing::Test {
protected:
    static constexpr int32_t kWidth = 16;
    static constexpr int32_t kHeight = 200;
    // The window's rows are wider than the frame's.
    static constexpr int64_t kToPitch = (kWidth + 4) * 4;

    ChangedRows()
        : frame(size_t(kWidth) * kHeight, 0x112233), window(size_t(kToPitch / 4) * kHeight, 0xABCDEF) {
        copy();
    }
    void copy() {
        kCopyChangedRows(reinterpret_cast<const uint8_t *>(frame.data()), kWidth * 4,
                         reinterpret_cast<uint8_t *>(window.data()), kToPitch, kWidth * 4, kHeight, bands);
    }
    void touch(int32_t row) { frame[size_t(row) * kWidth + 5] ^= 0x10; }
    bool windowHoldsTheFrame() const {
        for (int32_t row = 0; row < kHeight; ++row) {
            if (std::memcmp(&frame[size_t(row) * kWidth], &window[size_t(row) * (kToPitch / 4)],
                            kWidth * 4) != 0)
                return false;
            // Beyond the frame's width the window is left alone.
            if (window[size_t(row) * (kToPitch / 4) + kWidth] != 0xABCDEF) return false;
        }
        return true;
    }

    std::vector<uint32_t> frame, window;
    std::vector<KRowBand> bands;
};

TEST_F(ChangedRows, OnlyTheRowsThatDifferAreWrittenAndListed) {
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0].top, 0);
    EXPECT_EQ(bands[0].bottom, kHeight);
    EXPECT_TRUE(windowHoldsTheFrame());

    copy();
    EXPECT_TRUE(bands.empty()) << "an unchanged frame writes nothing";

    // Rows close together make one band; rows far apart make two.
    touch(10);
    touch(10 + kBandGap - 1);
    touch(60);
    copy();
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].top, 10);
    EXPECT_EQ(bands[0].bottom, 10 + kBandGap);
    EXPECT_EQ(bands[1].top, 60);
    EXPECT_EQ(bands[1].bottom, 61);
    EXPECT_TRUE(windowHoldsTheFrame());
}

TEST_F(ChangedRows, TheLastBandTakesInTheRestBeyondTheLimit) {
    // Rows just too far apart to join.
    const int32_t step = kBandGap + 1;
    for (int32_t row = 0; row < kHeight; row += step)
        touch(row);
    copy();
    ASSERT_EQ(bands.size(), kMaxBands);
    EXPECT_EQ(bands[1].top, step);
    EXPECT_EQ(bands.back().top, int32_t(kMaxBands - 1) * step);
    EXPECT_EQ(bands.back().bottom, (kHeight - 1) / step * step + 1);
    EXPECT_TRUE(windowHoldsTheFrame());
}

} // namespace
