// ProfileManager: the profile list, the current profile and the name rule
// (see ProfileManager.h).
//
//  [SECTION] Names     the rule every profile name passes before a path is
//                      built from it
//  [SECTION] List      loading, the recent name, entries
//  [SECTION] Current   selecting, unloading and saving the current profile
//  [SECTION] Changes   renaming and deleting profiles
#include "game/framework/ProfileManager.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/KMiscTools.h"
#include "game/framework/Debug.h"
#include "game/framework/Profile.h"
#include "game/framework/StateFile.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"

namespace {
constexpr size_t kMaxPlayerNameLength = 12;
} // namespace

std::string ProfileManager::prefix;
XMLData *ProfileManager::list = nullptr;
Profile *ProfileManager::current = nullptr;
bool ProfileManager::loaded = false;
int ProfileManager::saveError = 0;

// [SECTION] Names

bool ProfileManager::IsValidPlayerName(const std::string &name) {
    if (name.empty() || name.size() > kMaxPlayerNameLength) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && !(c == ' ' && i > 0)) return false;
    }
    return true;
}

bool ProfileManager::IsValidProfileName(const std::string &name) {
    return name == kDefaultPlayerName || IsValidPlayerName(name);
}

// [SECTION] List

void ProfileManager::Init(const std::string &statePrefix) {
    prefix = statePrefix;
    StateFile::CleanUp(prefix);
    delete list;
    // A file that reads but holds no profile list (an empty file passes the
    // checksum) counts as damaged too. A list that is missing or damaged is
    // built again from the players' files, so that no player's saved game
    // is left unlisted (and a name in other letters is known to be hers).
    list = StateFile::Load(GetFilePath(), true, "PROFILEMANAGER");
    if (!list) {
        list = new XMLData();
        list->SetName("PROFILEMANAGER");
        list->ReplaceChild("PROFILES");
        RebuildFromFiles();
    }
    DropDamagedEntries();
    if (Profiles()->GetChildCount() == 0) AddProfile(kDefaultPlayerName);
    ListRecentPlayer();
    if (!loaded) SelectPlayer(GetRecentPlayerName());
}

std::string ProfileManager::GetPrefix() {
    return prefix;
}

std::string ProfileManager::GetFilePath() {
    if (prefix.empty()) return "";
    return KMiscTools::resolveDataPath((prefix + "ProfileManager.xml").c_str());
}

XMLData *ProfileManager::Profiles() {
    if (!list) return nullptr;
    XMLData *profiles = list->GetChild("PROFILES");
    return profiles ? profiles : list->AddChild("PROFILES");
}

// An entry whose name could not be a profile's (a damaged or edited file)
// is dropped, so no path is ever built from it.
void ProfileManager::DropDamagedEntries() {
    XMLData *profiles = Profiles();
    XMLData *entry = profiles->FirstChild();
    while (entry) {
        if (entry->GetName() == "PROFILE" && entry->HasProperty("NAME") &&
            IsValidProfileName(entry->GetProperty("NAME"))) {
            entry = profiles->NextChild();
            continue;
        }
        DebugPrint(2, "ProfileManager::Init()  Ignoring a damaged profile entry");
        profiles->RemoveCurrentChild();
        entry = profiles->CurrentChild();
    }
}

// The players whose files lie in the state folder: "<prefix><name>.xml" and
// "<prefix><name>__GAME.xml" for every name the rule allows, in name order.
// Files moved aside or backups end otherwise and are passed over.
void ProfileManager::RebuildFromFiles() {
    size_t slash = prefix.rfind('/');
    std::string folder = slash == std::string::npos ? "." : prefix.substr(0, slash + 1);
    std::string start = slash == std::string::npos ? prefix : prefix.substr(slash + 1);
    DIR *directory = ::opendir(folder.c_str());
    if (!directory) return;
    std::vector<std::string> names;
    const std::string extension = ".xml";
    const std::string game = "__GAME";
    while (dirent *entry = ::readdir(directory)) {
        std::string file = entry->d_name;
        if (file.size() <= start.size() + extension.size() || file.compare(0, start.size(), start) != 0 ||
            file.compare(file.size() - extension.size(), extension.size(), extension) != 0)
            continue;
        std::string stem = file.substr(start.size(), file.size() - start.size() - extension.size());
        if (stem.size() > game.size() && stem.compare(stem.size() - game.size(), game.size(), game) == 0)
            stem.resize(stem.size() - game.size());
        if (IsValidProfileName(stem) && std::find(names.begin(), names.end(), stem) == names.end())
            names.push_back(stem);
    }
    ::closedir(directory);
    std::sort(names.begin(), names.end());
    for (const std::string &found : names) {
        DebugError(false, "ProfileManager::Init()  Profile '%s' found again", found.c_str());
        AddProfile(found);
    }
    for (const std::string &found : names)
        if (found != kDefaultPlayerName) {
            SetRecentPlayerName(found);
            break;
        }
}

// The player the game goes on with is one the profile screen lists: a
// "RECENT" naming a player with no entry (a list edited or cut short) gets
// its entry back, so the files saved under that name stay within the player's reach
// instead of growing unlisted.
void ProfileManager::ListRecentPlayer() {
    XMLData *recent = list ? list->GetChild("RECENT") : nullptr;
    if (!recent || !IsValidProfileName(recent->GetValue()) || FindEntry(recent->GetValue())) return;
    DebugError(false, "ProfileManager::Init()  Recent profile '%s' listed again", recent->GetValue().c_str());
    AddProfile(recent->GetValue());
}

XMLData *ProfileManager::FindEntry(const std::string &name) {
    XMLData *profiles = Profiles();
    if (!profiles) return nullptr;
    for (XMLData *entry = profiles->FirstChild(); entry; entry = profiles->NextChild())
        if (entry->GetName() == "PROFILE" && entry->HasProperty("NAME") && entry->GetProperty("NAME") == name)
            return entry;
    return nullptr;
}

std::string ProfileManager::GetRecentPlayerName() {
    XMLData *recent = list ? list->GetChild("RECENT") : nullptr;
    if (recent && IsValidProfileName(recent->GetValue())) return recent->GetValue();
    return kDefaultPlayerName;
}

void ProfileManager::SetRecentPlayerName(const std::string &name) {
    if (!list || !IsValidProfileName(name)) return;
    list->ReplaceChild("RECENT")->SetValueString(name);
}

void ProfileManager::AddProfile(const std::string &name) {
    if (!list || !IsValidProfileName(name)) {
        DebugPrint(2, "ProfileManager::AddProfile()  Refused profile name");
        return;
    }
    if (FindEntry(name)) return;
    Profiles()->AddChild("PROFILE")->SetPropertyString("NAME", name);
}

bool ProfileManager::HasProfile(const std::string &name) {
    std::string wanted = TessalyExtensions::ToLower(name);
    for (const std::string &entry : GetProfileNames())
        if (TessalyExtensions::ToLower(entry) == wanted) return true;
    return false;
}

bool ProfileManager::IsListed(const std::string &name) {
    return FindEntry(name) != nullptr;
}

bool ProfileManager::HasFiles(const std::string &name) {
    if (!IsValidProfileName(name)) return false;
    Profile files(name);
    for (const std::string &path : {files.GetFilePath(""), files.GetSubFilePath("GAME")}) {
        if (path.empty()) continue;
        if (!XMLData::NeverWritten(path) || !XMLData::NeverWritten(path + "_BACKUP")) return true;
    }
    return false;
}

std::vector<std::string> ProfileManager::GetProfileNames() {
    std::vector<std::string> names;
    XMLData *profiles = Profiles();
    if (!profiles) return names;
    for (XMLData *entry = profiles->FirstChild(); entry; entry = profiles->NextChild())
        if (entry->GetName() == "PROFILE" && entry->HasProperty("NAME"))
            names.push_back(entry->GetProperty("NAME"));
    return names;
}

// [SECTION] Current

void ProfileManager::UnloadCurrent() {
    delete current;
    current = nullptr;
    loaded = false;
}

Profile *ProfileManager::SelectPlayer(const std::string &name) {
    if (!IsValidProfileName(name)) {
        DebugPrint(2, "ProfileManager::SelectPlayer()  Refused profile name");
        return GetCurrentProfile();
    }
    UnloadCurrent();
    current = new Profile(name);
    current->Load();
    loaded = true;
    SetRecentPlayerName(name);
    return current;
}

// The recent name is always a valid one, so this never comes back here.
Profile *ProfileManager::GetCurrentProfile() {
    if (!loaded) SelectPlayer(GetRecentPlayerName());
    return current;
}

void ProfileManager::SetCurrentPlayer(const std::string &name) {
    if (!IsValidProfileName(name)) {
        DebugPrint(2, "ProfileManager::SetCurrentPlayer()  Refused profile name");
        return;
    }
    SetRecentPlayerName(name);
    UnloadCurrent();
}

bool ProfileManager::Save() {
    saveError = 0;
    if (!list) return true;
    Profile *profile = GetCurrentProfile();
    if (!profile->Save()) saveError = profile->GetSaveError();
    std::string path = GetFilePath();
    if (path.empty())
        DebugPrint(2, "ProfileManager::Save()  No path for the profile list");
    else if (!list->Save(path.c_str(), true) && saveError == 0)
        saveError = errno ? errno : EIO;
    if (saveError == 0)
        KMiscTools::logLine("Save: the game of '%s' is saved", profile->GetName().c_str());
    else
        KMiscTools::logLine("Save: the game of '%s' could not be saved in %s (%s); the last saved game stays",
                            profile->GetName().c_str(), prefix.substr(0, prefix.rfind('/')).c_str(),
                            std::strerror(saveError));
    return saveError == 0;
}

void ProfileManager::Shutdown() {
    UnloadCurrent();
    delete list;
    list = nullptr;
}

void ProfileManager::Reset() {
    Shutdown();
    prefix.clear();
    Profile::ForgetFilesOfThisRun();
}

// [SECTION] Changes

void ProfileManager::RenameProfile(const std::string &oldName, const std::string &newName) {
    if (!list || !IsValidProfileName(oldName) || !IsValidProfileName(newName)) {
        DebugPrint(2, "ProfileManager::RenameProfile()  Refused profile name");
        return;
    }
    XMLData *entry = FindEntry(oldName);
    if (!entry) {
        DebugPrint(2, "ProfileManager::RenameProfile()  No profile '%s'", oldName.c_str());
        return;
    }
    // Two entries of one name would share, and overwrite, one set of files.
    if (FindEntry(newName)) {
        DebugPrint(2, "ProfileManager::RenameProfile()  Profile '%s' exists already", newName.c_str());
        return;
    }
    Profile moving(oldName);
    moving.Load();
    if (!moving.Rename(newName)) return;
    entry->SetPropertyString("NAME", newName);
    if (GetRecentPlayerName() == oldName) SetRecentPlayerName(newName);
}

void ProfileManager::DeleteProfile(const std::string &name) {
    if (!list || !IsValidProfileName(name)) {
        DebugPrint(2, "ProfileManager::DeleteProfile()  Refused profile name");
        return;
    }
    if (FindEntry(name)) Profiles()->RemoveCurrentChild();
    Profile erasing(name);
    erasing.Erase();
    if (Profiles()->GetChildCount() == 0) AddProfile(kDefaultPlayerName);
    if (GetRecentPlayerName() == name) {
        std::vector<std::string> names = GetProfileNames();
        SetRecentPlayerName(names.empty() ? std::string(kDefaultPlayerName) : names.front());
        if (loaded) UnloadCurrent();
    }
}
