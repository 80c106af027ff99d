// ViewBuildingStadium: the building screen of the stadium. The city's team
// plays one game a day, nine to a season. With a ticket the player watches
// today's game: the jumbotron ("screen" of the template "BLDG_STADIUM")
// slides down and plays the result, and when its result animation ends the
// result reaches the player (the game's record, paying the ticket), the
// phone, the newspaper, the challenges and the trophies. While the show
// runs the tab row is disabled and hidden, so the player stays. A companion
// who came along watches too. The result's notice, the watch button and
// the tab row come back once the jumbotron has gone up again, so that the
// notice is never laid on it. The panel (InterfaceStadium) shows the
// season and the watch and skip buttons. Main thread only.
#pragma once

#include <string>

#include "game/ui/screens/city/ViewBuilding.h"

class EEvent;
class GuiScreenShow;
class InterfaceStadium;

class ViewBuildingStadium : public ViewBuilding {
public:
    ViewBuildingStadium(Character *companion, const std::string &theBuildingId);
    ~ViewBuildingStadium() override;

    void init();
    // "EVENT_STADIUM_WATCH_GAME": buys into today's game when the cash
    // covers the ticket, else the cost popup.
    void OnWatchGame(EEvent *event);
    // "EVENT_STADIUM_SKIP_WATCHING": lifts the jumbotron at once; the result
    // still arrives when its animation ends.
    void OnSkipWatching(EEvent *event);
    // "EVENT_ANIM_JUMBOTRON_RESULT_COMPLETE": the game's consequences.
    void OnJumbotronResultComplete(EEvent *event);
    // The win or loss notification and the panel back to watching.
    void ShowGameOutcome();
    // "EVENT_ANIM_SCREEN_DOWN_DONE" / "EVENT_ANIM_SCREEN_UP_DONE": once the
    // jumbotron is up, the outcome of a game that has ended.
    void OnScreenMoved(EEvent *event);

    // Owned by the element tree.
    InterfaceStadium *stadiumPanel = nullptr;
    bool gameWon = false;
    // The game watched last was the season's ninth.
    bool seasonOver = false;
    bool watchSkipped = false;
    bool championshipWon = false;
    // The game has ended and its outcome waits for the jumbotron to go up.
    bool outcomePending = false;

private:
    GuiScreenShow *Jumbotron();
    void SetTabRowShown(bool on);
    // The outcome and the tab row, when a game has ended and the jumbotron
    // is up (or missing).
    void ShowOutcomeOnceUp();
};
