#include "engine/platform/KGraphicCommon.h"

#include <cstdlib>
#include <string>

#include "engine/core/KImage.h"
#include "engine/core/KMiscTools.h"
#include "engine/core/KResource.h"

namespace KGraphicCommon {

bool decodePicture(KImage &image, const char *name, const unsigned char *data, size_t size) {
    if (!data || !image.decodeImage(KImage::detectFormat(name), data, size)) {
        image.freePixels();
        return false;
    }
    return true;
}

bool decodePictureWithMask(KImage &image, KImage &mask, const char *name, const unsigned char *data,
                           size_t size, const char *maskName, const unsigned char *maskData, size_t maskSize,
                           const char *logPrefix) {
    if (!decodePicture(image, name, data, size)) return false;
    if (!maskData || !mask.decodeImage(KImage::detectFormat(maskName), maskData, maskSize)) {
        image.freePixels();
        mask.freePixels();
        return false;
    }
    // The mask gives each pixel its alpha, so it must cover the picture.
    if (mask.width != image.width || mask.height != image.height) {
        KMiscTools::logLine("%s mask '%s' is %dx%d, picture '%s' is %dx%d, ERROR", logPrefix,
                            maskName ? maskName : "", mask.width, mask.height, name ? name : "", image.width,
                            image.height);
        image.freePixels();
        mask.freePixels();
        return false;
    }
    return true;
}

bool loadPictureFiles(const char *name, const char *maskName, unsigned char **data, size_t *size,
                      unsigned char **maskData, size_t *maskSize, const char *logPrefix) {
    // The resolver hands back one buffer, so each path is copied out of it.
    std::string path = KMiscTools::resolveDataName(name);
    std::string maskPath = KMiscTools::resolveDataName(maskName);
    if (path.empty() || maskPath.empty()) {
        KMiscTools::logLine("%s refused picture name '%s' or '%s', ERROR", logPrefix, name ? name : "",
                            maskName ? maskName : "");
        return false;
    }
    if (!KResource::loadResource(path.c_str(), data, size)) return false;
    if (!KResource::loadResource(maskPath.c_str(), maskData, maskSize)) {
        std::free(*data);
        *data = nullptr;
        return false;
    }
    return true;
}

} // namespace KGraphicCommon
