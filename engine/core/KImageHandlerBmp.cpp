// KImageHandlerBmp: BMP decoding and encoding.
//
// Every read is checked against the end of the data and every write lands
// inside the pixel block: uncompressed data shorter than the picture is
// refused, and so is a picture larger than its RLE stream can fill; an RLE
// stream that ends before its rows are done, or whose runs or moves leave the
// picture, fails; bit-field masks other than the known ones
// fail instead of giving an undecoded picture.
//
// [SECTION] Headers
// [SECTION] Uncompressed and bit-field data
// [SECTION] Run-length data
// [SECTION] Encoding
#include "engine/core/KImageHandlerBmp.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/KByteReader.h"
#include "engine/core/KImage.h"
#include "engine/core/KMiscTools.h"

namespace {

void write16(unsigned char *p, uint32_t value) {
    p[0] = static_cast<unsigned char>(value);
    p[1] = static_cast<unsigned char>(value >> 8);
}
void write32(unsigned char *p, uint32_t value) {
    write16(p, value);
    write16(p + 2, value >> 16);
}

// How pixel values of 16 or 32 bits are laid out.
enum class Layout { Rgb555, Rgb565, Bgra, Xbgr, Bgr24, Indexed };

uint32_t decodePixel(Layout layout, const unsigned char *p) {
    switch (layout) {
    case Layout::Rgb555: {
        uint16_t v = readLe16(p);
        return KImage::packPixel(static_cast<uint8_t>(((v >> 10) & 31) << 3), static_cast<uint8_t>(((v >> 5) & 31) << 3),
                                 static_cast<uint8_t>((v & 31) << 3), 255);
    }
    case Layout::Rgb565: {
        uint16_t v = readLe16(p);
        return KImage::packPixel(static_cast<uint8_t>(((v >> 11) & 31) << 3), static_cast<uint8_t>(((v >> 5) & 63) << 2),
                                 static_cast<uint8_t>((v & 31) << 3), 255);
    }
    case Layout::Bgra:
        return KImage::packPixel(p[2], p[1], p[0], p[3]);
    case Layout::Xbgr:
        // Masks FF000000, 00FF0000, 0000FF00: red is the fourth byte.
        return KImage::packPixel(p[3], p[2], p[1], 255);
    default:
        return KImage::packPixel(p[2], p[1], p[0], 255);
    }
}

// The run-length decoders' position, in file rows (row 0 is the first row
// stored).
struct RleWriter {
    uint32_t *pixels;
    int64_t width;
    int64_t height;
    bool topDown;
    int64_t x = 0;
    int64_t y = 0;

    // A pixel past the row's end goes to the start of the next row; one past
    // the last row leaves the picture.
    bool put(uint32_t pixel) {
        if (x >= width) {
            x = 0;
            y++;
        }
        if (y >= height) return false;
        int64_t row = topDown ? y : height - 1 - y;
        pixels[row * width + x] = pixel;
        x++;
        return true;
    }
};

bool decodeRle(const unsigned char *data, size_t size, size_t pos, bool fourBit, const uint32_t *palette,
               RleWriter &out) {
    while (out.y < out.height) {
        if (size - pos < 2) return false;
        const unsigned count = data[pos];
        const unsigned value = data[pos + 1];
        pos += 2;
        if (count > 0) {
            for (unsigned i = 0; i < count; i++) {
                unsigned index = fourBit ? ((i & 1) ? (value & 15) : (value >> 4)) : value;
                if (!out.put(palette[index])) return false;
            }
        } else if (value == 0) {
            out.x = 0;
            out.y++;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (size - pos < 2) return false;
            out.x += data[pos];
            out.y += data[pos + 1];
            pos += 2;
            if (out.x > out.width || out.y > out.height) return false;
        } else {
            const size_t bytes = fourBit ? (value + 1) / 2 : value;
            if (size - pos < bytes) return false;
            for (unsigned i = 0; i < value; i++) {
                unsigned index = fourBit ? ((i & 1) ? (data[pos + i / 2] & 15) : (data[pos + i / 2] >> 4)) : data[pos + i];
                if (!out.put(palette[index])) return false;
            }
            pos += bytes + (bytes & 1);
            if (pos > size) pos = size;
        }
    }
    return true;
}

} // namespace

const char *const *KImageHandlerBmp::getExtensions() {
    static const char *const extensions[] = {"bmp", nullptr};
    return extensions;
}

// [SECTION] Headers

bool KImageHandlerBmp::decode(const unsigned char *data, size_t size, KImage *image) {
    if (!data || size < 18 || data[0] != 'B' || data[1] != 'M') return false;
    const size_t dataOffset = readLe32(data + 10);
    const uint32_t headerSize = readLe32(data + 14);

    int64_t width, height;
    int bitCount;
    uint32_t compression = 0;
    size_t paletteOffset, paletteEntrySize;
    if (headerSize == 12) {
        if (size < 26) return false;
        width = static_cast<int16_t>(readLe16(data + 18));
        height = static_cast<int16_t>(readLe16(data + 20));
        bitCount = readLe16(data + 24);
        paletteOffset = 26;
        paletteEntrySize = 3;
    } else if (headerSize >= 40) {
        if (size < 34) return false;
        width = static_cast<int32_t>(readLe32(data + 18));
        height = static_cast<int32_t>(readLe32(data + 22));
        bitCount = readLe16(data + 28);
        compression = readLe32(data + 30);
        paletteOffset = 14 + size_t(headerSize);
        paletteEntrySize = 4;
    } else {
        return false;
    }

    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width < 0) return false;

    Layout layout = Layout::Indexed;
    switch (compression) {
    case 0:
        if (bitCount == 16) layout = Layout::Rgb555;
        else if (bitCount == 24) layout = Layout::Bgr24;
        else if (bitCount == 32) layout = Layout::Bgra;
        else if (bitCount != 1 && bitCount != 4 && bitCount != 8) {
            KMiscTools::logLine("BMP: unsupported bit depth of %d for uncompressed data", bitCount);
            return false;
        }
        break;
    case 1:
        if (bitCount != 8) {
            KMiscTools::logLine("BMP: unsupported bit depth of %d for RLE8 method", bitCount);
            return false;
        }
        break;
    case 2:
        if (bitCount != 4) {
            KMiscTools::logLine("BMP: unsupported bit depth of %d for RLE4 method", bitCount);
            return false;
        }
        break;
    case 3: {
        if (bitCount != 16 && bitCount != 32) {
            KMiscTools::logLine("BMP: unsupported bit depth of %d for bitfields method", bitCount);
            return false;
        }
        if (size < 66) return false;
        const uint32_t red = readLe32(data + 54), green = readLe32(data + 58), blue = readLe32(data + 62);
        if (bitCount == 16 && red == 0x7C00 && green == 0x03E0 && blue == 0x001F) layout = Layout::Rgb555;
        else if (bitCount == 16 && red == 0xF800 && green == 0x07E0 && blue == 0x001F) layout = Layout::Rgb565;
        else if (bitCount == 32 && red == 0xFF000000 && green == 0x00FF0000 && blue == 0x0000FF00) layout = Layout::Xbgr;
        else if (bitCount == 32 && red == 0x00FF0000 && green == 0x0000FF00 && blue == 0x000000FF) layout = Layout::Bgra;
        else return false; // masks this decoder cannot read
        break;
    }
    default:
        KMiscTools::logLine("BMP: unsupported compression method %d", static_cast<int32_t>(compression));
        return false;
    }

    // The palette is read with 2, 16 or 256 entries whatever the header's
    // colour count says; entries past the end of the file stay black.
    uint32_t palette[256] = {};
    const size_t paletteEntries = bitCount == 1 ? 2 : bitCount == 4 ? 16 : bitCount == 8 ? 256 : 0;
    for (size_t i = 0; i < paletteEntries; i++) {
        if (paletteOffset > size || (size - paletteOffset) / paletteEntrySize <= i) break;
        const unsigned char *p = data + paletteOffset + i * paletteEntrySize;
        palette[i] = KImage::packPixel(p[2], p[1], p[0], 255);
    }

    if (dataOffset > size) return false;
    // A run of the stream gives at most 255 pixels for its two bytes: a
    // picture larger than that is refused before its block is allocated, so
    // a few bytes cannot claim hundreds of megabytes.
    if ((compression == 1 || compression == 2) && width * height > int64_t((size - dataOffset) / 2) * 255) {
        KMiscTools::logLine("BMP: %lld x %lld pixels are more than the RLE data can hold",
                            static_cast<long long>(width), static_cast<long long>(height));
        return false;
    }
    uint32_t *pixels = KImage::allocatePixels(width, height);
    if (!pixels) return false;

    // [SECTION] Run-length data

    if (compression == 1 || compression == 2) {
        // Pixels the stream skips keep the first four bytes of the palette
        // data, as they stand in the file.
        uint32_t fill = 0;
        if (paletteOffset <= size && size - paletteOffset >= 4) std::memcpy(&fill, data + paletteOffset, 4);
        for (int64_t i = 0; i < width * height; i++) pixels[i] = fill;

        RleWriter writer{pixels, width, height, topDown};
        if (!decodeRle(data, size, dataOffset, compression == 2, palette, writer)) {
            std::free(pixels);
            return false;
        }
        image->setPixels(pixels, static_cast<int32_t>(width), static_cast<int32_t>(height), false, false);
        return true;
    }

    // [SECTION] Uncompressed and bit-field data

    const uint64_t rowBytes = ((uint64_t(width) * bitCount + 31) / 32) * 4;
    const uint64_t lastRowBytes = (uint64_t(width) * bitCount + 7) / 8;
    if (height > 0 && (size - dataOffset < rowBytes * uint64_t(height - 1) ||
                       size - dataOffset - rowBytes * uint64_t(height - 1) < lastRowBytes)) {
        std::free(pixels);
        return false;
    }
    for (int64_t y = 0; y < height; y++) {
        const unsigned char *source = data + dataOffset + y * rowBytes;
        uint32_t *line = pixels + (topDown ? y : height - 1 - y) * width;
        for (int64_t x = 0; x < width; x++) {
            switch (bitCount) {
            case 1:
                line[x] = palette[(source[x / 8] >> (7 - (x & 7))) & 1];
                break;
            case 4:
                line[x] = palette[(x & 1) ? (source[x / 2] & 15) : (source[x / 2] >> 4)];
                break;
            case 8:
                line[x] = palette[source[x]];
                break;
            default:
                line[x] = decodePixel(layout, source + x * (bitCount / 8));
                break;
            }
        }
    }
    image->setPixels(pixels, static_cast<int32_t>(width), static_cast<int32_t>(height), false,
                     layout == Layout::Bgra);
    return true;
}

// [SECTION] Encoding

bool KImageHandlerBmp::encode(unsigned char **data, size_t *size, KImage *image, int32_t) {
    if (!data || !size || !image || !image->pixels || image->width < 0 || image->height < 0) return false;
    const size_t width = size_t(image->width);
    const size_t height = size_t(image->height);
    const bool alpha = image->hasAlpha;
    const size_t rowBytes = alpha ? width * 4 : (width * 3 + 3) & ~size_t(3);
    const size_t total = 54 + rowBytes * height;
    unsigned char *out = static_cast<unsigned char *>(std::calloc(total, 1));
    if (!out) return false;

    out[0] = 'B';
    out[1] = 'M';
    write32(out + 2, static_cast<uint32_t>(total));
    write32(out + 10, 54);
    write32(out + 14, 40);
    write32(out + 18, static_cast<uint32_t>(width));
    write32(out + 22, static_cast<uint32_t>(height));
    write16(out + 26, 1);
    write16(out + 28, alpha ? 32 : 24);
    write32(out + 38, 2835);
    write32(out + 42, 2835);

    for (size_t y = 0; y < height; y++) {
        const unsigned char *source = reinterpret_cast<const unsigned char *>(image->pixels + (height - 1 - y) * width);
        unsigned char *p = out + 54 + y * rowBytes;
        for (size_t x = 0; x < width; x++, source += 4) {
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
