// Pictures of the end-to-end walk: the X server's window dumps (xwd files)
// and the reference pictures (binary PPM) decoded to 0xRRGGBB pixels, and
// their comparison.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels; // 0xRRGGBB, rows packed
};

// An xwd window dump in the Z-pixmap format of a true-colour visual, 24 or
// 32 bits a pixel, either byte order. False with `error` set otherwise.
bool DecodeXwd(const std::vector<unsigned char> &bytes, Picture *picture, std::string *error);
// A binary PPM ("P6", maximum 255).
bool DecodePpm(const std::vector<unsigned char> &bytes, Picture *picture, std::string *error);
// Writes a binary PPM.
bool WritePpm(const std::string &path, const Picture &picture);
std::vector<unsigned char> ReadBytes(const std::string &path);

// How two pictures of one size differ.
struct Difference {
    bool sameSize = false;
    int64_t pixels = 0;   // pixels with any channel different
    int32_t largest = 0;  // the largest difference of one channel
    int32_t left = 0, top = 0, right = -1, bottom = -1; // box around them
};
Difference Compare(const Picture &a, const Picture &b);

// Of the pixels where `a` and `b` differ, the share where `c` and `d` differ
// too (1 when `a` and `b` are the same).
double SharedChange(const Picture &a, const Picture &b, const Picture &c, const Picture &d);

} // namespace e2e
