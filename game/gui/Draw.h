// Draw: the game's reference-counted image cache, by cache name (the file
// path, or a copy name). For now it keeps the table of names and their
// reference counts and loads no graphic, since there is no renderer yet; the
// GUI toolkit completes it with loading, copies, raw pixels and release.
#pragma once

#include <cstdint>

class KGraphic;
class KImage;

namespace Draw {

struct ImageData {
    int32_t refCount = 0;
    KGraphic *graphic = nullptr; // null while nothing can be loaded
};

// Takes one reference to the image cached under the copy name (flag set) or
// the file name, making its record on first use. The graphic, or null.
KGraphic *GetImage(const char *fileName, bool useCopyName = false, const char *copyName = nullptr,
                   bool keepRawData = false);
// The record of a cache name, or null; takes no reference.
ImageData *FindData(const char *name);
// Returns one reference; the record goes when its count reaches 0.
void ReleaseImage(const char *name);
// Empties the cache whatever the counts.
void ReleaseAll();
// Reads and decodes a data file into the image; a file that cannot be read
// (or a name outside the data folder) leaves the image empty.
void LoadImageData(KImage *image, const char *fileName);

} // namespace Draw
