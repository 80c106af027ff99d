// Golden pictures of whole presented frames, kept as PNG in golden/ beside
// this file and compared byte for byte. On a mismatch the actual frame and a
// difference picture (changed pixels red over a dimmed copy) are written to
// golden-failures/ in the build folder. scripts/refresh-goldens.sh writes
// them again on purpose (ORVANTA_REFRESH_GOLDENS=1).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/KImage.h"
#include "tests/support/TestSupport.h"

namespace goldenpicture {

// 0x00RRGGBB words (a presented frame) as an opaque PNG.
inline bool WriteRgbPng(const std::string &path, int32_t width, int32_t height, const std::vector<uint32_t> &rgb) {
    KImage image;
    image.setPixels(KImage::allocatePixels(width, height), width, height, false, false);
    if (!image.pixels) return false;
    for (size_t i = 0; i < rgb.size(); ++i) {
        const uint32_t c = rgb[i];
        image.pixels[i] = KImage::packPixel(uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 0xFF);
    }
    unsigned char *data = nullptr;
    size_t size = 0;
    if (!image.encodeImage(KImage::detectFormat(path.c_str()), &data, &size)) return false;
    const bool written = testsupport::writeFile(path, std::string(reinterpret_cast<char *>(data), size));
    std::free(data);
    return written;
}

// Compares a frame of 0x00RRGGBB words with golden/<name>.png.
inline ::testing::AssertionResult MatchesGolden(const std::string &name, int32_t width, int32_t height,
                                                const std::vector<uint32_t> &rgb) {
    const std::filesystem::path folder = std::filesystem::path(__FILE__).parent_path() / "golden";
    const std::string path = (folder / (name + ".png")).string();
    const char *refresh = std::getenv("ORVANTA_REFRESH_GOLDENS");
    if (refresh && std::string(refresh) == "1") {
        std::filesystem::create_directories(folder);
        if (WriteRgbPng(path, width, height, rgb)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "cannot write " << path;
    }
    const std::vector<unsigned char> bytes = testsupport::readBytes(path);
    KImage golden;
    if (bytes.empty() || !golden.decodeImage(KImage::detectFormat(path.c_str()), bytes.data(), bytes.size()))
        return ::testing::AssertionFailure() << path << " is missing: run scripts/refresh-goldens.sh and review it";
    if (golden.getWidth() != width || golden.getHeight() != height)
        return ::testing::AssertionFailure() << path << " is " << golden.getWidth() << "x" << golden.getHeight()
                                             << ", the frame " << width << "x" << height;
    size_t differing = 0;
    std::vector<uint32_t> difference(rgb.size());
    for (size_t i = 0; i < rgb.size(); ++i) {
        const unsigned char *p = reinterpret_cast<const unsigned char *>(golden.pixels + i);
        const uint32_t expected = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        if ((rgb[i] & 0xFFFFFF) != expected) {
            ++differing;
            difference[i] = 0xFF0000;
        } else {
            difference[i] = (rgb[i] >> 2) & 0x3F3F3F;
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    std::filesystem::create_directories("golden-failures");
    WriteRgbPng("golden-failures/" + name + "-actual.png", width, height, rgb);
    WriteRgbPng("golden-failures/" + name + "-difference.png", width, height, difference);
    return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ from " << path
                                         << "; see golden-failures/ in the build folder";
}

} // namespace goldenpicture
