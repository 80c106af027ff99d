// Draw: the game's reference-counted image cache. Every picture a widget
// shows is asked for by its data name (or a copy name, so that a recoloured
// copy never changes the picture others share); the cache loads it once into
// a KGraphic, counts the references handed out and frees the graphic when
// the last one comes back. On request it also keeps the decoded pixels (a
// KImage) beside the graphic for the game's own pixel work: recolouring
// masks with colour sets, copying pixels and building one-bit hit masks.
// Names are data names: one that would leave the data folder loads nothing.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/framework/RGB.h"

class KGraphic;
class KImage;

namespace Draw {

// One cached picture. The record owns its graphic and raw image.
struct ImageData {
    ImageData() = default;
    ~ImageData();
    ImageData(const ImageData &) = delete;
    ImageData &operator=(const ImageData &) = delete;

    int32_t refCount = 0;
    KGraphic *graphic = nullptr; // null while not loaded (a failed load)
    KImage *rawImage = nullptr;  // null unless a caller asked for the pixels
};

// Takes one reference to the image cached under the copy name (flag set) or
// the file name, loading the file on first use; with keepRawData the
// decoded pixels are kept too. Null when the file cannot be loaded: then no
// reference is taken and the next call tries again.
KGraphic *GetImage(const char *fileName, bool useCopyName = false, const char *copyName = nullptr,
                   bool keepRawData = false);
KGraphic *GetImageCopy(const char *fileName, const char *copyName, bool keepRawData = false);

// Look-ups: none takes a reference or adds a record.
KGraphic *FindImage(const char *name);
ImageData *FindData(const char *name);
ImageData *FindDataByImage(KGraphic *graphic);
// The cache name of a cached graphic; empty when it is not cached.
std::string GetImageName(KGraphic *graphic);

// Returns one reference; at 0 the record goes with its graphic and pixels.
// Returning more than was taken does nothing.
void ReleaseImage(const char *name);
void ReleaseImage(KGraphic *graphic);

// Files a graphic the caller loaded under a name and takes one reference; a
// graphic already held under the name is deleted and replaced. Null for a
// null graphic.
KGraphic *CreateImage(KGraphic *graphic, const char *name);

// Frees every cached graphic whatever its count and empties the cache, which
// can then be used again.
void ReleaseAll();

// A new graphic of the data file, smoothed, or null.
KGraphic *LoadGraphic(const char *fileName);
// Reads and decodes a data file into the image; a file that cannot be read
// leaves the image empty.
void LoadImageData(KImage *image, const char *fileName);

// A hit mask of one bit per pixel, row by row, least significant bit first:
// set where ((pixel >> shift) & 255) >= threshold. The caller frees it with
// delete[]. Null for a negative threshold or an image without pixels.
uint8_t *MakeAlphaMask(const KImage *image, int32_t threshold, int32_t shift);

// Rewrites the target's pixels from the source's kept raw pixels: red,
// green, blue and 255 - alpha weigh the four colours. The second target, when
// given, gets the same picture made lighter.
void RecolorImage(KGraphic *target, KGraphic *source, RGB4 colours, KGraphic *secondTarget);

// Writes the kept raw pixels of the name whose alpha is above 128 into the
// destination at (x, y), clipped to it.
void CopyRawImage(uint32_t *destination, int32_t width, int32_t height, const char *name, int32_t x,
                  int32_t y);

// Lists every record with its count and size on the debug channel.
void DEBUG_OutputAllReferenceCounters();

} // namespace Draw
