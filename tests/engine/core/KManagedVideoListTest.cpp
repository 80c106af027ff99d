#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/KManagedVideoList.h"

namespace {

int objectsDeleted = 0;

class CountingObject : public KObjectBase {
public:
    ~CountingObject() override { ++objectsDeleted; }
};

class TestVideoList : public KManagedVideoList {
public:
    KManagedVideo *add(const char *fileName, int32_t refCount) {
        auto *entry = new KManagedVideo();
        makeKey(fileName);
        std::strcpy(entry->nameBuffer, keyBuffer);
        entry->refCount = refCount;
        entry->objects[0] = new CountingObject();
        entry->objects[2] = new CountingObject();
        fileEntry(entry);
        return entry;
    }
};

TEST(KManagedVideoListTest, TheLastReleaseDeletesTheVideosObjects) {
    objectsDeleted = 0;
    TestVideoList cache;
    cache.add("Movies/Intro.ogv", 2);
    cache.releaseVideo("movies/intro.ogv");
    EXPECT_EQ(objectsDeleted, 0);
    cache.releaseVideo("MOVIES/INTRO.OGV");
    EXPECT_EQ(objectsDeleted, 2);
    EXPECT_EQ(cache.count, 0);
    cache.releaseVideo("movies/intro.ogv");
    EXPECT_EQ(objectsDeleted, 2);
}

} // namespace
