// KImage: pixel storage, the handler registry, format detection and resize.
//
// [SECTION] Registry
// [SECTION] Decoding and encoding
// [SECTION] Pixels and resize
#include "engine/core/KImage.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/KImageHandler.h"
#include "engine/core/KImageHandlerBmp.h"
#include "engine/core/KImageHandlerGif.h"
#include "engine/core/KImageHandlerJpg.h"
#include "engine/core/KImageHandlerPng.h"
#include "engine/core/KImageHandlerTga.h"

// [SECTION] Registry

KList<KImageHandler> KImage::handlers;
bool KImage::registered = false;

namespace {

// Releases the handlers at process exit. Defined after the registry list in
// this file, so it is destroyed before the list.
struct HandlerRelease {
    ~HandlerRelease() { KImage::unregisterHandlers(); }
} handlerRelease;

} // namespace

void KImage::registerHandlers() {
    if (registered) return;
    registered = true;
    handlers.append(new KImageHandlerBmp());
    handlers.append(new KImageHandlerJpg());
    handlers.append(new KImageHandlerTga());
    handlers.append(new KImageHandlerPng());
    handlers.append(new KImageHandlerGif());
}

void KImage::unregisterHandlers() {
    KImageHandler *handler = handlers.head;
    while (handler) {
        KImageHandler *next = KList<KImageHandler>::nextOf(handler);
        int32_t id = handler->getFormatId();
        if (id >= 0 && id <= 4) {
            handlers.remove(handler);
            delete handler;
        }
        handler = next;
    }
    registered = false;
}

KImageHandler *KImage::findHandler(int32_t formatId) {
    registerHandlers();
    for (KImageHandler *handler = handlers.head; handler; handler = KList<KImageHandler>::nextOf(handler)) {
        if (handler->getFormatId() == formatId) return handler;
    }
    return nullptr;
}

int32_t KImage::detectFormat(const char *fileName) {
    registerHandlers();
    if (!fileName) return -1;

    char name[260];
    size_t length = 0;
    while (length < sizeof name - 1 && fileName[length]) {
        name[length] = static_cast<char>(std::tolower(static_cast<unsigned char>(fileName[length])));
        length++;
    }
    name[length] = 0;

    const char *dot = std::strrchr(name, '.');
    if (!dot) return -1;
    const char *extension = dot + 1;

    for (KImageHandler *handler = handlers.head; handler; handler = KList<KImageHandler>::nextOf(handler)) {
        for (const char *const *known = handler->getExtensions(); *known; known++) {
            if (std::strcmp(*known, extension) == 0) return handler->getFormatId();
        }
    }
    return -1;
}

// [SECTION] Decoding and encoding

bool KImage::decodeImage(int32_t formatId, const unsigned char *data, size_t size) {
    KImageHandler *handler = findHandler(formatId);
    if (!handler) return false;
    return handler->decode(data, size, this);
}

bool KImage::decodesRows(int32_t formatId) {
    KImageHandler *handler = findHandler(formatId);
    return handler && handler->decodesRows();
}

bool KImage::decodeRows(int32_t formatId, const unsigned char *data, size_t size, KImageRows &rows) {
    KImageHandler *handler = findHandler(formatId);
    return handler && handler->decodeRows(data, size, rows);
}

bool KImage::encodeImage(int32_t formatId, unsigned char **data, size_t *size) {
    KImageHandler *handler = findHandler(formatId);
    if (!handler) return false;
    return handler->encode(data, size, this, kEncodeQuality);
}

// [SECTION] Pixels and resize

KImage::~KImage() { freePixels(); }

void KImage::freePixels() {
    std::free(pixels);
    pixels = nullptr;
}

uint32_t *KImage::allocatePixels(int64_t pixelWidth, int64_t pixelHeight) {
    if (pixelWidth < 0 || pixelHeight < 0) return nullptr;
    // Checked one dimension at a time so the product cannot overflow.
    if (pixelWidth > kMaxPixelBytes / 4 || pixelHeight > kMaxPixelBytes / 4) return nullptr;
    int64_t bytes = pixelWidth * pixelHeight * 4;
    if (bytes > kMaxPixelBytes) return nullptr;
    if (bytes == 0) bytes = 4;
    return static_cast<uint32_t *>(std::malloc(static_cast<size_t>(bytes)));
}

void KImage::setPixels(uint32_t *newPixels, int32_t newWidth, int32_t newHeight, bool gray, bool alpha) {
    if (newPixels != pixels) freePixels();
    pixels = newPixels;
    width = newWidth;
    height = newHeight;
    isGray = gray;
    hasAlpha = alpha;
}

void KImage::resize(int32_t newWidth, int32_t newHeight) {
    if (width <= 0 || height <= 0 || !pixels) return;
    if (newWidth <= 0 || newHeight <= 0) return;
    if (newWidth == width && newHeight == height) return;

    uint32_t *resized = allocatePixels(newWidth, newHeight);
    if (!resized) return;

    // 16.16 fixed point. Each output pixel is sampled at its centre in source
    // coordinates (u = (i + 0.5) × step); fx carries u plus half a source
    // pixel, so sx1 and sx are the source pixels whose centres lie left and
    // right of u, and the centre pixel is the one that contains u.
    const int64_t stepX = (int64_t(width) * 65536) / newWidth;
    const int64_t stepY = (int64_t(height) * 65536) / newHeight;
    const unsigned char *source = reinterpret_cast<const unsigned char *>(pixels);
    unsigned char *target = reinterpret_cast<unsigned char *>(resized);

    for (int32_t j = 0; j < newHeight; j++) {
        const int64_t fy = 32768 + stepY / 2 + j * stepY;
        const int64_t sy = fy >> 16;
        const int64_t sy1 = (fy - 65536) >> 16;
        const int64_t cy = (fy - 32768) >> 16;
        for (int32_t i = 0; i < newWidth; i++) {
            const int64_t fx = 32768 + stepX / 2 + i * stepX;
            const int64_t sx = fx >> 16;
            const int64_t sx1 = (fx - 65536) >> 16;
            const int64_t cx = (fx - 32768) >> 16;

            auto at = [&](int64_t x, int64_t y) { return source + (y * width + x) * 4; };
            const unsigned char *centre = at(cx, cy);
            const unsigned char *a = (sx1 >= 0 && sy1 >= 0) ? at(sx1, sy1) : centre;
            const unsigned char *b = (sx < width && sy1 >= 0) ? at(sx, sy1) : centre;
            const unsigned char *c = (sx1 >= 0 && sy < height) ? at(sx1, sy) : centre;
            const unsigned char *d = (sx < width && sy < height) ? at(sx, sy) : centre;

            unsigned char *out = target + (int64_t(j) * newWidth + i) * 4;
            for (int channel = 0; channel < 4; channel++) {
                out[channel] = static_cast<unsigned char>((a[channel] + b[channel] + c[channel] + d[channel]) / 4);
            }
        }
    }

    std::free(pixels);
    pixels = resized;
    width = newWidth;
    height = newHeight;
}
