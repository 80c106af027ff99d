#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstring>

#include <string>

#include "engine/platform/os/KSingleInstance.h"
#include "tests/support/TestSupport.h"

namespace {

// A state folder of this user's own, as the game makes it.
std::string madeFolder(const testsupport::TempDir &dir, const std::string &name) {
    const std::string folder = dir.file(name);
    return mkdir(folder.c_str(), 0700) == 0 ? folder : "";
}

TEST(SingleInstance, ASecondStartFindsTheFirstAndItReceivesTheRequest) {
    testsupport::TempDir dir;
    const std::string folder = madeFolder(dir, "state");
    std::string name = "__tessaly_wclass_test" + std::to_string(getpid()) + "__";
    KSingleInstance first, second;
    EXPECT_FALSE(first.activateOrListen(name, folder));
    EXPECT_EQ(first.outcome(), KSingleInstance::Outcome::First);
    EXPECT_TRUE(first.isListening());
    EXPECT_TRUE(second.activateOrListen(name, folder));
    EXPECT_EQ(second.outcome(), KSingleInstance::Outcome::HandedOver);
    EXPECT_FALSE(second.isListening());
    EXPECT_EQ(first.pollRequests(), 1);
    EXPECT_EQ(first.pollRequests(), 0);
    first.close();
    // With the first gone the folder is free again.
    EXPECT_FALSE(second.activateOrListen(name, folder));
    EXPECT_EQ(second.outcome(), KSingleInstance::Outcome::First);
}

TEST(SingleInstance, OneGamePerStateFolderAndCopiesOfOtherFoldersNeverMeet) {
    testsupport::TempDir dir;
    const std::string name = "__tessaly_wclass_folders" + std::to_string(getpid()) + "__";
    const std::string mine = madeFolder(dir, "mine");
    const std::string other = madeFolder(dir, "other");
    KSingleInstance first, beside, later;
    EXPECT_FALSE(first.activateOrListen(name, mine));
    EXPECT_FALSE(beside.activateOrListen(name, other)) << "another state folder runs a game of its own";
    EXPECT_TRUE(beside.isListening());
    // The same folder spelt another way is the same game.
    EXPECT_TRUE(later.activateOrListen(name, mine + "/./"));
    EXPECT_EQ(first.pollRequests(), 1);
    EXPECT_EQ(beside.pollRequests(), 0);
}

TEST(SingleInstance, ALaterStartNeverWaitsForABusyInstance) {
    // The first never takes its requests (it is loading): once its queue is
    // full, later starts still learn at once that it runs.
    testsupport::TempDir dir;
    const std::string folder = madeFolder(dir, "state");
    std::string name = "__tessaly_wclass_busy" + std::to_string(getpid()) + "__";
    KSingleInstance first;
    EXPECT_FALSE(first.activateOrListen(name, folder));
    // A start that waited for the busy instance would never return.
    EXPECT_TRUE(testsupport::returnsInTime([name, folder] {
        for (int i = 0; i < 12; ++i) {
            KSingleInstance later;
            EXPECT_TRUE(later.activateOrListen(name, folder)) << i;
            EXPECT_EQ(later.outcome(), KSingleInstance::Outcome::HandedOver) << i;
            EXPECT_FALSE(later.isListening());
        }
    }));
}

// The channel's name is written only into the lock file, which only this
// user can read; each game takes a fresh one.
TEST(SingleInstance, TheChannelsNameIsKnownOnlyInsideTheFolder) {
    testsupport::TempDir dir;
    const std::string folder = madeFolder(dir, "state");
    const std::string lock = folder + "/" + KSingleInstance::kLockName;
    const std::string name = "__tessaly_wclass_secret" + std::to_string(getpid()) + "__";
    KSingleInstance first;
    ASSERT_FALSE(first.activateOrListen(name, folder));
    struct stat info {};
    ASSERT_EQ(lstat(lock.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string written = testsupport::readFile(lock);
    first.close();
    ASSERT_FALSE(first.activateOrListen(name, folder));
    const std::string again = testsupport::readFile(lock);
    EXPECT_NE(written, again) << "the name can be worked out";
    EXPECT_NE(again.find(name), std::string::npos) << again;
}

TEST(SingleInstance, PeersOfAnotherUserAreNotTheGame) {
    if (getuid() != 0) GTEST_SKIP() << "needs root to run a peer as another user";
    testsupport::TempDir dir;
    const std::string folder = madeFolder(dir, "state");
    std::string name = "__tessaly_wclass_stranger" + std::to_string(getpid()) + "__";

    // Another user connecting to our channel (its name learnt somehow) is
    // not a later start.
    KSingleInstance first;
    EXPECT_FALSE(first.activateOrListen(name, folder));
    std::string full = testsupport::readFile(folder + "/" + KSingleInstance::kLockName);
    ASSERT_FALSE(full.empty());
    full.pop_back();
    pid_t child = fork();
    if (child == 0) {
        if (setuid(65534) != 0) _exit(2);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, full.data(), full.size());
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + full.size());
        bool sent = connect(fd, reinterpret_cast<sockaddr *>(&address), length) == 0 &&
                    send(fd, "ACTIVATE", 8, MSG_NOSIGNAL) == 8;
        _exit(sent ? 0 : 3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot switch to another user here";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(first.pollRequests(), 0);
}

} // namespace
