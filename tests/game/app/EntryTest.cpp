#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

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
    const std::string folder = dir.file("xdg/Pellorin/" + name);
    std::filesystem::create_directories(folder);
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
    ASSERT_FALSE(beside.activateOrListen("__tessaly_wclass_" + name + "__", dir.file("elsewhere")));
    EXPECT_EQ(entry(), 0);
    EXPECT_EQ(seen.startUps, 1);
    EXPECT_EQ(seen.runs, 1);
    EXPECT_EQ(beside.pollRequests(), 0);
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
