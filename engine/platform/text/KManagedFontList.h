// KManagedFontList: the cache of text faces, one entry per file name and size.
// Nothing in the game adds to it; text widgets release what they hold.
#pragma once

#include <cstdint>

#include "engine/core/KManagedList.h"

class KTrueText;

class KManagedFont : public KManagedEntry {
public:
    KTrueText *font = nullptr;
    int32_t fontSize = 0;
};

class KManagedFontList : public KManagedList<KManagedFont> {
public:
    // One reference less on the entry of that name, when its size matches;
    // the face is deleted with its last reference.
    void releaseFont(const char *fileName, int32_t size);
};
