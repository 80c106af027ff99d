// KImage: a decoded picture in memory and the registry of image handlers.
//  - pixels: 32 bits each, bytes in memory red, green, blue, alpha, rows from
//    the top; `isGray` (the source was greyscale) and `hasAlpha` (the alpha
//    channel carries information);
//  - the handler registry (BMP, JPEG, TGA, PNG, GIF, in that order), filled on
//    the first image operation and emptied at process exit;
//  - format detection by file extension, decoding, encoding (quality 94) and
//    a 16.16 fixed-point resize.
// Every pixel block that a decoder or resize allocates goes through
// allocatePixels, which refuses pictures above kMaxPixelBytes, so a damaged
// header cannot make the program allocate gigabytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/KList.h"
#include "engine/core/KObjectBase.h"

class KImageHandler;
class KImageRows;

class KImage : public KObjectBase {
public:
    // The largest pixel block (width × height × 4 bytes) a picture may have:
    // 256 MiB, e.g. 8192 × 8192.
    static constexpr int64_t kMaxPixelBytes = int64_t(256) * 1024 * 1024;
    static constexpr int32_t kEncodeQuality = 94;

    KImage() = default;
    ~KImage() override;
    KImage(const KImage &) = delete;
    KImage &operator=(const KImage &) = delete;

    static void registerHandlers();
    // Removes and deletes the handlers with format ids 0 to 4; the next image
    // operation registers a fresh set.
    static void unregisterHandlers();
    // The format id for a file name by its extension, or -1.
    static int32_t detectFormat(const char *fileName);

    bool decodeImage(int32_t formatId, const unsigned char *data, size_t size);
    // Whether the format's handler decodes row by row, and that decode (see
    // KImageHandler::decodeRows).
    static bool decodesRows(int32_t formatId);
    static bool decodeRows(int32_t formatId, const unsigned char *data, size_t size, KImageRows &rows);
    // The block comes from malloc and belongs to the caller.
    bool encodeImage(int32_t formatId, unsigned char **data, size_t *size);
    void resize(int32_t newWidth, int32_t newHeight);
    void freePixels();

    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }
    uint32_t *getPixels() const { return pixels; }

    // A malloc block for width × height pixels, or null when a dimension is
    // negative or the block would pass kMaxPixelBytes. A zero-sized picture
    // still gets a (one-pixel) block.
    static uint32_t *allocatePixels(int64_t width, int64_t height);
    // Replaces the pixels (freeing the old ones) and the size and flags.
    void setPixels(uint32_t *newPixels, int32_t newWidth, int32_t newHeight, bool gray, bool alpha);

    // A pixel whose bytes in memory are red, green, blue, alpha.
    static uint32_t packPixel(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
        const uint8_t bytes[4] = {red, green, blue, alpha};
        uint32_t value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }

    int32_t width = 0;
    int32_t height = 0;
    bool isGray = false;
    bool hasAlpha = false;
    uint32_t *pixels = nullptr;

    // The process-wide registry, in registration order.
    static KList<KImageHandler> handlers;
    static bool registered;

private:
    static KImageHandler *findHandler(int32_t formatId);
};
