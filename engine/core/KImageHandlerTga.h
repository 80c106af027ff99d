// KImageHandlerTga: Truevision TGA files, format id 2, extension "tga".
// Decodes colour-mapped (8-bit, 24-bit map entries) and true-colour (15, 16,
// 24, 32-bit) data, uncompressed or run-length encoded, in either row order
// and direction; encodes uncompressed 24 or 32-bit true colour.
#pragma once

#include "engine/core/KImageHandler.h"

class KImageHandlerTga : public KImageHandler {
public:
    const char *const *getExtensions() override;
    int32_t getFormatId() override { return 2; }
    bool decode(const unsigned char *data, size_t size, KImage *image) override;
    bool encode(unsigned char **data, size_t *size, KImage *image, int32_t quality) override;
};
