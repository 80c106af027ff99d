// The statistics, newspaper and politics screens on the staged data,
// headless, in both layouts, driven through input: the statistics from the
// map's menu bar before and after a day of work, the stadium's newspaper at
// the end of a season, and the politics screen with a campaign. The setup
// alone is direct: a new player straight on the map with every building
// open, a job, the season's last game, the mayor's race under way and, for
// the campaign, what running for mayor asks.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/os/KWindowSystemHeadless.h"
#include "game/app/Orvanta2.h"

#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvent.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ProfileManager.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/MayorCampaign.h"
#include "game/sim/city/MayorManager.h"
#include "game/sim/city/SportsManager.h"
#include "game/sim/city/Tutorial.h"
#include "game/ui/screens/View.h"
#include "game/ui/panels/Interface.h"
#include "game/ui/screens/city/ViewBuilding.h"
#include "game/ui/screens/city/ViewMap.h"
#include "game/framework/HighScoreTable.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/screens/milestones/ViewNewspaper.h"
#include "game/ui/screens/milestones/ViewPolitics.h"
#include "game/ui/screens/milestones/ViewStats.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiText.h"
#include "tests/game/app/SmokeVisits.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int32_t kGameFrames = 3000;
constexpr int32_t kWorkTab = 2;

class SmokeStatsTest : public smoke::SmokeVisits {
protected:
    // Full screen on a 1600 x 1200 desktop, as a player starts it, so that
    // the pictures show the whole screen.
    void SetUp() override {
        smoke::SmokeVisits::SetUp();
        ASSERT_TRUE(FullScreenAt(1600, 1200));
        CheckFullScreen();
    }

    ::testing::AssertionResult ToTheMap() {
        // The first election has been held: the politics button is open.
        return StartOnTheMap("Ann", [] {
            if (g_mayorManager) g_mayorManager->firstElectionOccurred = true;
        });
    }

    // The menu bar's button, then the screen on top.
    ::testing::AssertionResult OpenFromMenuBar(const char *button, const char *viewClass) {
        if (auto clicked = ClickShown(button); !clicked) return clicked;
        if (!StepUntilTop(viewClass, kScreenFrames))
            return ::testing::AssertionFailure() << button << " opened " << Describe();
        Step(20);
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult CloseToMap() {
        if (auto clicked = ClickNamed("BTN_CONTINUE"); !clicked) return clicked;
        if (!StepUntil([] { return TopView() == g_viewMap; }, kScreenFrames))
            return ::testing::AssertionFailure() << "the continue button left " << Describe();
        return ::testing::AssertionSuccess();
    }

    static std::string ShownText(const char *name) {
        auto *text = dynamic_cast<GuiText *>(FindShown(name));
        return text && text->getText() ? text->getText() : "";
    }

    static std::string PanelName(ViewBuilding *screen) {
        return screen->currentPanel && screen->currentPanel->getName() ? screen->currentPanel->getName() : "";
    }

    // Into the workplace and on to its work panel.
    ::testing::AssertionResult AtWork(const std::string &workplace, ViewBuilding *&building) {
        if (auto inside = GoInto(workplace, visits); !inside) return inside;
        building = dynamic_cast<ViewBuilding *>(TopView());
        if (!building) return ::testing::AssertionFailure() << "no building screen: " << Describe();
        Step(30);
        AcceptPopups();
        if (PanelName(building) == "workshopchoice")
            if (auto clicked = ClickShown("BTN_CHOOSE_WORK"); !clicked) return clicked;
        if (!StepUntil([building] { return PanelName(building) == "work"; }, 60))
            if (auto clicked = ClickTab(kWorkTab); !clicked) return clicked;
        if (!StepUntil([building] { return PanelName(building) == "work" && !building->currentPanel->isAnimating(); },
                       120))
            return ::testing::AssertionFailure() << "no work panel at " << workplace << " but "
                                                 << PanelName(building);
        return ::testing::AssertionSuccess();
    }

    // The last presented frame, for a person to look at, as a PPM picture
    // in the build folder's "e2e/stats" (written whole under a passing
    // name, then renamed: the suite may run twice at once).
    void SavePicture(const std::string &name) {
        Step(12);
        const auto &frames = testsupport::headless().frames;
        if (frames.empty()) return;
        const KWindowSystemHeadless::Frame &frame = frames.back();
        const std::string folder = std::string(ORVANTA_STAGED_DATA) + "/e2e";
        mkdir(folder.c_str(), 0755);
        mkdir((folder + "/stats").c_str(), 0755);
        const std::string path = folder + "/stats/" + name + (GetParam() ? "_wide.ppm" : "_narrow.ppm");
        const std::string passing = path + "." + std::to_string(getpid());
        {
            std::ofstream out(passing, std::ios::binary | std::ios::trunc);
            out << "P6\n" << frame.width << " " << frame.height << "\n255\n";
            for (uint32_t pixel : frame.pixels) {
                const char rgb[3] = {static_cast<char>((pixel >> 16) & 0xff), static_cast<char>((pixel >> 8) & 0xff),
                                     static_cast<char>(pixel & 0xff)};
                out.write(rgb, 3);
            }
        }
        std::rename(passing.c_str(), path.c_str());
    }

    smoke::VisitsReport visits;
};

TEST_P(SmokeStatsTest, TheStatisticsShowADayOfWork) {
    ASSERT_TRUE(ToTheMap());
    ASSERT_TRUE(OpenFromMenuBar("BTN_STATS", "ViewStats"));
    const std::string earnedBefore = ShownText("TXT_EARNED");
    const std::string moneyBefore = ShownText("TXT_MONEY");
    EXPECT_NE(ShownText("TXT_TITLE").find("Ann"), std::string::npos) << ShownText("TXT_TITLE");
    EXPECT_EQ(ShownText("TXT_JOB"), "Job: none yet");
    EXPECT_EQ(earnedBefore, "Earned: $0 today, $0 yesterday, $0 in all");
    ASSERT_TRUE(CloseToMap());

    // Hired at the diner; shifts until the energy runs low, then home to
    // the map.
    ASSERT_NE(g_database, nullptr);
    g_player->SetJob(g_database->GetDatum("JOB_DISHWASHER"));
    ASSERT_TRUE(g_player->HasJob());
    ViewBuilding *building = nullptr;
    ASSERT_TRUE(AtWork(g_player->GetJobBuildingID(), building));
    for (int32_t shift = 0; shift < 3 && !g_player->IsLowOnEnergy(); ++shift) {
        ASSERT_TRUE(Click(FindShown("BTN_WORK", building->currentPanel)));
        Step(30);
        AcceptPopups();
    }
    ASSERT_GT(g_player->moneyEarnedToday, 0);
    ASSERT_TRUE(LeaveToMap(visits));
    ASSERT_TRUE(BackToMap(visits));

    ASSERT_TRUE(OpenFromMenuBar("BTN_STATS", "ViewStats"));
    SavePicture("stats");
    EXPECT_NE(ShownText("TXT_EARNED"), earnedBefore);
    EXPECT_NE(ShownText("TXT_EARNED").find("$" + std::to_string(g_player->moneyEarnedTotal) + " in all"),
              std::string::npos)
        << ShownText("TXT_EARNED");
    EXPECT_NE(ShownText("TXT_MONEY"), moneyBefore);
    EXPECT_EQ(ShownText("TXT_JOB"), "Job: Dishwasher");
    // The hiring is the newest line of the history.
    auto *stats = static_cast<ViewStats *>(TopView());
    ASSERT_FALSE(stats->GetHistoryLines().empty());
    EXPECT_NE(stats->GetHistoryLines().front().find("Hired as Dishwasher"), std::string::npos)
        << stats->GetHistoryLines().front();
    ASSERT_NE(stats->historyGrid, nullptr);
    EXPECT_EQ(stats->historyGrid->GetNumItems(), static_cast<int32_t>(stats->GetHistoryLines().size()));
    ASSERT_TRUE(CloseToMap());

    EXPECT_EQ(Failed(), std::vector<std::string>{});
    EXPECT_EQ(FileFaults(), std::vector<std::string>{});
}

// A finished game kept in the high-score table: the scoreboard's row opens
// the same screen for the stored copy, which goes when the screen closes.
TEST_P(SmokeStatsTest, TheScoreboardOpensAStoredGamesStatistics) {
    ASSERT_TRUE(ToTheMap());
    g_player->AddHistoryFormatted(12, "HISTORY_FRIEND_ADDED", "Ada Brook", "", "", "");
    ASSERT_TRUE(ProfileManager::Save());
    ASSERT_EQ(HighScoreTable::AddScore(ProfileManager::GetCurrentProfile()), 1);
    // As the main menu's scoreboard button does.
    EventHandler::TriggerEvents(new EEvent("EVENT_SHOW_SCOREBOARD"));
    ASSERT_TRUE(StepUntilTop("ViewScoreboard", kScreenFrames)) << Describe();
    Step(20);
    SavePicture("scoreboard");
    View *scoreboard = TopView();
    GuiButton *row = nullptr;
    for (const auto &[name, element] : scoreboard->namedElements)
        if (auto *grid = dynamic_cast<GuiGridArea *>(element))
            for (KUIElement *item : grid->GetItems())
                if (auto *button = dynamic_cast<GuiButton *>(item); !row && button && button->interactive) row = button;
    ASSERT_NE(row, nullptr) << "no row on the scoreboard";
    ASSERT_TRUE(Click(row));
    ASSERT_TRUE(StepUntilTop("ViewStats", kScreenFrames)) << Describe();
    Step(20);
    SavePicture("stats_stored");
    auto *stats = static_cast<ViewStats *>(TopView());
    EXPECT_NE(stats->GetStored(), nullptr);
    EXPECT_EQ(ShownText("TXT_TITLE"), "Ann in numbers");
    ASSERT_FALSE(stats->GetHistoryLines().empty());
    EXPECT_EQ(stats->GetHistoryLines().front(), "Day 1: Made a friend: Ada Brook");
    ASSERT_TRUE(ClickNamed("BTN_CONTINUE"));
    EXPECT_TRUE(StepUntil([scoreboard] { return TopView() == scoreboard; }, kScreenFrames)) << Describe();

    EXPECT_EQ(Failed(), std::vector<std::string>{});
    EXPECT_EQ(FileFaults(), std::vector<std::string>{});
}

TEST_P(SmokeStatsTest, TheSeasonsLastGameBringsTheNewspaper) {
    ASSERT_TRUE(ToTheMap());
    ASSERT_NE(g_sportsManager, nullptr);
    g_sportsManager->game = SportsManager::kGamesPerSeason - 1;
    g_player->AdjustMoney("onhand", 500.0f, false);
    ASSERT_TRUE(GoInto("bldg_stadium", visits));
    Step(30);
    AcceptPopups();
    ASSERT_TRUE(ClickShown("BTN_WATCH"));
    ASSERT_TRUE(StepUntilTop("ViewNewspaper", kGameFrames)) << Describe();
    Step(20);
    SavePicture("newspaper_sports");
    auto *paper = static_cast<ViewNewspaper *>(TopView());
    const bool won = g_player->lastGameSeasonWon;
    EXPECT_EQ(paper->GetHeadline(), won ? "NEWS_SPORTS_WIN" : "NEWS_SPORTS_LOSS");
    EXPECT_EQ(ShownText("TXT_HEADLINE"),
              won ? "Orvanta wins the championship!" : "Orvanta's season ends without the title");
    EXPECT_EQ(FindShown("TXT_PRIZE"), nullptr) << "a sports page is no prize page";
    ASSERT_TRUE(ClickNamed("BTN_CONTINUE"));
    EXPECT_TRUE(StepUntil([paper] { return TopView() != paper; }, kScreenFrames));

    // A research page from the university names the researcher under the
    // prize line.
    EventHandler::TriggerEvents(
        new EEventStringAndVariables("EVENT_SHOW_NEWSPAPER_KNOBEL", "NEWS_RESEARCH_2", "Dr. Rita Sun"));
    ASSERT_TRUE(StepUntilTop("ViewNewspaper", kScreenFrames)) << Describe();
    Step(20);
    SavePicture("newspaper_prize");
    EXPECT_EQ(ShownText("TXT_HEADLINE"), "Dr. Rita Sun completes a study of healthy eating");
    EXPECT_NE(FindShown("TXT_PRIZE"), nullptr);
    ASSERT_TRUE(ClickNamed("BTN_CONTINUE"));
    Step(10);

    EXPECT_EQ(Failed(), std::vector<std::string>{});
    EXPECT_EQ(FileFaults(), std::vector<std::string>{});
}

TEST_P(SmokeStatsTest, ThePoliticsScreenShowsTheRaceAndACampaignChangesIt) {
    ASSERT_TRUE(ToTheMap());
    ASSERT_NE(g_mayorManager, nullptr);
    ASSERT_TRUE(OpenFromMenuBar("BTN_POLITICS", "ViewPolitics"));
    auto *politics = static_cast<ViewPolitics *>(TopView());
    SavePicture("politics");
    ASSERT_NE(g_mayorManager->mayor, nullptr);
    EXPECT_EQ(ShownText("TXT_MAYOR"), "Mayor: " + g_mayorManager->mayor->GetName());
    ASSERT_NE(politics->districtGrid, nullptr);
    EXPECT_GT(politics->districtCount, 5);
    EXPECT_EQ(politics->districtGrid->GetNumItems(), politics->districtCount);
    EXPECT_EQ(ShownText("TXT_STANDING"),
              "You would win 0 of " + std::to_string(politics->districtCount) + " districts.");
    // Not qualified yet: the conditions, no campaign button.
    EXPECT_EQ(FindShown("BTN_CAMPAIGN"), nullptr);
    EXPECT_NE(ShownText("TXT_CONDITION_1").find("friends"), std::string::npos) << ShownText("TXT_CONDITION_1");
    ASSERT_TRUE(CloseToMap());

    // What running for mayor asks: three friends, the debate club, charm.
    for (const char *id : {"npc_ada", "npc_ben", "npc_cora"}) {
        NPC *person = NPC::FindByID(id);
        ASSERT_NE(person, nullptr) << id;
        person->AdjustRelationship(400);
        g_player->AddFriend(person);
    }
    Progress club(100);
    club.current = 100;
    club.level = 1;
    g_player->courses[MayorCampaign::kDebateClub] = club;
    ASSERT_TRUE(g_player->HasCompletedCourse(MayorCampaign::kDebateClub));
    g_player->SetTrait("charisma", 400.0f);
    g_player->SetTrait("energy", 200.0f);
    Step(5);
    AcceptPopups();
    ASSERT_TRUE(StepUntil([] { return TopView() == g_viewMap; }, kScreenFrames)) << Describe();

    ASSERT_TRUE(OpenFromMenuBar("BTN_POLITICS", "ViewPolitics"));
    politics = static_cast<ViewPolitics *>(TopView());
    const std::string here = g_player->GetCurrentBuildingID();
    const int32_t before = g_mayorManager->getDistrictPopularity(here)[g_player->GetID()];
    const std::string campaignBefore = ShownText("TXT_CAMPAIGN");
    EXPECT_EQ(FindShown("TXT_CONDITION_1"), nullptr);
    ASSERT_TRUE(ClickShown("BTN_CAMPAIGN"));
    Step(5);
    SavePicture("politics_campaign");
    EXPECT_EQ(g_mayorManager->getDistrictPopularity(here)[g_player->GetID()], before + 400);
    EXPECT_NE(ShownText("TXT_CAMPAIGN"), campaignBefore);
    EXPECT_GE(politics->votes[g_player->GetID()], 1) << "the player leads the district campaigned in";
    // The screen stores the leaders of the day, before any night: the
    // district campaigned in is the player's, and its line says so.
    const std::string district = MayorManager::getDistrictOfBuilding(here);
    ASSERT_NE(g_mayorManager->daysUntilElection, 0);
    EXPECT_EQ(g_mayorManager->leaders[district], g_player->GetID()) << district;
    int32_t ledByPlayer = 0;
    for (KUIElement *item : politics->districtGrid->GetItems()) {
        auto *line = dynamic_cast<GuiButton *>(item);
        auto *leader = line ? dynamic_cast<GuiText *>(line->GetElement("TXT_LEADER")) : nullptr;
        if (leader && leader->GetStringID() == "POLITICS_SCREEN_LEADER_YOU") ++ledByPlayer;
    }
    EXPECT_GE(ledByPlayer, 1) << "no district line names the player as its leader";
    EXPECT_EQ(ShownText("TXT_STANDING"), "You would win " + std::to_string(politics->votes[g_player->GetID()]) +
                                             " of " + std::to_string(politics->districtCount) + " districts.");
    ASSERT_TRUE(CloseToMap());

    // Test hook: the weeks in which two rivals campaign, each becoming the
    // favourite of two districts the player has not campaigned in. The race
    // then names them below its leader, each with their votes.
    std::vector<std::string> others;
    for (const auto &[other, leader] : g_mayorManager->leaders)
        if (!MayorManager::isMallShop(other) && other != district) others.push_back(other);
    ASSERT_GE(others.size(), 4u);
    const std::string rivals[] = {"npc_ada", "npc_ben"};
    for (size_t i = 0; i < 4; ++i) g_mayorManager->popularity[others[i]][rivals[i / 2]] = 1000000;
    ASSERT_TRUE(OpenFromMenuBar("BTN_POLITICS", "ViewPolitics"));
    politics = static_cast<ViewPolitics *>(TopView());
    SavePicture("politics_race");
    for (const std::string &rival : rivals) EXPECT_EQ(politics->votes[rival], 2) << rival;
    for (const char *line : {"TXT_RACE_1", "TXT_RACE_2", "TXT_RACE_3"})
        EXPECT_NE(ShownText(line).find(" districts"), std::string::npos) << line << ": " << ShownText(line);
    ASSERT_TRUE(CloseToMap());

    EXPECT_EQ(Failed(), std::vector<std::string>{});
    EXPECT_EQ(FileFaults(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Layouts, SmokeStatsTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
