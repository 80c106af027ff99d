#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/KImage.h"
#include "engine/core/KImageHandlerTga.h"
#include "tests/engine/core/KImageTestSupport.h"

namespace {

using namespace imagetest;

struct TgaHeader {
    int idLength = 0;
    int mapType = 0;
    int imageType = 2;
    int mapLength = 0;
    int mapEntrySize = 0;
    int width = 1;
    int height = 1;
    int depth = 24;
    int descriptor = 0;
};

Bytes tga(const TgaHeader &h, const Bytes &body) {
    Bytes out(18, 0);
    out[0] = static_cast<unsigned char>(h.idLength);
    out[1] = static_cast<unsigned char>(h.mapType);
    out[2] = static_cast<unsigned char>(h.imageType);
    out[5] = static_cast<unsigned char>(h.mapLength & 255);
    out[6] = static_cast<unsigned char>(h.mapLength >> 8);
    out[7] = static_cast<unsigned char>(h.mapEntrySize);
    out[12] = static_cast<unsigned char>(h.width & 255);
    out[13] = static_cast<unsigned char>(h.width >> 8);
    out[14] = static_cast<unsigned char>(h.height & 255);
    out[15] = static_cast<unsigned char>(h.height >> 8);
    out[16] = static_cast<unsigned char>(h.depth);
    out[17] = static_cast<unsigned char>(h.descriptor);
    for (unsigned char byte : body) out.push_back(byte);
    return out;
}

bool decodeTga(const Bytes &file, KImage &image) {
    KImageHandlerTga handler;
    return handler.decode(file.data(), file.size(), &image);
}

TEST(KImageHandlerTga, PixelDepthsDecodeToRedGreenBlueAlpha) {
    KImage image;
    TgaHeader h;
    h.depth = 16;
    ASSERT_TRUE(decodeTga(tga(h, {0xFF, 0x7F}), image));
    EXPECT_EQ(pixelAt(image, 0, 0), (Rgba{248, 248, 248, 255}));
    EXPECT_FALSE(image.hasAlpha);

    h.depth = 15;
    ASSERT_TRUE(decodeTga(tga(h, {0x1F, 0x80}), image)); // top bit ignored, blue only
    EXPECT_EQ(pixelAt(image, 0, 0), (Rgba{0, 0, 248, 255}));

    h.depth = 24;
    ASSERT_TRUE(decodeTga(tga(h, {1, 2, 3}), image));
    EXPECT_EQ(pixelAt(image, 0, 0), (Rgba{3, 2, 1, 255}));
    EXPECT_FALSE(image.hasAlpha);

    h.depth = 32;
    ASSERT_TRUE(decodeTga(tga(h, {1, 2, 3, 4}), image));
    EXPECT_EQ(pixelAt(image, 0, 0), (Rgba{3, 2, 1, 4}));
    EXPECT_TRUE(image.hasAlpha);
    EXPECT_FALSE(image.isGray);

    // Colour-mapped, with an ID field to skip.
    TgaHeader mapped;
    mapped.idLength = 3;
    mapped.mapType = 1;
    mapped.imageType = 1;
    mapped.mapLength = 2;
    mapped.mapEntrySize = 24;
    mapped.width = 2;
    mapped.depth = 8;
    ASSERT_TRUE(decodeTga(tga(mapped, {'i', 'd', '!', 10, 20, 30, 40, 50, 60, 1, 0}), image));
    EXPECT_EQ(pixelAt(image, 0, 0), (Rgba{60, 50, 40, 255}));
    EXPECT_EQ(pixelAt(image, 1, 0), (Rgba{30, 20, 10, 255}));
}

TEST(KImageHandlerTga, RowOrderAndDirectionFollowTheDescriptor) {
    TgaHeader h;
    h.width = 2;
    h.height = 2;
    h.depth = 24;
    // First row stored: A B, second: C D (blue channel carries the letter).
    const Bytes body = {'A', 0, 0, 'B', 0, 0, 'C', 0, 0, 'D', 0, 0};
    struct Case {
        int descriptor;
        const char *rows; // top-left, top-right, bottom-left, bottom-right
    } cases[] = {{0x00, "CDAB"}, {0x20, "ABCD"}, {0x10, "DCBA"}, {0x30, "BADC"}};
    for (const auto &c : cases) {
        h.descriptor = c.descriptor;
        KImage image;
        ASSERT_TRUE(decodeTga(tga(h, body), image));
        std::string seen;
        for (int y = 0; y < 2; y++)
            for (int x = 0; x < 2; x++) seen += static_cast<char>(pixelAt(image, x, y).b);
        EXPECT_EQ(seen, c.rows) << c.descriptor;
    }
}

TEST(KImageHandlerTga, RunLengthPacketsFillEachRow) {
    TgaHeader h;
    h.imageType = 10;
    h.width = 3;
    h.height = 2;
    h.descriptor = 0x20;
    // Row 0: a run of 3; row 1: one raw pixel, then a run of 2.
    const Bytes body = {0x82, 1, 2, 3, 0x00, 4, 5, 6, 0x81, 7, 8, 9};
    KImage image;
    ASSERT_TRUE(decodeTga(tga(h, body), image));
    for (int x = 0; x < 3; x++) EXPECT_EQ(pixelAt(image, x, 0), (Rgba{3, 2, 1, 255}));
    EXPECT_EQ(pixelAt(image, 0, 1), (Rgba{6, 5, 4, 255}));
    EXPECT_EQ(pixelAt(image, 1, 1), (Rgba{9, 8, 7, 255}));
    EXPECT_EQ(pixelAt(image, 2, 1), (Rgba{9, 8, 7, 255}));
}

TEST(KImageHandlerTga, ARunLengthPacketAcrossTheRowEndFails) {
    TgaHeader h;
    h.imageType = 10;
    h.width = 3;
    h.height = 2;
    // One pixel, then a run of 3 that would end in the next row (the data
    // would fill it exactly).
    const Bytes body = {0x00, 1, 1, 1, 0x82, 2, 2, 2, 0x81, 3, 3, 3};
    LogCapture log;
    KImage image;
    EXPECT_FALSE(decodeTga(tga(h, body), image));
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_TRUE(log.contains("TGA: decompressing past the end of the current scanline at 1,0; length was 3"));
}

TEST(KImageHandlerTga, EncodeWritesBottomUpRowsAndDecodesBack) {
    for (bool alpha : {false, true}) {
        KImage image;
        makeImage(image, 3, 2, false, alpha);
        for (int y = 0; y < 2; y++)
            for (int x = 0; x < 3; x++) setPixel(image, x, y, {x, y, 7, alpha ? 100 + x : 255});
        KImageHandlerTga handler;
        unsigned char *data = nullptr;
        size_t size = 0;
        ASSERT_TRUE(handler.encode(&data, &size, &image, 0));
        Bytes file(data, data + size);
        std::free(data);

        const size_t bytes = alpha ? 4 : 3;
        ASSERT_EQ(file.size(), 18 + 6 * bytes);
        EXPECT_EQ(file[2], 2);
        EXPECT_EQ(file[12], 3);
        EXPECT_EQ(file[14], 2);
        EXPECT_EQ(file[16], alpha ? 32 : 24);
        EXPECT_EQ(file[17], 0);
        EXPECT_EQ(file[18 + 1], 1); // first stored pixel: bottom-left, green = row 1

        KImage decoded;
        ASSERT_TRUE(decodeTga(file, decoded));
        EXPECT_EQ(decoded.hasAlpha, alpha);
        for (int y = 0; y < 2; y++)
            for (int x = 0; x < 3; x++) EXPECT_EQ(pixelAt(decoded, x, y), pixelAt(image, x, y));
    }

    // Sizes above the header's 16 bits cannot be written.
    KImage wide;
    makeImage(wide, 65536, 1);
    KImageHandlerTga handler;
    unsigned char *data = nullptr;
    size_t size = 0;
    EXPECT_FALSE(handler.encode(&data, &size, &wide, 0));
}

TEST(KImageHandlerTga, DamagedFilesFailCleanly) {
    TgaHeader rle;
    rle.imageType = 10;
    rle.width = 4;
    rle.height = 2;
    TgaHeader mapped;
    mapped.mapType = 1;
    mapped.imageType = 1;
    mapped.mapLength = 257;
    mapped.mapEntrySize = 24;
    mapped.depth = 8;
    TgaHeader plain;
    plain.width = 4;
    plain.height = 4;

    struct Case {
        Bytes file;
        const char *message; // null: no message is asked for
    } cases[] = {
        {Bytes(17, 0), "TGA: file is too short"},
        {Bytes{}, "TGA: file is too short"},
        {tga(TgaHeader{.idLength = 5}, {1, 2}), "TGA: file is too short"},
        {tga(TgaHeader{.mapType = 1, .mapLength = 2, .mapEntrySize = 16}, {}),
         "TGA: unsupported color map entry size of 16 bits"},
        {tga(TgaHeader{.mapType = 1, .mapLength = 4, .mapEntrySize = 24}, Bytes(11, 0)), "TGA: file is too short"},
        {tga(mapped, Bytes(257 * 3 + 1, 0)), nullptr},                       // more entries than the palette holds
        {tga(TgaHeader{.depth = 12}, {1, 2}), "TGA: unsupported pixel depth of 12"},
        {tga(TgaHeader{.imageType = 3, .depth = 8}, {1}), nullptr},          // 8 bits with no map
        {tga(plain, Bytes(4 * 4 * 3 - 1, 0)), "TGA: file is too short"},    // one byte short
        {tga(rle, {0x83, 1, 2, 3, 0x83}), "TGA: end of file met while decompressing"},
        {tga(rle, {0x83, 1, 2, 3, 0x03, 1, 2, 3}), "TGA: end of file met while decompressing"},
        {tga(rle, {0x87, 1, 2, 3}), "TGA: decompressing past the end of the current scanline at 0,0; length was 8"},
    };
    for (const auto &c : cases) {
        LogCapture log;
        KImage image;
        EXPECT_FALSE(decodeTga(c.file, image)) << (c.message ? c.message : "");
        EXPECT_EQ(image.pixels, nullptr);
        if (c.message) {
            EXPECT_TRUE(log.contains(c.message)) << c.message;
        }
    }

    // A header at the 16-bit limits with no data behind it.
    KImage image;
    EXPECT_FALSE(decodeTga(tga(TgaHeader{.width = 65535, .height = 65535, .depth = 32}, {}), image));
    EXPECT_FALSE(decodeTga(tga(TgaHeader{.imageType = 10, .width = 65535, .height = 65535}, {0x80}), image));

    KImageHandlerTga handler;
    Damage damage(5);
    TgaHeader small;
    small.width = 5;
    small.height = 3;
    small.imageType = 10;
    const Bytes good = tga(small, {0x84, 1, 2, 3, 0x04, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 0x84, 9, 9, 9});
    std::vector<Bytes> inputs;
    for (int i = 0; i < 2000; i++) inputs.push_back(damage.mutate(good, 12, 16));
    decodeAll(handler, inputs);
}

} // namespace
