// The stadium's club: one game a day, the draw ahead of each game, the
// season's end with its news, the super fan, and the saved fields.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/framework/EEvents.h"
#include "tests/game/sim/city/CityTestSupport.h"

namespace {

using namespace citytest;

class SportsManagerTest : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        BuildCity();
    }
    // One game of a set result on a new day.
    static bool Play(bool win, bool watched) {
        SportsManager &s = *g_sportsManager;
        s.gamePlayedToday = false;
        s.pendingWin = win;
        return s.playGame(watched);
    }
    // Plays results[i] for each game, watched or not.
    static void PlayAll(const std::vector<bool> &results, bool watched) {
        for (bool win : results)
            Play(win, watched);
    }
};

TEST_F(SportsManagerTest, WatchingThenEndingTheDayPlaysOneGame) {
    SportsManager &s = *g_sportsManager;
    s.pendingWin = true;
    EXPECT_TRUE(s.playGame(true));
    EXPECT_TRUE(s.gamePlayedToday);
    // The second call on the same day only answers the next game's draw.
    s.pendingWin = false;
    EXPECT_FALSE(s.playGame(true));
    s.advanceDay();
    EXPECT_EQ(s.game, 1);
    EXPECT_EQ(s.numGamesWon, 1);
    EXPECT_EQ(s.gamesWatchedThisSeason, 1);
    EXPECT_EQ(s.record, std::vector<int32_t>{1});
    EXPECT_FALSE(s.gamePlayedToday);

    s.advanceDay();
    EXPECT_EQ(s.game, 2);
    EXPECT_EQ(s.gamesWatchedThisSeason, 1);
}

TEST_F(SportsManagerTest, LockedStadiumPlaysNoGameAndKeepsTheDaysFlag) {
    SportsManager &s = *g_sportsManager;
    g_buildingManager->setLockedOne("bldg_stadium", true);
    for (bool playedToday : {false, true}) {
        s.gamePlayedToday = playedToday;
        s.advanceDay();
        EXPECT_EQ(s.game, 0);
        EXPECT_EQ(s.gamePlayedToday, playedToday);
    }
}

TEST_F(SportsManagerTest, LateInTheGameAClubNotAheadWinsItsNextGame) {
    // A new manager draws for the current day with no games played.
    struct DayCase {
        int32_t day;
        bool alwaysWins;
    };
    for (const DayCase &c : {DayCase{83, true}, DayCase{101, true}, DayCase{82, false}, DayCase{102, false},
                             DayCase{0, false}}) {
        g_currentDay = c.day;
        int wins = 0;
        for (int i = 0; i < 40; ++i)
            wins += SportsManager().pendingWin ? 1 : 0;
        if (c.alwaysWins)
            EXPECT_EQ(wins, 40) << "day " << c.day;
        else
            EXPECT_TRUE(wins > 0 && wins < 40) << "day " << c.day << ": a coin flip, " << wins << " of 40";
    }

    // On day 90, after a game that leaves the club level (2 of 4) the next
    // is a win; after one that leaves it ahead (3 of 4) a coin flip.
    g_currentDay = 90;
    SportsManager &s = *g_sportsManager;
    int aheadWins = 0;
    for (int i = 0; i < 40; ++i) {
        for (bool lastWon : {false, true}) {
            s.game = 3;
            s.numGamesWon = 2;
            s.record = {1, 1, 0};
            Play(lastWon, true);
            if (!lastWon)
                EXPECT_TRUE(s.pendingWin);
            else
                aheadWins += s.pendingWin ? 1 : 0;
        }
    }
    EXPECT_TRUE(aheadWins > 0 && aheadWins < 40) << aheadWins;
}

TEST_F(SportsManagerTest, FiveWinsWinTheSeasonAndFourLoseIt) {
    SportsManager &s = *g_sportsManager;
    EventLog log({"EVENT_ALERT_ADDED", "EVENT_SHOW_NEWSPAPER", "EVENT_PHONE_ADDED"});
    g_player->watchingGame = 3;

    PlayAll({true, false, true, false, true, false, true, false}, false);
    EXPECT_EQ(s.record, (std::vector<int32_t>{1, 0, 1, 0, 1, 0, 1, 0}));
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(g_player->lastGameWon);
    EXPECT_FALSE(g_player->lastGameSeasonWon);

    Play(true, false); // the fifth win, the ninth game
    EXPECT_EQ(s.numSeasonsWon, 1);
    EXPECT_EQ(s.season, 1);
    EXPECT_EQ(s.game, 0);
    EXPECT_EQ(s.numGamesWon, 0);
    EXPECT_TRUE(s.record.empty());
    EXPECT_TRUE(g_player->lastGameWon);
    EXPECT_TRUE(g_player->lastGameSeasonWon);
    EXPECT_EQ(g_player->watchingGame, 3);
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.Last<EEventAlert>("EVENT_ALERT_ADDED")->GetAlert(), AlertRecord(501, "NEWS_SPORTS_WIN"));

    log.Clear();
    PlayAll({true, true, true, true, false, false, false, false, false}, false);
    EXPECT_EQ(s.numSeasonsWon, 1);
    EXPECT_EQ(s.season, 2);
    EXPECT_FALSE(g_player->lastGameWon);
    EXPECT_FALSE(g_player->lastGameSeasonWon);
    EXPECT_EQ(g_player->watchingGame, 0);
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.Last<EEventAlert>("EVENT_ALERT_ADDED")->GetAlert(), AlertRecord(500, "NEWS_SPORTS_LOSS"));
}

TEST_F(SportsManagerTest, SuperFanGetsCallsAndTheNewspaperAndStaysOne) {
    SportsManager &s = *g_sportsManager;
    EventLog log({"EVENT_ALERT_ADDED", "EVENT_SHOW_NEWSPAPER", "EVENT_PHONE_ADDED"});
    PlayAll({true, true, true, true, true}, true);
    EXPECT_TRUE(s.isSuperFan());
    EXPECT_TRUE(log.events.empty()) << "watched games raise nothing";

    PlayAll({true, false, true}, false);
    std::vector<int32_t> calls;
    for (const auto &event : log.events)
        calls.push_back(static_cast<EEventAlert *>(event.get())->GetAlert().type);
    EXPECT_EQ(calls, (std::vector<int32_t>{202, 203, 202}));
    EXPECT_EQ(log.Last<EEventAlert>("EVENT_PHONE_ADDED")->GetAlert(), AlertRecord(202));

    log.Clear();
    Play(false, false); // the ninth game: 7 wins
    EXPECT_EQ(log.Count("EVENT_ALERT_ADDED"), 0u);
    EXPECT_EQ(log.Count("EVENT_PHONE_ADDED"), 1u);
    auto *news = log.Last<EEventStringAndVariables>("EVENT_SHOW_NEWSPAPER");
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->GetString(), "NEWS_SPORTS_WIN");
    EXPECT_TRUE(news->GetValues().empty());
    EXPECT_EQ(s.gamesWatchedThisSeason, 5);

    // Still a super fan in the next season: a lost season brings the loss
    // newspaper.
    log.Clear();
    PlayAll(std::vector<bool>(9, false), false);
    news = log.Last<EEventStringAndVariables>("EVENT_SHOW_NEWSPAPER");
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->GetString(), "NEWS_SPORTS_LOSS");
    EXPECT_EQ(s.gamesWatchedThisSeason, 5);
}

TEST_F(SportsManagerTest, WatchedSeasonEndRaisesNothingAndAFewWatchedGamesAreForgotten) {
    SportsManager &s = *g_sportsManager;
    EventLog log({"EVENT_ALERT_ADDED", "EVENT_SHOW_NEWSPAPER", "EVENT_PHONE_ADDED"});
    for (int32_t watched : {2, 4, 7}) {
        s.gamesWatchedThisSeason = watched;
        s.game = 8;
        s.numGamesWon = 2;
        Play(true, true);
        EXPECT_EQ(s.game, 0);
        EXPECT_EQ(s.gamesWatchedThisSeason, watched + 1 >= 5 ? watched + 1 : 0);
    }
    EXPECT_TRUE(log.events.empty());

    s.gamesWatchedThisSeason = 4;
    s.game = 8;
    Play(true, false);
    EXPECT_EQ(s.gamesWatchedThisSeason, 0);
}

TEST_F(SportsManagerTest, HundredOpenDaysEndElevenSeasons) {
    SportsManager &s = *g_sportsManager;
    for (int day = 0; day < 100; ++day) {
        ++g_currentDay;
        s.advanceDay();
    }
    EXPECT_EQ(s.season, 11);
    EXPECT_EQ(s.game, 1);
    EXPECT_EQ(s.record.size(), 1u);
    EXPECT_FALSE(s.gamePlayedToday);
}

TEST_F(SportsManagerTest, SavedFieldsComeBack) {
    SportsManager &s = *g_sportsManager;
    PlayAll({true, false, true}, true);
    s.season = 4;
    s.numSeasonsWon = 2;
    s.pendingWin = true;
    s.gamePlayedToday = true;

    XMLData root;
    s.save(&root);
    XMLData *element = root.GetChildWithProperty("manager", "type", "sports");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetProperty("pendingWin"), "TRUE");
    EXPECT_EQ(element->GetProperty("game"), "3");

    g_currentDay = 0;
    SportsManager loaded(element);
    EXPECT_EQ(loaded.season, 4);
    EXPECT_EQ(loaded.game, 3);
    EXPECT_EQ(loaded.numGamesWon, 2);
    EXPECT_EQ(loaded.numSeasonsWon, 2);
    EXPECT_EQ(loaded.gamesWatchedThisSeason, 3);
    EXPECT_TRUE(loaded.pendingWin);
    EXPECT_TRUE(loaded.gamePlayedToday);
    EXPECT_EQ(loaded.record, (std::vector<int32_t>{1, 0, 1}));

    // An element with no fields keeps the constructor's values.
    g_currentDay = 90;
    std::unique_ptr<XMLData> bare(ParseXML("<manager type=\"sports\"/>"));
    SportsManager fresh(bare.get());
    EXPECT_EQ(fresh.season, 0);
    EXPECT_TRUE(fresh.pendingWin);
    EXPECT_TRUE(fresh.record.empty());
}

} // namespace
