// SaveRequest: how one part of the player's data is stored by a Profile
// (inside the player file, or in a file of its own).
// Beside it, the game's save points:
//  - g_saveRequest: the one request the game saves with; the run slot names
//    it "GAME", in a file of its own (InitGameSaveRequest);
//  - g_savesEnabled: true at start; the "EVENT_DISABLE_SAVES" listener
//    (DisableSaves, subscribed by SubscribeDisableSaves) clears it for the
//    rest of the run;
//  - SaveGameIfEnabled: what every save point does (map screen, main menu,
//    avatar creator, profile screens).
// Main thread only.
#pragma once

#include <string>
#include <utility>

class EEvent;

class SaveRequest {
public:
    SaveRequest(bool replace, bool ownFile, std::string name, bool eraseOnSave);

    void SetReplace(bool flag) { replace = flag; }
    void SetOwnFile(bool flag) { ownFile = flag; }
    void SetEraseOnSave(bool flag) { eraseOnSave = flag; }
    void SetName(std::string text) { name = std::move(text); }

    bool GetReplace() const { return replace; }
    bool GetOwnFile() const { return ownFile; }
    bool GetEraseOnSave() const { return eraseOnSave; }
    std::string GetName() const { return name; }

private:
    // Only when ownFile is false: true replaces the earlier copy of the part
    // inside the player file, false adds another copy.
    bool replace;
    // True stores the part in a sub-file listed under the player's SUBFILES.
    bool ownFile;
    // The part's name, and the name of the saved document's root element.
    std::string name;
    // While true, every later save backs the old sub-file up first.
    bool eraseOnSave;
};

// [SECTION] The game's save points

// Holds replace false, own file false, an empty name and erase-on-save true
// until InitGameSaveRequest.
extern SaveRequest g_saveRequest;
extern bool g_savesEnabled;

// The run slot, before its loop: the part "GAME" in a file of its own,
// backed up while it is rewritten.
void InitGameSaveRequest();
// The listener of "EVENT_DISABLE_SAVES": clears g_savesEnabled.
void DisableSaves(EEvent *event);
// Subscribes DisableSaves; the data loader calls it once.
void SubscribeDisableSaves();
// When saves are enabled: hands g_saveRequest to the current profile and
// saves it with the profile list (ProfileManager::Save). True when it saved;
// a save that failed posts "NOTIFY_SAVE_FAILED" with the reason and the
// state folder, and the game goes on.
bool SaveGameIfEnabled();
// Tells the player that a state file could not be written, as a failed
// save is told: "NOTIFY_SAVE_FAILED" with the reason (an errno) and the
// folder of the file.
void NotifySaveFailed(int error, const std::string &file);
// Saves enabled again and the request back to its start values (tests).
void ResetSaveRequests();
