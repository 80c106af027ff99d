// KImageHandlerGif: GIF decoding.
//
// The block walk checks every length against the end of the data; a canvas
// larger than the LZW data could fill is refused before allocation; the LZW
// decoder reads codes only from inside the data, keeps every table index
// below 4096 and writes only the image's own pixels of the canvas. Errors
// inside the LZW data end decoding but keep the picture decoded so far.
//
// [SECTION] Blocks
// [SECTION] LZW
#include "engine/core/KImageHandlerGif.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/KByteReader.h"
#include "engine/core/KImage.h"
#include "engine/core/KMiscTools.h"

namespace {

void loadColorTable(uint32_t *palette, const unsigned char *p, size_t entries) {
    for (size_t i = 0; i < entries; i++, p += 3) palette[i] = KImage::packPixel(p[0], p[1], p[2], 255);
}

// The order in which an image's rows are stored, interlaced or not.
struct RowOrder {
    int64_t height;
    bool interlaced;
    int pass = 0;
    int64_t row = 0;

    void advance() {
        static const int64_t start[4] = {0, 4, 2, 1};
        static const int64_t step[4] = {8, 8, 4, 2};
        if (!interlaced) {
            row++;
            return;
        }
        row += step[pass];
        while (row >= height && pass < 3) {
            pass++;
            row = start[pass];
        }
    }
};

} // namespace

const char *const *KImageHandlerGif::getExtensions() {
    static const char *const extensions[] = {"gif", nullptr};
    return extensions;
}

bool KImageHandlerGif::encode(unsigned char **, size_t *, KImage *, int32_t) {
    KMiscTools::logLine("GIF: encoding isn't supported");
    return false;
}

// [SECTION] Blocks

bool KImageHandlerGif::decode(const unsigned char *data, size_t size, KImage *image) {
    if (!data || size < 13 || std::memcmp(data, "GIF", 3) != 0) return false;
    const int64_t screenWidth = readLe16(data + 6);
    const int64_t screenHeight = readLe16(data + 8);
    const int flags = data[10];
    const int background = data[11];

    for (int i = 0; i < 256; i++) {
        palette[i] = KImage::packPixel(static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 255);
    }
    size_t pos = 13;
    if (flags & 0x80) {
        const size_t entries = size_t(2) << (flags & 7);
        if (size < entries * 3 + 13) return false;
        loadColorTable(palette, data + 13, entries);
        pos += entries * 3;
    }

    for (;;) {
        if (pos >= size) return false;
        const int block = data[pos];
        if (block == 0x21) {
            if (size - pos < 3) return false;
            if (data[pos + 1] == 0xF9) {
                const size_t skip = size_t(data[pos + 2]) + 4;
                if (size - pos < skip) return false;
                pos += skip;
                continue;
            }
            pos += 2;
            for (;;) {
                if (pos >= size) return false;
                const size_t length = data[pos++];
                if (length == 0) break;
                if (size - pos < length) return false;
                pos += length;
            }
            continue;
        }
        if (block != 0x2C) return false; // the trailer before any image, or garbage

        if (size - pos < 10) return false;
        const int64_t left = readLe16(data + pos + 1);
        const int64_t top = readLe16(data + pos + 3);
        const int64_t imageWidth = readLe16(data + pos + 5);
        const int64_t imageHeight = readLe16(data + pos + 7);
        const int imageFlags = data[pos + 9];
        size_t lzw = pos + 10;
        if (imageFlags & 0x80) {
            const size_t entries = size_t(2) << (imageFlags & 7);
            if (size - pos < entries * 3 + 13) return false;
            loadColorTable(palette, data + lzw, entries);
            lzw += entries * 3;
        }

        const int64_t canvasWidth = std::max(screenWidth, left + imageWidth);
        const int64_t canvasHeight = std::max(screenHeight, top + imageHeight);
        // One LZW code stands for at most 4096 pixels and takes at least
        // (minimum code size + 1) bits: a canvas larger than the data could
        // fill is refused before it is allocated. One code's worth is allowed
        // beyond that, so a small picture with damaged data still shows its
        // background.
        const size_t lzwBytes = lzw < size ? size - lzw - 1 : 0;
        const int codeBits = lzw < size ? std::min(int(data[lzw]), 11) + 1 : 1;
        if (canvasWidth * canvasHeight > (int64_t(lzwBytes * 8 / size_t(codeBits)) + 1) * 4096) {
            KMiscTools::logLine("GIF: %lld x %lld pixels are more than the LZW data can hold",
                                static_cast<long long>(canvasWidth), static_cast<long long>(canvasHeight));
            return false;
        }
        uint32_t *canvas = KImage::allocatePixels(canvasWidth, canvasHeight);
        if (!canvas) return false;
        const uint32_t fill = palette[background];
        std::fill(canvas, canvas + canvasWidth * canvasHeight, fill);

        decodeLzw(data + lzw, data + size, canvas, canvasWidth, left, top, imageWidth, imageHeight,
                  (imageFlags & 0x40) != 0);

        image->setPixels(canvas, static_cast<int32_t>(canvasWidth), static_cast<int32_t>(canvasHeight), false, false);
        return true;
    }
}

// [SECTION] LZW

// Codes are packed least-significant bit first across sub-blocks; a length
// byte of 0 counts as 256. At the end of the data the end flag is set and the
// code is 0.
uint32_t KImageHandlerGif::readCode() {
    while (bitsHeld < codeWidth) {
        if (blockLeft == 0) {
            if (readPos >= dataEnd) {
                ended = true;
                return 0;
            }
            blockLeft = *readPos++;
            if (blockLeft == 0) blockLeft = 256;
        }
        if (readPos >= dataEnd) {
            ended = true;
            return 0;
        }
        bitBuffer |= uint32_t(*readPos++) << bitsHeld;
        bitsHeld += 8;
        blockLeft--;
    }
    const uint32_t code = bitBuffer & ((uint32_t(1) << codeWidth) - 1);
    bitBuffer >>= codeWidth;
    bitsHeld -= codeWidth;
    return code;
}

void KImageHandlerGif::decodeLzw(const unsigned char *start, const unsigned char *end, uint32_t *canvas,
                                 int64_t canvasWidth, int64_t left, int64_t top, int64_t imageWidth,
                                 int64_t imageHeight, bool interlaced) {
    const int64_t total = imageWidth * imageHeight;
    if (total == 0 || start >= end) return;
    const int minimumSize = *start;
    // Above 11 the clear code itself would be past the 4096-entry tables.
    if (minimumSize > 11) return;

    bitsHeld = 0;
    bitBuffer = 0;
    blockLeft = 0;
    readPos = start + 1;
    dataEnd = end;
    ended = false;
    std::memset(prefix, 0, sizeof prefix);
    std::memset(suffix, 0, sizeof suffix);

    const uint32_t clearCode = uint32_t(1) << minimumSize;
    const uint32_t endCode = clearCode + 1;
    codeWidth = minimumSize + 1;
    codeLimit = (uint32_t(1) << codeWidth) - 1;
    uint32_t nextFree = clearCode + 2;

    int64_t written = 0;
    int64_t x = 0;
    RowOrder rows{imageHeight, interlaced};
    auto put = [&](uint8_t index) {
        canvas[(top + rows.row) * canvasWidth + left + x] = palette[index];
        written++;
        if (++x == imageWidth) {
            x = 0;
            rows.advance();
        }
    };

    readCode(); // the leading clear code
    bool first = true;
    uint32_t previous = 0;
    uint8_t firstChar = 0;
    while (written < total && !ended) {
        const uint32_t code = readCode();
        if (ended || code == endCode) break;
        if (code == clearCode) {
            codeWidth = minimumSize + 1;
            codeLimit = (uint32_t(1) << codeWidth) - 1;
            nextFree = clearCode + 2;
            first = true;
            continue;
        }
        if (first) {
            first = false;
            firstChar = static_cast<uint8_t>(code);
            put(firstChar);
            previous = code;
            continue;
        }
        if (code > nextFree) {
            KMiscTools::logLine("GIF: invalid LZW code");
            break;
        }

        // Unwind the string onto the stack, last character first.
        size_t depth = 0;
        uint32_t walk = code;
        if (code == nextFree) {
            stack[depth++] = firstChar;
            walk = previous;
        }
        bool overflow = false;
        while (walk >= clearCode) {
            if (depth >= 4095) {
                overflow = true;
                break;
            }
            stack[depth++] = suffix[walk];
            walk = prefix[walk];
        }
        if (overflow) {
            KMiscTools::logLine("GIF: stack overflow");
            break;
        }
        firstChar = static_cast<uint8_t>(walk);
        stack[depth++] = firstChar;
        while (depth > 0 && written < total) put(stack[--depth]);

        if (nextFree < 4096) {
            prefix[nextFree] = previous;
            suffix[nextFree] = firstChar;
            nextFree++;
            if (nextFree > codeLimit && codeWidth < 12) {
                codeWidth++;
                codeLimit = (uint32_t(1) << codeWidth) - 1;
            }
        }
        previous = code;
    }
}
