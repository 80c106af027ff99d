// ViewMain: the main menu, the last view of the start-up chain and the view
// that stays at the bottom of the game for the rest of the run. It shows the
// title with the current player's name, the avatar, the legal line and the
// version; while no player has been named it keeps asking for a name (a
// name under which a player's files lie opens that player's own game). It
// saves after the first name, after the map and after the settings close
// over it, and closing it ends the program.
// It is also the game's dispatcher: from its construction to its
// destruction it turns the popup and screen-opening events raised anywhere
// into views pushed over the top view.
// The menu quits only on its own quit popup: the accept must answer the
// "QUIT_CONFIRM_TITLE" popup it opened, past that popup's opening, and any
// other popup closing over the menu withdraws an earlier accept.
#pragma once

#include <string>

#include "game/ui/screens/View.h"

class EEvent;
class GuiAvatar;
class GuiText;

class ViewMain : public View {
public:
    ViewMain() : View("ViewMain") {}
    // Clears g_viewMap and stops the menu's tweens.
    ~ViewMain() override;

    // Enables the loading indicator, builds "MAIN", subscribes the menu's
    // listeners, fills the legal line, version and title, starts the menu
    // music and shows the avatar.
    void init();
    // Dresses "AVATAR" from the player and shows it once the player has an
    // avatar; hides it otherwise.
    void RefreshAvatar();
    // The top-view update: reports a corrupt saved file once, and again
    // whenever more files have been moved aside since (a damaged score
    // table found by the scoreboard, say); else asks for a first name while
    // the default player is the recent one. Pending tips are not shown over
    // the menu.
    void Update() override;
    void OnViewClosed(View *closed) override;

    // [SECTION] Screen dispatch: the listeners, in their registration order
    // "EVENT_SHOW_MAP": only while the menu is on top; without an avatar the
    // avatar creator opens instead. Stops the menu music, raises the hunger
    // and rent events when due, hides the menu under the map and updates the
    // sidebar's home.
    void OnShowMap(EEvent *event);
    void OnShowSettings(EEvent *event);
    // The statistics of the event's character, else of the player.
    void OnShowStats(EEvent *event);
    // The newspaper with the event's headline and values; waits in the
    // popup queue while a popup shows.
    void OnShowNewspaper(EEvent *event);
    // The same with the prize headline.
    void OnShowNewspaperKnobel(EEvent *event);
    void OnShowScoreboard(EEvent *event);
    void OnShowAvatarCreator(EEvent *event);
    void OnShowProfileManager(EEvent *event);
    void OnShowTrophies(EEvent *event);
    // The trophy case once a trophy is won; before, a popup says it is
    // locked.
    void OnShowTrophiesFromMap(EEvent *event);
    // "EVENT_EXIT_GAME": asks whether to quit.
    void OnExitGame(EEvent *event);
    // "EVENT_POPUP_ACCEPT": notes the accept when it answers the quit popup
    // this menu opened, once that popup is past its opening.
    void OnPopupAccept(EEvent *event);
    // Waits in the popup queue while a popup shows, and over the challenge
    // victory screen unless the style is "CHOICE_AVATAR_YESNO"; else shows
    // the popup.
    void OnPopup(EEvent *event);
    void OnPopupCharacter(EEvent *event);
    void OnPopupNewJobs(EEvent *event);
    // The expert popup with the event's values.
    void OnShowExpertBonus(EEvent *event);
    void OnShowCredits(EEvent *event);
    void OnShowGuide(EEvent *event);
    // The guide when the self-help centre is on top or the player owns it;
    // else the popup that offers it.
    void OnGuideClicked(EEvent *event);
    void OnBetaDone(EEvent *event);

    bool quitConfirmed = false;
    bool corruptionReported = false;
    // How many files moved aside (StateFile::MovedAside) have been told of.
    size_t movedAsideReported = 0;
    // How many files that could not be moved aside have been told of.
    size_t notMovedReported = 0;

private:
    // The name typed on the first naming screen. A player whose files lie
    // in the folder (the list lost, or its recent name not valid) gets that
    // player's own game back, as choosing them on the profile screen does,
    // also when typed in other letters than the listed name's; any other
    // name becomes the unnamed player's.
    void TakeFirstName(const std::string &typed);
    // Queues the event while the top view shows a popup; true when queued.
    static bool QueueWhilePopupShows(const EEvent *event);
    // Fades the top view's dimmer to the alpha and pushes the view over it,
    // the top view staying drawn.
    static void ShowOverTop(View *view, float dimmerAlpha);
    // ShowOverTop for a view shown as a popup.
    static void ShowAsPopup(View *view);

    // The quit popup this menu opened and that has not closed yet; compared,
    // never followed.
    const View *quitPopup = nullptr;
    // "EVENT_EXIT_GAME" asked and its popup not built yet.
    bool quitAsked = false;

    // The template's element of that name and kind; null (one log line)
    // when "MAIN" lacks it.
    GuiText *FindText(const char *textName);
    // "TXT_TITLE" values: the "MAIN_PLAYER" line with the name (empty for
    // no name), empty, empty.
    void SetTitle(const std::string &playerName);
    // Restarts "mainmenu_loop", looping.
    static void PlayMenuMusic();
};
