#include "game/sim/characters/UnlockedHeads.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include "game/framework/Debug.h"
#include "game/framework/Notification.h"
#include "game/framework/SaveRequest.h"
#include "game/framework/SharedConstants.h"
#include "game/framework/StateFile.h"
#include "game/framework/XMLData.h"

std::vector<std::string> UnlockedHeads::heads;
std::string UnlockedHeads::path;

void UnlockedHeads::Load(const std::string &statePath) {
    path = statePath + "/npcheads.xml";
    // No file yet (no head unlocked) is no fault; one that does not load is
    // moved aside rather than replaced at the next unlock.
    std::unique_ptr<XMLData> document(StateFile::Load(path, false, "UnlockedHeads"));
    heads = document ? XMLData::GetStringVector(document.get()) : std::vector<std::string>();
}

bool UnlockedHeads::IsUnlocked(const std::string &headID) {
    return std::find(heads.begin(), heads.end(), headID) != heads.end();
}

void UnlockedHeads::Unlock(const std::string &headID) {
    if (IsUnlocked(headID)) return;
    heads.push_back(headID);
    // Posted first: each notice replaces the one before, and a failed write
    // is the one to stay in view.
    Notification::Notify("NOTIFY_HEAD_UNLOCKED", true);
    Save();
}

void UnlockedHeads::Save() {
    if (path.empty()) {
        DebugPrint(kChannelError, "UnlockedHeads::Save()  No file to write the heads to\n");
        return;
    }
    XMLData document;
    document.SetName("UnlockedHeads");
    XMLData::AddStringVector(&document, heads);
    if (!document.Save(path.c_str(), false)) NotifySaveFailed(errno, path);
}

void UnlockedHeads::Reset() {
    heads.clear();
    path.clear();
}
