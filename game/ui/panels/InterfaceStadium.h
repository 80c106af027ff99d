// InterfaceStadium: the stadium's panel ("bldg_stadium", layout "stadium").
// The container "stats" shows the home team's season: the record of wins
// and losses, the seasons won, the games the player still has to watch to
// become a superfan and the games left in the season, and at a season's end
// whether the championship was won. The container "watch" holds the ticket
// button, which the stadium screen swaps for the skip button of "skip"
// while a game is shown. The panel listens to nothing: the stadium screen
// calls it around a watched game. Main thread only.
#pragma once

#include <cstdint>

#include "game/ui/panels/Interface.h"

class InterfaceStadium : public Interface {
public:
    explicit InterfaceStadium(KUIElement *parentElement);
    ~InterfaceStadium() override;
    InterfaceStadium(const InterfaceStadium &) = delete;
    InterfaceStadium &operator=(const InterfaceStadium &) = delete;

    void init();
    // The season's figures and whether today's game can still be watched.
    void Refresh();
    // Hides the watch button and shows the skip button.
    void ShowSkip();
    // The way back.
    void ShowWatch();
    // The season is over: the record and games texts give way to the
    // championship's outcome.
    void ShowGameResult(bool won);

private:
    GuiText *Text(const char *containerName, const char *textName);
};
