// KImageHandler: one image file format. Each handler decodes a whole encoded
// file held in memory into a KImage and encodes a KImage into a malloc block;
// a format whose rows come out in order can also hand them over one at a
// time (decodeRows), so that a caller that stores them elsewhere never holds
// the whole picture twice.
// Handlers are held in KImage's registry; they keep no state from one
// operation to the next, so a handler may also be created on its own and its
// decode called directly (as a fuzzing target does).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/KObjectBase.h"

class KImage;

// What decodeRows gives its rows to: told the picture's size and flags once
// they are known (false ends the decode, a failure), then each row's pixels,
// as a KImage holds them, from the top.
class KImageRows {
public:
    virtual ~KImageRows() = default;
    virtual bool start(int32_t width, int32_t height, bool gray, bool alpha) = 0;
    virtual void row(int32_t y, const uint32_t *pixels) = 0;
};

class KImageHandler : public KObjectListable {
public:
    ~KImageHandler() override;

    // Lower-case extensions without the dot, ended by a null entry.
    virtual const char *const *getExtensions() = 0;
    virtual int32_t getFormatId() = 0;
    // Decodes `size` bytes at `data` into the image; on failure the image is
    // left as it was.
    virtual bool decode(const unsigned char *data, size_t size, KImage *image) = 0;
    // Whether decodeRows decodes this format.
    virtual bool decodesRows() const { return false; }
    // Decodes `size` bytes at `data` a row at a time into `rows`, with the
    // pixels decode() would give; false on failure (rows may have been
    // given by then) and for a format that cannot.
    virtual bool decodeRows(const unsigned char *, size_t, KImageRows &) { return false; }
    // On success *data is a malloc block of *size bytes that the caller frees.
    virtual bool encode(unsigned char **data, size_t *size, KImage *image, int32_t quality) = 0;
};
