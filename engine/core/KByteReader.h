// KByteReader: little-endian 16- and 32-bit values read from byte data of
// any alignment, as the BMP, TGA and GIF formats store them.
#pragma once

#include <cstdint>

inline uint16_t readLe16(const unsigned char *p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t readLe32(const unsigned char *p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
