// ViewMain: the main menu, the last view of the start-up chain and the view
// that stays at the bottom of the game for the rest of the run. It shows the
// title with the current player's name, the avatar, the legal line and the
// version; while no player has been named it keeps asking for a name. It
// saves after the first name, after the map and after the settings close
// over it, and closing it ends the program.
// The menu quits only on its own quit popup: the accept must answer a
// "QUIT_CONFIRM_TITLE" popup, and any other popup closing over the menu
// withdraws an earlier accept.
#pragma once

#include <string>

#include "game/app/View.h"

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
    // The top-view update: reports a corrupt saved file once, else asks for
    // a first name while the default player is the recent one. Pending tips
    // are not shown over the menu.
    void Update() override;
    void OnViewClosed(View *closed) override;

    // "EVENT_EXIT_GAME": asks whether to quit.
    void OnExitGame(EEvent *event);
    // "EVENT_POPUP_ACCEPT": notes the accept when it answers the quit popup.
    void OnPopupAccept(EEvent *event);

    bool quitConfirmed = false;
    bool corruptionReported = false;
    // The quit popup has been asked for and not yet closed.
    bool quitAsked = false;

private:
    // The template's element of that name and kind; null (one log line)
    // when "MAIN" lacks it.
    GuiText *FindText(const char *textName);
    // "TXT_TITLE" values: the name, empty, empty.
    void SetTitle(const std::string &playerName);
    // Restarts "mainmenu_loop", looping.
    static void PlayMenuMusic();
};
