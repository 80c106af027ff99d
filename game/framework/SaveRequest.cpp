#include "game/framework/SaveRequest.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "game/framework/EventHandler.h"
#include "game/framework/Notification.h"
#include "game/framework/Profile.h"
#include "game/framework/ProfileManager.h"

SaveRequest::SaveRequest(bool theReplace, bool theOwnFile, std::string theName, bool theEraseOnSave)
    : replace(theReplace), ownFile(theOwnFile), name(std::move(theName)), eraseOnSave(theEraseOnSave) {}

// [SECTION] The game's save points

SaveRequest g_saveRequest(false, false, "", true);
bool g_savesEnabled = true;

void InitGameSaveRequest() {
    g_saveRequest.SetName("GAME");
    g_saveRequest.SetReplace(false);
    g_saveRequest.SetEraseOnSave(true);
    g_saveRequest.SetOwnFile(true);
}

void DisableSaves(EEvent *) {
    g_savesEnabled = false;
}

void SubscribeDisableSaves() {
    EventHandler::appendStaticCallback("EVENT_DISABLE_SAVES", &DisableSaves);
}

bool SaveGameIfEnabled() {
    if (!g_savesEnabled) return false;
    ProfileManager::GetCurrentProfile()->SetSaveRequest(&g_saveRequest);
    if (ProfileManager::Save()) return true;
    // A full disk or a folder turned read-only does not end the game: the
    // player is told why and where, plays on, and the next save point tries
    // again over files that are still whole.
    NotifySaveFailed(ProfileManager::GetSaveError(), ProfileManager::GetPrefix());
    return false;
}

void NotifySaveFailed(int error, const std::string &file) {
    std::string folder = file;
    size_t slash = folder.rfind('/');
    if (slash != std::string::npos) folder.resize(slash);
    Notification::Notify("NOTIFY_SAVE_FAILED", false, std::strerror(error ? error : EIO), folder, "");
}

void ResetSaveRequests() {
    g_savesEnabled = true;
    g_saveRequest = SaveRequest(false, false, "", true);
}
