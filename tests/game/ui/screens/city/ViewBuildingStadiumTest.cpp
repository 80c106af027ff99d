// The stadium: its panel's season figures and buttons, and the screen's
// watched game from the ticket to the result: the cash test, the
// jumbotron, the season's ninth game with its newspaper, championship and
// trophy, the superfan's phone alerts, the unlocked travel agency, skipping
// the show, a companion who watches too, and the out-of-energy notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sim/city/BuildingManager.h"
#include "game/sim/city/SportsManager.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/hud/GuiScreenShow.h"
#include "game/ui/panels/InterfaceStadium.h"
#include "game/ui/screens/city/ViewBuildingStadium.h"
#include "tests/game/ui/screens/city/OpenBuilding.h"
#include "tests/game/ui/screens/city/BuildingFixture.h"

namespace {

using buildingtest::BuildingRecord;

const char *const kStadiumLayouts =
    R"(<data><interfaces><interface name="stadium">)"
    R"(<container name="stats"><text name="TXT_RECORD" stringID="RECORD"/><text name="TXT_SEASONS" stringID="VALUE"/>)"
    R"(<text name="TXT_SUPERFAN" stringID="TO_GO"/><text name="TXT_GAME" stringID="VALUE"/>)"
    R"(<text name="TXT_CHAMPIONSHIP_WON" stringID="VALUE"/><text name="TXT_CHAMPIONSHIP_LOST" stringID="VALUE"/>)"
    R"(</container>)"
    R"(<container name="watch"><button name="BTN_WATCH"><text name="label" stringID="VALUE"/></button>)"
    R"(<text name="TXT_WATCH" stringID="VALUE"/>)"
    R"(<anim name="ANIM_WATCH_HIDE" toX="-300" duration="100"/><anim name="ANIM_WATCH_SHOW" toX="0" duration="100"/>)"
    R"(</container>)"
    R"(<container name="skip"><button name="BTN_SKIP"/>)"
    R"(<anim name="ANIM_SKIP_SHOW" toX="0" duration="100"/><anim name="ANIM_SKIP_HIDE" toX="300" duration="100"/>)"
    R"(</container></interface></interfaces></data>)";

// The screen's own view beside the building screen's: the data's first
// "views" node is the one looked in.
const char *const kStadiumView =
    R"(<view name="BLDG_STADIUM"><screen_show name="screen" offscreenY="-400" durationAnimation="100"/></view>)";

const char *const kStadiumStrings =
    R"(<strings><string name="VALUE">{0}</string><string name="RECORD">{0}-{1}</string>)"
    R"(<string name="TO_GO">{0} to go</string><string name="STADIUM_SUPERFAN_SINGULAR">{0} more</string>)"
    R"(<string name="STADIUM_ACTUAL_SUPERFAN">superfan</string>)"
    R"(<string name="STADIUM_GAME_ALREADY_PLAYED">played</string><string name="STADIUM_WATCH">watch</string>)"
    R"(<string name="FORMATTING_DELIMINATOR">,</string></strings>)";

// A game record: ticket price and happiness.
std::string Game(const char *id, int cost, int happiness) {
    return std::string("game\t") + id + "\t1\t" + id + " name\t\t" + std::to_string(cost) + "\t" +
           std::to_string(happiness) + "\t0\t0\t0\t0\t0\n";
}

const std::string kStadiumRecords = BuildingRecord("bldg_stadium") + BuildingRecord("bldg_travel") +
                             Game("GAME_WON", -20, 40) + Game("GAME_LOST", -20, -10) +
                             Game("GAME_CHAMPIONSHIP", -20, 100);

class ViewBuildingStadiumTest : public buildingtest::BuildingTest {
protected:
    void SetUp() override {
        BuildingTest::SetUp();
        GuiScreenShow::RegisterFactoryRow();
        ASSERT_TRUE(
            stadiumStrings.LoadFromMemory(kStadiumStrings, std::string(kStadiumStrings).size(), false, "strings.xml"));
        FontSystem::Init(&stadiumStrings);
        merge(kStadiumLayouts);
        std::string views = buildingtest::kBuildingTemplate;
        views.insert(views.find("</views>"), kStadiumView);
        merge(views);
        World(kStadiumRecords);
        g_player->SetMoney("onhand", 100.0f);
        g_player->SetTrait("happiness", 200.0f);
        g_sportsManager = new SportsManager();
        g_buildingManager = new BuildingManager();
        for (const char *name : {"EVENT_SET_ONLY_NOTIFICATION", "EVENT_SHOW_NEWSPAPER", "EVENT_PHONE_ADDED",
                                 "EVENT_CHAMPIONSHIP_WIN", "EVENT_SAW_GAME_WIN", "EVENT_TROPHY_SET",
                                 "EVENT_ANIM_SCREEN_UP_DONE"})
            EventHandler::appendMemberCallback(name, this, &ViewBuildingStadiumTest::Note);
    }
    void TearDown() override {
        GuiFactory::Register("screen_show", nullptr);
        delete g_sportsManager;
        g_sportsManager = nullptr;
        delete g_buildingManager;
        g_buildingManager = nullptr;
        BuildingTest::TearDown();
    }
    void Note(EEvent *event) {
        std::string line = event->GetName();
        if (auto *note = dynamic_cast<EEventNotification *>(event)) line += " " + note->GetText().bodyId;
        if (auto *paper = dynamic_cast<EEventStringAndVariables *>(event)) line += " " + paper->GetString();
        if (auto *alert = dynamic_cast<EEventAlert *>(event))
            line += " " + std::to_string(alert->GetAlert().type);
        if (auto *trophy = dynamic_cast<EEventTrophy *>(event))
            line += " " + trophy->GetString() + " " + std::to_string(trophy->GetInt());
        notes.push_back(line);
    }
    ViewBuildingStadium *Open(Character *companion = nullptr) {
        ViewBuilding::CreateForBuilding(companion, "bldg_stadium");
        return dynamic_cast<ViewBuildingStadium *>(Top());
    }
    static void Watch() { EventHandler::TriggerEvents(new EEvent("EVENT_STADIUM_WATCH_GAME")); }
    // The result's animation ends, and the jumbotron goes up: the
    // outcome's notice and the row wait for it.
    void ResultShown() {
        EventHandler::TriggerEvents(new EEvent("EVENT_ANIM_JUMBOTRON_RESULT_COMPLETE"));
        for (int i = 0; i < 3; ++i)
            step(60.0);
    }
    static GuiScreenShow *Jumbotron(ViewBuildingStadium *screen) {
        return dynamic_cast<GuiScreenShow *>(screen->namedElements["screen"]);
    }
    static std::string Shown(Interface *panel, const char *name) {
        auto *text = dynamic_cast<GuiText *>(panel->element(name));
        return text && text->getText() ? text->getText() : "";
    }
    // The season as the sports manager holds it before today's game.
    static void Season(int32_t played, int32_t won, int32_t watched, bool nextWin) {
        g_sportsManager->game = played;
        g_sportsManager->numGamesWon = won;
        g_sportsManager->gamesWatchedThisSeason = watched;
        g_sportsManager->pendingWin = nextWin;
        g_sportsManager->gamePlayedToday = false;
    }

    XMLData stadiumStrings;
    std::vector<std::string> notes;
};

TEST_F(ViewBuildingStadiumTest, ThePanelShowsTheSeasonAndWhetherTodaysGameIsLeft) {
    struct Case {
        int32_t played, won, watched;
        bool playedToday;
        const char *record, *games, *superfan, *superfanId, *watch;
    };
    const Case cases[] = {
        {4, 3, 0, false, "3-1", "5", "5 to go", "TO_GO", "watch"},
        {4, 3, 4, true, "3-1", "5", "1 more", "STADIUM_SUPERFAN_SINGULAR", "played"},
        {0, 0, 5, false, "0-0", "9", "superfan", "STADIUM_ACTUAL_SUPERFAN", "watch"},
        {8, 2, 7, true, "2-6", "1", "superfan", "STADIUM_ACTUAL_SUPERFAN", "played"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.record + std::string(" ") + c.superfan);
        Season(c.played, c.won, c.watched, false);
        g_sportsManager->gamePlayedToday = c.playedToday;
        g_sportsManager->numSeasonsWon = 2;
        auto *panel = new InterfaceStadium(KUIElement::s_root);
        EXPECT_EQ(Shown(panel, "TXT_RECORD"), c.record);
        EXPECT_EQ(Shown(panel, "TXT_GAME"), c.games);
        EXPECT_EQ(Shown(panel, "TXT_SEASONS"), "2");
        EXPECT_EQ(Shown(panel, "TXT_SUPERFAN"), c.superfan);
        EXPECT_EQ(dynamic_cast<GuiText *>(panel->element("TXT_SUPERFAN"))->GetStringID(), c.superfanId);
        EXPECT_EQ(Shown(panel, "TXT_WATCH"), c.watch);
        EXPECT_EQ(panel->element("BTN_WATCH")->visible, !c.playedToday);
        auto *label = dynamic_cast<GuiButton *>(panel->element("BTN_WATCH"))->GetElement("label");
        EXPECT_EQ(std::string(dynamic_cast<GuiText *>(label)->getText()), "20") << "the ticket price";
        EXPECT_FALSE(panel->element("TXT_CHAMPIONSHIP_WON")->visible);
        EXPECT_FALSE(panel->element("TXT_CHAMPIONSHIP_LOST")->visible);
        delete panel;
    }
}

TEST_F(ViewBuildingStadiumTest, TheTicketNeedsTheCashInHand) {
    struct Case {
        float onHand, inBank;
        bool watches;
        const char *popup;
    };
    const Case cases[] = {
        {20.0f, 0.0f, true, nullptr},
        {19.0f, 100.0f, false, "COST_TOO_HIGH_TITLE"},
        {19.0f, 0.0f, false, "COST_TOO_HIGH_TITLE"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.onHand + c.inBank);
        ViewBuildingStadium *screen = Open();
        ASSERT_NE(screen, nullptr);
        Season(2, 1, 0, true);
        g_player->SetMoney("onhand", c.onHand);
        g_player->SetMoney("inbank", c.inBank);
        log.clear();
        Watch();
        EXPECT_EQ(g_sportsManager->game, c.watches ? 3 : 2);
        EXPECT_EQ(g_player->GetMoney("onhand"), c.onHand) << "the ticket is paid with the result";
        EXPECT_EQ(Jumbotron(screen)->slidIn, c.watches);
        EXPECT_EQ(screen->tabRow->enabled, !c.watches);
        EXPECT_EQ(screen->tabRow->tabBar->visible, !c.watches);
        if (c.popup) {
            EXPECT_EQ(log, std::vector<std::string>{std::string("EVENT_POPUP ") + c.popup});
        }
        CloseTop();
    }
}

TEST_F(ViewBuildingStadiumTest, TheResultReachesThePlayerThePanelAndTheTabRow) {
    ViewBuildingStadium *screen = Open();
    ASSERT_NE(screen, nullptr);
    Season(2, 1, 0, true);
    ASSERT_TRUE(g_buildingManager->isLocked("bldg_travel"));
    Watch();
    EXPECT_TRUE(screen->gameWon);
    EXPECT_FALSE(screen->seasonOver);
    EXPECT_FALSE(g_buildingManager->isLocked("bldg_travel")) << "a win opens the travel agency";
    ResultShown();
    EXPECT_EQ(g_player->GetMoney("onhand"), 80.0f);
    EXPECT_EQ(g_player->GetTrait("happiness"), 240.0f);
    EXPECT_EQ(g_player->watchingGame, 1);
    EXPECT_FALSE(g_player->lastGameWon);
    EXPECT_TRUE(screen->tabRow->enabled);
    EXPECT_TRUE(screen->tabRow->tabBar->visible);
    EXPECT_EQ(Shown(screen->stadiumPanel, "TXT_RECORD"), "2-1");
    EXPECT_EQ(Shown(screen->stadiumPanel, "TXT_WATCH"), "played");
    EXPECT_EQ(notes, (std::vector<std::string>{"EVENT_SAW_GAME_WIN", "EVENT_ANIM_SCREEN_UP_DONE",
                                               "EVENT_SET_ONLY_NOTIFICATION NOTIFY_SPORT_WIN"}));
}

TEST_F(ViewBuildingStadiumTest, ASeasonsLastGameBringsTheNewsAndTheTrophy) {
    struct Case {
        int32_t wonBefore, watchedBefore;
        bool nextWin;
        std::vector<std::string> notes;
        float happiness;
        bool championship;
    };
    const Case cases[] = {
        // A superfan sees the championship: its record and every event.
        {4,
         4,
         true,
         {"EVENT_SET_ONLY_NOTIFICATION NOTIFY_SPORT_SUPERFAN", "EVENT_SHOW_NEWSPAPER NEWS_SPORTS_WIN",
          "EVENT_CHAMPIONSHIP_WIN", "EVENT_TROPHY_SET TROPHY_SUPERFAN 3", "EVENT_SAW_GAME_WIN",
          "EVENT_ANIM_SCREEN_UP_DONE", "EVENT_SET_ONLY_NOTIFICATION NOTIFY_SPORT_WIN"},
         300.0f,
         true},
        // Not a superfan: the trophy counts all the same, the win is a plain one.
        {4,
         1,
         true,
         {"EVENT_SHOW_NEWSPAPER NEWS_SPORTS_WIN", "EVENT_TROPHY_SET TROPHY_SUPERFAN 3", "EVENT_SAW_GAME_WIN",
          "EVENT_ANIM_SCREEN_UP_DONE", "EVENT_SET_ONLY_NOTIFICATION NOTIFY_SPORT_WIN"},
         240.0f,
         true},
        {2,
         5,
         false,
         {"EVENT_SHOW_NEWSPAPER NEWS_SPORTS_LOSS", "EVENT_ANIM_SCREEN_UP_DONE",
          "EVENT_SET_ONLY_NOTIFICATION NOTIFY_SPORT_LOSE"},
         190.0f,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.notes.front());
        ViewBuildingStadium *screen = Open();
        ASSERT_NE(screen, nullptr);
        Season(8, c.wonBefore, c.watchedBefore, c.nextWin);
        g_player->watchingGame = 3;
        g_player->SetTrait("happiness", 200.0f);
        notes.clear();
        Watch();
        EXPECT_TRUE(screen->seasonOver);
        ResultShown();
        EXPECT_EQ(notes, c.notes);
        EXPECT_EQ(g_player->GetTrait("happiness"), c.happiness);
        EXPECT_EQ(screen->championshipWon, c.championship);
        EXPECT_FALSE(screen->stadiumPanel->element("TXT_RECORD")->visible);
        EXPECT_FALSE(screen->stadiumPanel->element("TXT_GAME")->visible);
        EXPECT_EQ(screen->stadiumPanel->element("TXT_CHAMPIONSHIP_WON")->visible, c.championship);
        EXPECT_EQ(screen->stadiumPanel->element("TXT_CHAMPIONSHIP_LOST")->visible, !c.championship);
        CloseTop();
    }
}

TEST_F(ViewBuildingStadiumTest, ASuperfanHearsOfEveryGameBeforeTheSeasonEnds) {
    for (bool win : {false, true}) {
        SCOPED_TRACE(win);
        ViewBuildingStadium *screen = Open();
        ASSERT_NE(screen, nullptr);
        Season(3, 1, 4, win);
        notes.clear();
        Watch();
        ResultShown();
        const std::vector<std::string> expected =
            win ? std::vector<std::string>{"EVENT_SET_ONLY_NOTIFICATION NOTIFY_SPORT_SUPERFAN",
                                           "EVENT_PHONE_ADDED 202", "EVENT_SAW_GAME_WIN",
                                           "EVENT_ANIM_SCREEN_UP_DONE",
                                           "EVENT_SET_ONLY_NOTIFICATION NOTIFY_SPORT_WIN"}
                : std::vector<std::string>{"EVENT_SET_ONLY_NOTIFICATION NOTIFY_SPORT_SUPERFAN",
                                           "EVENT_PHONE_ADDED 203", "EVENT_ANIM_SCREEN_UP_DONE",
                                           "EVENT_SET_ONLY_NOTIFICATION NOTIFY_SPORT_LOSE"};
        EXPECT_EQ(notes, expected);
        CloseTop();
    }
}

TEST_F(ViewBuildingStadiumTest, SkippingLiftsTheJumbotronOnceAndTheResultStillArrives) {
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip);
        ViewBuildingStadium *screen = Open();
        ASSERT_NE(screen, nullptr);
        GuiScreenShow *jumbotron = Jumbotron(screen);
        ASSERT_NE(jumbotron, nullptr);
        Season(2, 1, 0, false);
        Watch();
        for (int i = 0; i < 3; ++i)
            step(60.0);
        EXPECT_EQ(jumbotron->getY(), 0.0f) << "down";
        notes.clear();
        if (skip) {
            EventHandler::TriggerEvents(new EEvent("EVENT_STADIUM_SKIP_WATCHING"));
            EXPECT_TRUE(screen->watchSkipped);
            EXPECT_FALSE(jumbotron->slidIn);
            for (int i = 0; i < 3; ++i)
                step(60.0);
            EXPECT_EQ(jumbotron->getY(), -400.0f) << "up before the result";
        }
        EventHandler::TriggerEvents(new EEvent("EVENT_ANIM_JUMBOTRON_RESULT_COMPLETE"));
        // Until the jumbotron is up the outcome waits: its notice would be
        // laid on it.
        if (!skip) {
            EXPECT_EQ(notes, std::vector<std::string>{});
            EXPECT_FALSE(screen->tabRow->tabBar->visible);
        }
        for (int i = 0; i < 3; ++i)
            step(60.0);
        EXPECT_EQ(jumbotron->getY(), -400.0f);
        const std::string lose = "EVENT_SET_ONLY_NOTIFICATION NOTIFY_SPORT_LOSE";
        const std::string lifted = "EVENT_ANIM_SCREEN_UP_DONE";
        EXPECT_EQ(notes, (std::vector<std::string>{lifted, lose})) << "lifted once, then the outcome";
        EXPECT_TRUE(screen->tabRow->tabBar->visible);
        EXPECT_EQ(g_player->GetTrait("happiness"), 190.0f);
        CloseTop();
        g_player->SetTrait("happiness", 200.0f);
    }
}

TEST_F(ViewBuildingStadiumTest, ACompanionWatchesTooAndTheTiredPlayerDoesNot) {
    auto *companion = new NPC(nullptr, nullptr);
    companion->SetTrait("happiness", 100.0f);
    ViewBuildingStadium *screen = Open(companion);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(buildingtest::OpenBuyer(), companion);
    Season(2, 1, 0, true);

    g_player->SetTrait("energy", 0.5f);
    notes.clear();
    Watch();
    EXPECT_EQ(notes, std::vector<std::string>{"EVENT_SET_ONLY_NOTIFICATION NOTIFY_TIME_TO_SLEEP"});
    EXPECT_EQ(g_sportsManager->game, 2);

    g_player->SetTrait("energy", 300.0f);
    Watch();
    ResultShown();
    EXPECT_EQ(companion->GetTrait("happiness"), 140.0f);
    EXPECT_EQ(g_player->GetTrait("happiness"), 240.0f);
}

} // namespace
