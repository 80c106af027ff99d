// KImageHandlerPng: PNG decoding and encoding over libpng 1.6.
//
// libpng reports errors by jumping back to the recovery point set in each
// operation; every block the operation owns is held in the handler, so the
// recovery path frees it. Reads past the end of the data are libpng errors.
// The encoder's output grows as needed.
//
// CgBI files (Apple's variant: a "CgBI" chunk, raw deflate data without a
// zlib header, blue-green-red order, premultiplied alpha) are rewritten
// before libpng sees them: the CgBI chunk is dropped, the IDAT data is joined,
// raw-inflated, deflated again with a zlib header and stored as one IDAT.
// After decoding, red and blue are swapped and the alpha is divided out.
//
// [SECTION] CgBI rewriting
// [SECTION] libpng callbacks
// [SECTION] Decoding
// [SECTION] Encoding
#include "engine/core/KImageHandlerPng.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/KImage.h"
#include "engine/core/KMiscTools.h"

namespace {

// [SECTION] CgBI rewriting

const unsigned char kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

uint32_t readBig32(const unsigned char *p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void appendBig32(std::vector<unsigned char> &out, uint32_t value) {
    out.push_back(static_cast<unsigned char>(value >> 24));
    out.push_back(static_cast<unsigned char>(value >> 16));
    out.push_back(static_cast<unsigned char>(value >> 8));
    out.push_back(static_cast<unsigned char>(value));
}

bool isType(const unsigned char *chunk, const char *type) { return std::memcmp(chunk + 4, type, 4) == 0; }

// The number of bytes the image data inflates to, from the IHDR fields.
uint64_t rawImageBytes(uint64_t width, uint64_t height, int bitDepth, int colorType, bool interlaced) {
    const int channels = colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1;
    const uint64_t bits = uint64_t(channels) * bitDepth;
    if (!interlaced) return height * (1 + (width * bits + 7) / 8);
    static const uint64_t xStart[7] = {0, 4, 0, 2, 0, 1, 0}, yStart[7] = {0, 0, 4, 0, 2, 0, 1};
    static const uint64_t xStep[7] = {8, 8, 4, 4, 2, 2, 1}, yStep[7] = {8, 8, 8, 4, 4, 2, 2};
    uint64_t total = 0;
    for (int pass = 0; pass < 7; pass++) {
        if (width <= xStart[pass] || height <= yStart[pass]) continue;
        const uint64_t passWidth = (width - xStart[pass] + xStep[pass] - 1) / xStep[pass];
        const uint64_t passHeight = (height - yStart[pass] + yStep[pass] - 1) / yStep[pass];
        total += passHeight * (1 + (passWidth * bits + 7) / 8);
    }
    return total;
}

// Feeds bytes to the deflater (or finishes it) and appends what it produces.
bool deflateInto(z_stream &stream, const unsigned char *in, size_t count, int flush,
                 std::vector<unsigned char> &out) {
    unsigned char buffer[65536];
    stream.next_in = const_cast<unsigned char *>(in);
    stream.avail_in = static_cast<uInt>(count);
    for (;;) {
        stream.next_out = buffer;
        stream.avail_out = sizeof buffer;
        const int result = deflate(&stream, flush);
        if (result == Z_STREAM_ERROR) return false;
        out.insert(out.end(), buffer, buffer + (sizeof buffer - stream.avail_out));
        if (flush == Z_FINISH ? result == Z_STREAM_END : (stream.avail_in == 0 && stream.avail_out != 0)) {
            return true;
        }
    }
}

// Raw-inflates the joined IDAT data (at most `limit` bytes, what the image
// needs) and deflates it again with a zlib header. A stream that stops early
// is passed on as it is, for libpng to find the image data short.
bool recompress(const std::vector<unsigned char> &raw, uint64_t limit, std::vector<unsigned char> &out) {
    if (raw.size() > UINT_MAX) return false;
    z_stream in{};
    z_stream def{};
    if (inflateInit2(&in, -15) != Z_OK) return false;
    if (deflateInit(&def, Z_BEST_SPEED) != Z_OK) {
        inflateEnd(&in);
        return false;
    }
    in.next_in = const_cast<unsigned char *>(raw.data());
    in.avail_in = static_cast<uInt>(raw.size());

    bool ok = true;
    uint64_t produced = 0;
    unsigned char chunk[65536];
    for (bool done = false; !done && ok;) {
        in.next_out = chunk;
        in.avail_out = sizeof chunk;
        const int result = inflate(&in, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
            KMiscTools::logLine("PNG: library error: %s", in.msg ? in.msg : "Decompression error");
            ok = false;
            break;
        }
        uint64_t got = sizeof chunk - in.avail_out;
        if (result != Z_OK || got == 0 || (in.avail_in == 0 && in.avail_out != 0)) done = true;
        if (got > limit - produced) {
            got = limit - produced;
            done = true;
        }
        produced += got;
        ok = deflateInto(def, chunk, static_cast<size_t>(got), Z_NO_FLUSH, out);
    }
    if (ok) ok = deflateInto(def, nullptr, 0, Z_FINISH, out);
    inflateEnd(&in);
    deflateEnd(&def);
    return ok;
}

enum class Rewrite { Unchanged, Rewritten, Failed };

// Drops CgBI chunks; when a 4-byte CgBI chunk comes before the image data,
// the data is converted to an ordinary zlib stream and *cgbi is set.
Rewrite rewriteCgBI(const unsigned char *data, size_t size, std::vector<unsigned char> &out, bool *cgbi) {
    *cgbi = false;
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return Rewrite::Unchanged;

    // First walk: any CgBI chunk, the flag, and the IHDR fields.
    bool anyCgBI = false;
    bool seenData = false;
    bool haveHeader = false;
    uint64_t width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    bool interlaced = false;
    for (size_t pos = 8; size - pos >= 12;) {
        const unsigned char *chunk = data + pos;
        const uint32_t length = readBig32(chunk);
        if (length > size - pos - 12) break;
        if (isType(chunk, "CgBI")) {
            anyCgBI = true;
            if (length != 4) KMiscTools::logLine("PNG: library warning: Incorrect CgBI chunk length");
            else if (!seenData) *cgbi = true;
        } else if (isType(chunk, "IDAT")) {
            seenData = true;
        } else if (isType(chunk, "IHDR") && length == 13 && !haveHeader) {
            haveHeader = true;
            width = readBig32(chunk + 8);
            height = readBig32(chunk + 12);
            bitDepth = chunk[16];
            colorType = chunk[17];
            interlaced = chunk[20] != 0;
        }
        pos += 12 + size_t(length);
    }
    if (!anyCgBI) return Rewrite::Unchanged;
    if (*cgbi && (!haveHeader || bitDepth > 16 || width > uint64_t(KImage::kMaxPixelBytes) ||
                  height > uint64_t(KImage::kMaxPixelBytes) || width * height * 4 > uint64_t(KImage::kMaxPixelBytes))) {
        return Rewrite::Failed;
    }

    // Second walk: copy the chunks, the IDAT data joined into one chunk at
    // the place of the first.
    out.assign(kSignature, kSignature + 8);
    std::vector<unsigned char> tail;
    std::vector<unsigned char> joined;
    bool dataStarted = false;
    size_t pos = 8;
    while (pos < size) {
        std::vector<unsigned char> &target = dataStarted ? tail : out;
        if (size - pos < 12) {
            target.insert(target.end(), data + pos, data + size);
            break;
        }
        const unsigned char *chunk = data + pos;
        const uint32_t length = readBig32(chunk);
        const bool fits = length <= size - pos - 12;
        if (*cgbi && isType(chunk, "IDAT")) {
            dataStarted = true;
            const size_t available = fits ? length : std::min<size_t>(length, size - pos - 8);
            joined.insert(joined.end(), chunk + 8, chunk + 8 + available);
        } else if (!fits) {
            target.insert(target.end(), chunk, data + size);
        } else if (!isType(chunk, "CgBI")) {
            target.insert(target.end(), chunk, chunk + 12 + length);
        }
        if (!fits) break;
        pos += 12 + size_t(length);
    }

    if (*cgbi) {
        std::vector<unsigned char> compressed;
        const uint64_t limit = rawImageBytes(width, height, bitDepth, colorType, interlaced);
        if (!recompress(joined, limit, compressed)) return Rewrite::Failed;
        const size_t start = out.size();
        appendBig32(out, static_cast<uint32_t>(compressed.size()));
        out.insert(out.end(), {'I', 'D', 'A', 'T'});
        out.insert(out.end(), compressed.begin(), compressed.end());
        const uLong crc = crc32(0, out.data() + start + 4, static_cast<uInt>(compressed.size() + 4));
        appendBig32(out, static_cast<uint32_t>(crc));
        out.insert(out.end(), tail.begin(), tail.end());
    }
    return Rewrite::Rewritten;
}

} // namespace

const char *const *KImageHandlerPng::getExtensions() {
    static const char *const extensions[] = {"png", nullptr};
    return extensions;
}

// [SECTION] libpng callbacks

void KImageHandlerPng::onError(png_structp png, png_const_charp message) {
    KMiscTools::logLine("PNG: library error: %s", message);
    png_longjmp(png, 1);
}

void KImageHandlerPng::onWarning(png_structp, png_const_charp message) {
    KMiscTools::logLine("PNG: library warning: %s", message);
}

void KImageHandlerPng::readData(png_structp png, png_bytep out, size_t length) {
    auto *self = static_cast<KImageHandlerPng *>(png_get_io_ptr(png));
    const size_t count = std::min(length, self->sourceSize - self->sourcePos);
    if (count) std::memcpy(out, self->sourceData + self->sourcePos, count);
    self->sourcePos += count;
    // libpng has no way to learn of a short read; a partly filled buffer
    // would be decoded as if it were data.
    if (count < length) png_error(png, "Read Error");
}

void KImageHandlerPng::writeData(png_structp png, png_bytep in, size_t length) {
    auto *self = static_cast<KImageHandlerPng *>(png_get_io_ptr(png));
    if (length > self->targetCapacity - self->targetWritten) {
        const size_t capacity = std::max(self->targetCapacity * 2, self->targetWritten + length);
        auto *grown = static_cast<unsigned char *>(std::realloc(self->targetBuffer, capacity));
        if (!grown) png_error(png, "Write Error");
        self->targetBuffer = grown;
        self->targetCapacity = capacity;
    }
    std::memcpy(self->targetBuffer + self->targetWritten, in, length);
    self->targetWritten += length;
}

void KImageHandlerPng::flushData(png_structp) {}

// [SECTION] Decoding

bool KImageHandlerPng::decode(const unsigned char *data, size_t size, KImage *image) {
    if (!image || (!data && size)) return false;
    std::vector<unsigned char> rewritten;
    bool cgbi = false;
    switch (rewriteCgBI(data, size, rewritten, &cgbi)) {
    case Rewrite::Failed:
        return false;
    case Rewrite::Rewritten:
        return decodeWithLibrary(rewritten.data(), rewritten.size(), cgbi, image);
    default:
        return decodeWithLibrary(data, size, false, image);
    }
}

void KImageHandlerPng::releaseDecode() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    png = nullptr;
    info = nullptr;
    std::free(rowData);
    std::free(rowPointers);
    std::free(decodedPixels);
    rowData = nullptr;
    rowPointers = nullptr;
    decodedPixels = nullptr;
    sourceData = nullptr;
    sourceSize = sourcePos = 0;
}

// Everything that must survive a jump back to the recovery point lives in
// the handler's fields, not in locals.
bool KImageHandlerPng::decodeWithLibrary(const unsigned char *data, size_t size, bool cgbi, KImage *image) {
    sourceData = data;
    sourceSize = size;
    sourcePos = 0;
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
    if (!png) {
        KMiscTools::logLine("PNG: k_png_create_read_struct failed to initialize for decoding");
        return false;
    }
    info = png_create_info_struct(png);
    if (!info) {
        KMiscTools::logLine("PNG: k_png_create_info_struct failed to initialize for decoding");
        releaseDecode();
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        releaseDecode();
        return false;
    }
    png_set_read_fn(png, this, readData);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (uint64_t(width) * height * 4 > uint64_t(KImage::kMaxPixelBytes)) {
        releaseDecode();
        return false;
    }
    const int colorType = png_get_color_type(png, info);
    const bool gray = (colorType & PNG_COLOR_MASK_COLOR) == 0;
    png_set_strip_16(png);
    png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (gray && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (gray) png_set_gray_to_rgb(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const int bitDepth = png_get_bit_depth(png, info);
    if (bitDepth != 8) {
        KMiscTools::logLine("PNG: unsupported bit depth (%d)", bitDepth);
        releaseDecode();
        return false;
    }
    const int channels = png_get_channels(png, info);
    if (channels != 3 && channels != 4) {
        KMiscTools::logLine("PNG: unsupported number of channels (%d)", channels);
        releaseDecode();
        return false;
    }

    // The rows are decoded straight into the pixel block, a row of three
    // channels into the front of its row, and widened there afterwards: the
    // picture is never held twice.
    const size_t rowBytes = png_get_rowbytes(png, info);
    rowPointers = static_cast<unsigned char **>(std::malloc(sizeof(unsigned char *) * height));
    decodedPixels = KImage::allocatePixels(width, height);
    if (!rowPointers || !decodedPixels || rowBytes > size_t(width) * 4) {
        releaseDecode();
        return false;
    }
    for (png_uint_32 y = 0; y < height; y++)
        rowPointers[y] = reinterpret_cast<unsigned char *>(decodedPixels + size_t(y) * width);
    png_read_image(png, rowPointers);

    for (png_uint_32 y = 0; y < height; y++) {
        unsigned char *row = rowPointers[y];
        if (channels == 3) {
            // From the right, so that no sample is overwritten before it is read.
            for (png_uint_32 x = width; x-- > 0;) {
                const unsigned char r = row[x * 3], g = row[x * 3 + 1], b = row[x * 3 + 2];
                row[x * 4] = r;
                row[x * 4 + 1] = g;
                row[x * 4 + 2] = b;
                row[x * 4 + 3] = 255;
            }
        }
        if (!cgbi) continue;
        for (unsigned char *target = row; target < row + size_t(width) * 4; target += 4) {
            std::swap(target[0], target[2]);
            const unsigned alpha = target[3];
            if (channels == 4 && alpha != 0) {
                // A colour above its alpha (a damaged or carelessly made
                // file) is held at 255 rather than wrapped.
                for (int c = 0; c < 3; c++)
                    target[c] = static_cast<unsigned char>(std::min(255u, target[c] * 255u / alpha));
            }
        }
    }

    png_read_end(png, nullptr);

    uint32_t *result = decodedPixels;
    decodedPixels = nullptr;
    releaseDecode();
    image->setPixels(result, static_cast<int32_t>(width), static_cast<int32_t>(height), gray, channels == 4);
    return true;
}

// [SECTION] Encoding

void KImageHandlerPng::releaseEncode() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    png = nullptr;
    info = nullptr;
    std::free(targetBuffer);
    std::free(rowData);
    targetBuffer = nullptr;
    rowData = nullptr;
    targetCapacity = targetWritten = 0;
}

bool KImageHandlerPng::encode(unsigned char **data, size_t *size, KImage *image, int32_t) {
    if (!data || !size || !image || !image->pixels || image->width <= 0 || image->height <= 0) return false;

    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
    if (!png) {
        KMiscTools::logLine("PNG: k_png_create_write_struct failed to initialize for encoding");
        return false;
    }
    info = png_create_info_struct(png);
    if (!info) {
        KMiscTools::logLine("PNG: k_png_create_info_struct failed to initialize for encoding");
        releaseEncode();
        return false;
    }

    // A first guess at the size; writeData grows the buffer when it is short.
    const uint64_t guess = uint64_t(image->width) * uint64_t(image->height) * 6 + 4096;
    targetCapacity = static_cast<size_t>(std::min<uint64_t>(guess, 64 * 1024));
    targetWritten = 0;
    targetBuffer = static_cast<unsigned char *>(std::malloc(targetCapacity));
    rowData = static_cast<unsigned char *>(std::malloc(size_t(image->width) * 4));
    if (!targetBuffer || !rowData) {
        releaseEncode();
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        releaseEncode();
        return false;
    }
    png_set_write_fn(png, this, writeData, flushData);

    const int colorType = image->hasAlpha ? PNG_COLOR_TYPE_RGBA : image->isGray ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB;
    png_set_IHDR(png, info, static_cast<png_uint_32>(image->width), static_cast<png_uint_32>(image->height), 8,
                 colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);

    for (int32_t y = 0; y < image->height; y++) {
        const unsigned char *source = reinterpret_cast<const unsigned char *>(image->pixels + size_t(y) * image->width);
        unsigned char *out = rowData;
        for (int32_t x = 0; x < image->width; x++, source += 4) {
            if (colorType == PNG_COLOR_TYPE_GRAY) {
                *out++ = source[1];
                continue;
            }
            *out++ = source[0];
            *out++ = source[1];
            *out++ = source[2];
            if (colorType == PNG_COLOR_TYPE_RGBA) *out++ = source[3];
        }
        png_write_row(png, rowData);
    }
    png_write_end(png, info);

    *data = targetBuffer;
    *size = targetWritten;
    targetBuffer = nullptr;
    releaseEncode();
    return true;
}
