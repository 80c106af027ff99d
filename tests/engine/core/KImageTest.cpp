#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/KImage.h"
#include "engine/core/KImageHandler.h"
#include "tests/engine/core/KImageTestSupport.h"

namespace {

using namespace imagetest;

class KImageTest : public ::testing::Test {
protected:
    void SetUp() override { KImage::unregisterHandlers(); }
    void TearDown() override { KImage::unregisterHandlers(); }
};

TEST_F(KImageTest, RegistryHoldsTheFiveHandlersInOrderAndCanBeEmptiedAndRefilled) {
    KImage::registerHandlers();
    KImage::registerHandlers(); // a second call adds nothing
    std::vector<int> ids;
    std::vector<std::string> extensions;
    for (KImageHandler *h = KImage::handlers.head; h; h = KList<KImageHandler>::nextOf(h)) {
        ids.push_back(h->getFormatId());
        extensions.push_back(h->getExtensions()[0]);
        EXPECT_EQ(h->getExtensions()[1], nullptr);
    }
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(extensions, (std::vector<std::string>{"bmp", "jpg", "tga", "png", "gif"}));

    KImage::unregisterHandlers();
    EXPECT_EQ(KImage::handlers.count, 0);
    EXPECT_EQ(KImage::handlers.head, nullptr);
    EXPECT_FALSE(KImage::registered);

    // Any image operation registers them again.
    EXPECT_EQ(KImage::detectFormat("a.gif"), 4);
    EXPECT_EQ(KImage::handlers.count, 5);
}

TEST_F(KImageTest, DetectFormatGoesByTheLastExtensionIgnoringCase) {
    struct Case {
        const char *name;
        int id;
    } cases[] = {
        {"Images/Photo.JPG", 1}, {"photo.jpeg", -1},     {"photo", -1},          {"a.bmp", 0},
        {"dir/b.TgA", 2},        {"c.png", 3},           {"d.gif", 4},           {"archive.png.bak", -1},
        {"dir.v2/noext", -1},    {"trailing.", -1},      {"two.dots.png", 3},    {"", -1},
    };
    for (const auto &c : cases) EXPECT_EQ(KImage::detectFormat(c.name), c.id) << c.name;
    EXPECT_EQ(KImage::detectFormat(nullptr), -1);

    // Only the first 259 characters of the name count.
    std::string longName(255, 'a');
    EXPECT_EQ(KImage::detectFormat((longName + ".png").c_str()), 3);
    EXPECT_EQ(KImage::detectFormat((longName + "a.png").c_str()), -1);
}

TEST_F(KImageTest, DecodeAndEncodeGoThroughTheHandlerOfTheFormatId) {
    KImage source;
    makeImage(source, 2, 1);
    setPixel(source, 0, 0, {1, 2, 3, 255});
    setPixel(source, 1, 0, {4, 5, 6, 255});

    unsigned char *data = nullptr;
    size_t size = 0;
    ASSERT_TRUE(source.encodeImage(2, &data, &size));
    EXPECT_EQ(size, 18u + 2 * 3);
    EXPECT_EQ(data[2], 2); // TGA true colour

    KImage decoded;
    ASSERT_TRUE(decoded.decodeImage(2, data, size));
    EXPECT_EQ(decoded.getWidth(), 2);
    EXPECT_EQ(decoded.getHeight(), 1);
    EXPECT_EQ(pixelAt(decoded, 1, 0), (Rgba{4, 5, 6, 255}));
    std::free(data);

    EXPECT_FALSE(decoded.decodeImage(7, data, size));
    EXPECT_FALSE(source.encodeImage(-1, &data, &size));
    EXPECT_FALSE(source.encodeImage(4, &data, &size)); // GIF cannot encode
}

TEST_F(KImageTest, AFailedDecodeLeavesTheImageAsItWas) {
    KImage image;
    makeImage(image, 3, 2, false, true);
    uint32_t *before = image.pixels;
    const unsigned char garbage[] = "not a picture at all, in any format you like";
    for (int id = 0; id <= 4; id++) {
        EXPECT_FALSE(image.decodeImage(id, garbage, sizeof garbage)) << id;
        EXPECT_EQ(image.pixels, before);
        EXPECT_EQ(image.width, 3);
        EXPECT_EQ(image.height, 2);
        EXPECT_TRUE(image.hasAlpha);
    }
}

TEST_F(KImageTest, PixelBlocksAreRefusedAboveTheCap) {
    uint32_t *block = KImage::allocatePixels(1, 1);
    EXPECT_NE(block, nullptr);
    std::free(block);
    block = KImage::allocatePixels(0, 0); // a zero-sized picture still has a block
    EXPECT_NE(block, nullptr);
    std::free(block);

    EXPECT_EQ(KImage::allocatePixels(8193, 8192), nullptr);
    EXPECT_EQ(KImage::allocatePixels(65535 * 2, 65535 * 2), nullptr);
    EXPECT_EQ(KImage::allocatePixels(int64_t(1) << 40, int64_t(1) << 40), nullptr);
    EXPECT_EQ(KImage::allocatePixels(-1, 4), nullptr);
    EXPECT_EQ(KImage::allocatePixels(4, -1), nullptr);
}

TEST_F(KImageTest, ResizeOfTwoByTwoToOneByOneAveragesTheFourPixels) {
    KImage image;
    makeImage(image, 2, 2);
    setPixel(image, 0, 0, {0, 1, 100, 255});
    setPixel(image, 1, 0, {4, 2, 0, 255});
    setPixel(image, 0, 1, {8, 2, 0, 0});
    setPixel(image, 1, 1, {12, 2, 200, 0});
    image.resize(1, 1);
    ASSERT_EQ(image.width, 1);
    ASSERT_EQ(image.height, 1);
    // Each channel is the truncated mean: (1 + 2 + 2 + 2) / 4 = 1.
    EXPECT_EQ(pixelAt(image, 0, 0), (Rgba{6, 1, 75, 127}));
}

TEST_F(KImageTest, ResizeScalesBothWaysAndKeepsUniformPicturesUniform) {
    // Halving both sides averages each 2 × 2 block.
    KImage blocks;
    makeImage(blocks, 4, 4);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++) setPixel(blocks, x, y, {x * 10 + y, (x / 2) * 100, (y / 2) * 100, 255});
    blocks.resize(2, 2);
    ASSERT_EQ(blocks.width, 2);
    ASSERT_EQ(blocks.height, 2);
    EXPECT_EQ(pixelAt(blocks, 0, 0), (Rgba{5, 0, 0, 255}));    // (0 + 10 + 1 + 11) / 4
    EXPECT_EQ(pixelAt(blocks, 1, 0), (Rgba{25, 100, 0, 255})); // (20 + 30 + 21 + 31) / 4
    EXPECT_EQ(pixelAt(blocks, 0, 1), (Rgba{7, 0, 100, 255}));  // (2 + 12 + 3 + 13) / 4
    EXPECT_EQ(pixelAt(blocks, 1, 1), (Rgba{27, 100, 100, 255}));

    // Growing keeps every sample inside the picture.
    KImage flat;
    makeImage(flat, 3, 2);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++) setPixel(flat, x, y, {9, 8, 7, 6});
    flat.resize(7, 5);
    ASSERT_EQ(flat.width, 7);
    ASSERT_EQ(flat.height, 5);
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 7; x++) EXPECT_EQ(pixelAt(flat, x, y), (Rgba{9, 8, 7, 6}));
}

TEST_F(KImageTest, ResizeDoesNothingWithoutPixelsOrAValidNewSize) {
    KImage empty;
    empty.resize(4, 4);
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.pixels, nullptr);

    KImage image;
    makeImage(image, 2, 2);
    uint32_t *before = image.pixels;
    image.resize(0, 5);
    image.resize(5, 0);
    image.resize(-3, 2);
    image.resize(2, 2);
    EXPECT_EQ(image.pixels, before);
    EXPECT_EQ(image.width, 2);

    image.freePixels();
    EXPECT_EQ(image.getPixels(), nullptr);
}

} // namespace
