// Profile: the player file, the sub-files of its parts, and the order of a
// save (see Profile.h).
//
//  [SECTION] Paths   every path goes through PathOf, which refuses names
//                    that fail the profile name rule
//  [SECTION] Reading the player file, sub-files, copies of stored parts
//  [SECTION] Writing storing a part, saving, erasing, renaming
#include "game/framework/Profile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "game/framework/Debug.h"
#include "game/framework/ISaveable.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/SaveRequest.h"
#include "game/framework/StateFile.h"
#include "game/framework/XMLData.h"

namespace {

// The saved game, the one part the program keeps in a file of its own.
constexpr const char *kGamePart = "GAME";
// The sub-files this run loaded or wrote, by path: the only ones a save may
// replace.
std::set<std::string> filesOfThisRun;

// Part names come from the program ("GAME") or from a player file's
// SUBFILES; only plain names may become part of a path.
bool isSafePartName(const std::string &part) {
    if (part.empty() || part.size() > 64) return false;
    for (unsigned char c : part) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!plain) return false;
    }
    return true;
}

} // namespace

Profile::Profile(std::string playerName) : name(std::move(playerName)) {
    document = new XMLData();
    document->SetName("PROFILE");
    document->AddChild("NAME")->SetValueString(name);
    document->AddChild("SUBFILES");
    document->AddChild("DATA");
}

Profile::~Profile() {
    delete document;
}

// [SECTION] Paths

std::string Profile::PathOf(const std::string &player, const std::string &tail) {
    std::string prefix = ProfileManager::GetPrefix();
    if (prefix.empty() || !ProfileManager::IsValidProfileName(player)) return "";
    return prefix + player + tail;
}

std::string Profile::GetSubFileName(const std::string &part) const {
    if (!ProfileManager::IsValidProfileName(name) || !isSafePartName(part)) return "";
    return name + "__" + part + ".xml";
}

std::string Profile::GetSubFilePath(const std::string &part) const {
    if (!isSafePartName(part)) return "";
    return PathOf(name, "__" + part + ".xml");
}

std::string Profile::GetFilePath(const std::string &fileName) const {
    return PathOf(fileName.empty() ? name : fileName, ".xml");
}

// A loaded player file that lacks one of its sections gets it back, so a
// save never stands on a missing element.
XMLData *Profile::Section(const char *section) {
    XMLData *node = document->GetChild(section);
    return node ? node : document->AddChild(section);
}

// [SECTION] Reading

void Profile::Load() {
    std::string path = GetFilePath("");
    // A profile not saved yet, or one whose file was damaged, keeps its
    // fresh document. A file that reads but holds no player document (an
    // empty file passes the checksum) counts as damaged.
    if (path.empty()) return;
    if (XMLData *loaded = StateFile::Load(path, true, "PROFILE")) {
        delete document;
        document = loaded;
    }
}

XMLData *Profile::ReadSubFile(const std::string &part) {
    std::string path = GetSubFilePath(part);
    if (path.empty()) return nullptr;
    // A part never stored (a profile without a saved game) is no fault.
    return StateFile::Load(path, true, part.c_str());
}

XMLData *Profile::LoadSubFile(const std::string &part) {
    XMLData *loaded = ReadSubFile(part);
    if (loaded) filesOfThisRun.insert(GetSubFilePath(part));
    return loaded;
}

bool Profile::GetData(const std::string &element, XMLData *destination, bool fromSubFile,
                      const std::string &part) {
    if (!destination) return false;
    // A copy for a look (a scoreboard, another player's button) is no load:
    // the city in memory does not come from it.
    XMLData *file = fromSubFile ? ReadSubFile(part) : nullptr;
    XMLData *source = fromSubFile ? file : document->GetChild("DATA");
    if (!source) return false;
    // Found first, copied after: the destination may lie inside the source.
    std::vector<XMLData *> found;
    for (XMLData *child = source->GetChild(element.c_str()); child;
         child = source->NextChildNamed(element.c_str()))
        found.push_back(child);
    for (XMLData *child : found)
        destination->AppendCopy(child);
    delete file;
    return !found.empty();
}

// [SECTION] Writing

void Profile::SetData(XMLData *root, SaveRequest *saveRequest) {
    if (!root || !saveRequest) return;
    if (saveRequest->GetOwnFile()) {
        std::string part = saveRequest->GetName();
        std::string path = GetSubFilePath(part);
        if (path.empty()) {
            DebugError(false, "Profile::SetData()  Cannot store part '%s' of profile '%s'", part.c_str(),
                       name.c_str());
            return;
        }
        Section("SUBFILES")
            ->ReplaceChild(part.c_str())
            ->SetPropertyBool("ERASE_ON_SAVE", saveRequest->GetEraseOnSave());
        int32_t start = KMiscTools::readClockMs();
        if (root->Save(path.c_str(), true))
            filesOfThisRun.insert(path);
        else if (saveError == 0)
            saveError = errno ? errno : EIO;
        DebugPrint(kChannelDebug, "Profile::SetData... Save took %i ms\n", KMiscTools::readClockMs() - start);
    } else if (saveRequest->GetReplace()) {
        Section("DATA")->ReplaceChildWithCopy(root);
    } else {
        Section("DATA")->AddCopyOf(root);
    }
}

bool Profile::Save() {
    saveError = 0;
    std::string path = GetFilePath("");
    if (!request || path.empty()) {
        // Without a request no part would be written again, so backing the
        // sub-files up and erasing them would lose the saved game.
        DebugPrint(kChannelError, "Profile::Save()  Nothing saved for profile '%s'", name.c_str());
        return true;
    }
    // The sub-files marked "ERASE_ON_SAVE", read from the entries as they are
    // at each step: the save renews the entry of its own part.
    auto erasedOnSave = [this]() {
        std::vector<std::string> paths;
        XMLData *subFiles = Section("SUBFILES");
        for (XMLData *entry = subFiles->FirstChild(); entry; entry = subFiles->NextChild()) {
            bool erase = false;
            if (entry->HasProperty("ERASE_ON_SAVE")) entry->GetPropertyBool("ERASE_ON_SAVE", erase);
            std::string subFile = GetSubFilePath(entry->GetName());
            if (erase && !subFile.empty()) paths.push_back(subFile);
        }
        return paths;
    };
    // The part this save writes again keeps its file until the new one
    // replaces it in one step, so a save cut short never loses the game.
    const std::string ownPart = GetSubFilePath(request->GetName());
    auto listed = [&erasedOnSave](const std::string &subFile) {
        for (const std::string &marked : erasedOnSave())
            if (marked == subFile) return true;
        return false;
    };
    if (!ownPart.empty() && !KeepAsideWhatMayNotBeReplaced(ownPart, listed(ownPart))) {
        saveError = errno ? errno : EIO;
        return false;
    }
    // The program writes no other part: one marked for erasing comes from a
    // player file written elsewhere or edited, and is kept, out of the way.
    for (const std::string &subFile : erasedOnSave())
        if (subFile != ownPart && !XMLData::NeverWritten(subFile)) StateFile::MoveAside(subFile, "unknown");
    ISaveable::SaveAll(this, request);
    if (!document->Save(path.c_str(), true) && saveError == 0) saveError = errno ? errno : EIO;
    // After a failed write the backup may be the newest whole copy.
    if (saveError != 0) return false;
    if (!ownPart.empty() && listed(ownPart)) XMLData::EraseBackup(ownPart.c_str());
    return true;
}

// What lies at the own part's path before the save writes it: the saved
// game this run loaded or wrote is backed up (when its entry asks for it);
// anything else is moved aside, never overwritten: a saved game the city in
// memory does not come from (with the backup beside it), and a file that the
// state reader refuses (a link, a FIFO, one too large). False, with errno
// set, when something could not be moved: nothing may be written then.
bool Profile::KeepAsideWhatMayNotBeReplaced(const std::string &subFile, bool backUp) {
    if (filesOfThisRun.count(subFile) == 0) {
        for (const std::string &file : {subFile, subFile + "_BACKUP"}) {
            if (XMLData::NeverWritten(file)) continue;
            DebugError(false, "Profile::Save()  '%s' was not loaded in this run and is not replaced",
                       file.c_str());
            if (StateFile::MoveAside(file, "replaced").empty()) return false;
        }
        return true;
    }
    if (!backUp || XMLData::NeverWritten(subFile)) return true;
    bool unreadable = false;
    if (XMLData::Backup(subFile.c_str(), &unreadable) || !unreadable) return true;
    return !StateFile::MoveAside(subFile, "damaged").empty();
}

void Profile::Erase() {
    std::string game = GetSubFilePath(kGamePart);
    std::string player = GetFilePath("");
    if (game.empty() || player.empty()) return;
    XMLData::BackupAndErase(game.c_str(), false);
    XMLData::BackupAndErase(player.c_str(), false);
    // A backup left by a save cut short would bring the deleted game back
    // at the next start.
    XMLData::EraseBackup(game.c_str());
    XMLData::EraseBackup(player.c_str());
    filesOfThisRun.erase(game);
}

// The saved game goes with the player: its file is moved, byte for byte,
// to the new name before the player file is written and the old one erased,
// so a renamed player keeps the progress whatever state the file is in.
bool Profile::Rename(const std::string &newName) {
    std::string oldPath = GetFilePath("");
    std::string newPath = GetFilePath(newName);
    std::string newGame = PathOf(newName, std::string("__") + kGamePart + ".xml");
    if (oldPath.empty() || newPath.empty() || newGame.empty()) {
        DebugPrint(kChannelError, "Profile::Rename()  Cannot rename profile '%s'", name.c_str());
        return false;
    }
    if (newName == name) return true;
    // Files under the new name belong to another player (one whose entry
    // was lost with a damaged list, say): they are neither replaced nor
    // adopted, and the name is refused while they are there.
    if (!XMLData::NeverWritten(newGame) || !XMLData::NeverWritten(newPath)) {
        DebugError(false, "Profile::Rename()  A player named '%s' has files already", newName.c_str());
        return false;
    }
    std::string oldGame = GetSubFilePath(kGamePart);
    if (std::rename(oldGame.c_str(), newGame.c_str()) != 0 && !XMLData::NeverWritten(oldGame)) {
        DebugError(false, "Profile::Rename()  Cannot move '%s' to '%s'", oldGame.c_str(), newGame.c_str());
        return false;
    }
    if (filesOfThisRun.erase(oldGame) != 0) filesOfThisRun.insert(newGame);
    // The player file names its player: written under the new name, it
    // says so.
    XMLData *nameNode = document->GetChild("NAME");
    if (!nameNode) nameNode = document->AddChild("NAME");
    const std::string oldValue = nameNode->GetValue();
    nameNode->SetValueString(newName);
    if (!document->Save(newPath.c_str(), true)) {
        nameNode->SetValueString(oldValue);
        // The game goes back under the name whose player file still holds it.
        std::rename(newGame.c_str(), oldGame.c_str());
        if (filesOfThisRun.erase(newGame) != 0) filesOfThisRun.insert(oldGame);
        return false;
    }
    XMLData::BackupAndErase(oldPath.c_str(), false);
    name = newName;
    return true;
}

void Profile::ForgetFilesOfThisRun() {
    filesOfThisRun.clear();
}
