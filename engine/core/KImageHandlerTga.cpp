// KImageHandlerTga: TGA decoding and encoding.
//
// Every read is checked against the end of the data and every write lands
// inside the pixel block: a colour map above 256 entries, an 8-bit image
// without a colour map and uncompressed data shorter than the picture are
// refused, and a run-length packet may not leave its row.
#include "engine/core/KImageHandlerTga.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/KByteReader.h"
#include "engine/core/KImage.h"
#include "engine/core/KMiscTools.h"

namespace {

struct TgaReader {
    const unsigned char *data;
    size_t size;
    size_t pos;
    int depth;
    const uint32_t *palette;

    size_t bytesPerPixel() const { return depth == 15 ? 2 : static_cast<size_t>(depth / 8); }

    // One pixel value; false when the data ends first.
    bool next(uint32_t *pixel) {
        size_t count = bytesPerPixel();
        if (size - pos < count) return false;
        const unsigned char *p = data + pos;
        pos += count;
        switch (depth) {
        case 8:
            *pixel = palette[p[0]];
            break;
        case 15:
        case 16: {
            uint16_t value = readLe16(p);
            *pixel = KImage::packPixel(static_cast<uint8_t>(((value >> 10) & 31) << 3),
                                       static_cast<uint8_t>(((value >> 5) & 31) << 3),
                                       static_cast<uint8_t>((value & 31) << 3), 255);
            break;
        }
        case 24:
            *pixel = KImage::packPixel(p[2], p[1], p[0], 255);
            break;
        default:
            *pixel = KImage::packPixel(p[2], p[1], p[0], p[3]);
            break;
        }
        return true;
    }
};

} // namespace

const char *const *KImageHandlerTga::getExtensions() {
    static const char *const extensions[] = {"tga", nullptr};
    return extensions;
}

bool KImageHandlerTga::decode(const unsigned char *data, size_t size, KImage *image) {
    if (!data || size < 18 || size - 18 < data[0]) {
        KMiscTools::logLine("TGA: file is too short");
        return false;
    }
    const int colorMapType = data[1];
    const int imageType = data[2];
    const int mapLength = readLe16(data + 5);
    const int mapEntrySize = data[7];
    const int width = readLe16(data + 12);
    const int height = readLe16(data + 14);
    const int depth = data[16];
    const int descriptor = data[17];
    size_t pos = 18 + size_t(data[0]);

    uint32_t palette[256] = {};
    if (colorMapType) {
        if (mapEntrySize != 24) {
            KMiscTools::logLine("TGA: unsupported color map entry size of %d bits", mapEntrySize);
            return false;
        }
        // The palette has 256 entries; a longer map would write past it.
        if (mapLength > 256) return false;
        if (size - pos < size_t(mapLength) * 3) {
            KMiscTools::logLine("TGA: file is too short");
            return false;
        }
        for (int i = 0; i < mapLength; i++, pos += 3) {
            palette[i] = KImage::packPixel(data[pos + 2], data[pos + 1], data[pos], 255);
        }
    }

    if (depth != 8 && depth != 15 && depth != 16 && depth != 24 && depth != 32) {
        KMiscTools::logLine("TGA: unsupported pixel depth of %d", depth);
        return false;
    }
    // Without a map, 8-bit values would index an empty palette.
    if (depth == 8 && !colorMapType) return false;

    const bool runLength = (imageType & 8) != 0;
    TgaReader reader{data, size, pos, depth, palette};
    if (!runLength && (size - pos) / reader.bytesPerPixel() < size_t(width) * size_t(height)) {
        KMiscTools::logLine("TGA: file is too short");
        return false;
    }

    uint32_t *pixels = KImage::allocatePixels(width, height);
    if (!pixels) return false;

    const bool topFirst = (descriptor & 0x20) != 0;
    const bool rightToLeft = (descriptor & 0x10) != 0;
    for (int row = 0; row < height; row++) {
        uint32_t *line = pixels + size_t(topFirst ? row : height - 1 - row) * width;
        auto put = [&](int column, uint32_t pixel) { line[rightToLeft ? width - 1 - column : column] = pixel; };

        int column = 0;
        while (column < width) {
            if (!runLength) {
                uint32_t pixel = 0;
                reader.next(&pixel); // the length was checked above
                put(column++, pixel);
                continue;
            }
            if (reader.pos >= size) {
                KMiscTools::logLine("TGA: end of file met while decompressing");
                std::free(pixels);
                return false;
            }
            const int header = data[reader.pos++];
            const int count = (header & 127) + 1;
            if (column + count > width) {
                KMiscTools::logLine("TGA: decompressing past the end of the current scanline at %d,%d; length was %d",
                                    column, row, count);
                std::free(pixels);
                return false;
            }
            uint32_t pixel = 0;
            for (int i = 0; i < count; i++) {
                if (header < 128 || i == 0) {
                    if (!reader.next(&pixel)) {
                        KMiscTools::logLine("TGA: end of file met while decompressing");
                        std::free(pixels);
                        return false;
                    }
                }
                put(column++, pixel);
            }
        }
    }

    image->setPixels(pixels, width, height, false, depth == 32);
    return true;
}

bool KImageHandlerTga::encode(unsigned char **data, size_t *size, KImage *image, int32_t) {
    // The header holds 16-bit sizes; a larger picture cannot be described.
    if (!data || !size || !image || !image->pixels || image->width < 0 || image->height < 0 ||
        image->width > 65535 || image->height > 65535) {
        return false;
    }
    const int width = image->width;
    const int height = image->height;
    const bool alpha = image->hasAlpha;
    const size_t bytesPerPixel = alpha ? 4 : 3;
    const size_t total = 18 + size_t(width) * size_t(height) * bytesPerPixel;
    unsigned char *out = static_cast<unsigned char *>(std::malloc(total));
    if (!out) return false;

    std::memset(out, 0, 18);
    out[2] = 2;
    out[12] = static_cast<unsigned char>(width & 255);
    out[13] = static_cast<unsigned char>(width >> 8);
    out[14] = static_cast<unsigned char>(height & 255);
    out[15] = static_cast<unsigned char>(height >> 8);
    out[16] = alpha ? 32 : 24;

    unsigned char *p = out + 18;
    for (int row = height - 1; row >= 0; row--) {
        const unsigned char *source = reinterpret_cast<const unsigned char *>(image->pixels + size_t(row) * width);
        for (int x = 0; x < width; x++, source += 4) {
            *p++ = source[2];
            *p++ = source[1];
            *p++ = source[0];
            if (alpha) *p++ = source[3];
        }
    }
    *data = out;
    *size = total;
    return true;
}
