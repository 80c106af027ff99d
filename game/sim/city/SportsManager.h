// SportsManager: the stadium's club, its games and seasons. One game a day
// while the stadium is open, either watched by the player (the stadium's
// view calls playGame(true)) or played by the daily step; nine games make a
// season. Each game's result is drawn one game ahead (pendingWin). Results
// reach the player as phone calls, alerts or the newspaper, and set the
// player's last-game fields.
#pragma once

#include <cstdint>
#include <vector>

#include "game/sim/city/ICityManager.h"

class XMLData;

class SportsManager : public ICityManager {
public:
    static constexpr int32_t kGamesPerSeason = 9;
    static constexpr int32_t kWinsForSeason = 5;
    // Games watched in a season that make the player a super fan.
    static constexpr int32_t kSuperFanGames = 5;

    // Draws pendingWin for the current day, then reads the saved element
    // when there is one.
    explicit SportsManager(XMLData *element = nullptr);
    ~SportsManager() override;

    // A missing property keeps its field; a missing "record" child keeps the
    // record empty.
    void load(XMLData *element);
    void save(XMLData *parent) override;
    template <class Io, class Self> static void Fields(Io &io, Self &self) {
        io.Value("season", self.season);
        io.Value("game", self.game);
        io.Value("numGamesWon", self.numGamesWon);
        io.Value("numSeasonsWon", self.numSeasonsWon);
        io.Value("gamesWatchedThisSeason", self.gamesWatchedThisSeason);
        io.Value("pendingWin", self.pendingWin);
        io.Value("gamePlayedToday", self.gamePlayedToday);
        io.Child("record", [&](auto &games) { games.List(self.record); });
    }
    // With the stadium open: plays the day's game unwatched (nothing when
    // the player watched it already), then clears gamePlayedToday for the
    // next day. A locked stadium does nothing.
    void advanceDay() override;

    // Plays the day's game once a day and returns its result (true for a
    // win); a second call on one day only returns the result drawn next.
    bool playGame(bool watched);

    bool isSuperFan() const { return gamesWatchedThisSeason >= kSuperFanGames; }

    int32_t gamesWatchedThisSeason = 0;
    bool gamePlayedToday = false;
    // Finished seasons; the running one is season + 1.
    int32_t season = 0;
    // Games played in the running season.
    int32_t game = 0;
    bool pendingWin = false;
    int32_t numGamesWon = 0;
    int32_t numSeasonsWon = 0;
    // The running season's games in order: 1 a win, 0 a loss.
    std::vector<int32_t> record;

private:
    // Late in the game (days 83 to 101) a club with no more wins than losses
    // wins its next game; otherwise a coin flip.
    bool drawNextResult() const;
    // The season's end after its last game.
    void endSeason(bool won, bool watched);
};

// The city's sports manager; null while no city exists.
extern SportsManager *g_sportsManager;
