// Pixel formats and vertex layouts of the software device.
//  - Colour formats are stored byte for byte as declared (little-endian words,
//    pitch = width x bytes per pixel). decodeArgb widens a texel to 8-bit
//    ARGB the way hardware samples it: narrower channels by bit replication,
//    formats without alpha read alpha 255. encodeArgb narrows 8-bit ARGB into
//    a format by dropping low bits (the X bits of X formats are set).
//  - Depth formats give their depth and stencil bit counts.
//  - fvfSize gives the bytes of a flexible-vertex-format vertex.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/platform/d3d9sw/D3D9Types.h"

namespace d3d9sw {

// The seven colour formats in the order the engine's format table lists them.
constexpr D3DFORMAT kColourFormats[7] = {D3DFMT_X1R5G5B5, D3DFMT_R5G6B5,   D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4,
                                         D3DFMT_R8G8B8,   D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8};
// Index of a colour format in that table, -1 for any other.
int colourFormatIndex(D3DFORMAT format);
bool isColourFormat(D3DFORMAT format);
bool isDepthFormat(D3DFORMAT format);
bool hasAlpha(D3DFORMAT format);

// Bytes per pixel: 2, 3 or 4 for colour formats, 2 or 4 for depth formats,
// 0 for unknown ones.
uint32_t bytesPerPixel(D3DFORMAT format);
uint32_t depthBits(D3DFORMAT format);
uint32_t stencilBits(D3DFORMAT format);

// The format's name, "D3DFMT_" left off ("A8R8G8B8"); "unknown" for others.
const char *formatName(D3DFORMAT format);

// One texel at `texel` as 0xAARRGGBB.
uint32_t decodeArgb(D3DFORMAT format, const uint8_t *texel);
// 0xAARRGGBB stored into one texel at `texel`.
void encodeArgb(D3DFORMAT format, uint32_t argb, uint8_t *texel);
// A row of `count` texels decoded into `out`.
void decodeRow(D3DFORMAT format, const uint8_t *texels, uint32_t count, uint32_t *out);

// Bytes of one vertex of a flexible vertex format; 0 for a format the device
// cannot draw (no position, or reserved bits).
uint32_t fvfSize(uint32_t fvf);
// Vertices a primitive count of a type takes; 0 for an unknown type.
uint32_t vertexCount(D3DPRIMITIVETYPE type, uint32_t primitiveCount);

} // namespace d3d9sw
