#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <ctime>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/KMiscTools.h"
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

// The log is plain UTF-8 text: no byte-order mark. Lines logged before
// the log's file was known keep their own time and follow the start line,
// which bears the first one's time, so the times never go back: here the
// clock's second turns between the early lines and the start.
TEST_F(LogTest, EarlyLinesFollowTheStartLineInOrderOfTheirTimes) {
    KMiscTools::logLine("first %d", 1);
    const time_t early = time(nullptr);
    KMiscTools::logLine("second");
    ASSERT_TRUE(testsupport::waitUntil([early] { return time(nullptr) != early; }));
    KMiscTools::startLog(dir.file("log.txt").c_str(), "Orvanta 2", "1.00");
    KMiscTools::logLine("after");
    KMiscTools::endLog();

    std::string text = testsupport::readFile(dir.file("log.txt"));
    ASSERT_GE(text.size(), 3u);
    EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");
    auto all = lines(text);
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0].substr(0, 8), all[1].substr(0, 8)) << "the start line is later than the first line";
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
    auto all = lines(testsupport::readFile(dir.file("log.txt")));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(message(all[1]), std::string(2047, 'x'));
}

// Whatever lies in the log's place that is not a log of the game's own is
// neither opened, followed, truncated nor waited on: it is moved aside, the
// new log starts afresh and says so, and a link's target keeps its bytes.
TEST_F(LogTest, WhatLiesInTheLogsPlaceIsMovedAsideUntouched) {
    struct Case {
        const char *what;
        std::function<void(const std::string &log, const std::string &victim)> lay;
        const char *kind;
    } cases[] = {
        {"symbolic link", [](auto &log, auto &victim) { ASSERT_EQ(::symlink(victim.c_str(), log.c_str()), 0); },
         "a symbolic link"},
        {"hard link", [](auto &log, auto &victim) { ASSERT_EQ(::link(victim.c_str(), log.c_str()), 0); },
         "a file with 2 links"},
        {"FIFO", [](auto &log, auto &) { ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0); }, "a FIFO"},
        {"folder", [](auto &log, auto &) { ASSERT_EQ(::mkdir(log.c_str(), 0700), 0); }, "a folder"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        const std::string log = folder.file("log.txt");
        const std::string victim = dir.file(std::string("victim-") + c.what);
        ASSERT_TRUE(testsupport::writeFile(victim, "keep"));
        c.lay(log, victim);
        struct stat laid {};
        ASSERT_EQ(::lstat(log.c_str(), &laid), 0);

        // Opening a FIFO for writing waits for a reader: should the start
        // wait, a reader is opened after a bound only a hang reaches, so the
        // test fails rather than hangs.
        auto started = std::async(std::launch::async, [&] {
            KMiscTools::startLog(log.c_str(), "Orvanta 2", "1.00");
            KMiscTools::logLine("a line");
            KMiscTools::endLog();
        });
        if (started.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            ADD_FAILURE() << "the start waits on what lies in the log's place";
            int reader = ::open(log.c_str(), O_RDONLY | O_NONBLOCK);
            started.wait();
            if (reader >= 0) ::close(reader);
        }

        EXPECT_EQ(testsupport::readFile(victim), "keep");
        struct stat made {};
        EXPECT_EQ(::lstat(log.c_str(), &made), 0);
        EXPECT_TRUE(S_ISREG(made.st_mode));
        EXPECT_EQ(made.st_nlink, 1u);
        EXPECT_EQ(made.st_mode & 0777, 0600u);
        // Read only as a regular file: reading a FIFO would wait for ever.
        std::string text = S_ISREG(made.st_mode) ? testsupport::readFile(log) : "";
        EXPECT_NE(text.find(": a line\n"), std::string::npos);

        // The entry itself, as it was, under the name the log gives.
        std::vector<std::string> kept;
        for (const auto &entry : std::filesystem::directory_iterator(folder.path()))
            if (entry.path().filename().string().rfind("log.txt.kept-", 0) == 0) kept.push_back(entry.path());
        if (kept.size() != 1) {
            ADD_FAILURE() << kept.size() << " entries kept aside";
            continue;
        }
        struct stat moved {};
        EXPECT_EQ(::lstat(kept[0].c_str(), &moved), 0);
        EXPECT_EQ(moved.st_ino, laid.st_ino);
        EXPECT_NE(text.find(std::string(": System: ") + c.kind + " lay in the log's place; it is kept as " +
                            kept[0] + "\n"),
                  std::string::npos)
            << text;
        EXPECT_FALSE(testsupport::fileExists(folder.file("log.old.txt")));
    }
}

// Each start keeps the run before's log as "log.old.txt"; when that name
// cannot be taken, the log is rewritten in place.
TEST_F(LogTest, ThePreviousRunsLogIsKeptBesideTheNewOne) {
    const std::string log = dir.file("log.txt");
    for (const char *run : {"first run", "second run", "third run"}) {
        KMiscTools::startLog(log.c_str(), "Orvanta 2", "1.00");
        KMiscTools::logLine("%s", run);
        KMiscTools::endLog();
    }
    EXPECT_NE(testsupport::readFile(log).find(": third run\n"), std::string::npos);
    std::string old = testsupport::readFile(dir.file("log.old.txt"));
    EXPECT_NE(old.find(": second run\n"), std::string::npos);
    EXPECT_EQ(old.find("first run"), std::string::npos);

    ASSERT_EQ(::remove(dir.file("log.old.txt").c_str()), 0);
    ASSERT_EQ(::mkdir(dir.file("log.old.txt").c_str(), 0700), 0);
    ASSERT_TRUE(testsupport::writeFile(dir.file("log.old.txt/inside"), "x"));
    KMiscTools::startLog(log.c_str(), "Orvanta 2", "1.00");
    KMiscTools::logLine("fourth run");
    KMiscTools::endLog();
    std::string text = testsupport::readFile(log);
    EXPECT_NE(text.find(": fourth run\n"), std::string::npos);
    EXPECT_EQ(text.find("third run"), std::string::npos);
    EXPECT_EQ(testsupport::readFile(dir.file("log.old.txt/inside")), "x");
}

TEST_F(LogTest, TheEarlyBufferKeepsAtMost8192Bytes) {
    std::string chunk(1000, 'y');
    for (int i = 0; i < 20; ++i) KMiscTools::logLine("%s", chunk.c_str());
    KMiscTools::startLog(dir.file("log.txt").c_str(), "Orvanta 2", "1.00");
    KMiscTools::endLog();
    std::string text = testsupport::readFile(dir.file("log.txt"));
    // The start line, exactly 8192 buffered bytes (the last line cut to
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
    auto all = lines(testsupport::readFile(dir.file("log.txt")));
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

TEST(Clock, AReplacedClockIsReadAndTheRealOneRuns) {
    KMiscTools::setClockSource([]() -> int32_t { return 1234; });
    EXPECT_EQ(KMiscTools::readClockMs(), 1234);
    KMiscTools::setClockSource(nullptr);
    int32_t before = KMiscTools::readClockMs();
    KMiscTools::sleepMs(5);
    EXPECT_GE(KMiscTools::readClockMs() - before, 4);
}

} // namespace
