// The saving cases of the hostile state folder that need the whole game,
// played through input on the staged data, headless, in one layout: the
// naming screen shown over a folder whose profile list was lost, and the
// window closed on the map after a night. The setup alone is direct (a
// saved game some days on, the files of the folder).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/platform/os/KWindowSystem.h"
#include "engine/platform/os/KWindowSystemTypes.h"
#include "game/framework/HighScoreTable.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/SaveRequest.h"
#include "game/framework/XMLData.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/popups/ViewPopup.h"
#include "game/ui/screens/city/ViewMap.h"
#include "game/ui/screens/milestones/ViewSleep.h"
#include "game/ui/widgets/GuiText.h"
#include "tests/game/app/SmokeWalk.h"
#include "tests/support/TestSupport.h"

namespace {

class SmokeHostileStateTest : public smoke::SmokeWalk {
protected:
    static constexpr int32_t kStartFrames = 2000;

    std::string StateFile(const std::string &name) { return StateFolder() + "/v43_" + name; }

    // The day the saved game of the player holds; -1 when it does not read.
    int32_t SavedDay(const std::string &player) {
        auto saved = std::make_unique<XMLData>();
        if (!saved->Load(StateFile(player + "__GAME.xml").c_str(), true)) return -1;
        XMLData *element = saved->GetChild("player");
        XMLData *city = element ? element->GetChild("city") : nullptr;
        return city && city->HasProperty("currentDay") ? std::stoi(city->GetProperty("currentDay")) : -1;
    }

    // The window closed from outside, as its close button does; the run
    // ends on it, with no save point on the way, and the program finishes
    // it as its run loop does.
    // `atTheEnd` sees the game as its loop left it.
    ::testing::AssertionResult CloseTheWindow(const std::function<void()> &atTheEnd = {}) {
        KWindowSystem::get()->postMessage(window->getWindowHandle(), WM_CLOSE, 0, 0);
        for (int32_t frame = 0; frame < kScreenFrames; ++frame)
            if (!Step()) {
                if (atTheEnd) atTheEnd();
                game->FinishRun();
                shutDown = true;
                return ::testing::AssertionSuccess();
            }
        return ::testing::AssertionFailure() << "the run went on after its window closed";
    }

    // The log's lines (without their time) that hold the lower-case mark,
    // since the last look; the log starts afresh for the next one.
    std::vector<std::string> LoggedSinceLastLook(const char *mark) {
        std::vector<std::string> lines = LogLinesWith({mark});
        for (std::string &line : lines)
            line = line.size() > 10 ? line.substr(10) : line;
        KMiscTools::startLog(dir.file("log.txt").c_str(), "Orvanta 2", "1.00");
        return lines;
    }

    // The program started again on the state folder as the files are once
    // `between` has changed them.
    void StartAgainAfter(const std::function<void()> &between) {
        StartAgain([&] {
            // The fixture's window stands in for the new program's: a close
            // it took is forgotten.
            window->setQuitRequested(false);
            KWindowSystem::get()->removeQuit();
            between();
        });
    }
};

// The profile list is lost. Missing, it is built again from the players'
// files: the start goes on with her, day and all. Listing her but with a
// recent name that is no name, the menu asks "Who is playing?"; she types
// her name in other letters than her files': she gets her own game back,
// and its file is not overwritten by the fresh city the start-up made.
TEST_P(SmokeHostileStateTest, ANameTypedOverALostListOpensThatPlayersOwnGame) {
    constexpr int32_t kHerDay = 41;
    ASSERT_TRUE(StartAsNewPlayer("Ann", kStartFrames));
    g_currentDay = kHerDay;
    ASSERT_TRUE(SaveGameIfEnabled());
    ASSERT_EQ(SavedDay("Ann"), kHerDay);

    const std::string listFile = StateFile("ProfileManager.xml");
    const struct {
        const char *loss;
        bool asked;
        std::function<void()> lose;
    } losses[] = {
        {"the list missing", false, [&] { ASSERT_EQ(std::remove(listFile.c_str()), 0); }},
        {"its recent name no name", true,
         [&] {
             XMLData list;
             list.SetName("PROFILEMANAGER");
             list.AddChild("PROFILES")->AddChild("PROFILE")->SetPropertyString("NAME", "Ann");
             list.AddChild("RECENT")->SetValueString("../Ann");
             ASSERT_TRUE(list.Save(listFile.c_str(), true));
         }},
    };
    for (const auto &[loss, asked, lose] : losses) {
        SCOPED_TRACE(loss);
        StartAgainAfter(lose);
        ASSERT_TRUE(StepUntil([] { return Top() == "ViewNewProfile" || (Top() == "ViewMain" && g_player); },
                              kStartFrames))
            << Describe();
        Step(15);
        ASSERT_EQ(Top(), asked ? "ViewNewProfile" : "ViewMain") << Describe();
        if (asked) {
            Type("ANN");
            ASSERT_TRUE(ClickNamed("BTN_CONFIRM"));
            ASSERT_TRUE(StepUntilTop("ViewMain", kScreenFrames)) << Describe();
            Step(5);
            EXPECT_EQ(Top(), "ViewMain") << "asked again: " << Describe();
        }
        EXPECT_EQ(ProfileManager::GetRecentPlayerName(), "Ann");
        EXPECT_EQ(ProfileManager::GetProfileNames(), std::vector<std::string>{"Ann"});
        EXPECT_EQ(g_currentDay, kHerDay) << "her game is the one in play";
        EXPECT_EQ(SavedDay("Ann"), kHerDay) << "her saved game was overwritten";
    }
    EXPECT_EQ(Failed(), std::vector<std::string>{});
}

// The player sleeps, the morning says "Day 2 begins", she continues to the
// map, sets off towards a building and closes the window on the way. The
// night's advance was saved when the day began, the walk when the window
// closed: the next start is on the new day, with the night's energy, where
// she closed.
TEST_P(SmokeHostileStateTest, TheWindowClosedOnTheMapAfterANightAndAWalkKeepsBoth) {
    ASSERT_TRUE(StartOnTheMap("Nia"));
    ASSERT_NE(g_orvantaManager, nullptr);
    // A challenge under way, so that the morning screen shows.
    Challenge *race = g_orvantaManager->getChallenge("CHALLENGE_MEDICINE_1");
    ASSERT_NE(race, nullptr);
    g_orvantaManager->setActiveChallenge(race);
    const int32_t day = g_currentDay;

    ASSERT_TRUE(Visit(g_player->GetHome())) << Describe();
    g_player->SetTrait("energy", 150.0f);
    ASSERT_TRUE(ClickShown("BTN_SLEEP")) << Describe();
    ASSERT_TRUE(StepUntilTop("ViewSleep", kScreenFrames)) << Describe();
    auto *night = static_cast<ViewSleep *>(TopView());
    ASSERT_TRUE(StepUntil([night] { return night->linesShown == static_cast<int32_t>(night->lines.size()); },
                          ViewSleep::kLineFrames * (ViewSleep::kLineCount + 1)))
        << Describe();
    ASSERT_TRUE(ClickNamed("BTN_CONTINUE"));
    ASSERT_TRUE(StepUntilTop("ViewMorning", kScreenFrames)) << Describe();
    auto *body = dynamic_cast<GuiText *>(Find("TXT_BODY"));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(std::string(body->getText() ? body->getText() : ""), "Day " + std::to_string(day + 2) + " begins.");
    ASSERT_TRUE(ClickNamed("BTN_CONTINUE"));
    ASSERT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, kScreenFrames)) << Describe();
    ASSERT_EQ(g_currentDay, day + 1);
    ASSERT_NE(g_player->GetTrait("energy"), 150.0f) << "the night gave no energy";
    EXPECT_EQ(LoggedSinceLastLook("day: day"),
              std::vector<std::string>{"Day: day " + std::to_string(day + 2) + " begins"})
        << "the log counts the days as the screen does";

    // On the way to the hospital; the window closes before she is there.
    const float homeX = g_player->currentX;
    const float homeY = g_player->currentY;
    ASSERT_TRUE(ClickDoor(MapBuilding("bldg_hospital"))) << Describe();
    ASSERT_TRUE(
        StepUntil([&] { return std::hypot(g_player->currentX - homeX, g_player->currentY - homeY) > 40.0f; },
                  kScreenFrames))
        << "she did not set off";
    ASSERT_EQ(TopView(), g_viewMap) << Describe();
    float closedX = 0.0f, closedY = 0.0f, energy = 0.0f;
    ASSERT_TRUE(CloseTheWindow([&] {
        closedX = g_player->currentX;
        closedY = g_player->currentY;
        energy = g_player->GetTrait("energy");
    }));
    EXPECT_GT(std::hypot(closedX - homeX, closedY - homeY), 40.0f);
    EXPECT_EQ(LoggedSinceLastLook("ending after"),
              std::vector<std::string>{
                  "Game: ending after a stop request (the window was closed), the game saved"});

    StartAgainAfter([] {});
    ASSERT_TRUE(StepUntilTop("ViewMain", kStartFrames)) << Describe();
    ASSERT_NE(g_player, nullptr);
    EXPECT_EQ(g_player->GetName(), "Nia");
    EXPECT_EQ(g_currentDay, day + 1) << "the night was lost";
    EXPECT_FLOAT_EQ(g_player->GetTrait("energy"), energy);
    EXPECT_NEAR(g_player->currentX, closedX, 0.5f) << "the walk was lost";
    EXPECT_NEAR(g_player->currentY, closedY, 0.5f) << "the walk was lost";
    EXPECT_EQ(Failed(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Layouts, SmokeHostileStateTest, ::testing::Values(false), smoke::LayoutName);

} // namespace
