// Profile: one player's files in the state folder.
//  - the player file, prefix + name + ".xml": root "PROFILE" with "NAME",
//    "SUBFILES" (one entry per part kept in a file of its own, with
//    "ERASE_ON_SAVE") and "DATA" (parts kept inside the player file);
//  - the sub-file of a part, prefix + name + "__" + part + ".xml"; the part
//    "GAME" is the saved game;
//  - while a save runs, a "_BACKUP" copy of the sub-file it rewrites.
// A save replaces only the sub-file of its own part, and only one that this
// run loaded (LoadSubFile) or wrote: any other file found in its place (a
// saved game the city in memory does not come from) is moved aside first
// (StateFile::MoveAside), never overwritten. The sub-file of any other part
// marked "ERASE_ON_SAVE" (a player file written elsewhere or edited) is
// moved aside as well, never erased.
// Every file carries the XMLData checksum and is replaced atomically.
// No path is built from a name that fails ProfileManager::IsValidProfileName
// or before the prefix is set: such operations do nothing.
// Made and owned by ProfileManager. Main thread only.
#pragma once

#include <string>

class SaveRequest;
class XMLData;

class Profile {
public:
    // A fresh document: "PROFILE" with "NAME" (the name), "SUBFILES" and
    // "DATA". Loads nothing.
    explicit Profile(std::string playerName);
    ~Profile();
    Profile(const Profile &) = delete;
    Profile &operator=(const Profile &) = delete;

    std::string GetName() const { return name; }
    // The root of the player file as it is in memory.
    XMLData *GetDocument() { return document; }

    // Kept, not owned, for the next Save.
    void SetSaveRequest(SaveRequest *saveRequest) { request = saveRequest; }
    SaveRequest *GetSaveRequest() const { return request; }

    // name + "__" + part + ".xml"; "" for a refused name or part.
    std::string GetSubFileName(const std::string &part) const;
    // prefix + GetSubFileName; "" when refused.
    std::string GetSubFilePath(const std::string &part) const;
    // prefix + file name (this player's name when empty) + ".xml"; "" when
    // refused.
    std::string GetFilePath(const std::string &fileName) const;

    // Replaces the document by the player file when that reads with a valid
    // checksum; otherwise the document stays. A file that does not load is
    // moved aside and its backup used when good (StateFile::Load).
    void Load();
    // The part's sub-file as a new tree whose root is the file's root (the
    // part's name), or null when there is none that reads. The caller frees
    // it. A file that does not load is moved aside and its backup used when
    // good (StateFile::Load), so no save ever replaces the only copy. A file
    // loaded here may be replaced by a later save of this run.
    XMLData *LoadSubFile(const std::string &part);
    // Appends deep copies of every element of that name, in order, under the
    // destination; the source is the part's sub-file or the "DATA" element.
    // False, with nothing copied, when the source cannot be read or holds no
    // such element.
    bool GetData(const std::string &element, XMLData *destination, bool fromSubFile, const std::string &part);
    // Stores one part as the request says (sub-file, or inside "DATA"). A
    // sub-file that cannot be written is noted for Save (GetSaveError).
    void SetData(XMLData *root, SaveRequest *saveRequest);
    // Backs up the sub-file of the request's part (one that cannot be read
    // for its backup, or that this run neither loaded nor wrote, is moved
    // aside instead), moves aside the sub-files of other parts marked
    // "ERASE_ON_SAVE", saves every registered object through the request,
    // writes the player file, then erases the backup. Without a request
    // nothing is touched. False when a file could not be written: the files
    // on disk and the backup then stay as they are, and GetSaveError gives
    // the errno of the first failure.
    bool Save();
    int GetSaveError() const { return saveError; }
    // Erases the "GAME" sub-file and the player file of this name.
    void Erase();
    // Moves the "GAME" sub-file to the new name as it is, writes the player
    // file under the new name, erases the old one and takes the new name.
    // A saved game this run could replace under the old name may be
    // replaced under the new one.
    // False, with nothing touched, for a refused name, a name under which a
    // player file or saved game lies already (another player's game is
    // never replaced) or a saved game that cannot be moved.
    bool Rename(const std::string &newName);

    // Forgets which sub-files this run loaded or wrote (tests: a new run).
    static void ForgetFilesOfThisRun();

private:
    // prefix + player + tail, or "" when the player's name is refused.
    static std::string PathOf(const std::string &player, const std::string &tail);
    // The part's sub-file read as LoadSubFile reads it, without noting it
    // as loaded.
    XMLData *ReadSubFile(const std::string &part);
    // Before a save writes the sub-file: see Profile.cpp.
    static bool KeepAsideWhatMayNotBeReplaced(const std::string &subFile, bool backUp);
    XMLData *Section(const char *section);

    std::string name;
    XMLData *document = nullptr;
    SaveRequest *request = nullptr;
    int saveError = 0;
};
