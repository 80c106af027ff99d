// ViewProfile: the profile screen ("PROFILE"). A scrolling column of one
// button per profile (name, head and job title), and a panel for the running
// player (avatar, four trait meters, name, job title).
//  - Choosing a profile saves the running game, loads the chosen player's
//    saved game into a new city and saves it at once.
//  - New names come from a ViewNewProfile pushed over the screen; they are
//    checked for duplicates (ignoring case) once it has closed. While the
//    default player is recent, the new-profile screen comes back after any
//    view above this one closes.
//  - Deleting asks first; only this screen's own confirmation, answered
//    once it has opened, deletes.
//  - Only names of the profile list or names that passed the player-name
//    rule reach the profile manager from here.
//  - The back button or Escape closes the screen, back to the main menu.
// Every save goes through SaveGameIfEnabled. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "game/ui/screens/View.h"

class EEvent;
class GuiButton;
class GuiGridArea;
class GuiScrollbox;
class XMLData;

class ViewProfile : public View {
public:
    // Builds the screen; the caller pushes it.
    ViewProfile();
    ~ViewProfile() override;

    void init();
    // The screen has no per-frame work.
    void Update() override {}
    // Escape, on release, closes the screen as the back button does.
    void OnKey(int32_t keyCode, bool released) override;
    void OnViewClosed(View *closed) override;

    // One button per listed profile, in the list's order, then a save.
    void RebuildProfileList();
    // The running player's avatar, meters, name and job title.
    void UpdatePlayerPanel();

    // "EVENT_SELECT_THIS_PROFILE" (an EEventString with the name).
    void OnSelectThisProfile(EEvent *event);
    void OnNew(EEvent *event);
    void OnRename(EEvent *event);
    void OnDelete(EEvent *event);
    void OnSelect(EEvent *event);
    void OnPopupAccept(EEvent *event);

    // Loads the recent player's saved game into a new city (the main menu's
    // naming uses it too).
    static void ReplaceCityWithRecentPlayer();

    // The most profiles the list takes.
    static constexpr int kMaxProfiles = 10;

    // [SECTION] Fields
    std::string selectedName;
    GuiGridArea *profileList = nullptr;
    GuiScrollbox *scrollBox = nullptr;
    std::map<std::string, GuiButton *> profileButtons;
    bool renaming = false;
    // Set while this screen's delete confirmation is raised and unanswered.
    bool confirmPending = false;

private:
    // Reads another player's saved "player" element into the button: job
    // title, and head and skin when an avatar was made. Returns the job title.
    static std::string ShowStoredPlayer(GuiButton *button, XMLData *player);
    // Shows or hides the button's "background" and "selected".
    static void MarkSelected(GuiButton *button, bool selected);
    // Pushes a new-profile screen over this one, dimmed.
    void PushNewProfile(const std::string &initialName);
    // True when the name is exactly one of the profile list.
    static bool IsListed(const std::string &name);
};
