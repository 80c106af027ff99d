// KDisplay: the process-wide services that need the game window:
//  - the open game window and whether the engine hides the mouse cursor;
//  - the single-instance rule (one game per state folder), which brings the
//    running game's window forward for a later start;
//  - the message box and the report dialog, shown through the window system
//    with the cursor and full screen set aside.
// Defined in KDisplay.cpp; the renderer choice and its factories are in
// KRenderer.h.
#pragma once

#include <string>

class KWindowD3D9;

class KDisplay {
public:
    // True when another instance runs for the state folder (stateFolder):
    // this start is to end; it was asked to come to the front unless
    // getInstanceFinding says why not. Otherwise this process becomes the
    // instance others find, or, when it cannot take part in the check,
    // runs without it (getInstanceFinding says why).
    static bool activateRunningInstance(const char *gameName);
    // What the check found, in words for the player; "" when there is
    // nothing to tell (this is the folder's game, or it handed over).
    static std::string getInstanceFinding();
    // The class name formed by activateRunningInstance ("" before).
    static const char *getInstanceClassName();
    // Brings the game to the front for every pending request of a later
    // start; the number of requests.
    static int pollInstanceRequests();

    static int messageBox(const char *caption, const char *text);
    static int showReportDialog(const char *message, const char *firstButton, const char *caption,
                                const char *secondButton);

    // Set by the input code while the engine hides the mouse cursor.
    static bool cursorHidden;
    // The open game window, or null.
    static KWindowD3D9 *gameWindow;
    // The running game's state folder (the game points it at its own), or
    // null before there is a game.
    static const char *stateFolder;
};
