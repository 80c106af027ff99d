#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/KImage.h"
#include "engine/core/KImageHandlerBmp.h"
#include "tests/engine/core/KImageTestSupport.h"

namespace {

using namespace imagetest;

void put16(Bytes &out, size_t at, uint32_t value) {
    out[at] = static_cast<unsigned char>(value);
    out[at + 1] = static_cast<unsigned char>(value >> 8);
}
void put32(Bytes &out, size_t at, uint32_t value) {
    put16(out, at, value);
    put16(out, at + 2, value >> 16);
}

struct BmpLayout {
    int32_t width = 1;
    int32_t height = 1;
    int bitCount = 24;
    uint32_t compression = 0;
    Bytes palette = {};                // as stored
    std::vector<uint32_t> masks = {};  // red, green, blue, after a 40-byte header
    bool core = false;                 // 12-byte header
    Bytes pixels = {};                 // the pixel data as stored
};

Bytes bmp(const BmpLayout &s) {
    const size_t headerSize = s.core ? 12 : 40;
    Bytes out(14 + headerSize, 0);
    out[0] = 'B';
    out[1] = 'M';
    put32(out, 14, static_cast<uint32_t>(headerSize));
    if (s.core) {
        put16(out, 18, static_cast<uint32_t>(s.width));
        put16(out, 20, static_cast<uint32_t>(s.height));
        put16(out, 22, 1);
        put16(out, 24, static_cast<uint32_t>(s.bitCount));
    } else {
        put32(out, 18, static_cast<uint32_t>(s.width));
        put32(out, 22, static_cast<uint32_t>(s.height));
        put16(out, 26, 1);
        put16(out, 28, static_cast<uint32_t>(s.bitCount));
        put32(out, 30, s.compression);
    }
    for (uint32_t mask : s.masks) {
        out.resize(out.size() + 4);
        put32(out, out.size() - 4, mask);
    }
    for (unsigned char b : s.palette) out.push_back(b);
    put32(out, 10, static_cast<uint32_t>(out.size()));
    for (unsigned char b : s.pixels) out.push_back(b);
    put32(out, 2, static_cast<uint32_t>(out.size()));
    return out;
}

bool decode(const Bytes &file, KImage &image) {
    KImageHandlerBmp handler;
    return handler.decode(file.data(), file.size(), &image);
}

// Four palette entries: 0 black, 1 red, 2 green, 3 blue (blue, green, red,
// reserved as stored).
const Bytes kPalette = {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};
const Rgba kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

TEST(KImageHandlerBmp, RowsAreStoredBottomUpUnlessTheHeightIsNegative) {
    BmpLayout s;
    s.width = 2;
    s.height = 2;
    // Rows of 6 bytes padded to 8; first stored row: red, green.
    s.pixels = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0};
    KImage image;
    ASSERT_TRUE(decode(bmp(s), image));
    EXPECT_EQ(pixelAt(image, 0, 1), kRed);
    EXPECT_EQ(pixelAt(image, 1, 1), kGreen);
    EXPECT_EQ(pixelAt(image, 0, 0), kBlue);
    EXPECT_EQ(pixelAt(image, 1, 0), kBlack);
    EXPECT_FALSE(image.hasAlpha);
    EXPECT_FALSE(image.isGray);

    s.height = -2;
    ASSERT_TRUE(decode(bmp(s), image));
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(pixelAt(image, 0, 0), kRed);
    EXPECT_EQ(pixelAt(image, 1, 0), kGreen);
    EXPECT_EQ(pixelAt(image, 0, 1), kBlue);
}

TEST(KImageHandlerBmp, PalettedAndDirectDepthsDecode) {
    struct Case {
        BmpLayout layout;
        std::vector<Rgba> row;
        bool alpha;
    } cases[] = {
        {{.width = 9, .bitCount = 1, .palette = kPalette, .pixels = {0xA5, 0x80, 0, 0}},
         {kRed, kBlack, kRed, kBlack, kBlack, kRed, kBlack, kRed, kRed}, false},
        {{.width = 3, .bitCount = 4, .palette = kPalette, .pixels = {0x12, 0x30, 0, 0}}, {kRed, kGreen, kBlue}, false},
        {{.width = 3, .bitCount = 8, .palette = kPalette, .pixels = {3, 2, 1, 0}}, {kBlue, kGreen, kRed}, false},
        {{.width = 2, .bitCount = 16, .pixels = {0xFF, 0x7F, 0x1F, 0x00}},
         {{248, 248, 248, 255}, {0, 0, 248, 255}}, false},
        {{.width = 1, .bitCount = 32, .pixels = {1, 2, 3, 4}}, {{3, 2, 1, 4}}, true},
        // 12-byte core header: 16-bit sizes, 3-byte palette entries.
        {{.width = 2, .bitCount = 8, .palette = {0, 0, 0, 255, 0, 0}, .core = true, .pixels = {1, 0, 0, 0}},
         {kBlue, kBlack}, false},
    };
    for (const auto &c : cases) {
        KImage image;
        ASSERT_TRUE(decode(bmp(c.layout), image)) << c.layout.bitCount;
        ASSERT_EQ(image.width, int(c.row.size()));
        EXPECT_EQ(image.hasAlpha, c.alpha);
        for (size_t x = 0; x < c.row.size(); x++) EXPECT_EQ(pixelAt(image, int(x), 0), c.row[x]) << c.layout.bitCount << " " << x;
    }
}

TEST(KImageHandlerBmp, BitFieldsDecodeTheKnownMasksAndRefuseOthers) {
    struct Case {
        int bitCount;
        std::vector<uint32_t> masks;
        Bytes pixel;
        Rgba expected;
        bool alpha;
    } cases[] = {
        {16, {0x7C00, 0x03E0, 0x001F}, {0xFF, 0x7F, 0, 0}, {248, 248, 248, 255}, false},
        {16, {0xF800, 0x07E0, 0x001F}, {0xE0, 0x07, 0, 0}, {0, 252, 0, 255}, false},
        {16, {0xF800, 0x07E0, 0x001F}, {0x00, 0xF8, 0, 0}, {248, 0, 0, 255}, false},
        {32, {0xFF000000, 0x00FF0000, 0x0000FF00}, {9, 1, 2, 3}, {3, 2, 1, 255}, false},
        {32, {0x00FF0000, 0x0000FF00, 0x000000FF}, {1, 2, 3, 4}, {3, 2, 1, 4}, true},
    };
    for (const auto &c : cases) {
        KImage image;
        BmpLayout s{.bitCount = c.bitCount, .compression = 3, .masks = c.masks, .pixels = c.pixel};
        ASSERT_TRUE(decode(bmp(s), image)) << c.masks[0];
        EXPECT_EQ(pixelAt(image, 0, 0), c.expected) << c.masks[0];
        EXPECT_EQ(image.hasAlpha, c.alpha);
    }

    // Masks it cannot read give a failure, not an undecoded picture.
    KImage image;
    BmpLayout odd{.bitCount = 16, .compression = 3, .masks = {0x0F00, 0x00F0, 0x000F}, .pixels = {1, 2, 0, 0}};
    EXPECT_FALSE(decode(bmp(odd), image));
    EXPECT_EQ(image.pixels, nullptr);
}

TEST(KImageHandlerBmp, RLE8DecodesRunsMovesAndAbsoluteRuns) {
    // 4 × 3, bottom-up. Row 0 (bottom): a run of 2 red, end of line. Row 1:
    // absolute run of 3 (padded), end of line. Row 2: move 2 right, one blue,
    // end of bitmap. Skipped pixels keep the first four palette bytes.
    BmpLayout s{.width = 4, .height = 3, .bitCount = 8, .compression = 1, .palette = kPalette};
    s.palette[0] = 7, s.palette[1] = 8, s.palette[2] = 9, s.palette[3] = 10;
    s.pixels = {2, 1, 0, 0, 0, 3, 3, 2, 1, 0, 0, 0, 0, 2, 2, 0, 1, 3, 0, 1};
    const Rgba skipped{7, 8, 9, 10};
    KImage image;
    ASSERT_TRUE(decode(bmp(s), image));
    const Rgba rows[3][4] = {
        {skipped, skipped, kBlue, skipped},  // top: the third stored row
        {kBlue, kGreen, kRed, skipped},
        {kRed, kRed, skipped, skipped},
    };
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 4; x++) EXPECT_EQ(pixelAt(image, x, y), rows[y][x]) << x << "," << y;
}

TEST(KImageHandlerBmp, RLE8WithAnEndOfLineOnEveryRowDecodesEachRowSeparately) {
    BmpLayout s{.width = 3, .height = 3, .bitCount = 8, .compression = 1, .palette = kPalette};
    s.pixels = {1, 1, 0, 0, 2, 2, 0, 0, 3, 3, 0, 0};
    KImage image;
    ASSERT_TRUE(decode(bmp(s), image)); // no end-of-bitmap code: the rows are done
    const Rgba colour[3] = {kBlue, kGreen, kRed};
    const Rgba fill{0, 0, 0, 0};
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 3; x++) EXPECT_EQ(pixelAt(image, x, y), x < 3 - y ? colour[y] : fill) << x << "," << y;
    // A run longer than the row carries on at the start of the next one.
    s.pixels = {5, 1, 0, 1};
    ASSERT_TRUE(decode(bmp(s), image));
    EXPECT_EQ(pixelAt(image, 2, 2), kRed);
    EXPECT_EQ(pixelAt(image, 1, 1), kRed);
    EXPECT_EQ(pixelAt(image, 2, 1), fill);
}

TEST(KImageHandlerBmp, RLEPicturesLargerThanTheirDataCanFillAreRefused) {
    // 56 bytes that declare 8192 × 8192: two bytes of run data give at most
    // 255 pixels.
    BmpLayout huge{.width = 8192, .height = 8192, .bitCount = 8, .compression = 1, .pixels = {0, 1}};
    KImage image;
    EXPECT_EQ(bmp(huge).size(), 56u);
    EXPECT_FALSE(decode(bmp(huge), image));
    huge.compression = 2;
    huge.bitCount = 4;
    EXPECT_FALSE(decode(bmp(huge), image));
    // Runs of 255 fill a picture of that many pixels.
    BmpLayout full{.width = 510,
                   .height = 1,
                   .bitCount = 8,
                   .compression = 1,
                   .palette = kPalette,
                   .pixels = {255, 1, 255, 1, 0, 1}};
    ASSERT_TRUE(decode(bmp(full), image));
    EXPECT_EQ(pixelAt(image, 509, 0), kRed);
}

TEST(KImageHandlerBmp, RLE4AlternatesNibbles) {
    BmpLayout s{.width = 5, .height = 2, .bitCount = 4, .compression = 2, .palette = kPalette};
    // Bottom row: run of 5 alternating 1 and 2. Top row: absolute run of 3
    // nibbles 3, 2, 1 (2 bytes, already even), end of bitmap.
    s.pixels = {5, 0x12, 0, 0, 0, 3, 0x32, 0x10, 0, 1};
    KImage image;
    ASSERT_TRUE(decode(bmp(s), image));
    const Rgba bottom[5] = {kRed, kGreen, kRed, kGreen, kRed};
    for (int x = 0; x < 5; x++) EXPECT_EQ(pixelAt(image, x, 1), bottom[x]) << x;
    EXPECT_EQ(pixelAt(image, 0, 0), kBlue);
    EXPECT_EQ(pixelAt(image, 1, 0), kGreen);
    EXPECT_EQ(pixelAt(image, 2, 0), kRed);
}

TEST(KImageHandlerBmp, UnsupportedLayoutsAreLoggedAndFail) {
    struct Case {
        BmpLayout layout;
        const char *message;
    } cases[] = {
        {{.bitCount = 2, .pixels = {0, 0, 0, 0}}, "BMP: unsupported bit depth of 2 for uncompressed data"},
        {{.bitCount = 4, .compression = 1, .pixels = {0, 1}}, "BMP: unsupported bit depth of 4 for RLE8 method"},
        {{.bitCount = 8, .compression = 2, .pixels = {0, 1}}, "BMP: unsupported bit depth of 8 for RLE4 method"},
        {{.bitCount = 24, .compression = 3, .masks = {0, 0, 0}, .pixels = {0, 0, 0, 0}},
         "BMP: unsupported bit depth of 24 for bitfields method"},
        {{.compression = 4, .pixels = {0, 0, 0, 0}}, "BMP: unsupported compression method 4"},
    };
    for (const auto &c : cases) {
        LogCapture log;
        KImage image;
        EXPECT_FALSE(decode(bmp(c.layout), image)) << c.message;
        EXPECT_TRUE(log.contains(c.message)) << c.message;
    }
}

TEST(KImageHandlerBmp, EncodeWritesPaddedBottomUpRows) {
    KImage image;
    makeImage(image, 3, 2);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++) setPixel(image, x, y, {x + 1, y + 1, 9, 255});
    KImageHandlerBmp handler;
    unsigned char *data = nullptr;
    size_t size = 0;
    ASSERT_TRUE(handler.encode(&data, &size, &image, 94));
    Bytes file(data, data + size);
    std::free(data);
    ASSERT_EQ(file.size(), 54u + 12 * 2);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[2], 54 + 24);
    EXPECT_EQ(file[10], 54);
    EXPECT_EQ(file[14], 40);
    EXPECT_EQ(file[18], 3);
    EXPECT_EQ(file[22], 2);
    EXPECT_EQ(file[26], 1);
    EXPECT_EQ(file[28], 24);
    EXPECT_EQ(file[38] | (file[39] << 8), 2835);
    EXPECT_EQ(file[42] | (file[43] << 8), 2835);
    // First stored row is the bottom one: blue, green, red; then 3 zeros.
    EXPECT_EQ((Bytes(file.begin() + 54, file.begin() + 66)), (Bytes{9, 2, 1, 9, 2, 2, 9, 2, 3, 0, 0, 0}));

    KImage decoded;
    ASSERT_TRUE(decode(file, decoded));
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++) EXPECT_EQ(pixelAt(decoded, x, y), pixelAt(image, x, y));

    // With alpha: 32 bits, no padding, alpha kept.
    image.hasAlpha = true;
    setPixel(image, 1, 0, {5, 6, 7, 8});
    ASSERT_TRUE(handler.encode(&data, &size, &image, 94));
    file.assign(data, data + size);
    std::free(data);
    ASSERT_EQ(file.size(), 54u + 4 * 3 * 2);
    EXPECT_EQ(file[28], 32);
    ASSERT_TRUE(decode(file, decoded));
    EXPECT_TRUE(decoded.hasAlpha);
    EXPECT_EQ(pixelAt(decoded, 1, 0), (Rgba{5, 6, 7, 8}));
}

TEST(KImageHandlerBmp, DamagedFilesFailCleanly) {
    const BmpLayout rle{.width = 4, .height = 2, .bitCount = 8, .compression = 1, .palette = kPalette};
    auto withRle = [&](Bytes data) {
        BmpLayout s = rle;
        s.pixels = std::move(data);
        return bmp(s);
    };
    Bytes offsetPastEnd = bmp({.pixels = {0, 0, 0, 0}});
    put32(offsetPastEnd, 10, 1000);
    Bytes tooShortHeader = bmp({.pixels = {0, 0, 0, 0}});
    put32(tooShortHeader, 14, 20);

    const Bytes plain = bmp({});
    const std::vector<Bytes> failing = {
        {},
        {'B', 'M', 0, 0},
        Bytes(plain.begin(), plain.begin() + 30),              // header cut short
        {'X', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0},
        tooShortHeader,
        offsetPastEnd,
        bmp({.width = 4, .height = 4, .pixels = Bytes(4 * 12 - 1, 0)}), // last row one byte short
        bmp({.width = -4, .height = 4, .pixels = Bytes(48, 0)}),
        bmp({.width = 100000, .height = 100000, .pixels = {}}),           // above the pixel cap
        bmp({.width = 1, .height = INT32_MIN, .pixels = {}}),
        withRle({2, 1}),                   // stream ends before its rows are done
        withRle({9, 1, 0, 1}),             // a run that leaves the picture
        withRle({0, 2, 5, 0, 0, 1}),       // a move past the row's end
        withRle({0, 2, 0, 3, 0, 1}),       // a move past the last row
        withRle({0, 5, 1, 1}),             // absolute run cut short
        withRle({0, 2, 1}),                // move cut short
    };
    for (size_t i = 0; i < failing.size(); i++) {
        KImage image;
        EXPECT_FALSE(decode(failing[i], image)) << i;
        EXPECT_EQ(image.pixels, nullptr);
    }

    // Once every row is done, the rest of the stream is not read.
    KImage done;
    EXPECT_TRUE(decode(withRle({0, 0, 0, 0, 0xFF}), done));

    // The palette may end before 256 entries are read; what is missing is
    // black and nothing is read past the file.
    BmpLayout shortPalette{.width = 2, .bitCount = 8, .palette = {0, 0, 255, 0}, .pixels = {0, 200}};
    Bytes file = bmp(shortPalette);
    file.resize(file.size() - 2);
    put32(file, 10, static_cast<uint32_t>(file.size() - 2)); // the two index bytes overlap the palette's end
    KImage image;
    ASSERT_TRUE(decode(file, image));

    KImageHandlerBmp handler;
    Damage damage(11);
    const Bytes samples[] = {
        withRle({2, 1, 0, 0, 0, 3, 3, 2, 1, 0, 0, 2, 1, 0, 0, 1}),
        bmp({.width = 5, .height = 3, .bitCount = 4, .compression = 2, .palette = kPalette,
             .pixels = {5, 0x12, 0, 0, 0, 3, 0x32, 0x10, 0, 2, 1, 1, 2, 0x33, 0, 1}}),
        bmp({.width = 3, .height = -2, .bitCount = 1, .palette = kPalette, .pixels = Bytes(8, 0x5A)}),
        bmp({.width = 2, .height = 2, .bitCount = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F},
             .pixels = Bytes(8, 0x33)}),
    };
    std::vector<Bytes> inputs;
    for (int i = 0; i < 4000; i++) inputs.push_back(damage.mutate(samples[i % 4], 18, 26));
    decodeAll(handler, inputs);
}

} // namespace
