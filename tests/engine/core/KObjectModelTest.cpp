#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "engine/core/KHashTable.h"
#include "engine/core/KList.h"
#include "engine/core/KSysLock.h"
#include "engine/core/KSysThread.h"
#include "tests/support/TestSupport.h"

namespace {

struct Member : KObjectListable {};

struct Named : KObjectHashable {
    explicit Named(const char *text) { setHashName(text); }
};

TEST(KList, RemovingTheOnlyMemberEmptiesTheList) {
    KList<Member> list;
    Member a;
    list.append(&a);
    list.remove(&a);
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.tail, nullptr);
    EXPECT_EQ(list.count, 0);
}

TEST(KList, RemovingTheHeadMakesItsSuccessorTheHead) {
    KList<Member> list;
    Member a, b, c;
    list.append(&a);
    list.append(&b);
    list.append(&c);
    list.remove(&a);
    EXPECT_EQ(list.head, &b);
    EXPECT_EQ(b.prev, nullptr);
    EXPECT_EQ(list.tail, &c);
    EXPECT_EQ(list.count, 2);
    // The removed member keeps its own links.
    EXPECT_EQ(a.next, &b);
}

TEST(KList, RemovingAMiddleMemberJoinsItsNeighbours) {
    KList<Member> list;
    Member a, b, c;
    list.append(&a);
    list.append(&b);
    list.append(&c);
    list.remove(&b);
    EXPECT_EQ(a.next, &c);
    EXPECT_EQ(c.prev, &a);
    list.remove(&c);
    EXPECT_EQ(list.tail, &a);
    EXPECT_EQ(a.next, nullptr);
}

// In this build a list or table change that breaks its invariant aborts
// (KListReleaseTest holds what a release build does instead).
TEST(KList, ABrokenInvariantAbortsInATestBuild) {
#if !defined(ORVANTA_ASSERT_ABORTS)
    GTEST_SKIP() << "this build logs failed assertions";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            KList<Member> list;
            Member a;
            list.append(&a);
            list.remove(&a);
            list.remove(&a);
        },
        "assertion failed: linkedHere\\(member\\)");
    EXPECT_DEATH(
        {
            KHashTable table;
            Named a("a");
            table.insert(&a);
            table.insert(&a);
        },
        "assertion failed: o != object");
    EXPECT_DEATH(
        {
            KHashTable table;
            table.remove(nullptr);
        },
        "assertion failed: object");
}

TEST(KHashTable, BucketsFollowTheSignedByteHash) {
    EXPECT_EQ(KHashTable::bucketOf(""), 0);
    EXPECT_EQ(KHashTable::bucketOf("a"), 'a' & 63);
    EXPECT_EQ(KHashTable::bucketOf("ab"), ('a' * 31 + 'b') & 63);
    // 0xE9 counts as -23: 'a' * 31 - 23.
    EXPECT_EQ(KHashTable::bucketOf("a\xE9"), static_cast<int>(static_cast<uint32_t>('a' * 31 - 23) & 63u));
    EXPECT_EQ(KHashTable::bucketOf("\xE9"), static_cast<int>(static_cast<uint32_t>(-23) & 63u));
}

TEST(KHashTable, TheLaterOfTwoEqualNamesIsFoundFirst) {
    KHashTable table;
    Named earlier("sound"), later("sound"), other("music");
    table.insert(&earlier);
    table.insert(&other);
    table.insert(&later);
    EXPECT_EQ(table.find("sound"), &later);
    table.remove(&later);
    EXPECT_EQ(table.find("sound"), &earlier);
    EXPECT_EQ(later.hashNext, nullptr);
    table.remove(&earlier);
    EXPECT_EQ(table.find("sound"), nullptr);
    EXPECT_EQ(table.find("music"), &other);
    EXPECT_EQ(table.find("MUSIC"), nullptr);
}

TEST(KHashTable, RemovingAnObjectNotFiledChangesNothing) {
    KHashTable table;
    Named filed("x"), stranger("x");
    table.insert(&filed);
    stranger.bucket = filed.bucket;
    table.remove(&stranger);
    EXPECT_EQ(table.find("x"), &filed);
}

TEST(KSysThread, DestroyingAFinishedThreadDoesNotBlock) {
    std::atomic<int> runs{0};
    auto *thread = new KSysThread(
        [](void *owner, intptr_t argument) { static_cast<std::atomic<int> *>(owner)->fetch_add(1 + int(argument)); },
        &runs, 0);
    while (!thread->isFinished()) std::this_thread::yield();
    EXPECT_TRUE(testsupport::returnsInTime([thread] { delete thread; }));
    EXPECT_EQ(runs.load(), 1);
}

TEST(KSysThread, DestructorWaitsForTheFunction) {
    // The function is still running when the thread object is destroyed: a
    // helper releases it only after a while, and the destructor must wait.
    std::atomic<bool> release{false};
    std::atomic<bool> returned{false};
    struct Shared {
        std::atomic<bool> *release;
        std::atomic<bool> *returned;
    } shared{&release, &returned};
    auto *thread = new KSysThread(
        [](void *owner, intptr_t) {
            auto *s = static_cast<Shared *>(owner);
            while (!s->release->load()) std::this_thread::yield();
            s->returned->store(true);
        },
        &shared);
    thread->setHighestPriority();
    std::thread releaser([&release] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release.store(true);
    });
    delete thread;
    // The function can only have returned after the helper released it.
    EXPECT_TRUE(returned.load());
    EXPECT_TRUE(release.load());
    releaser.join();
}

TEST(KSysLock, TheHoldingThreadMayTakeItAgain) {
    auto *lock = new KSysLock();
    ASSERT_TRUE(testsupport::returnsInTime([lock] {
        lock->lock();
        lock->lock();
        lock->unlock();
        lock->unlock();
    })) << "taking the lock a second time deadlocked";
    // Released as often as taken, it is free for another thread.
    ASSERT_TRUE(testsupport::returnsInTime([lock] {
        lock->lock();
        lock->unlock();
    })) << "the lock stayed held";
    delete lock;
}

} // namespace
