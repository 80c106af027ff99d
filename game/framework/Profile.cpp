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
#include <utility>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "game/framework/Debug.h"
#include "game/framework/ISaveable.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/SaveRequest.h"
#include "game/framework/XMLData.h"

namespace {

constexpr int kChannelDebug = 4;
// The saved game, the one part the program keeps in a file of its own.
constexpr const char *kGamePart = "GAME";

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
    // A profile not saved yet keeps its fresh document.
    if (path.empty() || XMLData::NeverWritten(path)) return;
    auto *loaded = new XMLData();
    // A file that reads but holds no player document (an empty file passes
    // the checksum) counts as damaged.
    if (loaded->Load(path.c_str(), true) && loaded->GetName() == "PROFILE") {
        delete document;
        document = loaded;
    } else {
        delete loaded;
    }
}

XMLData *Profile::LoadSubFile(const std::string &part) {
    std::string path = GetSubFilePath(part);
    if (path.empty()) return nullptr;
    // A part never stored (a profile without a saved game) is no fault.
    if (XMLData::NeverWritten(path)) return nullptr;
    auto *loaded = new XMLData();
    if (loaded->Load(path.c_str(), true)) return loaded;
    delete loaded;
    return nullptr;
}

bool Profile::GetData(const std::string &element, XMLData *destination, bool fromSubFile,
                      const std::string &part) {
    if (!destination) return false;
    XMLData *file = fromSubFile ? LoadSubFile(part) : nullptr;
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
        root->Save(path.c_str(), true);
        DebugPrint(kChannelDebug, "Profile::SetData... Save took %i ms\n", KMiscTools::readClockMs() - start);
    } else if (saveRequest->GetReplace()) {
        Section("DATA")->ReplaceChildWithCopy(root);
    } else {
        Section("DATA")->AddCopyOf(root);
    }
}

void Profile::Save() {
    std::string path = GetFilePath("");
    if (!request || path.empty()) {
        // Without a request no part would be written again, so backing the
        // sub-files up and erasing them would lose the saved game.
        DebugPrint(2, "Profile::Save()  Nothing saved for profile '%s'", name.c_str());
        return;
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
    // replaces it in one step, so a save cut short never loses the game;
    // other parts marked for erasing go as before.
    std::string ownPart = GetSubFilePath(request->GetName());
    for (const std::string &subFile : erasedOnSave()) {
        if (subFile == ownPart)
            XMLData::Backup(subFile.c_str());
        else
            XMLData::BackupAndErase(subFile.c_str(), true);
    }
    ISaveable::SaveAll(this, request);
    document->Save(path.c_str(), true);
    for (const std::string &subFile : erasedOnSave())
        XMLData::EraseBackup(subFile.c_str());
}

void Profile::Erase() {
    std::string game = GetSubFilePath(kGamePart);
    std::string player = GetFilePath("");
    if (game.empty() || player.empty()) return;
    XMLData::BackupAndErase(game.c_str(), false);
    XMLData::BackupAndErase(player.c_str(), false);
}

// The saved game goes with the player: its file is moved, byte for byte,
// to the new name before the player file is written and the old one erased,
// so a renamed player keeps the progress whatever state the file is in.
bool Profile::Rename(const std::string &newName) {
    std::string oldPath = GetFilePath("");
    std::string newPath = GetFilePath(newName);
    std::string newGame = PathOf(newName, std::string("__") + kGamePart + ".xml");
    if (oldPath.empty() || newPath.empty() || newGame.empty()) {
        DebugPrint(2, "Profile::Rename()  Cannot rename profile '%s'", name.c_str());
        return false;
    }
    if (newName == name) return true;
    std::string oldGame = GetSubFilePath(kGamePart);
    if (std::rename(oldGame.c_str(), newGame.c_str()) != 0) {
        struct stat info;
        bool oldGameAbsent = errno == ENOENT && ::lstat(oldGame.c_str(), &info) != 0 && errno == ENOENT;
        // Without a saved game under the old name, one left under the new
        // name (by an earlier profile of that name) must not be adopted.
        if (!oldGameAbsent || (std::remove(newGame.c_str()) != 0 && errno != ENOENT)) {
            DebugError(false, "Profile::Rename()  Cannot move '%s' to '%s'", oldGame.c_str(),
                       newGame.c_str());
            return false;
        }
    }
    document->Save(newPath.c_str(), true);
    XMLData::BackupAndErase(oldPath.c_str(), false);
    name = newName;
    return true;
}
