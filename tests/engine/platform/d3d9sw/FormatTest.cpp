#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/d3d9sw/Format.h"

namespace {

using namespace d3d9sw;

TEST(D3D9SwFormat, VertexSizesOfTheEngineLayouts) {
    struct Case {
        uint32_t fvf;
        uint32_t size;
    };
    const Case cases[] = {
        {D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, 24},
        {D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1, 28},
        {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, 32},
        {D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2, 32},
        {D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_SPECULAR, 20},
        {D3DFVF_XYZ | D3DFVF_TEX1 | (1u << 16), 24}, // one set of three floats
        {D3DFVF_DIFFUSE | D3DFVF_TEX1, 0},           // no position
        {D3DFVF_XYZ | D3DFVF_RESERVED0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fvfSize(c.fvf), c.size) << std::hex << c.fvf;
    EXPECT_EQ(vertexCount(D3DPT_TRIANGLESTRIP, 2), 4u);
    EXPECT_EQ(vertexCount(D3DPT_LINELIST, 3), 6u);
}

TEST(D3D9SwFormat, EncodingDropsLowBitsAndDecodingReplicatesThem) {
    struct Case {
        D3DFORMAT format;
        uint32_t argb;
        uint32_t texel;   // as stored, little-endian
        uint32_t sampled; // decoded again
    };
    const Case cases[] = {
        {D3DFMT_A4R4G4B4, 0xFF88CC44, 0xF8C4, 0xFF88CC44},
        {D3DFMT_A4R4G4B4, 0x7F8FCF4F, 0x78C4, 0x7788CC44},
        {D3DFMT_R5G6B5, 0x12FF8040, 0xFC08, 0xFFFF8242},
        {D3DFMT_A1R5G5B5, 0x80FFFFFF, 0xFFFF, 0xFFFFFFFF},
        {D3DFMT_A1R5G5B5, 0x7FFFFFFF, 0x7FFF, 0x00FFFFFF},
        {D3DFMT_X1R5G5B5, 0x00080808, 0x8421, 0xFF080808},
        {D3DFMT_R8G8B8, 0x12345678, 0x345678, 0xFF345678},
        {D3DFMT_X8R8G8B8, 0x12345678, 0xFF345678, 0xFF345678},
        {D3DFMT_A8R8G8B8, 0x12345678, 0x12345678, 0x12345678},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(formatName(c.format));
        uint8_t texel[4] = {};
        encodeArgb(c.format, c.argb, texel);
        uint32_t stored = 0;
        std::memcpy(&stored, texel, bytesPerPixel(c.format));
        EXPECT_EQ(stored, c.texel);
        EXPECT_EQ(decodeArgb(c.format, texel), c.sampled);
    }
}

} // namespace
