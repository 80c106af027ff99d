#include <gtest/gtest.h>

#include <unistd.h>

#include <cstddef>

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

// A link in the log's place is neither followed nor replaced: its target
// keeps its bytes and the game goes on without a log.
TEST_F(LogTest, ALinkInTheLogsPlaceIsNotFollowed) {
    ASSERT_TRUE(testsupport::writeFile(dir.file("victim.txt"), "keep"));
    ASSERT_EQ(::symlink(dir.file("victim.txt").c_str(), dir.file("log.txt").c_str()), 0);
    KMiscTools::startLog(dir.file("log.txt").c_str(), "Orvanta 2", "1.00");
    KMiscTools::logLine("a line");
    KMiscTools::endLog();
    EXPECT_EQ(testsupport::readFile(dir.file("victim.txt")), "keep");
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

TEST(Clock, AReplacedClockIsReadAndTheRealOneRuns) {
    KMiscTools::setClockSource([]() -> int32_t { return 1234; });
    EXPECT_EQ(KMiscTools::readClockMs(), 1234);
    KMiscTools::setClockSource(nullptr);
    int32_t before = KMiscTools::readClockMs();
    KMiscTools::sleepMs(5);
    EXPECT_GE(KMiscTools::readClockMs() - before, 4);
}

} // namespace
