#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/KImage.h"
#include "engine/core/KImageHandlerPng.h"
#include "tests/engine/core/KImageTestSupport.h"

namespace {

using namespace imagetest;

uint32_t big32(const unsigned char *p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void appendChunk(Bytes &out, const char *type, const Bytes &data) {
    const uint32_t length = static_cast<uint32_t>(data.size());
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(length >> shift));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    const uint32_t crc = static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size())));
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(crc >> shift));
}

Bytes zlibCode(const Bytes &in, bool compress, int windowBits) {
    z_stream stream{};
    if (compress) deflateInit2(&stream, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    else inflateInit2(&stream, windowBits);
    Bytes out(in.size() * 4 + 1024 + 1000000);
    stream.next_in = const_cast<unsigned char *>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    if (compress) {
        deflate(&stream, Z_FINISH);
        deflateEnd(&stream);
    } else {
        inflate(&stream, Z_FINISH);
        inflateEnd(&stream);
    }
    out.resize(stream.total_out);
    return out;
}

// Turns an ordinary PNG into Apple's CgBI form: a CgBI chunk first, the image
// data raw-deflated (no zlib header) and spread over two IDAT chunks. The
// samples must already be in the CgBI order (blue, green, red, alpha,
// premultiplied). cgbiLength other than 4 makes a damaged CgBI chunk.
Bytes toCgBI(const Bytes &png, size_t cgbiLength = 4) {
    Bytes out(png.begin(), png.begin() + 8);
    appendChunk(out, "CgBI", Bytes(cgbiLength, 0x20));
    Bytes idat;
    Bytes before, after;
    for (size_t pos = 8; pos + 12 <= png.size();) {
        const uint32_t length = big32(&png[pos]);
        const char *type = reinterpret_cast<const char *>(&png[pos + 4]);
        Bytes data(png.begin() + pos + 8, png.begin() + pos + 8 + length);
        if (std::memcmp(type, "IDAT", 4) == 0) {
            idat.insert(idat.end(), data.begin(), data.end());
        } else {
            Bytes &target = idat.empty() ? before : after;
            appendChunk(target, std::string(type, 4).c_str(), data);
        }
        pos += 12 + length;
    }
    out.insert(out.end(), before.begin(), before.end());
    Bytes raw = zlibCode(zlibCode(idat, false, 15), true, -15);
    size_t half = raw.size() / 2;
    appendChunk(out, "IDAT", Bytes(raw.begin(), raw.begin() + half));
    appendChunk(out, "IDAT", Bytes(raw.begin() + half, raw.end()));
    out.insert(out.end(), after.begin(), after.end());
    return out;
}

Bytes encodeWith(KImage &image) {
    KImageHandlerPng handler;
    unsigned char *data = nullptr;
    size_t size = 0;
    EXPECT_TRUE(handler.encode(&data, &size, &image, 94));
    Bytes out(data, data + size);
    std::free(data);
    return out;
}

TEST(KImageHandlerPng, APaletteWithTransparencyDecodesWithAlpha) {
    PngLayout layout;
    layout.width = 3;
    layout.colorType = PNG_COLOR_TYPE_PALETTE;
    layout.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    layout.transparency = {255, 0, 128};
    layout.rows = {{0, 1, 2}};
    Bytes png = writePng(layout);

    KImage image;
    KImageHandlerPng handler;
    ASSERT_TRUE(handler.decode(png.data(), png.size(), &image));
    EXPECT_TRUE(image.hasAlpha);
    EXPECT_FALSE(image.isGray);
    EXPECT_EQ(pixelAt(image, 0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(image, 1, 0), (Rgba{0, 255, 0, 0}));
    EXPECT_EQ(pixelAt(image, 2, 0), (Rgba{0, 0, 255, 128}));

    // Without the transparency chunk the same palette is opaque.
    layout.transparency.clear();
    png = writePng(layout);
    ASSERT_TRUE(handler.decode(png.data(), png.size(), &image));
    EXPECT_FALSE(image.hasAlpha);
    EXPECT_EQ(pixelAt(image, 1, 0), (Rgba{0, 255, 0, 255}));
}

TEST(KImageHandlerPng, SixteenBitGreyDecodesAsGreyAndEncodesBackAsEightBitGrey) {
    PngLayout layout;
    layout.width = 2;
    layout.bitDepth = 16;
    layout.colorType = PNG_COLOR_TYPE_GRAY;
    layout.rows = {{0x12, 0x34, 0xAB, 0xCD}};
    Bytes png = writePng(layout);

    KImage image;
    KImageHandlerPng handler;
    ASSERT_TRUE(handler.decode(png.data(), png.size(), &image));
    EXPECT_TRUE(image.isGray);
    EXPECT_FALSE(image.hasAlpha);
    EXPECT_EQ(pixelAt(image, 0, 0), (Rgba{0x12, 0x12, 0x12, 255}));
    EXPECT_EQ(pixelAt(image, 1, 0), (Rgba{0xAB, 0xAB, 0xAB, 255}));

    Bytes again = encodeWith(image);
    ASSERT_GT(again.size(), 26u);
    EXPECT_EQ(again[24], 8); // IHDR bit depth
    EXPECT_EQ(again[25], 0); // IHDR colour type: grey
}

TEST(KImageHandlerPng, LowDepthGreyAndGreyWithAlphaExpand) {
    PngLayout grey;
    grey.width = 4;
    grey.bitDepth = 2;
    grey.colorType = PNG_COLOR_TYPE_GRAY;
    grey.rows = {{0x1B}}; // samples 0, 1, 2, 3
    Bytes png = writePng(grey);
    KImage image;
    KImageHandlerPng handler;
    ASSERT_TRUE(handler.decode(png.data(), png.size(), &image));
    EXPECT_TRUE(image.isGray);
    EXPECT_EQ(pixelAt(image, 1, 0), (Rgba{85, 85, 85, 255}));
    EXPECT_EQ(pixelAt(image, 3, 0), (Rgba{255, 255, 255, 255}));

    PngLayout greyAlpha;
    greyAlpha.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    greyAlpha.rows = {{200, 50}};
    png = writePng(greyAlpha);
    ASSERT_TRUE(handler.decode(png.data(), png.size(), &image));
    EXPECT_TRUE(image.isGray);
    EXPECT_TRUE(image.hasAlpha);
    EXPECT_EQ(pixelAt(image, 0, 0), (Rgba{200, 200, 200, 50}));
}

TEST(KImageHandlerPng, CgBIFilesDecodeToStraightRedGreenBlue) {
    for (bool interlaced : {false, true}) {
        PngLayout layout;
        layout.width = 5;
        layout.height = 3;
        layout.interlaced = interlaced;
        // File order blue, green, red, alpha, premultiplied.
        Bytes row;
        const unsigned char pixels[5][4] = {
            {64, 32, 16, 128},                   // blue 64 at alpha 128 is 127
            {30, 40, 50, 0},                     // alpha 0 keeps the stored colours
            {10, 20, 30, 255}, {200, 0, 0, 100}, // 200 × 255 / 100 = 510, held at 255
            {1, 2, 3, 4},
        };
        for (const auto &p : pixels) row.insert(row.end(), p, p + 4);
        layout.rows = {row, row, row};
        Bytes cgbi = toCgBI(writePng(layout));

        KImage image;
        KImageHandlerPng handler;
        ASSERT_TRUE(handler.decode(cgbi.data(), cgbi.size(), &image)) << interlaced;
        EXPECT_TRUE(image.hasAlpha);
        for (int y = 0; y < 3; y++) {
            EXPECT_EQ(pixelAt(image, 0, y), (Rgba{31, 63, 127, 128}));
            EXPECT_EQ(pixelAt(image, 1, y), (Rgba{50, 40, 30, 0}));
            EXPECT_EQ(pixelAt(image, 2, y), (Rgba{30, 20, 10, 255}));
            EXPECT_EQ(pixelAt(image, 3, y), (Rgba{0, 0, 255, 100}));
            EXPECT_EQ(pixelAt(image, 4, y), (Rgba{191, 127, 63, 4}));
        }
    }
}

TEST(KImageHandlerPng, ThreeChannelRowsWidenToOpaquePixelsEveryOneInPlace) {
    // Rows of distinct samples, so that a sample read after its place in
    // the widened row was written would show.
    for (bool interlaced : {false, true}) {
        PngLayout layout;
        layout.width = 7;
        layout.height = 5;
        layout.colorType = PNG_COLOR_TYPE_RGB;
        layout.interlaced = interlaced;
        for (int y = 0; y < layout.height; y++) {
            Bytes row;
            for (int i = 0; i < layout.width * 3; i++) row.push_back(static_cast<unsigned char>(y * 40 + i));
            layout.rows.push_back(row);
        }
        const Bytes png = writePng(layout);
        KImage image;
        KImageHandlerPng handler;
        ASSERT_TRUE(handler.decode(png.data(), png.size(), &image)) << interlaced;
        EXPECT_FALSE(image.hasAlpha);
        for (int y = 0; y < layout.height; y++)
            for (int x = 0; x < layout.width; x++)
                EXPECT_EQ(pixelAt(image, x, y), (Rgba{y * 40 + x * 3, y * 40 + x * 3 + 1, y * 40 + x * 3 + 2, 255}))
                    << interlaced << " " << x << "," << y;
    }
}

TEST(KImageHandlerPng, CgBIWithoutAlphaOnlySwapsRedAndBlue) {
    PngLayout layout;
    layout.colorType = PNG_COLOR_TYPE_RGB;
    layout.rows = {{10, 20, 30}};
    Bytes cgbi = toCgBI(writePng(layout));
    KImage image;
    KImageHandlerPng handler;
    ASSERT_TRUE(handler.decode(cgbi.data(), cgbi.size(), &image));
    EXPECT_FALSE(image.hasAlpha);
    EXPECT_EQ(pixelAt(image, 0, 0), (Rgba{30, 20, 10, 255}));
}

TEST(KImageHandlerPng, ACgBIChunkOfTheWrongLengthIsSkippedWithAWarning) {
    PngLayout layout;
    layout.rows = {{10, 20, 30, 128}};
    Bytes png = writePng(layout);
    // An ordinary file with a damaged CgBI chunk: the chunk is dropped and the
    // data read as usual, with no swapping.
    Bytes withChunk(png.begin(), png.begin() + 8);
    appendChunk(withChunk, "CgBI", Bytes(3, 0));
    withChunk.insert(withChunk.end(), png.begin() + 8, png.end());

    LogCapture log;
    KImage image;
    KImageHandlerPng handler;
    ASSERT_TRUE(handler.decode(withChunk.data(), withChunk.size(), &image));
    EXPECT_EQ(pixelAt(image, 0, 0), (Rgba{10, 20, 30, 128}));
    EXPECT_TRUE(log.contains("PNG: library warning: Incorrect CgBI chunk length"));
}

TEST(KImageHandlerPng, EncodeAndDecodeRoundTrip) {
    struct Case {
        bool gray, alpha;
        int colorType;
    } cases[] = {{false, true, 6}, {false, false, 2}, {true, false, 0}};
    for (const auto &c : cases) {
        KImage image;
        makeImage(image, 7, 5, c.gray, c.alpha);
        for (int y = 0; y < 5; y++) {
            for (int x = 0; x < 7; x++) {
                int v = (x * 37 + y * 11) & 255;
                if (c.gray) setPixel(image, x, y, {v, v, v, 255});
                else setPixel(image, x, y, {v, 255 - v, x * y, c.alpha ? (v ^ 0x5A) : 255});
            }
        }
        Bytes png = encodeWith(image);
        ASSERT_GT(png.size(), 26u);
        EXPECT_EQ(png[25], c.colorType);

        KImage decoded;
        KImageHandlerPng handler;
        ASSERT_TRUE(handler.decode(png.data(), png.size(), &decoded));
        EXPECT_EQ(decoded.isGray, c.gray);
        EXPECT_EQ(decoded.hasAlpha, c.alpha);
        ASSERT_EQ(decoded.width, 7);
        ASSERT_EQ(decoded.height, 5);
        EXPECT_EQ(std::memcmp(decoded.pixels, image.pixels, 7 * 5 * 4), 0) << c.colorType;
    }
}

TEST(KImageHandlerPng, TheEncoderGrowsItsOutputForIncompressiblePictures) {
    KImage image;
    makeImage(image, 300, 300, false, true);
    Damage noise(7);
    for (int y = 0; y < 300; y++)
        for (int x = 0; x < 300; x++) setPixel(image, x, y, {noise.next() & 255, noise.next() & 255, noise.next() & 255, noise.next() & 255});
    Bytes png = encodeWith(image);
    EXPECT_GT(png.size(), size_t(300 * 300 * 4));

    KImage decoded;
    KImageHandlerPng handler;
    ASSERT_TRUE(handler.decode(png.data(), png.size(), &decoded));
    EXPECT_EQ(std::memcmp(decoded.pixels, image.pixels, 300 * 300 * 4), 0);
}

TEST(KImageHandlerPng, EncodingAnImageWithoutPixelsFails) {
    KImage image;
    KImageHandlerPng handler;
    unsigned char *data = nullptr;
    size_t size = 0;
    EXPECT_FALSE(handler.encode(&data, &size, &image, 94));
}

TEST(KImageHandlerPng, DamagedFilesFailCleanly) {
    PngLayout layout;
    layout.width = 4;
    layout.height = 4;
    layout.rows.assign(4, Bytes(16, 0x80));
    const Bytes good = writePng(layout);
    KImageHandlerPng handler;

    // Every truncation fails: libpng is never handed bytes that are not there.
    for (size_t cut = 0; cut < good.size(); cut++) {
        KImage image;
        EXPECT_FALSE(handler.decode(good.data(), cut, &image)) << cut;
        EXPECT_EQ(image.pixels, nullptr);
    }

    LogCapture log;
    Bytes badCrc = good;
    badCrc[good.size() - 20] ^= 0x55; // inside the image data
    KImage image;
    EXPECT_FALSE(handler.decode(badCrc.data(), badCrc.size(), &image));
    bool sawError = false;
    for (const auto &line : log.messages()) sawError |= line.rfind("PNG: library error: ", 0) == 0;
    EXPECT_TRUE(sawError);

    // A header asking for more than the pixel cap is refused before any
    // pixel memory is taken.
    Bytes header(good.begin(), good.begin() + 33); // signature and IHDR of a small file
    Bytes big(header.begin(), header.begin() + 8);
    Bytes ihdr(header.begin() + 16, header.begin() + 29);
    ihdr[0] = 0, ihdr[1] = 1, ihdr[2] = 0x86, ihdr[3] = 0xA0; // width 100000
    ihdr[4] = 0, ihdr[5] = 1, ihdr[6] = 0x86, ihdr[7] = 0xA0; // height 100000
    appendChunk(big, "IHDR", ihdr);
    big.insert(big.end(), good.begin() + 33, good.end());
    EXPECT_FALSE(handler.decode(big.data(), big.size(), &image));
    Bytes bigCgBI = toCgBI(big);
    EXPECT_FALSE(handler.decode(bigCgBI.data(), bigCgBI.size(), &image));

    // CgBI files whose data is not a deflate stream.
    Bytes cgbi = toCgBI(good);
    for (size_t pos = 8 + 16; pos + 12 < cgbi.size(); pos += 3) {
        Bytes broken = cgbi;
        broken[pos] ^= 0xA5;
        KImage target;
        handler.decode(broken.data(), broken.size(), &target);
    }

    const Bytes garbage = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0xFF, 0xFF, 0xFF, 0xFF, 'I', 'H', 'D', 'R'};
    EXPECT_FALSE(handler.decode(garbage.data(), garbage.size(), &image));
    EXPECT_FALSE(handler.decode(nullptr, 0, &image));

    Damage damage(1234);
    std::vector<Bytes> inputs;
    for (int i = 0; i < 500; i++) inputs.push_back(damage.mutate(i % 2 ? good : cgbi));
    decodeAll(handler, inputs);
}

} // namespace
