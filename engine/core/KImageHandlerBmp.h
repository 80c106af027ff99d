// KImageHandlerBmp: Windows and OS/2 bitmap files, format id 0, extension
// "bmp". Decodes 1, 4, 8, 16, 24 and 32-bit data, uncompressed, RLE8, RLE4
// and the common bit-field layouts (5-5-5, 5-6-5, two 32-bit orders);
// encodes 24-bit (padded rows) or 32-bit files.
#pragma once

#include "engine/core/KImageHandler.h"

class KImageHandlerBmp : public KImageHandler {
public:
    const char *const *getExtensions() override;
    int32_t getFormatId() override { return 0; }
    bool decode(const unsigned char *data, size_t size, KImage *image) override;
    bool encode(unsigned char **data, size_t *size, KImage *image, int32_t quality) override;
};
