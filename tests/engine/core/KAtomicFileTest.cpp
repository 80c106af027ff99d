#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "engine/core/KAtomicFile.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

size_t entriesIn(const std::string &folder) {
    size_t count = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

// Writes a few bytes, then reports a full disk.
ssize_t failingWrite(int fd, const void *data, size_t size) {
    static int calls = 0;
    if (calls++ % 2 == 0) return ::write(fd, data, size < 3 ? size : 3);
    errno = ENOSPC;
    return -1;
}

class KAtomicFileTest : public ::testing::Test {
protected:
    void TearDown() override { KAtomicFile::setWriteFunction(nullptr); }
    TempDir dir;
};

// Every file written is the player's alone (0600), whatever the mode of the
// file it replaces: one left at 000 would stay unreadable to the game.
TEST_F(KAtomicFileTest, CreatesAndReplacesAsThePlayersOwnFile) {
    std::string path = dir.file("a.xml");
    mode_t oldMask = ::umask(0);
    ASSERT_TRUE(KAtomicFile::write(path.c_str(), "first", 5));
    ::umask(oldMask);
    EXPECT_EQ(readFile(path), "first");
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    for (mode_t mode : {0640u, 0000u, 0777u}) {
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_TRUE(KAtomicFile::write(path.c_str(), "", 0));
        EXPECT_EQ(readFile(path), "");
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u) << std::oct << mode;
    }
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST_F(KAtomicFileTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
    std::string path = dir.file("a.xml");
    ASSERT_TRUE(writeFile(path, "old contents"));
    KAtomicFile::setWriteFunction(failingWrite);
    EXPECT_FALSE(KAtomicFile::write(path.c_str(), "new and longer contents", 23));
    EXPECT_EQ(readFile(path), "old contents");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST_F(KAtomicFileTest, UnwritableTargets) {
    ASSERT_TRUE(writeFile(dir.file("plain"), "x"));
    // A parent that is a regular file refuses even root.
    EXPECT_FALSE(KAtomicFile::write(dir.file("plain/a.xml").c_str(), "x", 1));
    std::filesystem::create_directory(dir.file("folder"));
    EXPECT_FALSE(KAtomicFile::write(dir.file("folder").c_str(), "x", 1));
    EXPECT_FALSE(KAtomicFile::write("", "x", 1));
    EXPECT_EQ(entriesIn(dir.path()), 2u);
}

} // namespace
