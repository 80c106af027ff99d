#include "game/sim/characters/UnlockedHeads.h"

#include <algorithm>

#include "game/framework/Debug.h"
#include "game/framework/Notification.h"
#include "game/framework/SharedConstants.h"
#include "game/framework/XMLData.h"

std::vector<std::string> UnlockedHeads::heads;
std::string UnlockedHeads::path;

namespace {
} // namespace

void UnlockedHeads::Load(const std::string &statePath) {
    path = statePath + "/npcheads.xml";
    XMLData document;
    document.Load(path.c_str(), false);
    heads = XMLData::GetStringVector(&document);
}

bool UnlockedHeads::IsUnlocked(const std::string &headID) {
    return std::find(heads.begin(), heads.end(), headID) != heads.end();
}

void UnlockedHeads::Unlock(const std::string &headID) {
    if (IsUnlocked(headID)) return;
    heads.push_back(headID);
    Save();
    Notification::Notify("NOTIFY_HEAD_UNLOCKED", true);
}

void UnlockedHeads::Save() {
    if (path.empty()) {
        DebugPrint(kChannelNPC, "UnlockedHeads::Save()  No file to write the heads to\n");
        return;
    }
    XMLData document;
    document.SetName("UnlockedHeads");
    XMLData::AddStringVector(&document, heads);
    document.Save(path.c_str(), false);
}

void UnlockedHeads::Reset() {
    heads.clear();
    path.clear();
}
