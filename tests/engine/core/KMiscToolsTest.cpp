#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstring>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/platform/KWindowD3D9.h"
#include "engine/platform/os/KSingleInstance.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "engine/platform/os/KWindowSystemSDL.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::TempDir;

std::vector<std::string> lines(const std::string &text) {
    std::vector<std::string> result;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        result.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

// Strips "hh:mm:ss: " from a log line.
std::string message(const std::string &line) { return line.size() >= 10 ? line.substr(10) : ""; }

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { KMiscTools::resetLog(); }
    void TearDown() override { KMiscTools::resetLog(); }
    TempDir dir;
};

TEST_F(LogTest, EarlyLinesFollowTheStartLineInOrder) {
    KMiscTools::logLine("first %d", 1);
    KMiscTools::logLine("second");
    KMiscTools::startLog(dir.file("log.txt").c_str(), "Orvanta 2", "1.00");
    KMiscTools::logLine("after");
    KMiscTools::endLog();

    std::string text = testsupport::readFile(dir.file("log.txt"));
    ASSERT_GE(text.size(), 3u);
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    auto all = lines(text.substr(3));
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(message(all[0]), "Start log: Orvanta 2 1.00");
    EXPECT_EQ(message(all[1]), "first 1");
    EXPECT_EQ(message(all[2]), "second");
    EXPECT_EQ(message(all[3]), "after");
    EXPECT_EQ(message(all[4]), "End log");
    for (const auto &line : all) {
        ASSERT_GE(line.size(), 10u);
        EXPECT_EQ(line[2], ':');
        EXPECT_EQ(line[5], ':');
        EXPECT_EQ(line.substr(8, 2), ": ");
    }
}

TEST_F(LogTest, AnOverlongLineIsCutTo2047Characters) {
    KMiscTools::startLog(dir.file("log.txt").c_str(), "Orvanta 2", "1.00");
    std::string longText(5000, 'x');
    KMiscTools::logLine("%s", longText.c_str());
    KMiscTools::endLog();
    auto all = lines(testsupport::readFile(dir.file("log.txt")).substr(3));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(message(all[1]), std::string(2047, 'x'));
}

TEST_F(LogTest, TheEarlyBufferKeepsAtMost8192Bytes) {
    std::string chunk(1000, 'y');
    for (int i = 0; i < 20; ++i) KMiscTools::logLine("%s", chunk.c_str());
    KMiscTools::startLog(dir.file("log.txt").c_str(), "Orvanta 2", "1.00");
    KMiscTools::endLog();
    std::string text = testsupport::readFile(dir.file("log.txt"));
    // BOM, the start line, exactly 8192 buffered bytes (the last line cut to
    // the space left), then the stamped "End log" line.
    size_t startLine = text.find('\n') + 1;
    size_t endLine = std::string("hh:mm:ss: End log\n").size();
    EXPECT_EQ(text.size() - startLine - endLine, 8192u);
}

TEST_F(LogTest, LinesFromTwoThreadsNeverInterleave) {
    KMiscTools::startLog(dir.file("log.txt").c_str(), "Orvanta 2", "1.00");
    auto writer = [](char c) {
        std::string text(300, c);
        for (int i = 0; i < 300; ++i) KMiscTools::logLine("%s", text.c_str());
    };
    std::thread a(writer, 'a'), b(writer, 'b');
    a.join();
    b.join();
    KMiscTools::endLog();
    auto all = lines(testsupport::readFile(dir.file("log.txt")).substr(3));
    ASSERT_EQ(all.size(), 602u);
    for (size_t i = 1; i + 1 < all.size(); ++i) {
        std::string m = message(all[i]);
        ASSERT_EQ(m.size(), 300u);
        EXPECT_TRUE(m == std::string(300, 'a') || m == std::string(300, 'b'));
    }
}

TEST(ResolveDataPath, Cases) {
    std::string saved = KMiscTools::getDataPath();
    KMiscTools::setDataPath("/opt/game");
    struct Case {
        const char *in;
        const char *out;
    } cases[] = {
        {"images/a.png", "/opt/game/images/a.png"},
        {"", "/opt/game/"},
        {"images\\sub\\a.png", "/opt/game/images/sub/a.png"},
        {"\\x", "/opt/game/x"},
        {"/home/u/.local/share/Pellorin/Orvanta2/log.txt", "/home/u/.local/share/Pellorin/Orvanta2/log.txt"},
        {"../etc/passwd", ""},
        {"images/../../x", ""},
        {"images\\..\\x", ""},
        {"/tmp/../etc", ""},
        {"C:/x", ""},
        {"/C:/x", ""},
        {"images/..x/a", "/opt/game/images/..x/a"},
    };
    for (const auto &c : cases) EXPECT_STREQ(KMiscTools::resolveDataPath(c.in), c.out) << c.in;
    KMiscTools::setDataPath(saved.c_str());
}

TEST(ResolveDataPath, SafeDataNames) {
    EXPECT_TRUE(KMiscTools::isSafeDataName("images/a.png"));
    EXPECT_TRUE(KMiscTools::isSafeDataName("images\\a.png"));
    EXPECT_FALSE(KMiscTools::isSafeDataName("/etc/passwd"));
    EXPECT_FALSE(KMiscTools::isSafeDataName("a/../../b"));
    EXPECT_FALSE(KMiscTools::isSafeDataName("C:\\x"));
    EXPECT_FALSE(KMiscTools::isSafeDataName(nullptr));
}

TEST(ResolveDataPath, DataNamesStayUnderTheProgramFolder) {
    std::string saved = KMiscTools::getDataPath();
    KMiscTools::setDataPath("/opt/game");
    EXPECT_STREQ(KMiscTools::resolveDataName("images\\a.png"), "/opt/game/images/a.png");
    // What the program's own paths may be, a name from data may not.
    for (const char *name : {"/home/u/.local/share/Pellorin/Orvanta2/log.txt", "/etc/passwd", "\\etc\\passwd",
                             "../x", "a/../../x", "C:\\x", "/C:/x"})
        EXPECT_STREQ(KMiscTools::resolveDataName(name), "") << name;
    EXPECT_STREQ(KMiscTools::resolveDataName(nullptr), "");
    KMiscTools::setDataPath(saved.c_str());
}

TEST(ResolveDataPath, WithSlashes) {
    EXPECT_EQ(KMiscTools::withSlashes("a\\b\\\\c/d\\"), "a/b//c/d/");
    EXPECT_EQ(KMiscTools::withSlashes(""), "");
    EXPECT_EQ(KMiscTools::withSlashes(nullptr), "");
}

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

TEST(SingleInstance, TheProcessWideRuleFormsTheClassNameAndBringsTheGameForward) {
    std::string game = "Game" + std::to_string(getpid());
    EXPECT_FALSE(KMiscTools::activateRunningInstance(game.c_str()));
    EXPECT_EQ(std::string(KMiscTools::getInstanceClassName()), "__tessaly_wclass_" + game + "__");
    KSingleInstance later;
    EXPECT_TRUE(later.activateOrListen(KMiscTools::getInstanceClassName()));
    testsupport::installHeadlessWindowSystem();
    EXPECT_EQ(KMiscTools::pollInstanceRequests(), 1);
    ASSERT_EQ(testsupport::headless().calls.size(), 1u);
    EXPECT_EQ(testsupport::headless().calls[0].kind, "bringToFront");
}

TEST(Dialogs, MessageBoxAndReportReachTheBackendWithTheirTexts) {
    testsupport::installHeadlessWindowSystem();
    auto &backend = testsupport::headless();
    KWindowD3D9 window;
    window.fullScreen = true;
    KMiscTools::gameWindow = &window;
    KMiscTools::cursorHidden = true;
    backend.cursorCount = -1;

    EXPECT_EQ(KMiscTools::messageBox("Caption", "Text"), 1);
    EXPECT_FALSE(window.fullScreen);
    EXPECT_TRUE(window.returnToFullScreen);
    EXPECT_TRUE(KMiscTools::cursorHidden);
    EXPECT_LT(backend.cursorCount, 0);

    backend.queueAnswer(1);
    EXPECT_EQ(KMiscTools::showReportDialog("Missing file", "Quit", "Error", "Retry"), 1);
    EXPECT_EQ(KMiscTools::showReportDialog("Missing file", "Quit", "Error", nullptr), 0);
    KMiscTools::gameWindow = nullptr;
    KMiscTools::cursorHidden = false;

    ASSERT_EQ(backend.calls.size(), 3u);
    EXPECT_EQ(backend.calls[0].kind, "messageBox");
    EXPECT_EQ(backend.calls[0].caption, "Caption");
    EXPECT_EQ(backend.calls[0].text, "Text");
    EXPECT_EQ(backend.calls[1].kind, "reportDialog");
    EXPECT_EQ(backend.calls[1].secondButton, "Retry");
    EXPECT_EQ(backend.calls[2].firstButton, "Quit");
}

TEST(Dialogs, TheSDLBackendDoesNotBlockOnTheDummyDriver) {
    KWindowSystemSDL sdl;
    EXPECT_EQ(sdl.messageBox("Caption", "Text"), 1);
    EXPECT_EQ(sdl.reportDialog("Message", "Quit", "Caption", "Retry"), 1);
    EXPECT_EQ(sdl.reportDialog("Message", "Quit", "Caption", nullptr), 0);
}

TEST(Clock, AReplacedClockIsReadAndTheRealOneRuns) {
    KMiscTools::setClockSource([]() -> int32_t { return 1234; });
    EXPECT_EQ(KMiscTools::readClockMs(), 1234);
    KMiscTools::setClockSource(nullptr);
    int32_t before = KMiscTools::readClockMs();
    KMiscTools::sleepMs(5);
    EXPECT_GE(KMiscTools::readClockMs() - before, 4);
}

} // namespace
