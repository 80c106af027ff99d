// KImageHandler: one image file format. Each handler decodes a whole encoded
// file held in memory into a KImage and encodes a KImage into a malloc block.
// Handlers are held in KImage's registry; they keep no state from one
// operation to the next, so a handler may also be created on its own and its
// decode called directly (as a fuzzing target does).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/KObjectBase.h"

class KImage;

class KImageHandler : public KObjectListable {
public:
    ~KImageHandler() override;

    // Lower-case extensions without the dot, ended by a null entry.
    virtual const char *const *getExtensions() = 0;
    virtual int32_t getFormatId() = 0;
    // Decodes `size` bytes at `data` into the image; on failure the image is
    // left as it was.
    virtual bool decode(const unsigned char *data, size_t size, KImage *image) = 0;
    // On success *data is a malloc block of *size bytes that the caller frees.
    virtual bool encode(unsigned char **data, size_t *size, KImage *image, int32_t quality) = 0;
};
