#include "game/ui/widgets/Draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KImage.h"
#include "engine/core/KMiscTools.h"
#include "engine/core/KResource.h"
#include "engine/platform/rendering/KGraphic.h"
#include "engine/platform/rendering/KRenderer.h"
#include "game/ui/widgets/LoadingIndicator.h"
#include "game/framework/Database.h"
#include "game/framework/Debug.h"
#include "game/framework/NameRegistry.h"

namespace {

// Ordered by name: the order of the shut-down release and of the listing.
std::map<std::string, std::unique_ptr<Draw::ImageData>> mapName2Data;
std::map<KGraphic *, std::string> mapImage2Name;

// The record database keeps its sprites loaded through this cache.
[[maybe_unused]] const bool kDatabaseCacheInstalled = [] {
    Database::keepImage = [](const char *fileName) { Draw::GetImage(fileName, false, nullptr, false); };
    return true;
}();

Draw::ImageData *Record(const char *name) {
    if (!name) return nullptr;
    auto found = mapName2Data.find(name);
    return found == mapName2Data.end() ? nullptr : found->second.get();
}

Draw::ImageData *RecordOrNew(const char *name) {
    std::unique_ptr<Draw::ImageData> &slot = mapName2Data[name];
    if (!slot) slot = std::make_unique<Draw::ImageData>();
    return slot.get();
}

// Byte i (0 red, 1 green, 2 blue, 3 alpha) of a pixel.
int32_t ByteOf(uint32_t pixel, int i) {
    return static_cast<int32_t>((pixel >> (8 * i)) & 0xFF);
}

uint32_t PixelOf(const RGB &colour, int32_t alpha) {
    return KImage::packPixel(static_cast<uint8_t>(colour.r), static_cast<uint8_t>(colour.g),
                             static_cast<uint8_t>(colour.b), static_cast<uint8_t>(alpha));
}

// The component blended towards `to` by t, truncated towards zero.
int32_t Blend(int32_t to, int32_t from, float t) {
    return static_cast<int32_t>(static_cast<float>(to) * t + static_cast<float>(from) * (1.0f - t));
}

} // namespace

Draw::ImageData::~ImageData() {
    delete graphic;
    delete rawImage;
}

// [SECTION] Getting and finding

KGraphic *Draw::GetImage(const char *fileName, bool useCopyName, const char *copyName, bool keepRawData) {
    const char *name = useCopyName ? copyName : fileName;
    if (!name || !fileName) return nullptr;
    ImageData *data = RecordOrNew(name);

    if (data->refCount <= 0 || !data->graphic) {
        // A graphic left without references would be lost: it goes first.
        if (data->graphic) {
            mapImage2Name.erase(data->graphic);
            delete data->graphic;
        }
        data->graphic = LoadGraphic(fileName);
    }
    if (keepRawData && !data->rawImage) {
        data->rawImage = new KImage();
        LoadImageData(data->rawImage, fileName);
    }
    if (data->graphic) {
        mapImage2Name[data->graphic] = name;
        data->refCount++;
    }
    return data->graphic;
}

KGraphic *Draw::GetImageCopy(const char *fileName, const char *copyName, bool keepRawData) {
    return GetImage(fileName, true, copyName, keepRawData);
}

KGraphic *Draw::FindImage(const char *name) {
    ImageData *data = Record(name);
    return data ? data->graphic : nullptr;
}

Draw::ImageData *Draw::FindData(const char *name) {
    return Record(name);
}

Draw::ImageData *Draw::FindDataByImage(KGraphic *graphic) {
    auto found = mapImage2Name.find(graphic);
    return found == mapImage2Name.end() ? nullptr : Record(found->second.c_str());
}

std::string Draw::GetImageName(KGraphic *graphic) {
    auto found = mapImage2Name.find(graphic);
    return found == mapImage2Name.end() ? std::string() : found->second;
}

// [SECTION] Releasing and registering

void Draw::ReleaseImage(const char *name) {
    if (!name) return;
    auto found = mapName2Data.find(name);
    if (found == mapName2Data.end()) return;
    ImageData *data = found->second.get();
    if (--data->refCount > 0) return;
    data->refCount = 0;
    if (data->graphic) mapImage2Name.erase(data->graphic);
    mapName2Data.erase(found);
}

void Draw::ReleaseImage(KGraphic *graphic) {
    auto found = mapImage2Name.find(graphic);
    if (found == mapImage2Name.end()) return;
    // The name is copied: releasing may erase the entry that holds it.
    std::string name = found->second;
    ReleaseImage(name.c_str());
}

KGraphic *Draw::CreateImage(KGraphic *graphic, const char *name) {
    if (!graphic || !name) return nullptr;
    ImageData *data = RecordOrNew(name);
    if (data->graphic && data->graphic != graphic) {
        DebugPrint(kChannelDebug,
                   "Draw::CreateImage(%s,%p)  Replacing existing KGraphic* in mapName2Data/mapImage2Name\n",
                   name, static_cast<void *>(graphic));
        mapImage2Name.erase(data->graphic);
        delete data->graphic;
    }
    mapImage2Name[graphic] = name;
    data->refCount++;
    data->graphic = graphic;
    return graphic;
}

void Draw::ReleaseAll() {
    for (const auto &[name, data] : mapName2Data)
        if (data->graphic)
            DebugPrint(kChannelDraw, "Release image %p:  %s (ref=%i).  RELEASING...\n",
                       static_cast<void *>(data->graphic), name.c_str(), data->refCount);
    mapImage2Name.clear();
    mapName2Data.clear();
}

// [SECTION] Loading

KGraphic *Draw::LoadGraphic(const char *fileName) {
    if (!fileName) return nullptr;
    // Names come from data: one that points outside the data folder is a
    // failed load, never a file opened elsewhere.
    // The graphic resolves the name against the data folder itself.
    KGraphic *graphic = KMiscTools::isSafeDataName(fileName) ? KRenderer::newGraphicForRenderer() : nullptr;
    if (!graphic || !graphic->loadPicture(fileName, true, true, false, 0, nullptr)) {
        DebugPrint(kChannelError, "Unable to load image '%s' from memory\n", fileName);
        NameRegistry::NoteFailedLookup("file", fileName);
        delete graphic;
        return nullptr;
    }
    graphic->setSmoothFilter(true);
    LoadingIndicator::Step();
    return graphic;
}

void Draw::LoadImageData(KImage *image, const char *fileName) {
    if (!image || !fileName) return;
    std::string path = KMiscTools::resolveDataName(fileName);
    unsigned char *bytes = nullptr;
    size_t size = 0;
    if (path.empty() || !KResource::loadResource(path.c_str(), &bytes, &size)) {
        DebugPrint(kChannelError, "Unable to load raw data for '%s'\n", fileName);
        return;
    }
    image->decodeImage(KImage::detectFormat(fileName), bytes, size);
    std::free(bytes);
}

// [SECTION] Pixel work

uint8_t *Draw::MakeAlphaMask(const KImage *image, int32_t threshold, int32_t shift) {
    if (threshold < 0 || !image || !image->pixels || image->width < 0 || image->height < 0) return nullptr;
    if (shift < 0 || shift > 31) return nullptr;
    const int64_t count = int64_t(image->width) * int64_t(image->height);
    const int64_t bytes = (count + 7) / 8;
    // A picture of no pixels still gives a (one-byte, empty) mask.
    auto *mask = new uint8_t[size_t(bytes > 0 ? bytes : 1)]();
    for (int64_t i = 0; i < count; ++i) {
        const int32_t value = static_cast<int32_t>((image->pixels[i] >> shift) & 0xFF);
        if (value >= threshold) mask[i / 8] = static_cast<uint8_t>(mask[i / 8] | (1u << (i % 8)));
    }
    return mask;
}

void Draw::RecolorImage(KGraphic *target, KGraphic *source, RGB4 colours, KGraphic *secondTarget) {
    ImageData *data = FindDataByImage(source);
    if (!data) return;
    const KImage *raw = data->rawImage;
    if (!raw || !raw->pixels || raw->width <= 0 || raw->height <= 0) {
        DebugPrint(kChannelDebug, "Raw image data for %p hasn't been cached\n", static_cast<void *>(source));
        return;
    }
    const int32_t w = raw->width, h = raw->height;
    const size_t count = size_t(w) * size_t(h);
    std::vector<uint32_t> first(count);
    std::vector<uint32_t> second(secondTarget ? count : 0);

    RGB colour;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t pixel = raw->pixels[i];
        const int32_t weights[4] = {ByteOf(pixel, 0), ByteOf(pixel, 1), ByteOf(pixel, 2),
                                    255 - ByteOf(pixel, 3)};
        int32_t alpha = 0;
        if (weights[0] > 0) {
            colour = colours.rgb[0];
            alpha = weights[0];
        }
        for (int k = 1; k < 4; ++k) {
            if (weights[k] <= 0) continue;
            if (alpha == 0) {
                colour = colours.rgb[k];
                alpha = weights[k];
                continue;
            }
            const float t = static_cast<float>(weights[k]) / 255.0f;
            const RGB &over = colours.rgb[k];
            colour = RGB(Blend(over.r, colour.r, t), Blend(over.g, colour.g, t), Blend(over.b, colour.b, t));
            alpha = std::max(alpha, weights[k]);
        }
        first[i] = PixelOf(colour, alpha);
        if (secondTarget) {
            colour = colour.Brighten(15);
            second[i] = PixelOf(colour, alpha);
        }
    }
    if (target) target->makeFromPixels(first.data(), w, h, true, true);
    if (secondTarget) secondTarget->makeFromPixels(second.data(), w, h, true, true);
}

void Draw::CopyRawImage(uint32_t *destination, int32_t width, int32_t height, const char *name, int32_t x,
                        int32_t y) {
    ImageData *data = Record(name);
    const KImage *raw = data ? data->rawImage : nullptr;
    if (!destination || !raw || !raw->pixels) return;
    for (int32_t r = 0; r < raw->height; ++r) {
        const int64_t row = int64_t(y) + r;
        if (row < 0 || row >= height) continue;
        for (int32_t c = 0; c < raw->width; ++c) {
            const int64_t column = int64_t(x) + c;
            if (column < 0 || column >= width) continue;
            const uint32_t pixel = raw->pixels[size_t(r) * size_t(raw->width) + size_t(c)];
            if (ByteOf(pixel, 3) > 128) destination[row * width + column] = pixel;
        }
    }
}

void Draw::DEBUG_OutputAllReferenceCounters() {
    DebugPrint(kChannelDebug, "DEBUG_OutputAllReferenceCounters START\n-----------------------\n");
    long total = 0;
    for (const auto &[name, data] : mapName2Data) {
        long size = 0;
        if (data->graphic)
            size = long(std::trunc(data->graphic->getWidth())) *
                   long(std::trunc(data->graphic->getHeight())) * 4;
        DebugPrint(kChannelDebug, "%s :: %i (size: %li, total: %li)\n", name.c_str(), data->refCount, size,
                   long(data->refCount) * size);
        total += long(data->refCount) * size;
    }
    DebugPrint(kChannelDebug, "total memory used: %li\n", total);
    DebugPrint(kChannelDebug, "-----------------------\nDEBUG_OutputAllReferenceCounters END\n");
}
