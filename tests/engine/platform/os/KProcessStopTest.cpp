// Stop requests from outside the game: the first pump after one closes the
// game window, once; a real signal reaches the handler; a main thread that
// will not come back to its loop (a modal box, the start-up) is ended by the
// watcher with the request's status and the log ended, and a running loop,
// slow or not, ends its own way.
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

// Where the child's main thread is when the signal comes.
enum class MainThread {
    SitsBeforeItsLoop,  // as in the start-up's no-sound box
    SitsInABoxOfItsLoop,
    EndsAtOnce,
    EndsAfterASlowFrame, // slower than a box's bound, as a loaded machine's
};

// In a child process: the handlers and the watcher installed, a log open,
// then a real signal while the main thread is where `where` says. The
// child's wait status.
int RunChild(const std::string &log, int signalNumber, MainThread where) {
    const pid_t child = fork();
    if (child == 0) {
        KProcessStop::reset();
        KProcessStop::watch();
        KMiscTools::resetLog();
        KMiscTools::startLog(log.c_str(), "Stop", "1");
        if (where != MainThread::SitsBeforeItsLoop) KProcessStop::runBegins();
        raise(signalNumber);
        if (where == MainThread::EndsAfterASlowFrame)
            std::this_thread::sleep_for(std::chrono::milliseconds(KProcessStop::kBeginLimitMs * 2));
        if (where == MainThread::EndsAtOnce || where == MainThread::EndsAfterASlowFrame) {
            KProcessStop::beginEnd();
            KMiscTools::logLine("Game: ended its own way");
            std::exit(KProcessStop::exitStatus());
        }
        const KProcessStop::ModalSection box;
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

TEST(ProcessStop, TheWatcherEndsAMainThreadInABoxOrBeforeItsLoopAndLeavesARunningLoopItsOwnEnd) {
    const struct {
        MainThread where;
        int signalNumber;
        const char *signalName;
        bool endsItsOwnWay;
    } cases[] = {
        {MainThread::SitsBeforeItsLoop, SIGTERM, "SIGTERM", false},
        {MainThread::SitsInABoxOfItsLoop, SIGHUP, "SIGHUP", false},
        {MainThread::EndsAtOnce, SIGINT, "SIGINT", true},
        {MainThread::EndsAfterASlowFrame, SIGTERM, "SIGTERM", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.where));
        testsupport::TempDir dir;
        const std::string log = dir.file("log.txt");
        const int status = RunChild(log, c.signalNumber, c.where);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.signalNumber);
        const std::string text = testsupport::readFile(log);
        if (c.endsItsOwnWay) {
            EXPECT_NE(text.find("Game: ended its own way"), std::string::npos) << text;
            EXPECT_EQ(text.find("ending now"), std::string::npos) << text;
        } else {
            EXPECT_NE(text.find("System: stop request (" + std::string(c.signalName) +
                                "): the game could not begin its end in time; ending now"),
                      std::string::npos)
                << text;
        }
        EXPECT_NE(text.find("End log", text.size() - 12), std::string::npos) << text;
    }
}

} // namespace
