#include "engine/platform/d3d9sw/Format.h"

#include <cstring>

namespace d3d9sw {

namespace {

uint16_t read16(const uint8_t *p) {
    return uint16_t(p[0] | p[1] << 8);
}

void write16(uint8_t *p, uint32_t value) {
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
}

// An n-bit channel widened to 8 bits by repeating its bits from the top.
uint32_t widen(uint32_t value, uint32_t bits) {
    switch (bits) {
    case 1:
        return value ? 0xFF : 0x00;
    case 4:
        return value << 4 | value;
    case 5:
        return value << 3 | value >> 2;
    case 6:
        return value << 2 | value >> 4;
    default:
        return value;
    }
}

uint32_t pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

} // namespace

int colourFormatIndex(D3DFORMAT format) {
    for (int i = 0; i < 7; ++i) {
        if (kColourFormats[i] == format) return i;
    }
    return -1;
}

bool isColourFormat(D3DFORMAT format) {
    return colourFormatIndex(format) >= 0;
}

bool isDepthFormat(D3DFORMAT format) {
    return depthBits(format) != 0;
}

bool hasAlpha(D3DFORMAT format) {
    return format == D3DFMT_A8R8G8B8 || format == D3DFMT_A1R5G5B5 || format == D3DFMT_A4R4G4B4;
}

uint32_t bytesPerPixel(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_D32:
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_D24X4S4:
        return 4;
    case D3DFMT_R8G8B8:
        return 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE:
    case D3DFMT_D15S1:
        return 2;
    default:
        return 0;
    }
}

uint32_t depthBits(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE:
        return 16;
    case D3DFMT_D15S1:
        return 15;
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_D24X4S4:
        return 24;
    case D3DFMT_D32:
        return 32;
    default:
        return 0;
    }
}

uint32_t stencilBits(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_D15S1:
        return 1;
    case D3DFMT_D24X4S4:
        return 4;
    case D3DFMT_D24S8:
        return 8;
    default:
        return 0;
    }
}

const char *formatName(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_R8G8B8:
        return "R8G8B8";
    case D3DFMT_A8R8G8B8:
        return "A8R8G8B8";
    case D3DFMT_X8R8G8B8:
        return "X8R8G8B8";
    case D3DFMT_R5G6B5:
        return "R5G6B5";
    case D3DFMT_X1R5G5B5:
        return "X1R5G5B5";
    case D3DFMT_A1R5G5B5:
        return "A1R5G5B5";
    case D3DFMT_A4R4G4B4:
        return "A4R4G4B4";
    case D3DFMT_D16_LOCKABLE:
        return "D16_LOCKABLE";
    case D3DFMT_D32:
        return "D32";
    case D3DFMT_D15S1:
        return "D15S1";
    case D3DFMT_D24S8:
        return "D24S8";
    case D3DFMT_D24X8:
        return "D24X8";
    case D3DFMT_D24X4S4:
        return "D24X4S4";
    case D3DFMT_D16:
        return "D16";
    default:
        return "unknown";
    }
}

uint32_t decodeArgb(D3DFORMAT format, const uint8_t *texel) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
        return pack(texel[3], texel[2], texel[1], texel[0]);
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R8G8B8:
        return pack(0xFF, texel[2], texel[1], texel[0]);
    case D3DFMT_R5G6B5: {
        uint32_t v = read16(texel);
        return pack(0xFF, widen(v >> 11 & 0x1F, 5), widen(v >> 5 & 0x3F, 6), widen(v & 0x1F, 5));
    }
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
        uint32_t v = read16(texel);
        uint32_t a = format == D3DFMT_A1R5G5B5 ? widen(v >> 15, 1) : 0xFF;
        return pack(a, widen(v >> 10 & 0x1F, 5), widen(v >> 5 & 0x1F, 5), widen(v & 0x1F, 5));
    }
    case D3DFMT_A4R4G4B4: {
        uint32_t v = read16(texel);
        return pack(widen(v >> 12, 4), widen(v >> 8 & 0xF, 4), widen(v >> 4 & 0xF, 4), widen(v & 0xF, 4));
    }
    default:
        return 0;
    }
}

void encodeArgb(D3DFORMAT format, uint32_t argb, uint8_t *texel) {
    uint32_t a = argb >> 24, r = argb >> 16 & 0xFF, g = argb >> 8 & 0xFF, b = argb & 0xFF;
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        texel[0] = uint8_t(b);
        texel[1] = uint8_t(g);
        texel[2] = uint8_t(r);
        texel[3] = uint8_t(format == D3DFMT_A8R8G8B8 ? a : 0xFF);
        break;
    case D3DFMT_R8G8B8:
        texel[0] = uint8_t(b);
        texel[1] = uint8_t(g);
        texel[2] = uint8_t(r);
        break;
    case D3DFMT_R5G6B5:
        write16(texel, (r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
        break;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
        uint32_t top = format == D3DFMT_A1R5G5B5 ? a >> 7 : 1;
        write16(texel, top << 15 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
        break;
    }
    case D3DFMT_A4R4G4B4:
        write16(texel, (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4);
        break;
    default:
        break;
    }
}

void decodeRow(D3DFORMAT format, const uint8_t *texels, uint32_t count, uint32_t *out) {
    // The 32-bit formats are ARGB words already on this little-endian machine.
    if (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8) {
        std::memcpy(out, texels, size_t(count) * 4);
        if (format == D3DFMT_X8R8G8B8)
            for (uint32_t i = 0; i < count; ++i)
                out[i] |= 0xFF000000;
        return;
    }
    uint32_t step = bytesPerPixel(format);
    for (uint32_t i = 0; i < count; ++i)
        out[i] = decodeArgb(format, texels + size_t(i) * step);
}

uint32_t fvfSize(uint32_t fvf) {
    if (fvf & D3DFVF_RESERVED0) return 0;
    uint32_t size = 0;
    switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ:
        size = 12;
        break;
    case D3DFVF_XYZRHW:
    case D3DFVF_XYZW:
        size = 16;
        break;
    case D3DFVF_XYZB1:
        size = 16;
        break;
    case D3DFVF_XYZB2:
        size = 20;
        break;
    case D3DFVF_XYZB3:
        size = 24;
        break;
    case D3DFVF_XYZB4:
        size = 28;
        break;
    case D3DFVF_XYZB5:
        size = 32;
        break;
    default:
        return 0;
    }
    if (fvf & D3DFVF_NORMAL) size += 12;
    if (fvf & D3DFVF_PSIZE) size += 4;
    if (fvf & D3DFVF_DIFFUSE) size += 4;
    if (fvf & D3DFVF_SPECULAR) size += 4;
    uint32_t sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    if (sets > 8) return 0;
    // Every set is two floats unless its size bits (16 and up) say otherwise.
    for (uint32_t i = 0; i < sets; ++i) {
        static constexpr uint32_t kFloats[4] = {2, 3, 4, 1};
        size += 4 * kFloats[(fvf >> (16 + 2 * i)) & 3];
    }
    return size;
}

uint32_t vertexCount(D3DPRIMITIVETYPE type, uint32_t primitiveCount) {
    switch (type) {
    case D3DPT_POINTLIST:
        return primitiveCount;
    case D3DPT_LINELIST:
        return primitiveCount * 2;
    case D3DPT_LINESTRIP:
        return primitiveCount + 1;
    case D3DPT_TRIANGLELIST:
        return primitiveCount * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return primitiveCount + 2;
    default:
        return 0;
    }
}

} // namespace d3d9sw
