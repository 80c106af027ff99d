#include "tests/e2e/Picture.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace e2e {

namespace {

// The fixed part of an xwd header: 25 big-endian 32-bit fields.
enum XwdField {
    kHeaderSize,
    kFileVersion,
    kPixmapFormat,
    kPixmapDepth,
    kPixmapWidth,
    kPixmapHeight,
    kXOffset,
    kByteOrder,
    kBitmapUnit,
    kBitmapBitOrder,
    kBitmapPad,
    kBitsPerPixel,
    kBytesPerLine,
    kVisualClass,
    kRedMask,
    kGreenMask,
    kBlueMask,
    kBitsPerRgb,
    kColormapEntries,
    kColourCount,
    kFieldCount = 25
};
constexpr uint32_t kXwdVersion = 7;
constexpr uint32_t kZPixmap = 2;
constexpr uint32_t kTrueColor = 4;
constexpr uint32_t kDirectColor = 5;
constexpr size_t kColourEntrySize = 12;
constexpr int32_t kMaxSide = 16384;

uint32_t BigEndian(const unsigned char *at) {
    return (uint32_t(at[0]) << 24) | (uint32_t(at[1]) << 16) | (uint32_t(at[2]) << 8) | uint32_t(at[3]);
}

// The 8-bit value of a channel under its mask.
uint32_t Channel(uint32_t pixel, uint32_t mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1u))
        ++shift;
    const uint32_t maximum = mask >> shift;
    return ((pixel & mask) >> shift) * 255u / maximum;
}

} // namespace

bool DecodeXwd(const std::vector<unsigned char> &bytes, Picture *picture, std::string *error) {
    auto fail = [error](const char *why) {
        if (error) *error = why;
        return false;
    };
    if (bytes.size() < kFieldCount * 4) return fail("shorter than an xwd header");
    uint32_t field[kFieldCount];
    for (int i = 0; i < kFieldCount; ++i)
        field[i] = BigEndian(&bytes[size_t(i) * 4]);
    if (field[kFileVersion] != kXwdVersion) return fail("not an xwd file of version 7");
    if (field[kPixmapFormat] != kZPixmap) return fail("not a Z pixmap");
    if (field[kVisualClass] != kTrueColor && field[kVisualClass] != kDirectColor) return fail("not true colour");
    const uint32_t bits = field[kBitsPerPixel];
    if (bits != 24 && bits != 32) return fail("neither 24 nor 32 bits a pixel");
    const uint32_t width = field[kPixmapWidth];
    const uint32_t height = field[kPixmapHeight];
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return fail("bad size");
    const uint64_t line = field[kBytesPerLine];
    if (line < uint64_t(width) * (bits / 8)) return fail("lines shorter than their pixels");
    if (field[kHeaderSize] < kFieldCount * 4) return fail("header size too small");
    const uint64_t start = uint64_t(field[kHeaderSize]) + uint64_t(field[kColourCount]) * kColourEntrySize;
    if (start > bytes.size() || (bytes.size() - start) / line < height) return fail("fewer pixels than its size");

    const bool mostFirst = field[kByteOrder] != 0;
    const uint32_t bytesPerPixel = bits / 8;
    picture->width = int32_t(width);
    picture->height = int32_t(height);
    picture->pixels.assign(size_t(width) * height, 0);
    for (uint32_t y = 0; y < height; ++y) {
        const unsigned char *row = &bytes[start + y * line];
        for (uint32_t x = 0; x < width; ++x) {
            const unsigned char *at = row + size_t(x) * bytesPerPixel;
            uint32_t pixel = 0;
            for (uint32_t b = 0; b < bytesPerPixel; ++b) {
                const uint32_t shift = mostFirst ? 8 * (bytesPerPixel - 1 - b) : 8 * b;
                pixel |= uint32_t(at[b]) << shift;
            }
            picture->pixels[size_t(y) * width + x] = (Channel(pixel, field[kRedMask]) << 16) |
                                                     (Channel(pixel, field[kGreenMask]) << 8) |
                                                     Channel(pixel, field[kBlueMask]);
        }
    }
    return true;
}

bool DecodePpm(const std::vector<unsigned char> &bytes, Picture *picture, std::string *error) {
    auto fail = [error](const char *why) {
        if (error) *error = why;
        return false;
    };
    size_t at = 0;
    // The next number of the header, past white space.
    auto number = [&bytes, &at](long *value) {
        while (at < bytes.size() && std::isspace(bytes[at]))
            ++at;
        const size_t begin = at;
        while (at < bytes.size() && std::isdigit(bytes[at]) && at - begin < 6)
            ++at;
        if (at == begin) return false;
        *value = std::strtol(std::string(bytes.begin() + long(begin), bytes.begin() + long(at)).c_str(), nullptr, 10);
        return true;
    };
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6') return fail("not a binary PPM");
    at = 2;
    long width = 0, height = 0, maximum = 0;
    if (!number(&width) || !number(&height) || !number(&maximum)) return fail("bad PPM header");
    if (maximum != 255 || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return fail("unsupported PPM");
    ++at; // the one white-space byte before the pixels
    if (at > bytes.size() || (bytes.size() - at) / 3 / size_t(width) < size_t(height))
        return fail("fewer pixels than its size");
    picture->width = int32_t(width);
    picture->height = int32_t(height);
    picture->pixels.resize(size_t(width) * size_t(height));
    for (uint32_t &pixel : picture->pixels) {
        pixel = (uint32_t(bytes[at]) << 16) | (uint32_t(bytes[at + 1]) << 8) | bytes[at + 2];
        at += 3;
    }
    return true;
}

bool WritePpm(const std::string &path, const Picture &picture) {
    std::string bytes =
        "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
    for (uint32_t pixel : picture.pixels) {
        bytes.push_back(char((pixel >> 16) & 0xff));
        bytes.push_back(char((pixel >> 8) & 0xff));
        bytes.push_back(char(pixel & 0xff));
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return out.good();
}

std::vector<unsigned char> ReadBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Difference Compare(const Picture &a, const Picture &b) {
    Difference result;
    result.sameSize = a.width == b.width && a.height == b.height && a.pixels.size() == b.pixels.size();
    if (!result.sameSize) return result;
    result.left = a.width;
    result.top = a.height;
    for (int32_t y = 0; y < a.height; ++y)
        for (int32_t x = 0; x < a.width; ++x) {
            const size_t i = size_t(y) * size_t(a.width) + size_t(x);
            if (a.pixels[i] == b.pixels[i]) continue;
            ++result.pixels;
            for (int shift : {0, 8, 16}) {
                const int32_t one = int32_t((a.pixels[i] >> shift) & 0xff);
                const int32_t other = int32_t((b.pixels[i] >> shift) & 0xff);
                result.largest = std::max(result.largest, std::abs(one - other));
            }
            result.left = std::min(result.left, x);
            result.top = std::min(result.top, y);
            result.right = std::max(result.right, x);
            result.bottom = std::max(result.bottom, y);
        }
    return result;
}

double SharedChange(const Picture &a, const Picture &b, const Picture &c, const Picture &d) {
    const size_t count = a.pixels.size();
    if (b.pixels.size() != count || c.pixels.size() != count || d.pixels.size() != count) return 0.0;
    int64_t changed = 0, shared = 0;
    for (size_t i = 0; i < count; ++i) {
        if (a.pixels[i] == b.pixels[i]) continue;
        ++changed;
        if (c.pixels[i] != d.pixels[i]) ++shared;
    }
    return changed ? double(shared) / double(changed) : 1.0;
}

} // namespace e2e
