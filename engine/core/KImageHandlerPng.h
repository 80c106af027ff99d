// KImageHandlerPng: PNG files over libpng, format id 3, extension "png".
// Decodes every PNG colour type and depth to 8-bit RGB(A), including Apple's
// CgBI variant (blue-green-red, premultiplied alpha, raw deflate data);
// encodes 8-bit RGBA, RGB or grey.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/KImageHandler.h"

struct png_struct_def;
struct png_info_def;

class KImageHandlerPng : public KImageHandler {
public:
    const char *const *getExtensions() override;
    int32_t getFormatId() override { return 3; }
    bool decode(const unsigned char *data, size_t size, KImage *image) override;
    bool encode(unsigned char **data, size_t *size, KImage *image, int32_t quality) override;

private:
    // The operation under way; reset by each operation.
    png_struct_def *png = nullptr;
    png_info_def *info = nullptr;
    const unsigned char *sourceData = nullptr;
    size_t sourceSize = 0;
    size_t sourcePos = 0;
    unsigned char *targetBuffer = nullptr;
    size_t targetCapacity = 0;
    size_t targetWritten = 0;
    // Blocks owned while an operation runs, freed on every way out.
    unsigned char *rowData = nullptr;
    unsigned char **rowPointers = nullptr;
    uint32_t *decodedPixels = nullptr;

    bool decodeWithLibrary(const unsigned char *data, size_t size, bool cgbi, KImage *image);
    void releaseDecode();
    void releaseEncode();

    static void onError(png_struct_def *png, const char *message);
    static void onWarning(png_struct_def *png, const char *message);
    static void readData(png_struct_def *png, unsigned char *out, size_t length);
    static void writeData(png_struct_def *png, unsigned char *in, size_t length);
    static void flushData(png_struct_def *png);
};
