// Helpers for the image codec tests: log capture, pixel access, a PNG writer
// over libpng for fixtures, a deterministic byte mutator for damaged-input
// sweeps.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/KImage.h"
#include "engine/core/KMiscTools.h"
#include "tests/support/TestSupport.h"

namespace imagetest {

using Bytes = std::vector<unsigned char>;

struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba &other) const = default;
};

inline Rgba pixelAt(const KImage &image, int x, int y) {
    const unsigned char *p = reinterpret_cast<const unsigned char *>(image.pixels + size_t(y) * image.width + x);
    return {p[0], p[1], p[2], p[3]};
}

inline void setPixel(KImage &image, int x, int y, Rgba c) {
    image.pixels[size_t(y) * image.width + x] = KImage::packPixel(static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g),
                                                                  static_cast<uint8_t>(c.b), static_cast<uint8_t>(c.a));
}

inline void makeImage(KImage &image, int width, int height, bool gray = false, bool alpha = false) {
    image.setPixels(KImage::allocatePixels(width, height), width, height, gray, alpha);
}

// Captures the log's messages (without time stamps) from construction on.
class LogCapture {
public:
    LogCapture() {
        KMiscTools::resetLog();
        KMiscTools::startLog(dir.file("log.txt").c_str(), "test", "1");
    }
    ~LogCapture() { KMiscTools::resetLog(); }

    std::vector<std::string> messages() {
        KMiscTools::endLog();
        std::string text = testsupport::readFile(dir.file("log.txt"));
        std::vector<std::string> result;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            if (line.size() >= 10) line = line.substr(10);
            if (line.rfind("Start log", 0) != 0 && line != "End log") result.push_back(line);
            start = end + 1;
        }
        KMiscTools::resetLog();
        KMiscTools::startLog(dir.file("log.txt").c_str(), "test", "1");
        return result;
    }

    bool contains(const std::string &message) {
        for (const auto &line : messages()) {
            if (line == message) return true;
        }
        return false;
    }

private:
    testsupport::TempDir dir;
};

// A PNG written by libpng from raw rows (in the file's own sample layout).
struct PngLayout {
    int width = 1;
    int height = 1;
    int bitDepth = 8;
    int colorType = PNG_COLOR_TYPE_RGBA;
    bool interlaced = false;
    std::vector<png_color> palette;
    std::vector<unsigned char> transparency;
    std::vector<Bytes> rows;
};

inline void appendToBytes(png_structp png, png_bytep data, size_t length) {
    auto *out = static_cast<Bytes *>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

inline Bytes writePng(const PngLayout &layout) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendToBytes, nullptr);
    png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!layout.palette.empty()) png_set_PLTE(png, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
    if (!layout.transparency.empty()) {
        png_set_tRNS(png, info, layout.transparency.data(), static_cast<int>(layout.transparency.size()), nullptr);
    }
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (const auto &row : layout.rows) rows.push_back(const_cast<png_bytep>(row.data()));
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The 15-bit generator of the project, for reproducible damage.
class Damage {
public:
    explicit Damage(uint32_t seed) : state(seed) {}
    int next() {
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFF;
    }
    // A copy with a few bytes overwritten, and sometimes cut short. Bytes in
    // [keepFrom, keepTo) stay as they were (the picture's size fields, so
    // that the sweep does not spend its time on pictures of the largest
    // allowed size).
    Bytes mutate(const Bytes &source, size_t keepFrom = 0, size_t keepTo = 0) {
        Bytes copy = source;
        if (copy.empty()) return copy;
        int changes = 1 + next() % 4;
        for (int i = 0; i < changes; i++) {
            size_t at = size_t(next()) % copy.size();
            if (at < keepFrom || at >= keepTo) copy[at] = static_cast<unsigned char>(next());
        }
        if (next() % 4 == 0) copy.resize(size_t(next()) % copy.size());
        return copy;
    }

private:
    uint32_t state;
};

// Decodes each input into a fresh image. Asks that nothing crashes (the
// sanitizer build catches bad reads and writes) and that a success gives a
// picture with pixels.
template <class Handler> void decodeAll(Handler &handler, const std::vector<Bytes> &inputs) {
    for (const auto &input : inputs) {
        KImage image;
        if (handler.decode(input.data(), input.size(), &image)) {
            EXPECT_NE(image.pixels, nullptr);
        }
    }
}

} // namespace imagetest
