// The smoke walk's last step on its own, in both layouts: a fresh game on the
// staged default content (first start, "Ann", the map on day 1), then the
// days slept through by input to day 100, the end of the game, the outro and
// the main menu; then a second start on the same state folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/platform/KVideo.h"
#include "game/app/HighScoreTable.h"
#include "game/app/Orvanta2.h"
#include "game/app/View.h"
#include "game/app/ViewNewProfile.h"
#include "game/characters/Character.h"
#include "game/characters/Player.h"
#include "game/city/BuildingManager.h"
#include "game/city/CityWorld.h"
#include "game/city/Tutorial.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ISaveable.h"
#include "game/framework/NameRegistry.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/TessalyExtensions.h"
#include "game/gui/GuiText.h"
#include "game/gui/GuiTextbox.h"
#include "game/gui/SoundSystem.h"
#include "game/views/ViewMap.h"
#include "tests/game/app/RunFixture.h"
#include "tests/game/app/SmokeDays.h"
#include "tests/game/app/StagedRun.h"
#include "tests/support/TestSupport.h"

#ifndef ORVANTA_STAGED_DATA
#define ORVANTA_STAGED_DATA "."
#endif

namespace {

using stagedrun::PlayMoviesAndSound;
using stagedrun::TopName;

// A hundred days of a few hundred frames each at most.
constexpr int32_t kFrameBudget = 60000;
// Above every building's unlock number.
constexpr int32_t kEveryBuilding = 1000;

class SmokeDaysTest : public apptest::RunFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        apptest::RunFixture::SetUp();
        KVideo::setThreadEnabled(false);
        KMiscTools::setDataPath(ORVANTA_STAGED_DATA);
        KMiscTools::resetLog();
        KMiscTools::startLog(dir.file("log.txt").c_str(), "Orvanta 2", "1.00");
        HighScoreTable::Init(StateFolder());
        NameRegistry::ClearFailedLookups();
        NameRegistry::SetRecording(true);
        g_widescreen = GetParam();
        Orvanta2::firstRun = true;
        Orvanta2::SetPresentEvery(10);
    }
    void TearDown() override {
        apptest::RunFixture::TearDown();
        HighScoreTable::Shutdown();
        NameRegistry::SetRecording(false);
        NameRegistry::ClearFailedLookups();
        KMiscTools::resetLog();
        KVideo::setThreadEnabled(true);
    }

    std::string StateFolder() { return dir.file("state"); }

    bool Frame() {
        PlayMoviesAndSound();
        RunFrames(1);
        return !window->isQuitRequested();
    }
    // Runs the start-up until the view is on top; false when it never came.
    bool RunTo(const std::string &viewClass) {
        for (int32_t i = 0; i < 1500 && TopName() != viewClass; ++i)
            if (!Frame()) return false;
        return TopName() == viewClass;
    }
    // The first start up to the map on day 1, as the map's own tests open
    // it: "Ann" named, the avatar made and the tutorial declined.
    ViewMap *OpenMap() {
        Prepare();
        if (!RunTo("ViewNewProfile")) return nullptr;
        auto *naming = dynamic_cast<ViewNewProfile *>(View::GetTopView());
        if (!naming || !naming->nameField) return nullptr;
        RunFrames(10);
        naming->nameField->setText("Ann");
        if (!stagedrun::Click(naming, "BTN_CONFIRM")) return nullptr;
        RunFrames(2);
        if (TopName() != "ViewMain" || !g_player) return nullptr;
        g_player->initializedAvatar = true;
        if (g_tutorial) g_tutorial->enabled = false;
        // As the walk leaves the city after the tutorial: every building open.
        if (g_buildingManager) g_buildingManager->unlockBuildingsUpTo(kEveryBuilding);
        EventHandler::TriggerEvents(new EEvent("EVENT_SHOW_MAP"));
        RunFrames(2);
        return g_viewMap;
    }
    // The log's lines that report a file that could not be read.
    std::vector<std::string> FileFaults() {
        KMiscTools::endLog();
        std::istringstream log(testsupport::readFile(dir.file("log.txt")));
        std::vector<std::string> faults;
        for (std::string line; std::getline(log, line);) {
            std::string lower = line;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            for (const char *mark : {"cannot load", "cannot open", "cannot read", "unreadable", "not found",
                                     "no such file"})
                if (lower.find(mark) != std::string::npos) {
                    faults.push_back(line);
                    break;
                }
        }
        KMiscTools::startLog(dir.file("log.txt").c_str(), "Orvanta 2", "1.00");
        return faults;
    }
    // Ends this run and starts the program again on the same state folder,
    // as a player who comes back.
    void StartAgain() {
        ShutDown();
        game->window = nullptr;
        game.reset();
        Orvanta2::ResetState();
        ProfileManager::Reset();
        Character::ResetRegistry();
        ISaveable::ResetRegistry();
        Datum::ResetGlobals();
        EventHandler::reset();
        TessalyExtensions::ResetState();
        SoundSystem::ResetState();
        g_currentDay = 0;
        g_widescreen = GetParam();
        ProfileManager::Init(StateFolder() + "/v43_");
        HighScoreTable::Init(StateFolder());
        game = std::make_unique<Orvanta2>();
        game->window = window.get();
        Orvanta2::gameWindow = window.get();
        prepared = false;
        shutDown = false;
        Prepare();
    }
    static std::string TitleText(View *menu) {
        auto found = menu->namedElements.find("TXT_TITLE");
        if (found == menu->namedElements.end() || !found->second->hasClassTag("GuiText")) return "";
        const char *text = static_cast<GuiText *>(found->second)->getText();
        return text ? text : "";
    }
};

TEST_P(SmokeDaysTest, TheDaysAreSleptThroughToTheEndOfTheGameAndItsScoreIsKept) {
    ASSERT_NE(OpenMap(), nullptr);
    ASSERT_EQ(g_currentDay, 0) << "the first day";
    const size_t presentedBefore = FramesPresented();
    const auto started = std::chrono::steady_clock::now();

    const smokedays::DaysReport days =
        smokedays::SleepToTheEnd([this] { return Frame(); }, StateFolder(), kFrameBudget);

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("[ days     ] %d frames (%zu presented), %.1f s; days %d to %d; %d nights, %d mornings, "
                "%d newspapers, %d saves\n",
                days.frames, FramesPresented() - presentedBefore, seconds, days.startDay, days.lastDay,
                days.nights, days.mornings, days.newspapers, days.saves);
    for (const std::string &what : days.missing)
        std::printf("[ days     ] no button: %s\n", what.c_str());
    ASSERT_EQ(days.failure, "");
    EXPECT_TRUE(days.reachedMenu);
    EXPECT_EQ(days.unexpected, std::vector<std::string>{});

    EXPECT_EQ(days.endingDay, 100);
    EXPECT_EQ(days.lastDay, 100) << "no day after the last";
    EXPECT_EQ(days.dayWarnings, 1) << "the warning of the last days";
    EXPECT_EQ(days.endingPopups, 1);
    EXPECT_EQ(days.outros, 1) << "the game ended once";
    EXPECT_EQ(days.completionSaves, 1) << "the completion saved the ended game once";
    EXPECT_GE(days.nights, 100 - days.startDay);

    HighScoreTable::Load();
    const std::vector<HighScoreEntry> scores = HighScoreTable::GetEntries();
    ASSERT_EQ(scores.size(), 1u) << "one high-score entry";
    EXPECT_EQ(scores[0].name, "Ann");
    EXPECT_EQ(scores[0].score, days.finalScore);

    EXPECT_EQ(NameRegistry::FailedLookups(), std::vector<std::string>{});
    EXPECT_EQ(FileFaults(), std::vector<std::string>{});

    StartAgain();
    ASSERT_TRUE(RunTo("ViewMain"));
    RunFrames(2);
    EXPECT_EQ(ProfileManager::GetRecentPlayerName(), "Ann");
    EXPECT_NE(TitleText(View::GetTopView()).find("Ann"), std::string::npos) << TitleText(View::GetTopView());
    ASSERT_NE(g_player, nullptr);
    EXPECT_EQ(g_player->GetName(), "Ann");
    EXPECT_EQ(g_currentDay, 100) << "her saved day";
    EXPECT_TRUE(g_player->gameEnded);
    EXPECT_EQ(NameRegistry::FailedLookups(), std::vector<std::string>{});
    EXPECT_EQ(FileFaults(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Layouts, SmokeDaysTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &layout) {
                             return layout.param ? std::string("Wide") : std::string("Narrow");
                         });

} // namespace
