// KGraphicCommon: the steps of loading a picture that do not depend on the
// renderer, shared by the Direct3D 9 and the OpenGL graphic. Each takes the
// renderer's log prefix ("D3D9:", "OpenGL:") for the lines it writes.
#pragma once

#include <cstddef>

class KImage;

namespace KGraphicCommon {

// Decodes a picture (its format from its name). False, the image's pixels
// freed, when there is no data or it does not decode.
bool decodePicture(KImage &image, const char *name, const unsigned char *data, size_t size);

// Decodes a picture and the mask that gives each pixel its alpha; the two
// must be the same size. False, both images' pixels freed, otherwise.
bool decodePictureWithMask(KImage &image, KImage &mask, const char *name, const unsigned char *data,
                           size_t size, const char *maskName, const unsigned char *maskData, size_t maskSize,
                           const char *logPrefix);

// Reads a picture file and its mask file from the data. On success the
// caller frees both blocks with std::free; on failure nothing is left.
bool loadPictureFiles(const char *name, const char *maskName, unsigned char **data, size_t *size,
                      unsigned char **maskData, size_t *maskSize, const char *logPrefix);

} // namespace KGraphicCommon
