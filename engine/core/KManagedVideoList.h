// KManagedVideoList: the cache of movies. Nothing in the game adds to it;
// video widgets release what they hold by file name.
#pragma once

#include "engine/core/KManagedList.h"

class KManagedVideo : public KManagedEntry {
public:
    // The movie's three owned objects; each may be null.
    KObjectBase *objects[3] = {};
};

class KManagedVideoList : public KManagedList<KManagedVideo> {
public:
    // One reference less, by file name; the three objects are deleted with
    // the last reference.
    void releaseVideo(const char *fileName);
};
