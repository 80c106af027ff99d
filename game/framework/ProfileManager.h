// ProfileManager: the list of profiles and the one loaded Profile.
//  - the profile list, prefix + "ProfileManager.xml": root "PROFILEMANAGER"
//    with "PROFILES" (one "PROFILE" with "NAME" per profile, in the order
//    added) and "RECENT" (the name used last, always the last child);
//  - the current profile, loaded on first use from the recent name;
//  - the name rule every profile name passes before it becomes part of a
//    path (IsValidProfileName).
// The list reaches the disk only through Save, after the current profile.
// Static state only; Reset puts it back to the start for tests.
// Main thread only.
#pragma once

#include <string>
#include <vector>

class Profile;
class XMLData;

class ProfileManager {
public:
    // The name of the profile that exists before the player has named one.
    static constexpr const char *kDefaultPlayerName = "DEFAULT_PLAYER";

    // Stores the prefix (the state folder + "/v43_"), loads the list or
    // starts a new one holding "DEFAULT_PLAYER", and selects the recent
    // player. A list that does not load is moved aside (StateFile::Load),
    // its backup used when good, else the list is rebuilt from the player
    // files and saved games in the folder, the first of them made recent;
    // a list that is missing is rebuilt the same way.
    // A recent name that no entry holds is added to the list. Temporary
    // files and backups a killed save left are cleared first
    // (StateFile::CleanUp). Writes nothing else.
    static void Init(const std::string &prefix);
    static void Prepare() {}
    static std::string GetPrefix();
    // The profile list's path; "" when it cannot be formed.
    static std::string GetFilePath();

    // The text of "RECENT"; "DEFAULT_PLAYER" when there is none or it is not
    // a valid profile name.
    static std::string GetRecentPlayerName();
    static std::string GetDefaultPlayerName() { return kDefaultPlayerName; }
    // Replaces "RECENT", in memory. A refused name changes nothing.
    static void SetRecentPlayerName(const std::string &name);

    // Makes a profile of the name current, loading its player file, and
    // makes the name recent. A refused name changes nothing and gives the
    // current profile.
    static Profile *SelectPlayer(const std::string &name);
    // The current profile, selecting the recent player when none is loaded.
    // Never null.
    static Profile *GetCurrentProfile();
    // Makes the name recent and unloads the current profile, so the next
    // GetCurrentProfile loads the named player.
    static void SetCurrentPlayer(const std::string &name);
    // Saves the current profile, then writes the profile list. False when a
    // file could not be written (GetSaveError gives the errno); what is on
    // disk then stays as it was.
    static bool Save();
    static int GetSaveError() { return saveError; }

    // Appends a "PROFILE" unless one has exactly that name. In memory only.
    static void AddProfile(const std::string &name);
    // True when a profile has the name, ignoring letter case.
    static bool HasProfile(const std::string &name);
    // True when an entry has exactly the name.
    static bool IsListed(const std::string &name);
    // True when something lies in the state folder under the player's name:
    // the player file, the saved game or a backup of either, whatever its
    // state (a player whose entry was lost with the list still has them).
    static bool HasFiles(const std::string &name);
    static std::vector<std::string> GetProfileNames();
    // Moves the profile's files to the new name, then renames its entry and,
    // when it was recent, the recent name. Refused (nothing changes) when the
    // old name is not an entry, the new name is already one, or either name
    // fails the rule.
    static void RenameProfile(const std::string &oldName, const std::string &newName);
    // Removes the entry and erases the player's files; an empty list gets
    // "DEFAULT_PLAYER"; a deleted recent player gives way to the first name.
    static void DeleteProfile(const std::string &name);
    // Frees the current profile and the list. Writes nothing.
    static void Shutdown();

    // The rule for a name the player types: 1 to 12 characters, each an
    // ASCII letter, an ASCII digit, or a blank that is not the first.
    static bool IsValidPlayerName(const std::string &name);
    // A name that may become part of a file path: a valid player name or
    // "DEFAULT_PLAYER".
    static bool IsValidProfileName(const std::string &name);

    // Shutdown, and the prefix and the saved games this run loaded or wrote
    // forgotten: the state before Init, as at a new start (tests).
    static void Reset();

private:
    static XMLData *Profiles();
    // The "PROFILE" whose "NAME" is exactly the name, with the cursor of
    // "PROFILES" on it; null when there is none.
    static XMLData *FindEntry(const std::string &name);
    static void DropDamagedEntries();
    static void RebuildFromFiles();
    static void ListRecentPlayer();
    static void UnloadCurrent();

    static std::string prefix;
    static XMLData *list;
    static Profile *current;
    static bool loaded;
    static int saveError;
};
