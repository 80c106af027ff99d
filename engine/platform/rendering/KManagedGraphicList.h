// KManagedGraphicList: the cache of graphics. Nothing in the game adds to it;
// image widgets release what they hold by graphic, by name or as a run of
// numbered frame files ("frame.png", "frame2.png", ... or "frame08.png",
// "frame09.png", "frame10.png").
#pragma once

#include <cstdint>

#include "engine/core/KManagedList.h"

class KGraphic;

class KManagedGraphic : public KManagedEntry {
public:
    KGraphic *graphic = nullptr;
    // An entry of the same cache released together with this one, or null.
    KManagedGraphic *linked = nullptr;
    // A block from malloc owned by the entry, or null.
    void *data = nullptr;
};

class KManagedGraphicList : public KManagedList<KManagedGraphic> {
public:
    // One reference less, by the graphic object; at 0 the entry, its data,
    // its graphic and one reference of its linked entry go.
    void releaseGraphic(KGraphic *graphic);
    // One reference less, by file name.
    void releaseGraphicByName(const char *fileName);
    // Releases `count` numbered frame files, starting with `firstName`.
    void releaseGraphicSequence(const char *firstName, int32_t count);

    // Counts up the number that ends at `index` (the character before the
    // extension) in a 260-byte name buffer: frame9.png -> frame10.png,
    // frame09.png -> frame10.png, frame.png -> frame2.png. False when a carry
    // runs off the start of the name or the buffer has no room for a digit.
    static bool incrementFileNumber(char *name, int32_t index);

private:
    void destroy(KManagedGraphic *entry);
};
