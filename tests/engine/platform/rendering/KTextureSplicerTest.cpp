#include "engine/platform/rendering/KTextureSplicer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Record {
    float x0, y0, x1, y1;
    int32_t texture;
    float tx, ty;
    bool operator==(const Record &) const = default;
};

std::vector<Record> toRecords(const KTextureSplice *records, int32_t count) {
    std::vector<Record> out;
    for (int32_t i = 0; i < count; ++i) {
        const KTextureSplice &r = records[i];
        out.push_back({r.srcX0, r.srcY0, r.srcX1, r.srcY1, r.texture, r.texX, r.texY});
    }
    return out;
}

std::ostream &operator<<(std::ostream &os, const Record &r) {
    return os << "(" << r.x0 << "," << r.y0 << ")-(" << r.x1 << "," << r.y1 << ") t" << r.texture << " at ("
              << r.tx << "," << r.ty << ")";
}

struct SpliceCase {
    uint32_t width, height;
    std::vector<Record> expected;
};

// [SECTION] spliceImage

TEST(TextureSplicerTest, SpliceImageGivesTheLayoutOfEachSize) {
    const std::vector<SpliceCase> cases = {
        {512, 512, {{0, 0, 512, 512, 0, 0, 0}}},
        {511, 511, {{0, 0, 511, 511, 0, 0, 0}}},
        {100, 100, {{0, 0, 100, 100, 0, 0, 0}, {0, 99, 100, 100, 0, 0, 100}, {99, 0, 100, 100, 0, 100, 0}}},
        {1, 1, {{0, 0, 1, 1, 0, 0, 0}, {0, 0, 1, 1, 0, 0, 1}, {0, 0, 1, 1, 0, 1, 0}}},
        {600,
         400,
         {{0, 0, 512, 400, 1, 0, 0},
          {0, 399, 512, 400, 1, 0, 400},
          {511, 0, 600, 400, 0, 0, 0},
          {511, 399, 600, 400, 0, 0, 400},
          {599, 0, 600, 400, 0, 89, 0}}},
        {800,
         600,
         {{0, 0, 512, 512, 0, 0, 0},
          {0, 511, 512, 600, 1, 0, 0},
          {511, 0, 800, 422, 1, 0, 90},
          {511, 421, 733, 600, 1, 290, 91},
          {511, 421, 733, 422, 1, 290, 90},
          {732, 421, 800, 600, 1, 290, 272},
          {732, 421, 800, 422, 1, 290, 271}}},
        {1024,
         768,
         {{0, 0, 512, 512, 0, 0, 0},
          {512, 0, 1024, 512, 1, 0, 0},
          {0, 512, 512, 768, 2, 0, 0},
          {512, 512, 1024, 768, 3, 0, 0}}},
        {4096, 4096, {{0, 0, 4096, 4096, 0, 0, 0}}},
    };
    for (const SpliceCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        KTextureSplice records[32];
        std::memset(static_cast<void *>(records), 0x7F, sizeof records);
        int32_t count = KTextureSplicer::spliceImage(records, c.width, c.height);
        EXPECT_EQ(toRecords(records, count), c.expected);
        // The fixed layouts end on an all-zero record.
        if ((c.width == 800 && c.height == 600) || (c.width == 1024 && c.height == 768)) {
            EXPECT_EQ(toRecords(records + count, 1), (std::vector<Record>{{0, 0, 0, 0, 0, 0, 0}}));
        }
    }
}

TEST(TextureSplicerTest, AWidePictureNeedsOneRestartAndEndsOnTwoTextures) {
    EXPECT_TRUE(KTextureSplicer::pack(600, 400));
    EXPECT_EQ(KTextureSplicer::textureCount(), 2);
    EXPECT_EQ(KTextureSplicer::spliceCount(), 5);
}

TEST(TextureSplicerTest, A2048PictureFillsSixteenTexturesWithoutStrips) {
    KTextureSplice records[32];
    ASSERT_EQ(KTextureSplicer::spliceImage(records, 2048, 2048), 16);
    bool seenTexture[16] = {};
    bool seenPlace[4][4] = {};
    for (const Record &r : toRecords(records, 16)) {
        EXPECT_EQ(r.x1 - r.x0, 512);
        EXPECT_EQ(r.y1 - r.y0, 512);
        EXPECT_EQ(r.tx, 0);
        EXPECT_EQ(r.ty, 0);
        ASSERT_TRUE(r.texture >= 0 && r.texture < 16);
        EXPECT_FALSE(seenTexture[r.texture]);
        seenTexture[r.texture] = true;
        seenPlace[int(r.x0) / 512][int(r.y0) / 512] = true;
    }
    for (auto &column : seenPlace)
        for (bool seen : column) EXPECT_TRUE(seen);
}

TEST(TextureSplicerTest, APictureBeyondThirtyTwoTexturesFailsToPackAndSaysWhy) {
    EXPECT_FALSE(KTextureSplicer::pack(4096, 4096));
    EXPECT_STREQ(KTextureSplicer::lastError(), "Out of Textures");
}

TEST(TextureSplicerTest, SplittingRefusesASplitNodeAndAFullTable) {
    KTextureSplicer::reset();
    ASSERT_TRUE(KTextureSplicer::addTexture());
    ASSERT_TRUE(KTextureSplicer::splitTextureNode(0, 100, 100));
    EXPECT_FALSE(KTextureSplicer::splitTextureNode(0, 10, 10));
    EXPECT_STREQ(KTextureSplicer::lastError(), "NULL Node Pointer");
    KTextureSplicer::reset();
    for (int32_t i = 0; i < 32; ++i) ASSERT_TRUE(KTextureSplicer::addTexture());
    EXPECT_FALSE(KTextureSplicer::addTexture());
    EXPECT_STREQ(KTextureSplicer::lastError(), "Out of Textures");
    // Of equal free nodes the later wins.
    EXPECT_EQ(KTextureSplicer::findLargestFreeNode(), 31);
}

// [SECTION] Drawing pieces

TEST(TextureSplicerTest, DrawPiecesCoverThePictureOncePassingOverStrips) {
    KTextureSplice records[32];
    int32_t count = KTextureSplicer::spliceImage(records, 100, 100);
    KTextureSplice pieces[32];
    int32_t made = KTextureSplicer::buildDrawPieces(count, records, 100, 100, pieces);
    EXPECT_EQ(toRecords(pieces, made), (std::vector<Record>{{0, 0, 100, 100, 0, 0, 0}}));
    EXPECT_EQ(KTextureSplicer::buildDrawPieces(count, records, 100, 0, pieces), 0);

    // The overlapping pieces of 800 x 600 are taken once each place.
    count = KTextureSplicer::spliceImage(records, 800, 600);
    made = KTextureSplicer::buildDrawPieces(count, records, 800, 600, pieces);
    double area = 0;
    for (int32_t i = 0; i < made; ++i)
        area += double(pieces[i].srcX1 - pieces[i].srcX0) * (pieces[i].srcY1 - pieces[i].srcY0);
    EXPECT_GE(area, 800.0 * 600.0);
    EXPECT_EQ(toRecords(pieces, 1), (std::vector<Record>{{0, 0, 512, 512, 0, 0, 0}}));
}

TEST(TextureSplicerTest, DrawPiecesStopAtTheCallersRoom) {
    KTextureSplice records[32];
    ASSERT_EQ(KTextureSplicer::spliceImage(records, 2048, 2048), 16);
    KTextureSplice pieces[4];
    EXPECT_EQ(KTextureSplicer::buildDrawPieces(16, records, 2048, 2048, pieces, 4), 4);
}

// [SECTION] Clipping and interpolation

float signedArea(const float *t) {
    return (t[2] - t[0]) * (t[5] - t[1]) - (t[4] - t[0]) * (t[3] - t[1]);
}

TEST(TextureSplicerTest, ClipTriangleKeepsInsideDropsOutsideAndCountsTheLineAsInside) {
    float out[16 * 6];
    ASSERT_EQ(KTextureSplicer::clipTriangle(1, 1, 5, 1, 1, 5, 0, 0, 10, 10, out), 1);
    EXPECT_EQ(std::vector<float>(out, out + 6), (std::vector<float>{1, 1, 5, 1, 1, 5}));
    EXPECT_EQ(KTextureSplicer::clipTriangle(20, 20, 25, 20, 20, 25, 0, 0, 10, 10, out), 0);
    // Corners exactly on the sides.
    ASSERT_EQ(KTextureSplicer::clipTriangle(0, 0, 10, 0, 0, 10, 0, 0, 10, 10, out), 1);
    EXPECT_EQ(std::vector<float>(out, out + 6), (std::vector<float>{0, 0, 10, 0, 0, 10}));
}

TEST(TextureSplicerTest, ATriangleCutByAllFourSidesStaysWithinTheRectangleAndKeepsItsOrientation) {
    float out[16 * 6];
    int32_t made = KTextureSplicer::clipTriangle(-50, -10, 60, -20, 5, 80, 0, 0, 10, 10, out);
    ASSERT_GT(made, 0);
    ASSERT_LE(made, 16);
    double area = 0;
    for (int32_t t = 0; t < made; ++t) {
        for (int32_t k = 0; k < 3; ++k) {
            EXPECT_GE(out[t * 6 + k * 2], 0.0f);
            EXPECT_LE(out[t * 6 + k * 2], 10.0f);
            EXPECT_GE(out[t * 6 + k * 2 + 1], 0.0f);
            EXPECT_LE(out[t * 6 + k * 2 + 1], 10.0f);
        }
        float a = signedArea(out + t * 6);
        EXPECT_GE(a, 0.0f); // the input is counter-clockwise in these axes
        area += a;
    }
    // The rectangle lies wholly inside the triangle.
    EXPECT_NEAR(area / 2, 100.0, 1e-3);
}

TEST(TextureSplicerTest, InterpolationMapsEachCornerToItsImage) {
    const float A[2] = {0, 0}, B[2] = {10, 0}, C[2] = {0, 10};
    const float a[2] = {100, 200}, b[2] = {140, 210}, c[2] = {90, 260};
    const float D = (B[0] - A[0]) * (C[1] - A[1]) - (C[0] - A[0]) * (B[1] - A[1]);
    const float *sources[3] = {A, B, C}, *images[3] = {a, b, c};
    for (int32_t i = 0; i < 3; ++i) {
        float x, y;
        interpolateTriangleUV(D, A, B, C, sources[i], a, b, c, &x, &y);
        EXPECT_FLOAT_EQ(x, images[i][0]);
        EXPECT_FLOAT_EQ(y, images[i][1]);
    }
    const float mid[2] = {5, 5};
    float x, y;
    interpolateTriangleUV(D, A, B, C, mid, a, b, c, &x, &y);
    EXPECT_FLOAT_EQ(x, 115);
    EXPECT_FLOAT_EQ(y, 235);
}

} // namespace
