#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/text/KManagedFontList.h"
#include "engine/platform/text/KTrueText.h"

namespace {

class TestFontList : public KManagedFontList {
public:
    ~TestFontList() {
        while (head) {
            KManagedFont *entry = head;
            remove(entry);
            delete entry->font;
            delete entry;
        }
    }
    KManagedFont *add(const char *fileName, int32_t size) {
        auto *entry = new KManagedFont();
        makeKey(fileName);
        std::strcpy(entry->nameBuffer, keyBuffer);
        entry->refCount = 1;
        entry->font = new KTrueText();
        entry->fontSize = size;
        fileEntry(entry);
        return entry;
    }
};

TEST(KManagedFontListTest, AFontIsReleasedByNameAndSize) {
    TestFontList cache;
    cache.add("Fonts/Sans.ttf", 12);
    cache.releaseFont("fonts/sans.ttf", 14);
    EXPECT_EQ(cache.count, 1);
    cache.releaseFont("FONTS/SANS.TTF", 12);
    EXPECT_EQ(cache.count, 0);
    cache.releaseFont("fonts/sans.ttf", 12);
    EXPECT_EQ(cache.count, 0);
}

} // namespace
