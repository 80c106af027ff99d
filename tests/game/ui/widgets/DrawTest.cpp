#include "game/ui/widgets/Draw.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/KImage.h"
#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KGraphic.h"
#include "engine/platform/rendering/KGraphicD3D9.h"
#include "tests/game/ui/widgets/ImageFiles.h"

namespace {

uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return KImage::packPixel(r, g, b, a);
}

// A data folder of small pictures and a window to upload them to.
class DrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedDataPath = KMiscTools::getDataPath();
        KMiscTools::setDataPath(dir.path().c_str());
        ASSERT_TRUE(window.opened);
        ASSERT_TRUE(guitest::WritePng(dir.file("images/red.png"), 4, 2, rgba(255, 0, 0, 255)));
        ASSERT_TRUE(guitest::WritePng(dir.file("images/blue.png"), 3, 3, rgba(0, 0, 255, 255)));
    }
    void TearDown() override {
        Draw::ReleaseAll();
        KMiscTools::setDataPath(savedDataPath.c_str());
    }

    static int32_t count(const char *name) {
        Draw::ImageData *data = Draw::FindData(name);
        return data ? data->refCount : -1;
    }
    // The pixels a graphic was last given through makeFromPixels.
    static std::vector<uint32_t> uploaded(KGraphic *graphic, size_t n) {
        auto *d3d = dynamic_cast<KGraphicD3D9 *>(graphic);
        if (!d3d || !d3d->pixelCopy) return {};
        return std::vector<uint32_t>(d3d->pixelCopy, d3d->pixelCopy + n);
    }

    testsupport::TempDir dir;
    std::string savedDataPath;
    guitest::CacheWindow window;
};

// [SECTION] References

TEST_F(DrawTest, TwoGetsShareOneGraphicUntilTheSecondRelease) {
    KGraphic *first = Draw::GetImage("images/red.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getWidth(), 4.0f);
    EXPECT_EQ(Draw::GetImage("images/red.png"), first);
    EXPECT_EQ(count("images/red.png"), 2);
    EXPECT_EQ(Draw::FindImage("images/red.png"), first);
    EXPECT_EQ(Draw::FindDataByImage(first), Draw::FindData("images/red.png"));
    EXPECT_EQ(Draw::GetImageName(first), "images/red.png");

    Draw::ReleaseImage("images/red.png");
    EXPECT_EQ(count("images/red.png"), 1);
    Draw::ReleaseImage(first);
    EXPECT_EQ(Draw::FindData("images/red.png"), nullptr);
    EXPECT_EQ(Draw::GetImageName(first), "");
    // Once more than was taken: nothing.
    Draw::ReleaseImage("images/red.png");
    KGraphicD3D9 stranger;
    Draw::ReleaseImage(&stranger);
    EXPECT_EQ(Draw::FindDataByImage(&stranger), nullptr);
}

TEST_F(DrawTest, CopyNamesGiveGraphicsOfTheirOwn) {
    KGraphic *plain = Draw::GetImage("images/red.png");
    KGraphic *one = Draw::GetImageCopy("images/red.png", "red#1");
    KGraphic *two = Draw::GetImageCopy("images/red.png", "red#2");
    ASSERT_TRUE(plain && one && two);
    EXPECT_NE(one, two);
    EXPECT_NE(one, plain);
    Draw::ReleaseImage("red#1");
    EXPECT_EQ(Draw::FindImage("red#1"), nullptr);
    EXPECT_EQ(Draw::FindImage("red#2"), two);
    EXPECT_EQ(Draw::FindImage("images/red.png"), plain);
    EXPECT_EQ(Draw::GetImageName(two), "red#2");
}

TEST_F(DrawTest, AFailedLoadTakesNoReferenceAndIsTriedAgain) {
    EXPECT_EQ(Draw::GetImage("images/late.png"), nullptr);
    EXPECT_EQ(Draw::FindImage("images/late.png"), nullptr);
    EXPECT_EQ(count("images/late.png"), 0);
    ASSERT_TRUE(guitest::WritePng(dir.file("images/late.png"), 2, 2, rgba(1, 2, 3, 255)));
    EXPECT_NE(Draw::GetImage("images/late.png"), nullptr);
    EXPECT_EQ(count("images/late.png"), 1);
}

TEST_F(DrawTest, NamesOutsideTheDataLoadNothing) {
    // A picture beside the data folder, reachable by ".." or its full path.
    ASSERT_TRUE(guitest::WritePng(dir.file("outside/x.png"), 2, 2, rgba(1, 2, 3, 255)));
    KMiscTools::setDataPath(dir.file("data").c_str());
    for (std::string name : {std::string("../outside/x.png"), dir.file("outside/x.png")}) {
        EXPECT_EQ(Draw::GetImage(name.c_str(), false, nullptr, true), nullptr) << name;
        Draw::ImageData *data = Draw::FindData(name.c_str());
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->refCount, 0);
        ASSERT_NE(data->rawImage, nullptr);
        EXPECT_EQ(data->rawImage->pixels, nullptr) << name;
    }
}

TEST_F(DrawTest, KeepRawOnACachedImageLoadsOnlyThePixels) {
    KGraphic *graphic = Draw::GetImage("images/red.png");
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(Draw::FindData("images/red.png")->rawImage, nullptr);
    EXPECT_EQ(Draw::GetImage("images/red.png", false, nullptr, true), graphic);
    KImage *raw = Draw::FindData("images/red.png")->rawImage;
    ASSERT_NE(raw, nullptr);
    ASSERT_NE(raw->pixels, nullptr);
    EXPECT_EQ(raw->width, 4);
    EXPECT_EQ(raw->pixels[0], rgba(255, 0, 0, 255));
    EXPECT_EQ(count("images/red.png"), 2);
}

TEST_F(DrawTest, CreateImageReplacesTheHeldGraphic) {
    EXPECT_EQ(Draw::CreateImage(nullptr, "made"), nullptr);
    EXPECT_EQ(Draw::FindData("made"), nullptr);
    KGraphic *old = Draw::GetImage("images/red.png");
    auto *replacement = new KGraphicD3D9();
    EXPECT_EQ(Draw::CreateImage(replacement, "images/red.png"), replacement);
    EXPECT_EQ(Draw::FindImage("images/red.png"), replacement);
    EXPECT_EQ(Draw::GetImageName(replacement), "images/red.png");
    EXPECT_EQ(Draw::FindDataByImage(old), nullptr);
    EXPECT_EQ(count("images/red.png"), 2);
}

TEST_F(DrawTest, ReleaseAllEmptiesTheCacheWhichWorksAgain) {
    KGraphic *red = Draw::GetImage("images/red.png");
    Draw::GetImage("images/red.png");
    Draw::GetImageCopy("images/blue.png", "blue#1", true);
    Draw::GetImage("images/missing.png");
    // The listing reads every record, a failed one too, and changes none.
    Draw::DEBUG_OutputAllReferenceCounters();
    EXPECT_EQ(count("images/red.png"), 2);
    Draw::ReleaseAll();
    EXPECT_EQ(Draw::FindData("images/red.png"), nullptr);
    EXPECT_EQ(Draw::FindData("blue#1"), nullptr);
    EXPECT_EQ(Draw::FindDataByImage(red), nullptr);
    EXPECT_NE(Draw::GetImage("images/red.png"), nullptr);
    EXPECT_EQ(count("images/red.png"), 1);
}

// [SECTION] Pixels

TEST_F(DrawTest, AlphaMaskBitsLeastSignificantFirst) {
    KImage opaque;
    ASSERT_TRUE(guitest::WritePng(dir.file("images/mask.png"), 3, 3,
                                  {rgba(0, 0, 0, 255), rgba(0, 0, 0, 255), rgba(0, 0, 0, 255),
                                   rgba(0, 0, 0, 255), rgba(0, 0, 0, 255), rgba(0, 0, 0, 255),
                                   rgba(0, 0, 0, 255), rgba(0, 0, 0, 255), rgba(0, 0, 0, 255)}));
    Draw::LoadImageData(&opaque, "images/mask.png");
    ASSERT_EQ(opaque.width, 3);
    std::unique_ptr<uint8_t[]> mask(Draw::MakeAlphaMask(&opaque, 1, 24));
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask[0], 255);
    EXPECT_EQ(mask[1], 1);
    EXPECT_EQ(Draw::MakeAlphaMask(&opaque, -1, 24), nullptr);
    std::unique_ptr<uint8_t[]> none(Draw::MakeAlphaMask(&opaque, 256, 24));
    EXPECT_EQ(none[0], 0);
    EXPECT_EQ(none[1], 0);

    // Alpha values against the threshold, and a picture with no pixels.
    KImage mixed;
    uint32_t *pixels = KImage::allocatePixels(3, 1);
    pixels[0] = rgba(0, 0, 0, 9);
    pixels[1] = rgba(0, 0, 0, 10);
    pixels[2] = rgba(0, 0, 0, 200);
    mixed.setPixels(pixels, 3, 1, false, true);
    std::unique_ptr<uint8_t[]> some(Draw::MakeAlphaMask(&mixed, 10, 24));
    EXPECT_EQ(some[0], 0b110);
    KImage empty;
    EXPECT_EQ(Draw::MakeAlphaMask(&empty, 0, 24), nullptr);
    empty.setPixels(KImage::allocatePixels(0, 0), 0, 0, false, true);
    std::unique_ptr<uint8_t[]> nothing(Draw::MakeAlphaMask(&empty, 0, 24));
    EXPECT_NE(nothing, nullptr);
}

TEST_F(DrawTest, RecolouringWeighsTheFourColours) {
    // Red alone, green 128 over red, nothing (alpha 255, no colour), alpha
    // 0 alone (the fourth colour).
    ASSERT_TRUE(guitest::WritePng(
        dir.file("images/weights.png"), 4, 1,
        {rgba(255, 0, 0, 255), rgba(255, 128, 0, 255), rgba(0, 0, 0, 255), rgba(0, 0, 0, 0)}));
    KGraphic *source = Draw::GetImage("images/weights.png", false, nullptr, true);
    KGraphic *target = Draw::GetImageCopy("images/weights.png", "weights#1");
    KGraphic *lighter = Draw::GetImageCopy("images/weights.png", "weights#2");
    ASSERT_TRUE(source && target && lighter);
    const RGB4 colours(RGB(200, 100, 0), RGB(0, 50, 250), RGB(1, 2, 3), RGB(10, 20, 30));
    Draw::RecolorImage(target, source, colours, lighter);

    const float t = 128.0f / 255.0f;
    auto blend = [&](int32_t to, int32_t from) { return uint8_t(float(to) * t + float(from) * (1.0f - t)); };
    std::vector<uint32_t> pixels = uploaded(target, 4);
    ASSERT_EQ(pixels.size(), 4u);
    EXPECT_EQ(pixels[0], rgba(200, 100, 0, 255));
    EXPECT_EQ(pixels[1], rgba(blend(0, 200), blend(50, 100), blend(250, 0), 255));
    EXPECT_EQ(pixels[2] >> 24, 0u);
    EXPECT_EQ(pixels[3], rgba(10, 20, 30, 255));
    std::vector<uint32_t> light = uploaded(lighter, 4);
    ASSERT_EQ(light.size(), 4u);
    EXPECT_EQ(light[0], rgba(237, 118, 0, 255));
    EXPECT_EQ(light[3] >> 24, 255u);

    // A source without kept pixels, and one not cached: nothing changes.
    KGraphic *plain = Draw::GetImage("images/red.png");
    Draw::RecolorImage(target, plain, colours, nullptr);
    KGraphicD3D9 stranger;
    Draw::RecolorImage(target, &stranger, colours, nullptr);
    EXPECT_EQ(uploaded(target, 4), pixels);
}

TEST_F(DrawTest, CopyRawImageClipsToTheDestination) {
    ASSERT_NE(Draw::GetImage("images/blue.png", false, nullptr, true), nullptr);
    const uint32_t blank = rgba(9, 9, 9, 9);
    const uint32_t blue = rgba(0, 0, 255, 255);
    std::vector<uint32_t> destination(4 * 4, blank);
    Draw::CopyRawImage(destination.data(), 4, 4, "images/blue.png", -1, -2);
    std::vector<uint32_t> expected(4 * 4, blank);
    expected[0] = expected[1] = blue;
    EXPECT_EQ(destination, expected);
    Draw::CopyRawImage(destination.data(), 4, 4, "images/blue.png", 3, 3);
    expected[15] = blue;
    EXPECT_EQ(destination, expected);
    Draw::CopyRawImage(destination.data(), 4, 4, "images/none.png", 0, 0);
    EXPECT_EQ(destination, expected);

    // Pixels of alpha 128 or less leave the destination alone.
    ASSERT_TRUE(
        guitest::WritePng(dir.file("images/faint.png"), 2, 1, {rgba(1, 1, 1, 128), rgba(2, 2, 2, 129)}));
    ASSERT_NE(Draw::GetImage("images/faint.png", false, nullptr, true), nullptr);
    Draw::CopyRawImage(destination.data(), 4, 4, "images/faint.png", 0, 3);
    expected[13] = rgba(2, 2, 2, 129);
    EXPECT_EQ(destination, expected);
}

} // namespace
