// StateFile: reading the files of the player's state folder (profile list,
// player files, saved games, high scores, unlocked heads) so that a file that
// cannot be read is never lost.
//  - a file that fails to load for any reason (unreadable, damaged, empty,
//    wrong root, nested too deep, larger than kMaxBytes, a folder or a link
//    in its place) is renamed, in the same folder, to
//    "<name>.damaged-YYYYMMDD-HHMMSS" and kept there until the player
//    deletes it;
//  - its "_BACKUP", when there is one that loads, is then copied back in its
//    place and used; a backup that does not load is moved aside too;
//  - every file moved aside in this run is listed, so the menu can say so,
//    and so is every file that could not be moved;
//  - a document counts as loaded only when its root element ends: a file
//    cut short (files without a checksum have nothing else to show it) is
//    damaged.
// Main thread only; Reset clears the list for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class XMLData;

class StateFile {
public:
    // No state file is read beyond this size: a larger one counts as damaged
    // rather than held whole in memory.
    static constexpr int64_t kMaxBytes = 64LL * 1024 * 1024;

    // How Load ended.
    enum Outcome { kLoaded, kAbsent, kRestored, kDamaged };

    // Loads the file at path (with the leading checksum word when checksum
    // is set) and checks that its root element is named root (any name when
    // root is null). Returns the document, owned by the caller, or null when
    // nothing usable was there; outcome (when given) tells which case held.
    static XMLData *Load(const std::string &path, bool checksum, const char *root, Outcome *outcome = nullptr);

    // The whole file into bytes, when it is a regular file (a link is not
    // followed) of at most kMaxBytes that can be read; opening never waits
    // (a FIFO is refused). False otherwise. Every read of a state file,
    // its backups included, goes through here.
    static bool Read(const std::string &path, std::vector<unsigned char> &bytes);

    // Renames the file (or whatever lies at path) to
    // path + "." + why + "-YYYYMMDD-HHMMSS" (with "-2", "-3", ... when that
    // name is taken). Returns the new path, or "" (logged) when it could
    // not be moved. Every file moved is listed for MovedAside.
    static std::string MoveAside(const std::string &path, const char *why);

    // Clears what a save cut short (a kill) left in the folder of the
    // prefix (the state folder + "/v43_"): the temporary files of
    // KAtomicFile::removeLeftovers, and the "<prefix>*.xml_BACKUP" copies:
    // one holding the same bytes as its file is removed; one whose file is
    // missing is the only copy and takes the file's name; any other stays
    // (for Load to restore from, or for the profile's next save to replace).
    // No other name is touched.
    static void CleanUp(const std::string &prefix);

    // The files moved aside in this run (their new paths).
    static const std::vector<std::string> &MovedAside();
    // The files that could not be moved aside in this run (their paths):
    // they stay under their own names.
    static const std::vector<std::string> &NotMoved();
    static void Reset();
};
