#include "game/framework/HighScoreTable.h"

#include <initializer_list>
#include <vector>

#include "game/framework/Profile.h"
#include "tests/game/framework/SaveTestFixture.h"

namespace {

class HighScoreTableTest : public savetest::SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        start();
        HighScoreTable::Init(state);
        profile = ProfileManager::GetCurrentProfile();
    }
    void TearDown() override {
        HighScoreTable::Shutdown();
        SaveFixture::TearDown();
    }

    std::string file() const { return state + "/highscores.xml"; }

    // The current player's saved game with a player of that name and score.
    void finishGame(const std::string &name, int32_t score) {
        XMLData game;
        game.SetName("GAME");
        XMLData *player = game.AddChild("player");
        player->SetPropertyString("name", name);
        player->AddChild("score")->SetPropertyInt("current", score);
        game.Save(profile->GetSubFilePath("GAME").c_str(), true);
    }

    // A table file holding these scores in this order.
    void writeTable(std::initializer_list<int32_t> scores) {
        XMLData root;
        root.SetName("highscores");
        XMLData *profiles = root.AddChild("profiles");
        int n = 0;
        for (int32_t score : scores) {
            XMLData *player = profiles->AddChild("player");
            player->SetPropertyString("name", "old" + std::to_string(++n));
            player->AddChild("score")->SetPropertyInt("current", score);
        }
        root.Save(file().c_str(), false);
    }

    static std::vector<int32_t> scores() {
        HighScoreTable::Load();
        std::vector<int32_t> list;
        for (const HighScoreEntry &entry : HighScoreTable::GetEntries()) list.push_back(entry.score);
        return list;
    }

    Profile *profile = nullptr;
};

TEST_F(HighScoreTableTest, EmptyTableGivesPlaceOne) {
    finishGame("Ann", 300);
    EXPECT_EQ(HighScoreTable::AddScore(profile), 1);
    HighScoreTable::Load();
    auto entries = HighScoreTable::GetEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "Ann");
    EXPECT_EQ(entries[0].score, 300);
}

TEST_F(HighScoreTableTest, PlacesAgainstTheFile) {
    struct Case {
        std::initializer_list<int32_t> before;
        int32_t score;
        int32_t place;
        std::vector<int32_t> after;
    };
    const Case cases[] = {
        {{900, 700, 700, 500}, 700, 4, {900, 700, 700, 700, 500}},
        {{900, 800, 700, 600, 500}, 500, -1, {900, 800, 700, 600, 500}},
        {{900, 800, 700, 600, 500}, 550, 5, {900, 800, 700, 600, 550}},
        {{900, 800, 700, 600, 500, 400, 300}, 1000, 1, {1000, 900, 800, 700, 600}},
        {{900, 800, 700, 600, 500, 400, 300}, 100, -1, {900, 800, 700, 600, 500}},
    };
    for (const Case &c : cases) {
        writeTable(c.before);
        HighScoreTable::Init(state);
        finishGame("New", c.score);
        EXPECT_EQ(HighScoreTable::AddScore(profile), c.place) << c.score;
        EXPECT_EQ(scores(), c.after) << c.score;
    }
}

TEST_F(HighScoreTableTest, SecondGameOfARunSeesTheFirst) {
    finishGame("Ann", 500);
    EXPECT_EQ(HighScoreTable::AddScore(profile), 1);
    finishGame("Bob", 600);
    EXPECT_EQ(HighScoreTable::AddScore(profile), 1);
    EXPECT_EQ(scores(), (std::vector<int32_t>{600, 500}));
}

TEST_F(HighScoreTableTest, MissingFileBecomesAnEmptyTableAtOnce) {
    HighScoreTable::Load();
    EXPECT_TRUE(HighScoreTable::GetEntries().empty());
    XMLData reread;
    ASSERT_TRUE(reread.Load(file().c_str(), false));
    ASSERT_NE(reread.GetChild("profiles"), nullptr);
    EXPECT_EQ(reread.GetChild("profiles")->GetChildCount(), 0);
}

TEST_F(HighScoreTableTest, SavedGameWithoutPlayerOrScore) {
    writeTable({700});
    // No saved game at all: nothing added, the file kept.
    EXPECT_EQ(HighScoreTable::AddScore(profile), -1);
    EXPECT_EQ(scores(), (std::vector<int32_t>{700}));
    // A player without a score counts as 0.
    XMLData game;
    game.SetName("GAME");
    game.AddChild("player")->SetPropertyString("name", "Ann");
    game.Save(profile->GetSubFilePath("GAME").c_str(), true);
    EXPECT_EQ(HighScoreTable::AddScore(profile), 2);
    EXPECT_EQ(scores(), (std::vector<int32_t>{700, 0}));
}

TEST_F(HighScoreTableTest, ResetEmptiesTheFile) {
    writeTable({900, 800});
    HighScoreTable::Load();
    HighScoreTable::Reset();
    EXPECT_TRUE(HighScoreTable::GetEntries().empty());
    EXPECT_TRUE(scores().empty());
}

} // namespace
