#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>

#include "engine/core/KImage.h"
#include "engine/core/KImageHandler.h"
#include "engine/core/KImageHandlerJpg.h"
#include "tests/engine/core/KImageTestSupport.h"

namespace {

using namespace imagetest;

Bytes encode(KImage &image, int quality = 94) {
    KImageHandlerJpg handler;
    unsigned char *data = nullptr;
    size_t size = 0;
    EXPECT_TRUE(handler.encode(&data, &size, &image, quality));
    Bytes out(data, data + size);
    std::free(data);
    return out;
}

// A smooth colour picture, the kind JPEG keeps well.
void paintGradient(KImage &image, int width, int height) {
    makeImage(image, width, height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) setPixel(image, x, y, {x * 255 / (width - 1), y * 255 / (height - 1), 128, 255});
}

int largestDifference(const KImage &a, const KImage &b, int rows) {
    int worst = 0;
    for (int y = 0; y < rows; y++) {
        for (int x = 0; x < a.width; x++) {
            Rgba p = pixelAt(a, x, y), q = pixelAt(b, x, y);
            worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    }
    return worst;
}

// Tolerance: at quality 94 a smooth gradient comes back within 8 levels per
// channel.
constexpr int kTolerance = 8;

TEST(KImageHandlerJpg, EncodeThenDecodeIsCloseToTheOriginal) {
    KImage image;
    paintGradient(image, 48, 40);
    Bytes jpeg = encode(image);
    ASSERT_GT(jpeg.size(), 4u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);

    KImage decoded;
    KImageHandlerJpg handler;
    ASSERT_TRUE(handler.decode(jpeg.data(), jpeg.size(), &decoded));
    ASSERT_EQ(decoded.width, 48);
    ASSERT_EQ(decoded.height, 40);
    EXPECT_FALSE(decoded.isGray);
    EXPECT_FALSE(decoded.hasAlpha);
    EXPECT_LE(largestDifference(image, decoded, 40), kTolerance);
    EXPECT_EQ(pixelAt(decoded, 10, 10).a, 255);
}

TEST(KImageHandlerJpg, GreyPicturesUseOneComponentFromTheGreenChannel) {
    KImage image;
    makeImage(image, 16, 16, true);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) setPixel(image, x, y, {0, x * 16, 255, 255}); // red and blue are ignored
    Bytes jpeg = encode(image);

    KImage decoded;
    KImageHandlerJpg handler;
    ASSERT_TRUE(handler.decode(jpeg.data(), jpeg.size(), &decoded));
    EXPECT_TRUE(decoded.isGray);
    for (int x = 0; x < 16; x++) {
        Rgba p = pixelAt(decoded, x, 5);
        EXPECT_EQ(p.r, p.g);
        EXPECT_EQ(p.b, p.g);
        EXPECT_NEAR(p.g, x * 16, kTolerance);
    }
}

TEST(KImageHandlerJpg, LowerQualityGivesASmallerFile) {
    KImage image;
    paintGradient(image, 64, 64);
    for (int y = 0; y < 64; y += 3) setPixel(image, y, y, {0, 0, 0, 255});
    EXPECT_LT(encode(image, 10).size(), encode(image, 94).size());
    EXPECT_EQ(encode(image, -5), encode(image, 1));
    EXPECT_EQ(encode(image, 400), encode(image, 100));
}

TEST(KImageHandlerJpg, ATruncatedFileStillDecodesWhatItHas) {
    KImage image;
    paintGradient(image, 64, 64);
    Bytes jpeg = encode(image);
    // Cut halfway through the scan data, after the start-of-scan marker.
    size_t scan = 0;
    for (size_t i = 0; i + 1 < jpeg.size(); i++) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) scan = i;
    }
    ASSERT_GT(scan, 0u);
    Bytes cut(jpeg.begin(), jpeg.begin() + scan + (jpeg.size() - scan) / 2);

    KImage decoded;
    KImageHandlerJpg handler;
    ASSERT_TRUE(handler.decode(cut.data(), cut.size(), &decoded));
    ASSERT_EQ(decoded.width, 64);
    ASSERT_EQ(decoded.height, 64);
    EXPECT_LE(largestDifference(image, decoded, 8), kTolerance);   // the top rows were in the file
    EXPECT_GT(largestDifference(image, decoded, 64), kTolerance);  // the bottom ones were made up
}

TEST(KImageHandlerJpg, FourComponentFilesAreRefused) {
    // A CMYK file written by the library itself.
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = 8;
    cinfo.image_height = 8;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    unsigned char row[32] = {};
    JSAMPROW rows[1] = {row};
    while (cinfo.next_scanline < 8) jpeg_write_scanlines(&cinfo, rows, 1);
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes cmyk(buffer, buffer + size);
    std::free(buffer);

    LogCapture log;
    KImage decoded;
    KImageHandlerJpg handler;
    EXPECT_FALSE(handler.decode(cmyk.data(), cmyk.size(), &decoded));
    EXPECT_EQ(decoded.pixels, nullptr);
    EXPECT_TRUE(log.contains("Jpeg: unsupported number of color components (4)"));
}

TEST(KImageHandlerJpg, ADamagedFileIsReportedOnceThroughTheLogAndNeverOnStderr) {
    // An APP1 segment whose length runs 65 KiB past the end of a 6-byte file.
    const Bytes file = {0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xFF};
    LogCapture log;
    testing::internal::CaptureStderr();
    KImage image;
    KImageHandlerJpg handler;
    EXPECT_FALSE(handler.decode(file.data(), file.size(), &image));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    std::vector<std::string> lines = log.messages();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Jpeg: damaged or unusable image: ", 0), 0u) << lines[0];
}

TEST(KImageHandlerJpg, AnEncodingErrorIsAFailedCall) {
    // Wider than the library's 65500-pixel limit: the library raises an error,
    // and the process goes on.
    KImage image;
    makeImage(image, 65501, 1);
    std::memset(image.pixels, 0x40, 65501 * 4);
    KImageHandlerJpg handler;
    unsigned char *data = nullptr;
    size_t size = 0;
    EXPECT_FALSE(handler.encode(&data, &size, &image, 94));
    EXPECT_EQ(data, nullptr);

    KImage empty;
    EXPECT_FALSE(handler.encode(&data, &size, &empty, 94));

    // The handler is still usable afterwards.
    KImage small;
    paintGradient(small, 8, 8);
    EXPECT_FALSE(encode(small).empty());
}

TEST(KImageHandlerJpg, DamagedFilesFailCleanly) {
    KImage image;
    paintGradient(image, 24, 24);
    const Bytes good = encode(image);
    KImageHandlerJpg handler;

    const std::vector<Bytes> bad = {
        {},
        {0xFF},
        {0xFF, 0xD8},
        {0xFF, 0xD8, 0xFF},
        {0x00, 0x01, 0x02, 0x03, 0x04},
        Bytes(good.begin(), good.begin() + 20), // inside the first marker segments
    };
    for (const auto &input : bad) {
        KImage decoded;
        EXPECT_FALSE(handler.decode(input.data(), input.size(), &decoded)) << input.size();
        EXPECT_EQ(decoded.pixels, nullptr);
    }
    KImage decoded;
    EXPECT_FALSE(handler.decode(nullptr, 0, &decoded));

    Damage damage(99);
    std::vector<Bytes> inputs;
    for (int i = 0; i < 300; i++) inputs.push_back(damage.mutate(good));
    decodeAll(handler, inputs);
}

// Gathers what decodeRows gives; refuses the size when told to.
struct RowLog : KImageRows {
    bool start(int32_t w, int32_t h, bool isGray, bool withAlpha) override {
        ++starts;
        width = w, height = h, gray = isGray, alpha = withAlpha;
        return accept;
    }
    void row(int32_t y, const uint32_t *pixels) override {
        order.push_back(y);
        rows.insert(rows.end(), pixels, pixels + width);
    }
    bool accept = true;
    int32_t starts = 0, width = 0, height = 0;
    bool gray = false, alpha = true;
    std::vector<int32_t> order;
    std::vector<uint32_t> rows;
};

TEST(KImageHandlerJpg, RowByRowGivesDecodesPixelsFromTheTopAndFailsAsDecodeDoes) {
    KImageHandlerJpg handler;
    ASSERT_TRUE(handler.decodesRows());
    KImage colour, grey;
    paintGradient(colour, 37, 23);
    makeImage(grey, 5, 9, true);
    for (int y = 0; y < 9; y++)
        for (int x = 0; x < 5; x++) setPixel(grey, x, y, {x * 50, x * 50, x * 50, 255});
    for (KImage *source : {&colour, &grey}) {
        const Bytes jpeg = encode(*source);
        // Cut short too, halfway through the scan data: the rows the file
        // still has, and the made-up rest.
        size_t scan = 0;
        for (size_t i = 0; i + 1 < jpeg.size(); i++)
            if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) scan = i;
        for (const Bytes &input : {jpeg, Bytes(jpeg.begin(), jpeg.begin() + scan + (jpeg.size() - scan) / 2)}) {
            KImage whole;
            ASSERT_TRUE(handler.decode(input.data(), input.size(), &whole));
            RowLog log;
            ASSERT_TRUE(handler.decodeRows(input.data(), input.size(), log));
            EXPECT_EQ(log.starts, 1);
            EXPECT_EQ(std::make_pair(log.width, log.height), std::make_pair(whole.width, whole.height));
            EXPECT_EQ(log.gray, whole.isGray);
            EXPECT_FALSE(log.alpha);
            std::vector<int32_t> topDown(size_t(whole.height));
            for (int32_t y = 0; y < whole.height; y++) topDown[size_t(y)] = y;
            EXPECT_EQ(log.order, topDown);
            EXPECT_EQ(log.rows, std::vector<uint32_t>(whole.pixels, whole.pixels + size_t(whole.width) * whole.height));
        }
    }

    // A receiver that refuses the size ends the decode before any row; a
    // damaged header never reaches the receiver.
    const Bytes jpeg = encode(colour);
    RowLog refusing;
    refusing.accept = false;
    EXPECT_FALSE(handler.decodeRows(jpeg.data(), jpeg.size(), refusing));
    EXPECT_EQ(refusing.starts, 1);
    EXPECT_TRUE(refusing.order.empty());
    RowLog damaged;
    EXPECT_FALSE(handler.decodeRows(jpeg.data(), 20, damaged));
    EXPECT_EQ(damaged.starts, 0);
}

} // namespace
