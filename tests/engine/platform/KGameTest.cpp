#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/KGame.h"
#include "engine/core/KMiscTools.h"
#include "engine/core/KTextEncoding.h"
#include "engine/platform/text/KTrueText.h"
#include "engine/platform/rendering/KWindowD3D9.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::TempDir;

// A window that counts what is done to it.
class CountingWindow : public KWindowD3D9 {
public:
    explicit CountingWindow(int *theDeleted = nullptr, int *thePumps = nullptr)
        : deleted(theDeleted), pumps(thePumps) {}
    ~CountingWindow() override {
        if (deleted) ++*deleted;
    }
    void pumpMessages() override {
        if (pumps) ++*pumps;
    }
    int *deleted;
    int *pumps;
};

class TestGame : public KGame {
public:
    const char *getTitle() override { return getString("GAME_TITLE"); }
    const char *getName() override { return "Orvanta2"; }
    const char *getPublisher() override { return "Pellorin"; }
    const char *getVersion() override { return "1.00"; }
    KWindowD3D9 *startUp() override {
        calls.push_back("startUp");
        return windowToOpen;
    }
    void run() override {
        calls.push_back("run");
        stringsDuringRun = stringsCount;
    }
    void closeWindow(KWindowD3D9 *closing) override {
        calls.push_back("closeWindow");
        stringsAtClose = stringsCount;
        delete closing;
    }

    KWindowD3D9 *windowToOpen = nullptr;
    std::vector<std::string> calls;
    int stringsDuringRun = -1;
    int stringsAtClose = -1;
};

class KGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        KMiscTools::resetLog();
        KTrueText::resetCharacters();
        KMiscTools::startLog(logPath().c_str(), "Orvanta 2", "1.00");
        testsupport::installHeadlessWindowSystem();
    }
    void TearDown() override {
        KMiscTools::resetLog();
        KTrueText::resetCharacters();
    }
    std::string logPath() const { return dir.file("log.txt"); }
    std::string logText() const { return testsupport::readFile(logPath()); }

    // Writes the bytes as "init.dat" and reads them as the strings table.
    void load(const std::string &bytes) {
        ASSERT_TRUE(testsupport::writeFile(dir.file("init.dat"), bytes));
        game.loadStringTable(dir.file("init.dat").c_str());
    }

    TempDir dir;
    TestGame game;
};

// [SECTION] Strings table

// The text encoded as a strings-table file of the encoding, with its mark.
std::string tableFile(const std::u32string &text, int encoding) {
    std::string out;
    int written = encoding;
    if (encoding == K_TEXT_UTF8) out = "\xEF\xBB\xBF";
    if (encoding == K_TEXT_UTF16LE) out = "\xFF\xFE";
    if (encoding == K_TEXT_UTF16BE) out = "\xFE\xFF";
    unsigned char buffer[8];
    for (char32_t c : text) {
        int64_t units = 0;
        encodeTextChar(c, written, units, buffer);
        int unitSize = encoding >= K_TEXT_UTF16 ? 2 : 1;
        out.append(reinterpret_cast<char *>(buffer), static_cast<size_t>(units * unitSize));
    }
    return out;
}

// A value of the table read back as code points.
std::u32string valueOf(const KGame &game, const char *key) {
    const char *value = game.getString(key);
    if (!value) return U"<missing>";
    std::u32string out;
    int64_t index = 0;
    for (uint32_t c; (c = decodeTextChar(game.stringsEncoding, value, index, true)) != 0;)
        out += c;
    return out;
}

TEST_F(KGameTest, TheSameTableInEveryEncodingGivesTheSameEntries) {
    const std::u32string table = U"GAME_TITLE\t\"Orvanta \"\"Two\"\"\"\r\n"
                                 U"MULTI \"line one\r\nline two\"\r\n"
                                 U"\r\n"
                                 U"PLAIN\t \tplain \"text\"  \r\n"
                                 U"ACCENT\tcaf\u00e9\r\n"
                                 U"DUP\tfirst\r\n"
                                 U"DUP\tsecond\r\n";
    struct Case {
        int fileEncoding;
        int tableEncoding;
        const char *logName;
    } cases[] = {{0, 0, "ansi"}, {1, 1, "utf8"}, {3, 3, "utf16"}, {4, 3, "utf16"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.logName + std::string(" from file encoding ") + std::to_string(c.fileEncoding));
        load(tableFile(table, c.fileEncoding));
        EXPECT_EQ(game.stringsEncoding, c.tableEncoding);
        EXPECT_EQ(game.stringsCount, 6);
        EXPECT_EQ(valueOf(game, "GAME_TITLE"), U"Orvanta \"Two\"");
        EXPECT_EQ(valueOf(game, "MULTI"), U"line one\nline two");
        EXPECT_EQ(valueOf(game, "PLAIN"), U"plain \"text\"  ");
        EXPECT_EQ(valueOf(game, "ACCENT"), U"caf\u00e9");
        EXPECT_EQ(valueOf(game, "DUP"), U"first");
        EXPECT_EQ(game.getString("MISSING"), nullptr);
        std::string expectedLine =
            std::string("Game: strings table read, 6 entries, ") + c.logName + " encoding";
        EXPECT_NE(logText().find(expectedLine), std::string::npos);
        // The text renderer learns the encoding and the characters in use.
        EXPECT_EQ(KTrueText::textEncoding, c.tableEncoding);
        const uint32_t *first = KTrueText::characterList;
        const uint32_t *end = first + KTrueText::characterCount;
        EXPECT_NE(std::find(first, end, 0xE9u), end);
    }
}

TEST_F(KGameTest, TableGrammarEdgeCases) {
    using Entries = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char *what;
        std::string file;
        Entries expected;
    } cases[] = {
        {"a 3-byte UTF-8 mark is read as ANSI", "\xEF\xBB\xBF", {{"\xEF\xBB", ""}}},
        {"a key runs on over a line break", "KEY\r\nNEXT value\r\n", {{"KEY\r\nNEXT", "value"}}},
        {"blanks after a closing quotation mark start a new entry",
         "A \"x\"  B\r\nC d",
         {{"A", "x"}, {"", "B"}, {"C", "d"}}},
        {"the file's last character is no part of a key", "AB", {{"A", ""}}},
        {"a quoted value may end with the file", "K \"abc", {{"K", "abc"}}},
        {"an unquoted value may end with the file", "K abc", {{"K", "abc"}}},
        {"line breaks after a quoted value vanish", "A \"1\"\n\n\r\nB 2\n", {{"A", "1"}, {"B", "2"}}},
        {"an empty file", "", {}},
        {"UTF-8 keys take '?' beyond U+00FF, values are kept",
         "\xEF\xBB\xBFK\xE2\x82\xAC\tv\xE2\x82\xAC\n",
         {{"K?", "v\xE2\x82\xAC"}}},
        {"a UTF-8 lead byte without its continuation leaves the TAB and line break",
         "\xEF\xBB\xBFNAME\xE9\tCaf\xE9\r\nNEXT\tvalue\r\nLAST\tend\r\n",
         {{"NAME\xE9", "Caf\xC3\xA9"}, {"NEXT", "value"}, {"LAST", "end"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        load(c.file);
        ASSERT_EQ(game.stringsCount, static_cast<int32_t>(c.expected.size()));
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(std::string(game.stringKeys[i]), c.expected[i].first);
            EXPECT_EQ(std::string(game.stringValues[i]), c.expected[i].second);
        }
    }
}

TEST_F(KGameTest, UTF16CountsWholeUnitsAndSwapsBigEndian) {
    // A last odd byte is ignored; big-endian text reads as little-endian.
    load(std::string("\xFF\xFE"
                     "K\0 \0v\0",
                     8) +
         "x");
    ASSERT_EQ(game.stringsCount, 1);
    EXPECT_EQ(valueOf(game, "K"), U"v");
    load(std::string("\xFE\xFF\0K\0 \xD8\x3D\xDE\x00", 10));
    EXPECT_EQ(game.stringsEncoding, K_TEXT_UTF16LE);
    EXPECT_EQ(valueOf(game, "K"), U"\U0001F600");
}

TEST_F(KGameTest, FreeingTheTableForgetsEveryEntry) {
    load("A 1\nB 2\n");
    EXPECT_EQ(valueOf(game, "B"), U"2");
    game.freeStrings();
    EXPECT_EQ(game.stringsCount, 0);
    EXPECT_EQ(game.getString("A"), nullptr);
    // A second table replaces the first.
    load("A 1\n");
    load("C 3\n");
    EXPECT_EQ(game.getString("A"), nullptr);
    EXPECT_EQ(valueOf(game, "C"), U"3");
}

// The child of the death test prints what it did before ending, since its
// recording backend and log are its own.
std::string deathLogPath;
std::string deathFolder;
void printEvidence() {
    for (const auto &call : testsupport::headless().calls)
        std::fprintf(stderr, "[%s;%s;%s;%s;%s]\n", call.kind.c_str(), call.caption.c_str(), call.text.c_str(),
                     call.firstButton.c_str(), call.secondButton.c_str());
    std::fprintf(stderr, "%s\n", testsupport::readFile(deathLogPath).c_str());
    std::error_code ignored;
    std::filesystem::remove_all(deathFolder, ignored);
}

TEST_F(KGameTest, AMissingStringsTableIsReportedAndEndsTheProcessAsAFailure) {
    std::string missing = dir.file("init.dat");
    EXPECT_EXIT(
        {
            deathLogPath = logPath();
            deathFolder = dir.path();
            std::atexit(printEvidence);
            game.loadStringTable(missing.c_str());
        },
        ::testing::ExitedWithCode(1),
        "\\[reportDialog;;Error opening file: [^;]*/init\\.dat;Quit;\\].*"
        "Game: error opening file: [^\n]*/init\\.dat");
}

// [SECTION] Built-in texts

TEST_F(KGameTest, BuiltinTexts) {
    // Every id the engine's reports ask for finds a text of its own.
    const char *ids[] = {"BUILTIN_ERR_FILE",    "BUILTIN_REPORT_CAPTION", "BUILTIN_ASSERTION",
                         "BUILTIN_CRASH",       "BUILTIN_CRASH_PARAM",    "BUILTIN_REPORT_BODY",
                         "BUILTIN_REPORT_SEND", "BUILTIN_REPORT_QUIT",    "BUILTIN_REPORT_EMAIL_SUBJECT"};
    std::set<std::string> texts;
    for (const char *id : ids) {
        const char *text = game.getBuiltinString(id);
        ASSERT_NE(text, nullptr) << id;
        EXPECT_NE(text[0], '\0') << id;
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), std::size(ids));
    // The file error is a pattern that names the file.
    char message[256];
    std::snprintf(message, sizeof message, game.getBuiltinString("BUILTIN_ERR_FILE"), "data/missing.dat");
    EXPECT_NE(std::strstr(message, "data/missing.dat"), nullptr) << message;
    // An unknown id gives no text and is logged.
    EXPECT_EQ(game.getBuiltinString("BUILTIN_NOPE"), nullptr);
    EXPECT_NE(logText().find("Game: unknown built-in string ID 'BUILTIN_NOPE'"), std::string::npos);
}

// [SECTION] Paths

TEST(KGamePathTest, MakeAbsolutePath) {
    struct Case {
        const char *path;
        const char *base;
        const char *expected;
    } cases[] = {
        {"sounds/click.ogg", "", "sounds/click.ogg"},
        {"sounds/click.ogg", "/data", "/data/sounds/click.ogg"},
        {"sounds/click.ogg", "/data/", "/data/sounds/click.ogg"},
        {"sounds\\click.ogg", "/data\\", "/data/sounds/click.ogg"},
        {"\\sounds\\click.ogg", "/data", "/data/sounds/click.ogg"},
        {":sounds/click.ogg", "/data", "/data/sounds/click.ogg"},
        {"/opt/game/sounds/click.ogg", "/data", "/opt/game/sounds/click.ogg"},
        {"/opt/game/sounds/click.ogg", "", "/opt/game/sounds/click.ogg"},
        {"C:\\x.ogg", "/data", "C:/x.ogg"},
        {"", "/data", "/data/"},
    };
    for (const auto &c : cases) {
        char out[KGame::kPathSize];
        KGame::makeAbsolutePath(out, c.path, c.base);
        EXPECT_STREQ(out, c.expected) << c.path << " against " << c.base;
    }
    char out[KGame::kPathSize];
    std::string longName(400, 'a');
    KGame::makeAbsolutePath(out, longName.c_str(), "/data");
    EXPECT_EQ(std::string(out), "/data/" + std::string(253, 'a'));
}

// [SECTION] Main sequence and state folder

// Sets or clears an environment variable for one test and puts it back.
class ScopedEnv {
public:
    ScopedEnv(const char *theName, const char *value) : name(theName) {
        if (const char *old = std::getenv(theName)) saved = old;
        if (value)
            setenv(theName, value, 1);
        else
            unsetenv(theName);
    }
    ~ScopedEnv() {
        if (saved)
            setenv(name, saved->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char *name;
    std::optional<std::string> saved;
};

mode_t modeOf(const std::string &path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

class KGameStateFolderTest : public KGameTest {
protected:
    void SetUp() override {
        KGameTest::SetUp();
        savedDataPath = KMiscTools::getDataPath();
        std::filesystem::create_directory(dir.file("program"));
        KMiscTools::setDataPath(dir.file("program").c_str());
    }
    void TearDown() override {
        KMiscTools::setDataPath(savedDataPath.c_str());
        KGameTest::TearDown();
    }
    std::string savedDataPath;
};

TEST_F(KGameStateFolderTest, TheStateFolderIsMadeWithMode0700UnderXdgDataHome) {
    std::string xdg = dir.file("xdg/data");
    ScopedEnv setXdg("XDG_DATA_HOME", xdg.c_str());
    game.main();
    EXPECT_STREQ(game.statePath, (xdg + "/Pellorin/Orvanta2").c_str());
    for (const std::string &level : {dir.file("xdg"), xdg, xdg + "/Pellorin", xdg + "/Pellorin/Orvanta2"})
        EXPECT_EQ(modeOf(level), 0700u) << level;
    EXPECT_NE(logText().find("Game: state path is " + xdg + "/Pellorin/Orvanta2\n"), std::string::npos);
}

TEST_F(KGameStateFolderTest, WhereTheStateFolderGoes) {
    ASSERT_TRUE(testsupport::writeFile(dir.file("plain-file"), "x"));
    struct Case {
        const char *what;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string expected;
    } cases[] = {
        {"XDG_DATA_HOME unset: ~/.local/share", std::nullopt, dir.file("home"),
         dir.file("home/.local/share/Pellorin/Orvanta2")},
        {"XDG_DATA_HOME empty", std::string(""), dir.file("home"),
         dir.file("home/.local/share/Pellorin/Orvanta2")},
        {"XDG_DATA_HOME relative", std::string("relative/data"), dir.file("home"),
         dir.file("home/.local/share/Pellorin/Orvanta2")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv setXdg("XDG_DATA_HOME", c.xdg ? c.xdg->c_str() : nullptr);
        ScopedEnv setHome("HOME", c.home ? c.home->c_str() : nullptr);
        game.main();
        EXPECT_STREQ(game.statePath, c.expected.c_str());
        EXPECT_EQ(modeOf(c.expected), 0700u);
    }
    EXPECT_EQ(modeOf(dir.file("home/.local")), 0700u);
    EXPECT_FALSE(testsupport::fileExists("relative"));
}

// Without a folder of the user's own the game ends rather than keep the
// player's state among its data.
TEST_F(KGameStateFolderTest, WithoutAUsableUserFolderTheGameEnds) {
    ASSERT_TRUE(testsupport::writeFile(dir.file("plain-file"), "x"));
    testsupport::installHeadlessWindowSystem();
    {
        ScopedEnv setXdg("XDG_DATA_HOME", dir.file("plain-file/data").c_str());
        EXPECT_EXIT(game.main(), ::testing::ExitedWithCode(1), "");
    }
    EXPECT_FALSE(testsupport::fileExists(dir.file("program/Pellorin")));

    // $HOME unset: the home folder comes from the password database (here
    // a user whose home cannot be made), or there is none at all.
    if (getuid() != 0) GTEST_SKIP() << "needs root to run as another user";
    ScopedEnv clearXdg("XDG_DATA_HOME", nullptr);
    ScopedEnv clearHome("HOME", nullptr);
    for (uid_t user : {uid_t(65534), uid_t(54321)}) {
        EXPECT_EXIT(
            {
                KMiscTools::setDataPath("/tmp");
                if (setuid(user) != 0) std::exit(2);
                game.main();
                std::exit(0);
            },
            ::testing::ExitedWithCode(1), "")
            << user;
    }
    EXPECT_FALSE(testsupport::fileExists(dir.file("program/Pellorin")));
}

// The headless window system with the report dialog's text written to
// stderr as well, so that a test can see the dialog of a process that ended.
class ReportingWindowSystem : public KWindowSystemHeadless {
public:
    int reportDialog(const char *message, const char *firstButton, const char *caption,
                     const char *secondButton) override {
        std::fprintf(stderr, "report dialog: %s\n", message);
        return KWindowSystemHeadless::reportDialog(message, firstButton, caption, secondButton);
    }
};

// A state folder whose path is longer than statePath holds is refused before
// anything is made: cut to fit, it would be another folder beside the one
// asked for. The longest that fits is taken whole.
TEST_F(KGameStateFolderTest, AStateFolderPathThatDoesNotFitIsRefused) {
    const std::string tail = "/Pellorin/Orvanta2";
    const size_t longest = KGame::kPathSize - 1;
    // Folders of at most 50 characters each, so that no one name is too
    // long for the file system.
    auto xdgOfLength = [&](size_t length, const char *first) {
        std::string xdg = dir.file(first);
        while (xdg.size() < length) xdg += (xdg.size() % 50 == 0 && xdg.size() + 1 < length) ? '/' : 'd';
        return xdg;
    };
    ASSERT_LT(dir.file("refused").size() + tail.size(), longest);
    {
        std::string xdg = xdgOfLength(longest - tail.size(), "fits");
        ScopedEnv setXdg("XDG_DATA_HOME", xdg.c_str());
        game.main();
        EXPECT_STREQ(game.statePath, (xdg + tail).c_str());
        EXPECT_TRUE(std::filesystem::is_directory(xdg + tail));
    }
    for (size_t length : {longest - tail.size() + 1, longest, longest + 40}) {
        SCOPED_TRACE(length);
        std::string xdg = xdgOfLength(length, "refused");
        ScopedEnv setXdg("XDG_DATA_HOME", xdg.c_str());
        EXPECT_EXIT(
            {
                static ReportingWindowSystem reporting;
                KWindowSystem::set(&reporting);
                game.main();
            },
            ::testing::ExitedWithCode(1),
            "The folder for the player's state is too long: .* has [0-9]+ characters, and at most 259 fit\\. "
            "Set XDG_DATA_HOME to a shorter folder\\.\n"
            "(.*\n)?report dialog: The folder for the player's state is too long");
        EXPECT_FALSE(std::filesystem::exists(dir.file("refused")));
    }
}

TEST_F(KGameStateFolderTest, MainRunsThenFreesTheStringsThenClosesTheWindow) {
    ScopedEnv setXdg("XDG_DATA_HOME", dir.file("xdg").c_str());
    load("A 1\nB 2\n");
    int deleted = 0;
    game.windowToOpen = new CountingWindow(&deleted);
    game.main();
    EXPECT_EQ(game.calls, (std::vector<std::string>{"startUp", "run", "closeWindow"}));
    EXPECT_EQ(game.stringsDuringRun, 2);
    EXPECT_EQ(game.stringsAtClose, 0);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(game.window, nullptr);
}

TEST_F(KGameStateFolderTest, AFailedStartUpEndsMainAtOnce) {
    ScopedEnv setXdg("XDG_DATA_HOME", dir.file("xdg").c_str());
    load("A 1\n");
    int deleted = 0;
    game.window = new CountingWindow(&deleted); // left over: deleted first
    game.main();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(game.calls, std::vector<std::string>{"startUp"});
    EXPECT_EQ(game.stringsCount, 1);
    EXPECT_EQ(game.window, nullptr);
}

// [SECTION] Ticks, game pointer, destruction

TEST_F(KGameTest, ComputeTicksPumpsTheWindowWhenThereIsOne) {
    game.computeTicks();
    int pumps = 0;
    game.window = new CountingWindow(nullptr, &pumps);
    game.computeTicks();
    game.computeTicks();
    EXPECT_EQ(pumps, 2);
}

TEST_F(KGameTest, ComputeTicksHandsTheGameTheWindowsAveragedFrameTime) {
    auto *window = new CountingWindow();
    game.window = window;
    game.computeTicks();
    EXPECT_EQ(game.frameTime, 16.666666666666668);
    window->averageFrameTime = 25.0;
    game.computeTicks();
    EXPECT_EQ(game.frameTime, 25.0);
    EXPECT_DOUBLE_EQ(game.tickAccumulator, 16.666666666666668 + 25.0);
}

TEST(KGameLifeTest, TheGamePointerFollowsTheGameAndTheDestructorDeletesItsWindow) {
    EXPECT_EQ(KGame::getGame(), nullptr);
    int deleted = 0;
    {
        TestGame game;
        EXPECT_EQ(KGame::getGame(), &game);
        game.window = new CountingWindow(&deleted);
    }
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(KGame::getGame(), nullptr);
}

} // namespace
