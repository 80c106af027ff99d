#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KAtomicFile.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/Profile.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/SaveRequest.h"
#include "game/framework/XMLData.h"
#include "game/sim/characters/UnlockedHeads.h"
#include "tests/game/framework/SaveTestFixture.h"

namespace {

using SavedItem = savetest::Item;
using testsupport::readFile;
using testsupport::writeFile;

// [SECTION] Recording the writes of a save

struct WriteRecord {
    std::string root;  // the written document's root element
    bool backupExists; // the saved game's backup at that moment
};
std::vector<WriteRecord> writes;
std::string watchedBackup;

ssize_t recordingWrite(int fd, const void *data, size_t size) {
    const char *bytes = static_cast<const char *>(data);
    std::string text(bytes, size);
    size_t open = text.find('<');
    size_t end = text.find_first_of(" />", open + 1);
    writes.push_back({open == std::string::npos ? "" : text.substr(open + 1, end - open - 1),
                      testsupport::fileExists(watchedBackup)});
    return ::write(fd, data, size);
}

std::vector<std::string> roots() {
    std::vector<std::string> names;
    for (const WriteRecord &record : writes)
        names.push_back(record.root);
    return names;
}

class ProfileManagerTest : public savetest::SaveFixture {
protected:
    void TearDown() override {
        writes.clear();
        SaveFixture::TearDown();
    }
    // A saved profile: its player file, its game and the list.
    void savedProfile(const std::string &name, SavedItem &item) {
        ProfileManager::AddProfile(name);
        ProfileManager::SetCurrentPlayer(name);
        item.saves = 0;
        ASSERT_TRUE(SaveGameIfEnabled());
    }
    std::string recentText() {
        auto list = loadChecked(path("ProfileManager.xml"));
        return list && list->GetChild("RECENT") ? list->GetChild("RECENT")->GetValue() : "<none>";
    }
};

// [SECTION] Start and save

TEST_F(ProfileManagerTest, FirstStartWritesNothing) {
    start();
    EXPECT_EQ(ProfileManager::GetFilePath(), path("ProfileManager.xml"));
    EXPECT_EQ(ProfileManager::GetPrefix(), prefix);
    EXPECT_EQ(ProfileManager::GetProfileNames(), std::vector<std::string>{"DEFAULT_PLAYER"});
    EXPECT_EQ(ProfileManager::GetRecentPlayerName(), "DEFAULT_PLAYER");
    Profile *profile = ProfileManager::GetCurrentProfile();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->GetName(), "DEFAULT_PLAYER");
    XMLData *document = profile->GetDocument();
    EXPECT_EQ(document->GetName(), "PROFILE");
    ASSERT_EQ(document->GetChildCount(), 3);
    EXPECT_EQ(document->ChildAt(0)->GetName(), "NAME");
    EXPECT_EQ(document->ChildAt(0)->GetValue(), "DEFAULT_PLAYER");
    EXPECT_EQ(document->ChildAt(1)->GetName(), "SUBFILES");
    EXPECT_EQ(document->ChildAt(1)->GetChildCount(), 0);
    EXPECT_EQ(document->ChildAt(2)->GetName(), "DATA");
    EXPECT_TRUE(snapshot(state).empty());
    EXPECT_FALSE(XMLData::CorruptionDetected());
    // No file of the state folder exists yet, which is no fault to log.
    UnlockedHeads::Load(state);
    EXPECT_EQ(readFile(dir.file("log.txt")).find("Cannot load file"), std::string::npos);
}

TEST_F(ProfileManagerTest, SaveWritesGamePlayerFileThenListWithABackupOnlyDuringTheSave) {
    start();
    SavedItem player("player");
    watchedBackup = path("DEFAULT_PLAYER__GAME.xml_BACKUP");
    KAtomicFile::setWriteFunction(recordingWrite);

    ASSERT_TRUE(SaveGameIfEnabled());
    EXPECT_EQ(roots(), (std::vector<std::string>{"GAME", "PROFILE", "PROFILEMANAGER"}));
    for (const WriteRecord &record : writes)
        EXPECT_FALSE(record.backupExists) << record.root;
    // The first save has no backup to erase, which is no failure.
    EXPECT_FALSE(logged("XMLData()  Cannot erase file '" + watchedBackup + "'"));

    for (const char *name : {"DEFAULT_PLAYER__GAME.xml", "DEFAULT_PLAYER.xml", "ProfileManager.xml"})
        EXPECT_TRUE(loadChecked(path(name))) << name;
    EXPECT_FALSE(XMLData::CorruptionDetected());
    EXPECT_FALSE(exists("DEFAULT_PLAYER__GAME.xml_BACKUP"));
    auto playerFile = loadChecked(path("DEFAULT_PLAYER.xml"));
    ASSERT_TRUE(playerFile);
    EXPECT_EQ(playerFile->GetChild("SUBFILES")->GetChild("GAME")->GetProperty("ERASE_ON_SAVE"), "TRUE");
    EXPECT_EQ(recentText(), "DEFAULT_PLAYER");

    // The second save backs the old game up while it writes the new one.
    std::string oldGame = readFile(path("DEFAULT_PLAYER__GAME.xml"));
    writes.clear();
    ASSERT_TRUE(SaveGameIfEnabled());
    EXPECT_EQ(roots(), (std::vector<std::string>{"GAME", "GAME", "PROFILE", "PROFILEMANAGER"}));
    ASSERT_EQ(writes.size(), 4u);
    EXPECT_FALSE(writes[0].backupExists); // this write is the backup itself
    EXPECT_TRUE(writes[1].backupExists);
    EXPECT_TRUE(writes[2].backupExists);
    EXPECT_FALSE(exists("DEFAULT_PLAYER__GAME.xml_BACKUP"));
    EXPECT_NE(readFile(path("DEFAULT_PLAYER__GAME.xml")), oldGame);
    auto game = loadChecked(path("DEFAULT_PLAYER__GAME.xml"));
    ASSERT_TRUE(game);
    EXPECT_EQ(game->GetChild("player")->GetProperty("count"), "2");
}

TEST_F(ProfileManagerTest, SavedProfilesComeBackAtTheNextStart) {
    start();
    SavedItem settings("settings");
    savedProfile("Ann", settings);
    ProfileManager::AddProfile("Bob");
    ProfileManager::Save();
    ProfileManager::Shutdown();

    ProfileManager::Init(prefix);
    EXPECT_EQ(ProfileManager::GetProfileNames(), (std::vector<std::string>{"DEFAULT_PLAYER", "Ann", "Bob"}));
    EXPECT_EQ(ProfileManager::GetRecentPlayerName(), "Ann");
    Profile *ann = ProfileManager::GetCurrentProfile();
    EXPECT_EQ(ann->GetName(), "Ann");
    EXPECT_TRUE(ann->GetDocument()->GetChild("SUBFILES")->GetChild("GAME"));

    XMLData read;
    EXPECT_TRUE(ann->GetData("settings", &read, true, "GAME"));
    ASSERT_EQ(read.GetChildCount(), 1);
    EXPECT_EQ(read.ChildAt(0)->GetProperty("count"), "2"); // saved twice
    EXPECT_FALSE(ann->GetData("missing", &read, true, "GAME"));
    EXPECT_EQ(read.GetChildCount(), 1);
    std::unique_ptr<XMLData> game(ann->LoadSubFile("GAME"));
    ASSERT_TRUE(game);
    EXPECT_EQ(game->GetName(), "GAME");
    EXPECT_FALSE(XMLData::CorruptionDetected());
}

// [SECTION] A failed save

ssize_t diskFull(int, const void *, size_t) {
    errno = ENOSPC;
    return -1;
}

std::vector<NotificationEntry> notices;
void keepNotice(EEvent *event) {
    if (auto *notice = dynamic_cast<EEventNotification *>(event)) notices.push_back(notice->GetText());
}

// A full disk ends neither the game nor the saved game: the player is told
// why and where, the files stay as they were, and the next save point
// writes them.
TEST_F(ProfileManagerTest, AFailedSaveIsToldAndTheNextSaveWrites) {
    start();
    SavedItem player("player");
    ASSERT_TRUE(SaveGameIfEnabled());
    const auto before = snapshot(state);
    EventHandler::appendStaticCallback("EVENT_SET_ONLY_NOTIFICATION", &keepNotice);
    notices.clear();
    KAtomicFile::setWriteFunction(diskFull);
    EXPECT_FALSE(SaveGameIfEnabled());
    EXPECT_EQ(ProfileManager::GetSaveError(), ENOSPC);
    KAtomicFile::setWriteFunction(nullptr);
    EXPECT_EQ(snapshot(state), before);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].bodyId, "NOTIFY_SAVE_FAILED");
    EXPECT_EQ(notices[0].values, (std::vector<std::string>{std::strerror(ENOSPC), state, ""}));

    EXPECT_TRUE(SaveGameIfEnabled());
    auto game = loadChecked(path("DEFAULT_PLAYER__GAME.xml"));
    ASSERT_TRUE(game);
    EXPECT_EQ(game->GetChild("player")->GetProperty("count"), "3");
    EXPECT_FALSE(exists("DEFAULT_PLAYER__GAME.xml_BACKUP"));
    EXPECT_EQ(notices.size(), 1u);
}

// [SECTION] Damaged files

// A damaged file is kept aside (StateFile) and the game reads on without it.
TEST_F(ProfileManagerTest, DamagedFilesAreTreatedAsMissing) {
    start();
    SavedItem settings("settings");
    savedProfile("Ann", settings);
    ProfileManager::Shutdown();

    struct Case {
        const char *file;
        // "checksum": the first byte altered; else the new contents (an empty
        // file passes the checksum but holds no document)
        const char *damage;
    };
    for (const Case &c : {Case{"Ann.xml", "checksum"}, Case{"Ann.xml", ""}, Case{"Ann__GAME.xml", "checksum"},
                          Case{"ProfileManager.xml", "checksum"}, Case{"ProfileManager.xml", ""}}) {
        SCOPED_TRACE(std::string(c.file) + " " + c.damage);
        std::string original = readFile(path(c.file));
        std::string damaged = original;
        if (std::strcmp(c.damage, "checksum") == 0)
            damaged[0] = static_cast<char>(damaged[0] + 1);
        else
            damaged = c.damage;
        ASSERT_TRUE(writeFile(path(c.file), damaged));
        XMLData::ResetCorruptionFlag();

        ProfileManager::Init(prefix);
        Profile *current = ProfileManager::GetCurrentProfile();
        XMLData read;
        bool gameRead = current->GetData("settings", &read, true, "GAME");
        std::unique_ptr<XMLData> game(current->LoadSubFile("GAME"));
        if (std::strcmp(c.file, "ProfileManager.xml") == 0) {
            // The list is rebuilt from the files the players left.
            EXPECT_EQ(ProfileManager::GetProfileNames(), std::vector<std::string>{"Ann"});
            EXPECT_EQ(current->GetName(), "Ann");
            EXPECT_TRUE(gameRead);
        } else if (std::strcmp(c.file, "Ann.xml") == 0) {
            EXPECT_EQ(current->GetName(), "Ann");
            EXPECT_EQ(current->GetDocument()->GetChild("SUBFILES")->GetChildCount(), 0);
            EXPECT_EQ(current->GetDocument()->GetChild("NAME")->GetValue(), "Ann");
            EXPECT_TRUE(gameRead); // the game file is whole
        } else {
            EXPECT_FALSE(gameRead);
            EXPECT_EQ(read.GetChildCount(), 0);
            EXPECT_FALSE(game);
        }
        EXPECT_EQ(XMLData::CorruptionDetected(), std::strcmp(c.damage, "checksum") == 0);
        ProfileManager::Shutdown();
        ASSERT_TRUE(writeFile(path(c.file), original));
    }
}

// [SECTION] The list

TEST_F(ProfileManagerTest, HasProfileIgnoresCaseWhileAddProfileDoesNot) {
    start();
    ProfileManager::AddProfile("Ann");
    ProfileManager::AddProfile("Ann");
    EXPECT_TRUE(ProfileManager::HasProfile("ANN"));
    EXPECT_TRUE(ProfileManager::HasProfile("ann"));
    EXPECT_FALSE(ProfileManager::HasProfile("Bob"));
    ProfileManager::AddProfile("ann");
    EXPECT_EQ(ProfileManager::GetProfileNames(), (std::vector<std::string>{"DEFAULT_PLAYER", "Ann", "ann"}));
}

TEST_F(ProfileManagerTest, SetCurrentPlayerLoadsTheNamedPlayerOnNextUse) {
    start();
    ProfileManager::SetRecentPlayerName("Bob");
    EXPECT_EQ(ProfileManager::GetRecentPlayerName(), "Bob");
    ProfileManager::SetCurrentPlayer("Cid");
    EXPECT_EQ(ProfileManager::GetRecentPlayerName(), "Cid");
    EXPECT_EQ(ProfileManager::GetCurrentProfile()->GetName(), "Cid");
    // The recent name stays the last child of the list.
    ProfileManager::AddProfile("Cid");
    ProfileManager::SetRecentPlayerName("Cid");
    InitGameSaveRequest();
    ProfileManager::Save();
    auto list = loadChecked(path("ProfileManager.xml"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->ChildAt(list->GetChildCount() - 1)->GetName(), "RECENT");
    EXPECT_EQ(list->GetChildCount(), 2);
}

// [SECTION] Renaming and deleting

TEST_F(ProfileManagerTest, RenameMovesTheSavedGame) {
    start();
    SavedItem player("player");
    savedProfile("Bob", player);
    savedProfile("Ann", player);
    std::string annGame = readFile(path("Ann__GAME.xml"));

    ProfileManager::RenameProfile("Ann", "Anna");
    EXPECT_FALSE(exists("Ann.xml"));
    EXPECT_FALSE(exists("Ann__GAME.xml"));
    EXPECT_EQ(readFile(path("Anna__GAME.xml")), annGame);
    std::unique_ptr<XMLData> annaFile = loadChecked(path("Anna.xml"));
    ASSERT_TRUE(annaFile);
    ASSERT_TRUE(annaFile->GetChild("NAME"));
    EXPECT_EQ(annaFile->GetChild("NAME")->GetValue(), "Anna") << "the player file names its new player";
    EXPECT_EQ(ProfileManager::GetProfileNames(), (std::vector<std::string>{"DEFAULT_PLAYER", "Bob", "Anna"}));
    EXPECT_EQ(ProfileManager::GetRecentPlayerName(), "Anna");

    // Renaming a profile that is not recent leaves the recent name.
    ProfileManager::RenameProfile("Bob", "Rob");
    EXPECT_EQ(ProfileManager::GetRecentPlayerName(), "Anna");
    EXPECT_TRUE(exists("Rob__GAME.xml"));
    EXPECT_FALSE(exists("Bob__GAME.xml"));

    // The caller then switches to the new name: its game and its part list
    // are there, and the next save writes under the new name.
    ProfileManager::SetCurrentPlayer("Anna");
    Profile *anna = ProfileManager::GetCurrentProfile();
    EXPECT_TRUE(anna->GetDocument()->GetChild("SUBFILES")->GetChild("GAME"));
    std::unique_ptr<XMLData> game(anna->LoadSubFile("GAME"));
    ASSERT_TRUE(game);
    EXPECT_EQ(game->GetChild("player")->GetProperty("count"), "1");
    ASSERT_TRUE(SaveGameIfEnabled());
    EXPECT_FALSE(exists("Ann.xml"));
    EXPECT_EQ(recentText(), "Anna");

    // Refused: a name that is taken (its files would be overwritten), an
    // unknown old name.
    std::string robGame = readFile(path("Rob__GAME.xml"));
    ProfileManager::RenameProfile("Anna", "Rob");
    ProfileManager::RenameProfile("Nobody", "Zed");
    EXPECT_EQ(readFile(path("Rob__GAME.xml")), robGame);
    EXPECT_TRUE(exists("Anna__GAME.xml"));
    EXPECT_FALSE(exists("Zed.xml"));
    EXPECT_EQ(ProfileManager::GetProfileNames(), (std::vector<std::string>{"DEFAULT_PLAYER", "Rob", "Anna"}));
}

TEST_F(ProfileManagerTest, NamingTheUnsavedDefaultPlayerLogsNoErase) {
    start();
    ProfileManager::RenameProfile("DEFAULT_PLAYER", "Ann");
    EXPECT_FALSE(exists("DEFAULT_PLAYER.xml"));
    EXPECT_TRUE(exists("Ann.xml"));
    EXPECT_FALSE(logged("XMLData()  Cannot erase file '" + path("DEFAULT_PLAYER.xml") + "'"));
    // An erase that does fail is still reported: a folder in the way.
    ASSERT_EQ(mkdir(path("Ann__GAME.xml").c_str(), 0700), 0);
    ASSERT_TRUE(writeFile(path("Ann__GAME.xml/x"), "x"));
    ProfileManager::DeleteProfile("Ann");
    EXPECT_TRUE(logged("XMLData()  Cannot erase file '" + path("Ann__GAME.xml") + "'"));
}

TEST_F(ProfileManagerTest, FirstNameReplacesTheDefaultPlayer) {
    start();
    SavedItem player("player");
    ASSERT_TRUE(SaveGameIfEnabled());
    ProfileManager::RenameProfile("DEFAULT_PLAYER", "Ann");
    ProfileManager::SetCurrentPlayer("Ann");
    ASSERT_TRUE(SaveGameIfEnabled());
    EXPECT_EQ(ProfileManager::GetProfileNames(), std::vector<std::string>{"Ann"});
    EXPECT_FALSE(exists("DEFAULT_PLAYER.xml"));
    EXPECT_FALSE(exists("DEFAULT_PLAYER__GAME.xml"));
    auto game = loadChecked(path("Ann__GAME.xml"));
    ASSERT_TRUE(game);
    EXPECT_EQ(game->GetChild("player")->GetProperty("count"), "2");
    EXPECT_EQ(recentText(), "Ann");
}

TEST_F(ProfileManagerTest, DeleteErasesFilesAndMovesTheRecentPlayer) {
    start();
    SavedItem player("player");
    savedProfile("Ann", player);
    savedProfile("Bob", player);
    ProfileManager::DeleteProfile("DEFAULT_PLAYER"); // never saved: nothing to erase, nothing logged
    EXPECT_FALSE(logged("XMLData()  Cannot erase file '" + path("DEFAULT_PLAYER.xml") + "'"));

    // Not the recent one: the current profile stays loaded.
    Profile *bob = ProfileManager::GetCurrentProfile();
    bob->GetDocument()->GetChild("DATA")->AddChild("marker");
    ProfileManager::DeleteProfile("Ann");
    EXPECT_FALSE(exists("Ann.xml"));
    EXPECT_FALSE(exists("Ann__GAME.xml"));
    EXPECT_EQ(ProfileManager::GetRecentPlayerName(), "Bob");
    EXPECT_TRUE(ProfileManager::GetCurrentProfile()->GetDocument()->GetChild("DATA")->GetChild("marker"));

    ProfileManager::AddProfile("Cid");
    ProfileManager::DeleteProfile("Bob");
    EXPECT_FALSE(exists("Bob.xml"));
    EXPECT_EQ(ProfileManager::GetProfileNames(), std::vector<std::string>{"Cid"});
    EXPECT_EQ(ProfileManager::GetRecentPlayerName(), "Cid");
    EXPECT_EQ(ProfileManager::GetCurrentProfile()->GetName(), "Cid");

    // The last profile gives way to the default player.
    ProfileManager::DeleteProfile("Cid");
    EXPECT_EQ(ProfileManager::GetProfileNames(), std::vector<std::string>{"DEFAULT_PLAYER"});
    EXPECT_EQ(ProfileManager::GetRecentPlayerName(), "DEFAULT_PLAYER");
    EXPECT_EQ(ProfileManager::GetCurrentProfile()->GetName(), "DEFAULT_PLAYER");
    ProfileManager::Save();
    EXPECT_EQ(recentText(), "DEFAULT_PLAYER");
}

// [SECTION] What a start finds

// A list whose "RECENT" names a player without an entry (edited, or cut
// short by an old version): the player is listed again, so the files the
// game goes on saving under that name show on the profile screen. A name
// that may not be a profile's is no player's and adds nothing.
TEST_F(ProfileManagerTest, ARecentPlayerWithoutAnEntryIsListed) {
    struct Case {
        const char *recent;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"Cy", {"Ann", "Cy"}},
        {"Ann", {"Ann"}},
        {"bad/name", {"Ann"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.recent);
        ProfileManager::Reset();
        std::string body = std::string("<PROFILEMANAGER><PROFILES><PROFILE NAME=\"Ann\"/></PROFILES><RECENT>") +
                           c.recent + "</RECENT></PROFILEMANAGER>";
        XMLData list;
        ASSERT_TRUE(list.LoadFromMemory(body.data(), body.size(), false, "test"));
        ASSERT_TRUE(list.Save(path("ProfileManager.xml").c_str(), true));
        start();
        EXPECT_EQ(ProfileManager::GetProfileNames(), c.names);
    }
}

// A kill in the middle of a save leaves temporary files and backups; the
// next start clears what is only left-over, puts back a file erased for a
// rewrite that never came, and touches nothing else.
TEST_F(ProfileManagerTest, AStartClearsWhatAKilledSaveLeft) {
    start();
    SavedItem player("player");
    savedProfile("Ann", player);
    savedProfile("Bob", player);
    savedProfile("Cy", player);
    const std::string annGame = readFile(path("Ann__GAME.xml"));
    const std::string bobGame = readFile(path("Bob__GAME.xml"));
    ProfileManager::Reset();

    // A dead process's temporary files (no process has number 2^22+...,
    // above the kernel's limit), this process's own, one of a running
    // process (init) and names that only look like ours.
    const std::string dead = state + "/.tmp-4194999-0";
    const std::string own = state + "/.tmp-" + std::to_string(getpid()) + "-7";
    const std::string running = state + "/.tmp-1-3";
    const std::vector<std::string> players = {state + "/.tmp-12", state + "/.tmp-4194999-0x",
                                              state + "/tmp-4194999-0", state + "/v43_Ann.xml.tmp"};
    for (const std::string &file : {dead, own, running})
        ASSERT_TRUE(writeFile(file, "half a save"));
    for (const std::string &file : players)
        ASSERT_TRUE(writeFile(file, "the player's"));
    // Ann's backup is a copy of her game; Bob's game was erased for a
    // rewrite that never came; Cy's backup is an older game; a backup not
    // of a state file is the player's.
    ASSERT_TRUE(writeFile(path("Ann__GAME.xml_BACKUP"), annGame));
    ASSERT_EQ(std::rename(path("Bob__GAME.xml").c_str(), path("Bob__GAME.xml_BACKUP").c_str()), 0);
    ASSERT_TRUE(writeFile(path("Cy__GAME.xml_BACKUP"), "an older game"));
    ASSERT_TRUE(writeFile(state + "/notes.txt_BACKUP", annGame));

    start();
    EXPECT_FALSE(testsupport::fileExists(dead));
    EXPECT_FALSE(testsupport::fileExists(own));
    EXPECT_TRUE(testsupport::fileExists(running));
    for (const std::string &file : players)
        EXPECT_EQ(readFile(file), "the player's") << file;
    EXPECT_FALSE(exists("Ann__GAME.xml_BACKUP"));
    EXPECT_EQ(readFile(path("Ann__GAME.xml")), annGame);
    EXPECT_FALSE(exists("Bob__GAME.xml_BACKUP"));
    EXPECT_EQ(readFile(path("Bob__GAME.xml")), bobGame);
    EXPECT_EQ(readFile(path("Cy__GAME.xml_BACKUP")), "an older game");
    EXPECT_EQ(readFile(state + "/notes.txt_BACKUP"), annGame);

    // Cy's next save replaces and erases the older backup.
    ProfileManager::SetCurrentPlayer("Cy");
    ASSERT_TRUE(SaveGameIfEnabled());
    EXPECT_FALSE(exists("Cy__GAME.xml_BACKUP"));
}

} // namespace
