#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/sound/KSound.h"
#include "engine/platform/rendering/KWindowD3D9.h"
#include "engine/platform/sound/dsound/Backend.h"
#include "engine/platform/os/KSingleInstance.h"
#include "game/app/Orvanta2.h"
#include "tests/game/app/AppFixture.h"
#include "tests/game/ui/widgets/ImageFiles.h"

namespace {

// What the entry did with its application object.
struct Seen {
    int startUps = 0;
    int runs = 0;
    int previewWidth = -1; // of the window's kept preview picture
};

// The application object with a name of its own (the single-instance
// channel and the state folder follow it, so tests running side by side
// never meet), recording into the test's record since the entry deletes it.
class EntryGame : public Orvanta2 {
public:
    EntryGame(std::string theName, Seen *theSeen) : name(std::move(theName)), seen(theSeen) {}
    const char *getName() override { return name.c_str(); }
    KWindowD3D9 *startUp() override {
        ++seen->startUps;
        KWindowD3D9 *opened = Orvanta2::startUp();
        if (opened && opened->livePreviewImage) seen->previewWidth = opened->livePreviewImage->width;
        return opened;
    }
    void run() override { ++seen->runs; }

    std::string name;
    Seen *seen;
};

class EntryTest : public apptest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        savedDataPath = KMiscTools::getDataPath();
        program = dir.file("program");
        std::filesystem::create_directories(program);
        KMiscTools::setDataPath(program.c_str());
        ASSERT_TRUE(testsupport::writeFile(program + "/init.dat",
                                           "GAME_TITLE\tOrvanta\r\n"
                                           "NO_SOUND_DEVICE_TITLE\tNo sound\r\n"
                                           "NO_SOUND_DEVICE_TEXT\tPlaying silently.\r\n"
                                           "NO_GRAPHICS_DEVICE_TITLE\tNo graphics\r\n"
                                           "NO_GRAPHICS_DEVICE_TEXT\tNo window can open.\r\n"));
        if (const char *old = std::getenv("XDG_DATA_HOME")) savedXdg = old;
        setenv("XDG_DATA_HOME", dir.file("xdg").c_str(), 1);
        KSound::shutdownModule();
        KSound::setBackendFactory(presentDevice);
        name = std::string("Entry") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
               std::to_string(getpid());
    }
    void TearDown() override {
        KSound::shutdownModule();
        KSound::setBackendFactory(presentDevice);
        if (savedXdg)
            setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        KMiscTools::setDataPath(savedDataPath.c_str());
        AppFixture::TearDown();
    }

    static dsnd::Backend *presentDevice() { return new dsnd::ManualBackend(); }
    static dsnd::Backend *missingDevice() { return new dsnd::ManualBackend(false); }

    int entry() { return Orvanta2::Entry(new EntryGame(name, &seen)); }
    // The message boxes shown, as caption and text.
    std::vector<std::pair<std::string, std::string>> boxes() const {
        std::vector<std::pair<std::string, std::string>> shown;
        for (const auto &call : windows->calls)
            if (call.kind == "messageBox") shown.emplace_back(call.caption, call.text);
        return shown;
    }

    // The state folder the entry makes, made first as the game makes it.
    std::string StateFolder() {
        const std::string folder = dir.file("xdg/Pellorin/" + name);
        std::filesystem::create_directories(folder);
        chmod(folder.c_str(), 0700);
        return folder;
    }

    std::string savedDataPath;
    std::optional<std::string> savedXdg;
    std::string program;
    std::string name;
    Seen seen;
};

using Boxes = std::vector<std::pair<std::string, std::string>>;

TEST_F(EntryTest, AFullRunOpensTheWindowWithItsPreviewAndRuns) {
    ASSERT_TRUE(
        guitest::WritePng(program + "/images/livepreview.png", 6, 4, KImage::packPixel(1, 2, 3, 255)));
    EXPECT_EQ(entry(), 0);
    EXPECT_EQ(seen.startUps, 1);
    EXPECT_EQ(seen.runs, 1);
    EXPECT_EQ(seen.previewWidth, 6);
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("xdg/Pellorin/" + name)));
}

TEST_F(EntryTest, AWindowThatCannotOpenShowsItsBoxAndSkipsTheRun) {
    d3d9sw::SoftDeviceConfig config;
    config.depthFormats.clear();
    d3d9sw::SoftDeviceConfig::setCurrent(config);
    EXPECT_EQ(entry(), 0);
    EXPECT_EQ(seen.startUps, 1);
    EXPECT_EQ(seen.runs, 0);
    EXPECT_EQ(boxes(), (Boxes{{"No graphics", "No window can open."}}));
    EXPECT_EQ(Orvanta2::gameWindow, nullptr);
}

TEST_F(EntryTest, WithoutASoundDeviceTheBoxComesAndStartUpGoesOn) {
    KSound::shutdownModule();
    KSound::setBackendFactory(missingDevice);
    EXPECT_EQ(entry(), 0);
    EXPECT_EQ(KSound::directSound, nullptr);
    EXPECT_EQ(boxes(), (Boxes{{"No sound", "Playing silently."}}));
    EXPECT_EQ(seen.startUps, 1);
    EXPECT_EQ(seen.runs, 1);
    // No preview picture in the data: the window keeps an empty one.
    EXPECT_EQ(seen.previewWidth, 0);
}

TEST_F(EntryTest, ASecondStartForTheStateFolderSaysItHandsOverAndEndsWithoutAWindow) {
    const std::string folder = StateFolder();
    KSingleInstance running;
    ASSERT_FALSE(running.activateOrListen("__tessaly_wclass_" + name + "__", folder));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(entry(), 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(seen.startUps, 0);
    EXPECT_EQ(seen.runs, 0);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(running.pollRequests(), 1);
    EXPECT_NE(said.find("Orvanta already runs for the state folder " + folder), std::string::npos) << said;
}

TEST_F(EntryTest, AGameOfAnotherStateFolderDoesNotKeepTheStartFromRunning) {
    KSingleInstance beside;
    ASSERT_EQ(mkdir(dir.file("elsewhere").c_str(), 0700), 0);
    ASSERT_FALSE(beside.activateOrListen("__tessaly_wclass_" + name + "__", dir.file("elsewhere")));
    ASSERT_EQ(beside.outcome(), KSingleInstance::Outcome::First);
    EXPECT_EQ(entry(), 0);
    EXPECT_EQ(seen.startUps, 1);
    EXPECT_EQ(seen.runs, 1);
    EXPECT_EQ(beside.pollRequests(), 0);
}

// [SECTION] One game per state folder that no one else can switch off

// The name a channel named after the class, the user and the state folder
// alone would have: anyone can work it out from the folder's path.
std::string predictableName(const std::string &className, const std::string &folder) {
    std::string resolved = std::filesystem::canonical(folder).string();
    uint64_t digest = 14695981039346656037ull;
    for (unsigned char c : resolved) {
        digest ^= c;
        digest *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
    return className + "." + std::to_string(static_cast<unsigned long>(getuid())) + "." + hex;
}

// A squatter: a process of another user (of this one, when the test cannot
// change its user) that listens on the predictable names before any game
// starts, as long as it lives.
class Squatter {
public:
    explicit Squatter(const std::vector<std::string> &names) {
        int ready[2];
        if (pipe(ready) != 0) return;
        child = fork();
        if (child == 0) {
            ::close(ready[0]);
            if (geteuid() == 0 && setresgid(65534, 65534, 65534) == 0)
                otherUser = setresuid(65534, 65534, 65534) == 0;
            char bound = 0;
            for (const std::string &name : names) {
                int fd = socket(AF_UNIX, SOCK_STREAM, 0);
                sockaddr_un address{};
                address.sun_family = AF_UNIX;
                std::memcpy(address.sun_path + 1, name.data(),
                            std::min(name.size(), sizeof address.sun_path - 1));
                socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 +
                                                          std::min(name.size(), sizeof address.sun_path - 1));
                if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr *>(&address), length) == 0 &&
                    listen(fd, 4) == 0)
                    ++bound;
            }
            const char said[2] = {bound, otherUser ? 'o' : 's'};
            if (write(ready[1], said, 2) != 2) _exit(1);
            for (;;)
                pause();
        }
        ::close(ready[1]);
        char said[2] = {0, 0};
        if (child > 0 && read(ready[0], said, 2) == 2) {
            names_bound = said[0];
            otherUser = said[1] == 'o';
        }
        ::close(ready[0]);
    }
    ~Squatter() {
        if (child <= 0) return;
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    Squatter(const Squatter &) = delete;
    Squatter &operator=(const Squatter &) = delete;

    pid_t child = -1;
    int names_bound = 0;
    bool otherUser = false;
};

// The squatter holds the names before the game starts: the game still holds
// the folder, and a second start on it still hands over and ends.
TEST_F(EntryTest, ASquatterOnTheChannelsNameCannotMakeTwoGamesRunOnOneFolder) {
    const std::string folder = StateFolder();
    const std::string className = "__tessaly_wclass_" + name + "__";
    Squatter squatter({predictableName(className, folder), className + "." + std::to_string(getuid())});
    ASSERT_EQ(squatter.names_bound, 2);
    SCOPED_TRACE(squatter.otherUser ? "a squatter of another user" : "a squatter of this user");

    KSingleInstance running;
    ASSERT_FALSE(running.activateOrListen(className, folder)) << "the squatter counted as a running game";
    EXPECT_EQ(running.outcome(), KSingleInstance::Outcome::First);
    EXPECT_EQ(running.reason(), "") << "later starts cannot reach it";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(entry(), 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(seen.startUps, 0) << "a second game ran on the folder";
    EXPECT_EQ(running.pollRequests(), 1) << "the start did not hand over";
    EXPECT_NE(said.find("Orvanta already runs for the state folder " + folder +
                        ": it was asked to come to the front."),
              std::string::npos)
        << said;
}

// The lock decides, not the channel: a game that holds the folder's lock
// and cannot be reached still keeps a second start from running, which
// says so. A folder others can write into takes no part in the check: the
// start runs and says so.
TEST_F(EntryTest, TheFoldersLockDecidesAndAStartThatCannotTakePartSaysSo) {
    const std::string folder = StateFolder();
    {
        int held =
            ::open((folder + "/" + KSingleInstance::kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(held, 0);
        ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(entry(), 0);
        const std::string said = ::testing::internal::GetCapturedStderr();
        ::close(held);
        EXPECT_EQ(seen.startUps, 0) << "a second game ran on the folder";
        EXPECT_NE(said.find("Orvanta already runs for the state folder " + folder +
                            "; it could not be asked to come to the front: "),
                  std::string::npos)
            << said;
    }
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    // As in a new process, the line comes before the log's file is known.
    KMiscTools::resetLog();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(entry(), 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(seen.startUps, 1);
    EXPECT_EQ(seen.runs, 1);
    EXPECT_NE(
        said.find("Orvanta: cannot check that no other copy runs for this state folder (others can write "
                  "into the state folder); it runs without that check."),
        std::string::npos)
        << said;
    KMiscTools::endLog();
    const std::string log = testsupport::readFile(folder + "/log.txt");
    EXPECT_NE(log.find(": Game: cannot check that no other copy runs for this state folder"),
              std::string::npos)
        << log;
}

// A hard link laid as the log in the state folder: the start neither
// truncates nor writes through it; it is kept aside and the new log is the
// game's own.
TEST_F(EntryTest, AHardLinkInTheLogsPlaceLeavesItsTargetWhole) {
    const std::string folder = dir.file("xdg/Pellorin/" + name);
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(testsupport::writeFile(dir.file("outside.txt"), "the player's own file"));
    ASSERT_EQ(::link(dir.file("outside.txt").c_str(), (folder + "/log.txt").c_str()), 0);
    EXPECT_EQ(entry(), 0);
    EXPECT_EQ(seen.runs, 1);
    KMiscTools::endLog();
    EXPECT_EQ(testsupport::readFile(dir.file("outside.txt")), "the player's own file");
    std::string log = testsupport::readFile(folder + "/log.txt");
    EXPECT_NE(log.find(": System: a file with 2 links lay in the log's place; it is kept as " + folder +
                       "/log.txt.kept-"),
              std::string::npos)
        << log;
}

} // namespace
