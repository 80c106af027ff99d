#include "engine/core/KHashTable.h"

#include <cstring>

#include "engine/core/KAssert.h"

int KHashTable::bucketOf(const char *name) {
    uint32_t h = 0;
    for (const char *p = name; p && *p; ++p)
        h = h * 31u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
    return static_cast<int>(h & 63u);
}

void KHashTable::insert(KObjectHashable *object) {
    if (!K_ASSERT(object)) return;
    int b = bucketOf(object->name);
    // Filed a second time, the object would follow itself in its chain and
    // every walk of the chain would loop; it stays filed once.
    for (const KObjectHashable *o = buckets[b]; o; o = o->hashNext)
        if (!K_ASSERT(o != object)) return;
    object->bucket = b;
    object->hashNext = buckets[b];
    buckets[b] = object;
}

void KHashTable::remove(KObjectHashable *object) {
    if (!K_ASSERT(object)) return;
    if (object->bucket < 0 || object->bucket >= kBuckets) return;
    KObjectHashable **link = &buckets[object->bucket];
    while (*link) {
        if (*link == object) {
            *link = object->hashNext;
            object->hashNext = nullptr;
            return;
        }
        link = &(*link)->hashNext;
    }
}

KObjectHashable *KHashTable::find(const char *name) const {
    const char *key = name ? name : "";
    for (KObjectHashable *o = buckets[bucketOf(key)]; o; o = o->hashNext) {
        if (std::strcmp(o->name ? o->name : "", key) == 0) return o;
    }
    return nullptr;
}
