// The scoreboard over the loaded game: the grid from "highscores.xml", the
// reset and the statistics of a row.
#include "game/ui/screens/frontend/ViewScoreboard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/framework/HighScoreTable.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/UtilsFormat.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/screens/milestones/ViewStats.h"
#include "tests/game/app/RunFixture.h"

namespace {

class ViewScoreboardTest : public apptest::RunFixture {
protected:
    void SetUp() override {
        apptest::RunFixture::SetUp();
        std::filesystem::create_directories(dataFile(""));
        std::error_code failed;
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   dataFile("font_title.ttf"), failed);
        ASSERT_FALSE(failed) << failed.message();
        std::ofstream(dataFile("strings.dat"))
            << "<data><strings>"
               "<string name=\"FORMATTING_DELIMINATOR\">,</string>"
               "<string name=\"SCOREBOARD_HEADER_NAME\" font=\"font_title.ttf\" size=\"20\">Name</string>"
               "<string name=\"SCOREBOARD_HEADER_SCORE\" font=\"font_title.ttf\" size=\"20\">Score</string>"
               "<string name=\"SCOREBOARD_NAME\" font=\"font_title.ttf\" size=\"20\">{0}</string>"
               "<string name=\"SCOREBOARD_SCORE\" font=\"font_title.ttf\" size=\"20\">{0}</string>"
               "<string name=\"SCOREBOARD_EMPTY\" font=\"font_title.ttf\" size=\"20\">No scores yet.</string>"
               "</strings></data>";
        std::ofstream(dataFile("views_nonWide.dat"))
            << "<data><views><view name=\"VIEWROOT\"/><view name=\"LOADING\"/>"
               "<view name=\"SCOREBOARD\">"
               "<gridarea name=\"GRID_SCOREBOARD\"><inner_container numVisibleCols=\"2\" "
               "numVisibleRows=\"3\" columnWidth=\"200\" rowHeight=\"30\"/></gridarea>"
               "<template name=\"TEMPLATE_SCOREBOARD_ROW\">"
               "<text name=\"TXT_NAME\" width=\"200\" height=\"30\"/>"
               "<text name=\"TXT_SCORE\" width=\"200\" height=\"30\"/></template>"
               "<text name=\"TXT_EMPTY\" width=\"400\" height=\"30\" stringID=\"SCOREBOARD_EMPTY\"/>"
               "<button name=\"BTN_RESET\" event=\"EVENT_RESET_HIGH_SCORES\"/>"
               "</view></views></data>";
        Prepare();
        RunFrames(16);
        HighScoreTable::Init(dir.file("state"));
    }
    void TearDown() override {
        UtilsFormat::ResetStringSource();
        HighScoreTable::Shutdown();
        apptest::RunFixture::TearDown();
    }

    std::string tableFile() const { return dir.file("state/highscores.xml"); }

    // A table file holding players of these scores in this order, named
    // "p1", "p2", ...
    void writeTable(std::initializer_list<int32_t> scores) const {
        XMLData root;
        root.SetName("highscores");
        XMLData *profiles = root.AddChild("profiles");
        int n = 0;
        for (int32_t score : scores) {
            XMLData *player = profiles->AddChild("player");
            player->SetPropertyString("name", "p" + std::to_string(++n));
            player->AddChild("score")->SetPropertyInt("current", score);
        }
        root.Save(tableFile().c_str(), false);
    }

    static ViewScoreboard *Open() {
        auto *screen = new ViewScoreboard();
        View::PushView(screen, false);
        return screen;
    }
    static GuiGridArea *Grid(ViewScoreboard *screen) {
        return dynamic_cast<GuiGridArea *>(screen->namedElements["GRID_SCOREBOARD"]);
    }
    // Each grid item's texts: a header cell's own, a row's name and score.
    static std::vector<std::string> Cells(ViewScoreboard *screen) {
        std::vector<std::string> cells;
        GuiGridArea *grid = Grid(screen);
        if (!grid) return cells;
        for (KUIElement *item : grid->GetItems()) {
            if (auto *text = dynamic_cast<GuiText *>(item)) {
                cells.push_back(text->getText());
            } else if (auto *row = dynamic_cast<GuiButton *>(item)) {
                auto *name = dynamic_cast<GuiText *>(row->GetElement("TXT_NAME"));
                auto *score = dynamic_cast<GuiText *>(row->GetElement("TXT_SCORE"));
                cells.push_back(std::string(name ? name->getText() : "?") + " " +
                                (score ? score->getText() : "?"));
            }
        }
        return cells;
    }
    // Whether the empty board's note shows.
    static bool NoteShows(ViewScoreboard *screen) {
        KUIElement *note = screen->namedElements["TXT_EMPTY"];
        return note && note->visible;
    }
};

TEST_F(ViewScoreboardTest, TheGridShowsTheHeadersAndTheVisibleRowsBestFirst) {
    writeTable({1234567, 900, 700, 700, 500});
    ViewScoreboard *screen = Open();
    EXPECT_EQ(Cells(screen), (std::vector<std::string>{"Name Score", "p1 1,234,567", "p2 900", "p3 700"}));
    EXPECT_FALSE(NoteShows(screen)) << "a board with scores needs no note";
    auto *headings = dynamic_cast<GuiButton *>(Grid(screen)->GetItems().front());
    ASSERT_NE(headings, nullptr);
    EXPECT_FALSE(headings->interactive) << "the headings are no row to click";
    // The board's grid has no mask picture: clipped to it, nothing would show.
    EXPECT_FALSE(Grid(screen)->clipping);
}

TEST_F(ViewScoreboardTest, AnEmptyOrMissingTableShowsTheHeadersAndSaysWhy) {
    writeTable({});
    ViewScoreboard *screen = Open();
    EXPECT_EQ(Cells(screen), (std::vector<std::string>{"Name Score"}));
    EXPECT_TRUE(NoteShows(screen));
    View::PopView(screen);
    PendingGarbage::Flush();

    std::filesystem::remove(tableFile());
    screen = Open();
    EXPECT_EQ(Cells(screen), (std::vector<std::string>{"Name Score"}));
    EXPECT_TRUE(NoteShows(screen));
    EXPECT_TRUE(std::filesystem::exists(tableFile())) << "an empty table is written";
}

TEST_F(ViewScoreboardTest, ResetEmptiesTheFileAndTheGridAtOnce) {
    writeTable({900, 700});
    ViewScoreboard *screen = Open();
    ASSERT_EQ(Cells(screen).size(), 3u);
    ASSERT_FALSE(NoteShows(screen));
    EventHandler::TriggerEvents(new EEvent("EVENT_RESET_HIGH_SCORES"));
    EXPECT_EQ(Cells(screen), (std::vector<std::string>{"Name Score"}));
    EXPECT_TRUE(NoteShows(screen));
    XMLData stored;
    ASSERT_TRUE(stored.Load(tableFile().c_str(), false));
    ASSERT_NE(stored.GetChild("profiles"), nullptr);
    EXPECT_EQ(stored.GetChild("profiles")->GetChildCount(), 0);
}

TEST_F(ViewScoreboardTest, ARowNamesItsStoredPlayerAndABrokenFileNamesNone) {
    writeTable({900, 700, 500});
    Open();
    XMLData *second = ViewScoreboard::FindStoredPlayer(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetProperty("name"), "p2");
    EXPECT_EQ(ViewScoreboard::FindStoredPlayer(3), nullptr);
    EXPECT_EQ(ViewScoreboard::FindStoredPlayer(-1), nullptr);

    std::ofstream(tableFile()) << "<highscores><others><player name=\"x\"/></others></highscores>";
    HighScoreTable::Load();
    EXPECT_EQ(ViewScoreboard::FindStoredPlayer(0), nullptr);
    const size_t views = View::GetViewStack().size();
    EventHandler::TriggerEvents(new EEventInt("EVENT_SCOREBOARD_ITEM_CLICKED", 0));
    EXPECT_EQ(View::GetViewStack().size(), views);
}

TEST_F(ViewScoreboardTest, ARowOpensTheStatisticsOfItsStoredPlayerOverTheDimmedScoreboard) {
    writeTable({900, 700, 500});
    ViewScoreboard *screen = Open();
    Character *player = Character::Find("PLAYER");
    EventHandler::TriggerEvents(new EEventInt("EVENT_SCOREBOARD_ITEM_CLICKED", 1));
    auto *stats = dynamic_cast<ViewStats *>(View::GetTopView());
    ASSERT_NE(stats, nullptr);
    ASSERT_NE(stats->GetCharacter(), nullptr);
    EXPECT_EQ(stats->GetCharacter()->GetName(), "p2") << "the stored name, not the current profile's";
    EXPECT_EQ(stats->GetCharacter()->score, 700);
    EXPECT_EQ(Character::Find("PLAYER"), player) << "the snapshot joins no registry";
    RunFrames(10);
    ASSERT_NE(screen->dimmer, nullptr);
    EXPECT_FLOAT_EQ(screen->dimmer->alpha, 0.8f);
    EXPECT_TRUE(screen->visible) << "the scoreboard stays visible beneath";

    // Closing the statistics deletes the screen and its snapshot after the
    // frame (the sanitizer build checks that nothing leaks or goes twice).
    View::PopView(stats);
    RunFrames(10);
    EXPECT_EQ(View::GetTopView(), screen);
    EventHandler::TriggerEvents(new EEventInt("EVENT_SCOREBOARD_ITEM_CLICKED", 0));
    ASSERT_NE(dynamic_cast<ViewStats *>(View::GetTopView()), nullptr);
    ShutDown();
    EXPECT_EQ(FormatWithThousandsSeparator(1234567), "1234567") << "the shut-down removes the separator source";
}

} // namespace
