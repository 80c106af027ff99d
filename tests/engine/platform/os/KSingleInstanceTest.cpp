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

TEST(SingleInstance, ASecondStartFindsTheFirstAndItReceivesTheRequest) {
    std::string name = "__tessaly_wclass_test" + std::to_string(getpid()) + "__";
    KSingleInstance first, second;
    EXPECT_FALSE(first.activateOrListen(name));
    EXPECT_TRUE(first.isListening());
    EXPECT_TRUE(second.activateOrListen(name));
    EXPECT_FALSE(second.isListening());
    EXPECT_EQ(first.pollRequests(), 1);
    EXPECT_EQ(first.pollRequests(), 0);
    first.close();
    // With the first gone the name is free again.
    EXPECT_FALSE(second.activateOrListen(name));
}

TEST(SingleInstance, OneGamePerStateFolderAndCopiesOfOtherFoldersNeverMeet) {
    testsupport::TempDir dir;
    const std::string name = "__tessaly_wclass_folders" + std::to_string(getpid()) + "__";
    const std::string mine = dir.file("mine");
    const std::string other = dir.file("other");
    ASSERT_EQ(mkdir(mine.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(other.c_str(), 0700), 0);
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
    std::string name = "__tessaly_wclass_busy" + std::to_string(getpid()) + "__";
    KSingleInstance first;
    EXPECT_FALSE(first.activateOrListen(name));
    // A start that waited for the busy instance would never return.
    EXPECT_TRUE(testsupport::returnsInTime([name] {
        for (int i = 0; i < 12; ++i) {
            KSingleInstance later;
            EXPECT_TRUE(later.activateOrListen(name)) << i;
            EXPECT_FALSE(later.isListening());
        }
    }));
}

TEST(SingleInstance, PeersOfAnotherUserAreNotTheGame) {
    if (getuid() != 0) GTEST_SKIP() << "needs root to run a peer as another user";
    std::string name = "__tessaly_wclass_stranger" + std::to_string(getpid()) + "__";
    // The socket of our user's game, named before the children change user.
    const std::string full = KSingleInstance::socketName(name);

    // Another user connecting to our channel is not a later start.
    KSingleInstance first;
    EXPECT_FALSE(first.activateOrListen(name));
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
    first.close();

    // Another user squatting on our name does not stop the game: it runs on
    // without the channel.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    child = fork();
    if (child == 0) {
        ::close(ready[0]);
        if (setuid(65534) != 0) _exit(2);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, full.data(), full.size());
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + full.size());
        if (bind(fd, reinterpret_cast<sockaddr *>(&address), length) != 0 || listen(fd, 4) != 0) _exit(3);
        if (write(ready[1], "x", 1) != 1) _exit(4);
        pause();
        _exit(0);
    }
    ::close(ready[1]);
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    KSingleInstance victim;
    EXPECT_FALSE(victim.activateOrListen(name));
    kill(child, SIGKILL);
    waitpid(child, &status, 0);

    // Nor does one that holds it with a full queue, which leaves no peer to
    // ask for its credentials.
    ASSERT_EQ(pipe(ready), 0);
    child = fork();
    if (child == 0) {
        ::close(ready[0]);
        if (setuid(65534) != 0) _exit(2);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, full.data(), full.size());
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + full.size());
        if (bind(fd, reinterpret_cast<sockaddr *>(&address), length) != 0 || listen(fd, 0) != 0) _exit(3);
        for (int i = 0; i < 64; ++i) {
            int knock = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (connect(knock, reinterpret_cast<sockaddr *>(&address), length) != 0) break;
        }
        if (write(ready[1], "x", 1) != 1) _exit(4);
        pause();
        _exit(0);
    }
    ::close(ready[1]);
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    KSingleInstance squatted;
    EXPECT_FALSE(squatted.activateOrListen(name));
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
}

} // namespace
