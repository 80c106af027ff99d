// KHashTable: 64 buckets of KObjectHashable chained through `hashNext`.
// The table does not own its objects. Names compare byte for byte; a name
// filed twice leaves both, and find returns the later one. One object is
// filed at most once (K_ASSERT).
#pragma once

#include <cstdint>

#include "engine/core/KObjectBase.h"

class KHashTable : public KObjectBase {
public:
    static constexpr int kBuckets = 64;

    // h = h * 31 + c over the bytes taken as signed, 32-bit wrap-around;
    // the bucket is the low six bits.
    static int bucketOf(const char *name);

    void insert(KObjectHashable *object);
    void remove(KObjectHashable *object);
    KObjectHashable *find(const char *name) const;

private:
    KObjectHashable *buckets[kBuckets] = {};
};
