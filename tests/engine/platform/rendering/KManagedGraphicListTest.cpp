#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/platform/rendering/KManagedGraphicList.h"
#include "engine/platform/rendering/KGraphic.h"

namespace {

int graphicsDeleted = 0;

class CountingGraphic : public KGraphic {
public:
    ~CountingGraphic() override { ++graphicsDeleted; }
};

// Nothing in the engine fills the graphic cache, so the tests file entries
// the way a filling operation would.
class TestGraphicList : public KManagedGraphicList {
public:
    ~TestGraphicList() {
        while (head) {
            KManagedGraphic *entry = head;
            remove(entry);
            delete entry->graphic;
            delete entry;
        }
    }
    KManagedGraphic *add(const char *fileName, int32_t refCount = 1) {
        auto *entry = new KManagedGraphic();
        makeKey(fileName);
        std::strcpy(entry->nameBuffer, keyBuffer);
        entry->refCount = refCount;
        entry->graphic = new CountingGraphic();
        fileEntry(entry);
        return entry;
    }
    KManagedGraphic *find(const char *fileName) { return findByName(fileName); }
};

TEST(KManagedGraphicListTest, IncrementFileNumber) {
    struct Case {
        const char *name;
        int32_t index;
        bool result;
        const char *after;
    } cases[] = {
        {"frame9.png", 5, true, "frame10.png"},   {"frame09.png", 6, true, "frame10.png"},
        {"frame.png", 4, true, "frame2.png"},     {"frame18.png", 6, true, "frame19.png"},
        {"frame99.png", 6, true, "frame100.png"}, {"9.png", 0, false, "0.png"},
        {"99.png", 1, false, "00.png"},           {"a/b1.png", 3, true, "a/b2.png"},
    };
    for (const auto &c : cases) {
        char name[KManagedGraphicList::kNameSize] = {};
        std::strcpy(name, c.name);
        EXPECT_EQ(KManagedGraphicList::incrementFileNumber(name, c.index), c.result) << c.name;
        EXPECT_STREQ(name, c.after) << c.name;
    }

    // A full buffer has no room for one more digit.
    char full[KManagedGraphicList::kNameSize];
    std::string longName = std::string(255, 'f') + ".png";
    std::strcpy(full, longName.c_str());
    EXPECT_FALSE(KManagedGraphicList::incrementFileNumber(full, 254));
    EXPECT_EQ(std::string(full), longName);
    longName = std::string(254, 'f') + ".png";
    std::strcpy(full, longName.c_str());
    EXPECT_TRUE(KManagedGraphicList::incrementFileNumber(full, 253));
    EXPECT_EQ(std::string(full), std::string(254, 'f') + "2.png");
}

TEST(KManagedGraphicListTest, ReleasingAFrameSequenceFollowsTheGrowingNumber) {
    graphicsDeleted = 0;
    TestGraphicList cache;
    for (const char *name : {"anim.png", "anim2.png", "anim3.png", "anim22.png", "f8.png", "f9.png",
                             "f10.png", "f11.png", "f20.png"})
        cache.add(name);
    cache.releaseGraphicSequence("Anim.png", 3);
    cache.releaseGraphicSequence("f8.png", 4);
    EXPECT_EQ(graphicsDeleted, 7);
    EXPECT_EQ(cache.count, 2);
    EXPECT_NE(cache.find("anim22.png"), nullptr);
    EXPECT_NE(cache.find("f20.png"), nullptr);

    cache.releaseGraphicSequence("anim22.png", 0);
    cache.releaseGraphicSequence("anim22", 1);  // no extension
    cache.releaseGraphicSequence(".anim22", 1); // the only '.' comes first
    EXPECT_EQ(cache.count, 2);
}

TEST(KManagedGraphicListTest, ReleasingByObjectOrNameCountsDown) {
    graphicsDeleted = 0;
    TestGraphicList cache;
    KManagedGraphic *entry = cache.add("Pics/One.png", 2);
    KGraphic *graphic = entry->graphic;
    cache.releaseGraphic(graphic);
    EXPECT_EQ(entry->refCount, 1);
    cache.releaseGraphicByName("pics/ONE.png");
    EXPECT_EQ(cache.count, 0);
    EXPECT_EQ(graphicsDeleted, 1);
    cache.releaseGraphic(graphic); // gone: nothing happens
    cache.releaseGraphicByName("pics/one.png");
    EXPECT_EQ(graphicsDeleted, 1);
}

TEST(KManagedGraphicListTest, ALinkedEntryLosesOneReferenceWithItsPartner) {
    graphicsDeleted = 0;
    TestGraphicList cache;
    KManagedGraphic *a = cache.add("a.png");
    KManagedGraphic *b = cache.add("b.png", 2);
    a->linked = b;
    a->data = std::malloc(16);
    cache.releaseGraphicByName("a.png");
    EXPECT_EQ(graphicsDeleted, 1);
    EXPECT_EQ(b->refCount, 1);
    EXPECT_EQ(cache.count, 1);

    // Links in a circle end: each entry goes once.
    KManagedGraphic *c = cache.add("c.png");
    b->linked = c;
    c->linked = b;
    cache.releaseGraphicByName("c.png");
    EXPECT_EQ(cache.count, 0);
    EXPECT_EQ(graphicsDeleted, 3);
}

} // namespace
