// KImageHandlerJpg: JPEG files over the IJG library (version 62 API), format
// id 1, extension "jpg". Decodes greyscale and colour JPEG data from memory;
// encodes greyscale or RGB at the caller's quality into memory. Rows come out
// in order, so decodeRows hands them over one at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/KImageHandler.h"

class KImageHandlerJpg : public KImageHandler {
public:
    const char *const *getExtensions() override;
    int32_t getFormatId() override { return 1; }
    bool decode(const unsigned char *data, size_t size, KImage *image) override;
    bool decodesRows() const override { return true; }
    bool decodeRows(const unsigned char *data, size_t size, KImageRows &rows) override;
    bool encode(unsigned char **data, size_t *size, KImage *image, int32_t quality) override;

private:
    // Blocks owned while an operation runs, freed on every way out, including
    // a jump back from a library error.
    unsigned char *rowBuffer = nullptr;
    uint32_t *rowPixels = nullptr;
    unsigned char *outputBuffer = nullptr;

    void releaseBuffers();
};
