// The lists' broken invariants as a release build meets them: there a failed
// assertion logs and gives false, and the list must stay whole. This file
// compiles as that build does (its own instantiations, of types of its own,
// so nothing it compiles is shared with the rest of the suite; in a unity
// build it compiles alone).
#undef ORVANTA_ASSERT_ABORTS
#include "engine/core/KAssert.h"
#include "engine/core/KList.h"
#include "engine/core/KManagedList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "tests/support/TestSupport.h"

namespace {

struct Link : KObjectListable {};

struct CacheEntry : KManagedEntry {};

struct Cache : KManagedList<CacheEntry> {
    using KManagedList<CacheEntry>::dropReference;
    using KManagedList<CacheEntry>::fileEntry;
};

// The list read from head to tail, checked against the links back from
// tail to head and against the count.
std::vector<Link *> Walk(KList<Link> &list) {
    std::vector<Link *> forward;
    for (Link *at = list.head; at && forward.size() <= 8; at = KList<Link>::nextOf(at)) forward.push_back(at);
    std::vector<Link *> backward;
    for (KObjectListable *at = list.tail; at && backward.size() <= 8; at = at->prev)
        backward.insert(backward.begin(), static_cast<Link *>(at));
    EXPECT_EQ(forward, backward);
    EXPECT_EQ(static_cast<int32_t>(forward.size()), list.count);
    return forward;
}

class KListReleaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        KMiscTools::resetLog();
        KMiscTools::startLog(dir.file("log.txt").c_str(), "Orvanta 2", "1.00");
    }
    void TearDown() override { KMiscTools::resetLog(); }
    testsupport::TempDir dir;
};

// Three members, and two links that are not in the list.
struct Links {
    Link members[3];
    Link stranger;
    Link spare;
    Link *at(int index) { return index < 3 ? &members[index] : index == 3 ? &stranger : &spare; }
};

TEST_F(KListReleaseTest, AFaultyChangeLeavesTheListWhole) {
    struct Case {
        const char *name;
        void (*fault)(KList<Link> &list, Links &links);
        std::vector<int> expected; // Links::at indexes, head to tail
    } cases[] = {
        {"a member removed twice",
         [](KList<Link> &list, Links &l) {
             list.remove(l.at(1));
             list.remove(l.at(1));
         },
         {0, 2}},
        {"every member removed, the last twice",
         [](KList<Link> &list, Links &l) {
             for (int i = 0; i < 3; ++i) list.remove(l.at(i));
             list.remove(l.at(2));
         },
         {}},
        {"a link never added removed", [](KList<Link> &list, Links &l) { list.remove(l.at(3)); }, {0, 1, 2}},
        {"a member appended again", [](KList<Link> &list, Links &l) { list.append(l.at(2)); }, {0, 1, 2}},
        {"a member prepended again", [](KList<Link> &list, Links &l) { list.prepend(l.at(0)); }, {0, 1, 2}},
        {"an insertion before a link not in the list",
         [](KList<Link> &list, Links &l) { list.insertBefore(l.at(4), l.at(3)); },
         {4, 0, 1, 2}},
        {"a member inserted again before another",
         [](KList<Link> &list, Links &l) { list.insertBefore(l.at(2), l.at(1)); },
         {0, 1, 2}},
        {"a member inserted again after another",
         [](KList<Link> &list, Links &l) { list.insertAfter(l.at(0), l.at(1)); },
         {0, 1, 2}},
        {"no member inserted",
         [](KList<Link> &list, Links &l) {
             list.insertBefore(nullptr, l.at(1));
             list.insertAfter(nullptr, l.at(1));
         },
         {0, 1, 2}},
        {"an insertion after a removed member",
         [](KList<Link> &list, Links &l) {
             list.remove(l.at(1));
             list.insertAfter(l.at(4), l.at(1));
         },
         {0, 2, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KList<Link> list;
        Links links;
        for (int i = 0; i < 3; ++i) list.append(links.at(i));
        c.fault(list, links);
        std::vector<Link *> expected;
        for (int index : c.expected) expected.push_back(links.at(index));
        EXPECT_EQ(Walk(list), expected);
    }
    KMiscTools::endLog();
    const std::string log = testsupport::readFile(dir.file("log.txt"));
    EXPECT_NE(log.find("ERROR: assertion failed at "), std::string::npos) << log;
}

// An entry released once too often was handed out for deletion already:
// it is not handed out again.
TEST_F(KListReleaseTest, ACacheEntryReleasedOnceTooOftenIsNotHandedOutAgain) {
    Cache cache;
    CacheEntry entry;
    entry.setHashName("a.png");
    entry.refCount = 1;
    cache.fileEntry(&entry);
    EXPECT_EQ(cache.dropReference(&entry), &entry);
    EXPECT_EQ(cache.count, 0);
    EXPECT_EQ(cache.dropReference(&entry), nullptr);
    EXPECT_EQ(cache.count, 0);
    EXPECT_EQ(entry.refCount, 0);
}

} // namespace
