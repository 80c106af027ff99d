// Stop requests from outside the game: the first pump after one closes the
// game window, once; a real signal reaches the handler; and a main thread
// that cannot end in time (a modal box, a long step) is ended by the
// watcher with the request's status and the log ended.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/KMiscTools.h"
#include "engine/platform/os/KProcessStop.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "tests/support/TestSupport.h"

namespace {

int64_t closingProc(KWindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam) {
    return KWindowSystem::get()->defWindowProc(window, message, wParam, lParam);
}

TEST(ProcessStop, ARequestClosesTheFirstWindowOnceAtTheNextPump) {
    testsupport::installHeadlessWindowSystem();
    KWindowSystemHeadless &ws = testsupport::headless();
    ASSERT_TRUE(ws.registerClass("stop", closingProc));
    const KWindowHandle window = ws.createWindow("stop", u"Orvanta", 0, 320, 200);
    ASSERT_NE(window, 0u);
    KWindowMessage message;
    EXPECT_FALSE(ws.peekMessage(0, &message));

    KProcessStop::reset();
    KProcessStop::request(128 + SIGHUP);
    KProcessStop::request(KProcessStop::kDisplayLostStatus);
    EXPECT_EQ(KProcessStop::exitStatus(), 128 + SIGHUP) << "the first request holds";
    EXPECT_STREQ(KProcessStop::reason(), "SIGHUP");
    ASSERT_TRUE(ws.peekMessage(0, &message));
    EXPECT_EQ(message.window, window);
    EXPECT_EQ(message.message, static_cast<uint32_t>(WM_CLOSE));
    EXPECT_FALSE(ws.peekMessage(0, &message)) << "closed once";
    KProcessStop::reset();
    testsupport::installHeadlessWindowSystem();
}

// In a child process: the handlers and the watcher installed, a log open,
// then a real signal while the main thread sits (as in a modal box) or
// begins its end and exits. The child's wait status.
int RunChild(const std::string &log, int signalNumber, bool mainThreadEnds) {
    const pid_t child = fork();
    if (child == 0) {
        KProcessStop::reset();
        KProcessStop::watch();
        KMiscTools::resetLog();
        KMiscTools::startLog(log.c_str(), "Stop", "1");
        raise(signalNumber);
        if (mainThreadEnds) {
            KProcessStop::beginEnd();
            KMiscTools::logLine("Game: ended its own way");
            std::exit(KProcessStop::exitStatus());
        }
        for (;;)
            pause();
    }
    int status = -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << "the child did not end";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status;
}

TEST(ProcessStop, TheWatcherEndsAMainThreadThatCannotEndWithTheStatusAndTheLogEnded) {
    testsupport::TempDir dir;
    const std::string log = dir.file("log.txt");
    const int status = RunChild(log, SIGTERM, false);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    const std::string text = testsupport::readFile(log);
    EXPECT_NE(text.find("System: stop request (SIGTERM): the game could not begin its end in time; ending now"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("End log", text.size() - 12), std::string::npos) << text;
}

TEST(ProcessStop, AMainThreadThatEndsItsOwnWayKeepsItsEnd) {
    testsupport::TempDir dir;
    const std::string log = dir.file("log.txt");
    const int status = RunChild(log, SIGINT, true);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);
    const std::string text = testsupport::readFile(log);
    EXPECT_NE(text.find("Game: ended its own way"), std::string::npos) << text;
    EXPECT_EQ(text.find("ending now"), std::string::npos) << text;
    EXPECT_NE(text.find("End log", text.size() - 12), std::string::npos) << text;
}

} // namespace
