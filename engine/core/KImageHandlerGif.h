// KImageHandlerGif: GIF files, format id 4, extension "gif". Decodes the
// first image of a file onto its logical screen (grown to hold the image),
// interlaced or not; encoding is not supported.
#pragma once

#include "engine/core/KImageHandler.h"

class KImageHandlerGif : public KImageHandler {
public:
    const char *const *getExtensions() override;
    int32_t getFormatId() override { return 4; }
    bool decode(const unsigned char *data, size_t size, KImage *image) override;
    bool encode(unsigned char **data, size_t *size, KImage *image, int32_t quality) override;

private:
    // The LZW decoder's working tables and bit reader, reset by every decode.
    uint32_t palette[256] = {};
    uint32_t prefix[4096] = {};
    uint8_t suffix[4096] = {};
    uint8_t stack[4096] = {};
    int bitsHeld = 0;
    uint32_t bitBuffer = 0;
    int codeWidth = 0;
    uint32_t codeLimit = 0;
    int blockLeft = 0;
    const unsigned char *readPos = nullptr;
    const unsigned char *dataEnd = nullptr;
    bool ended = false;

    uint32_t readCode();
    void decodeLzw(const unsigned char *start, const unsigned char *end, uint32_t *canvas, int64_t canvasWidth,
                   int64_t left, int64_t top, int64_t imageWidth, int64_t imageHeight, bool interlaced);
};
