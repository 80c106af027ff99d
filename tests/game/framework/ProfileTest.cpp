#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <memory>
#include <string>
#include <vector>

#include "game/framework/Profile.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/SaveRequest.h"
#include "game/framework/XMLData.h"
#include "tests/game/framework/SaveTestFixture.h"

namespace {

using SavedItem = savetest::Item;
using testsupport::readFile;
using testsupport::writeFile;

class ProfileTest : public savetest::SaveFixture {
protected:
    void writeChecked(const std::string &file, const std::string &text) {
        XMLData node;
        ASSERT_TRUE(node.LoadFromMemory(text.data(), text.size(), false, "fixture"));
        node.Save(file.c_str(), true);
    }
};

// [SECTION] Names

TEST_F(ProfileTest, PlayerNameRule) {
    struct Case {
        std::string name;
        bool player;  // a name the player may type
        bool profile; // a name a path may be built from
    };
    const std::vector<Case> cases = {
        {"Ann", true, true},
        {"Ann Lee", true, true},
        {"Ann ", true, true},
        {"R2D2", true, true},
        {"abcdefghijkl", true, true},
        {"abcdefghijklm", false, false},
        {"", false, false},
        {" Ann", false, false},
        {"Ann!", false, false},
        {"Ann-Lee", false, false},
        {"Zo\xc3\xab", false, false},
        {"a/b", false, false},
        {"..", false, false},
        {"../Ann", false, false},
        {"a\\b", false, false},
        {std::string("Ann\0x", 5), false, false},
        {"Ann\tLee", false, false},
        {"Ann\n", false, false},
        {"[Ann]", false, false}, // brackets would open mark-up in a label
        {"DEFAULT_PLAYER", false, true},
        {"default_player", false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ProfileManager::IsValidPlayerName(c.name), c.player) << c.name;
        EXPECT_EQ(ProfileManager::IsValidProfileName(c.name), c.profile) << c.name;
    }
}

TEST_F(ProfileTest, Paths) {
    start();
    Profile ann("Ann");
    EXPECT_EQ(ann.GetSubFileName("GAME"), "Ann__GAME.xml");
    EXPECT_EQ(ann.GetSubFilePath("GAME"), prefix + "Ann__GAME.xml");
    EXPECT_EQ(ann.GetFilePath(""), prefix + "Ann.xml");
    EXPECT_EQ(ann.GetFilePath("Bob"), prefix + "Bob.xml");
    EXPECT_EQ(ann.GetFilePath("../Bob"), "");
    EXPECT_EQ(ann.GetSubFilePath("../x"), "");
    Profile bad("../x");
    EXPECT_EQ(bad.GetSubFileName("GAME"), "");
    EXPECT_EQ(bad.GetSubFilePath("GAME"), "");
    EXPECT_EQ(bad.GetFilePath(""), "");
    // No path before the prefix is known.
    ProfileManager::Reset();
    EXPECT_EQ(ann.GetFilePath(""), "");
    EXPECT_EQ(ProfileManager::GetFilePath(), "");
}

// Every operation that takes a name, given names that would leave the state
// folder or smuggle a separator in: nothing outside it is touched, and
// nothing inside it either.
TEST_F(ProfileTest, HostileNamesTouchNothing) {
    ASSERT_TRUE(writeFile(dir.file("victim.xml"), "keep"));
    ASSERT_TRUE(writeFile(dir.file("victim__GAME.xml"), "keep"));
    ASSERT_TRUE(writeFile(state + "/victim.xml", "keep"));
    // A folder whose name the prefix completes, so that a separator in a
    // name would really lead out of the state folder.
    mkdir((prefix + "x").c_str(), 0700);
    start();
    SavedItem player("player");
    ASSERT_TRUE(SaveGameIfEnabled());
    auto before = snapshot(dir.path());

    const std::vector<std::string> names = {
        "../victim",      "..",         "a/b", "/tmp/x", "a\\b", std::string("A\0/../victim", 12), "", "v\n",
        "x/../../victim", "x/../victim"};
    for (const std::string &name : names) {
        ProfileManager::AddProfile(name);
        ProfileManager::SelectPlayer(name);
        ProfileManager::SetCurrentPlayer(name);
        ProfileManager::SetRecentPlayerName(name);
        ProfileManager::RenameProfile("DEFAULT_PLAYER", name);
        ProfileManager::RenameProfile(name, "Ann");
        ProfileManager::DeleteProfile(name);
        Profile profile(name);
        profile.SetSaveRequest(&g_saveRequest);
        profile.Save();
        profile.Erase();
        EXPECT_FALSE(profile.Rename("Ann"));
        EXPECT_EQ(profile.LoadSubFile("GAME"), nullptr);
        Profile ann("Ann");
        EXPECT_FALSE(ann.Rename(name));
    }
    EXPECT_EQ(ProfileManager::GetProfileNames(), std::vector<std::string>{"DEFAULT_PLAYER"});
    EXPECT_EQ(ProfileManager::GetRecentPlayerName(), "DEFAULT_PLAYER");
    EXPECT_EQ(ProfileManager::GetCurrentProfile()->GetName(), "DEFAULT_PLAYER");
    EXPECT_EQ(snapshot(dir.path()), before);
}

// A list or player file edited by hand (or damaged) with a valid checksum:
// entries that could not be a profile's name are dropped, and a part name
// from the file never becomes a path.
TEST_F(ProfileTest, HostileEntriesInFilesAreIgnored) {
    ASSERT_TRUE(writeFile(dir.file("victim.xml"), "keep"));
    ASSERT_TRUE(writeFile(dir.file("victim.xml_BACKUP"), "keep"));
    writeChecked(path("ProfileManager.xml"),
                 "<PROFILEMANAGER><PROFILES><PROFILE NAME=\"../victim\"/><PROFILE NAME=\"Ann\"/><PROFILE/>"
                 "<OTHER NAME=\"Bob\"/></PROFILES><RECENT>../victim</RECENT></PROFILEMANAGER>");
    // A part entry named like a path (the element reader stops a name at
    // '/', but takes '\\' and "..").
    writeChecked(path("Ann.xml"),
                 "<PROFILE><SUBFILES><..\\..\\victim ERASE_ON_SAVE=\"TRUE\"/></SUBFILES><DATA/></PROFILE>");
    auto before = snapshot(dir.path());

    start();
    EXPECT_EQ(ProfileManager::GetProfileNames(), std::vector<std::string>{"Ann"});
    EXPECT_EQ(ProfileManager::GetRecentPlayerName(), "DEFAULT_PLAYER");
    EXPECT_FALSE(XMLData::CorruptionDetected());

    ProfileManager::SetCurrentPlayer("Ann");
    XMLData *subFiles = ProfileManager::GetCurrentProfile()->GetDocument()->GetChild("SUBFILES");
    ASSERT_EQ(subFiles->GetChildCount(), 1);
    EXPECT_EQ(subFiles->ChildAt(0)->GetName(), "..\\..\\victim");
    SavedItem player("player");
    ASSERT_TRUE(SaveGameIfEnabled());
    EXPECT_EQ(readFile(dir.file("victim.xml")), "keep");
    EXPECT_EQ(readFile(dir.file("victim.xml_BACKUP")), "keep");
    EXPECT_TRUE(exists("Ann__GAME.xml"));
    // No file of that part was looked for, backed up or erased.
    EXPECT_EQ(readFile(dir.file("log.txt")).find("victim"), std::string::npos);
    auto after = snapshot(dir.path());
    for (const auto &[file, contents] : before) {
        if (file.rfind(state, 0) != 0) {
            EXPECT_EQ(after[file], contents) << file;
        }
    }
}

// [SECTION] Renaming

// The saved game is moved as it is: a damaged one still goes with the player,
// a name under which another game lies is refused (that game is neither
// adopted nor erased), and a move that fails leaves everything as it was.
TEST_F(ProfileTest, RenameMovesTheSavedGameAsItIs) {
    start();
    const std::string damaged = std::string("\x01\x02\x03\x04", 4) + "<GAME><player/></GAME>";
    ASSERT_TRUE(writeFile(path("Ann__GAME.xml"), damaged));
    Profile ann("Ann");
    EXPECT_TRUE(ann.Rename("Anna"));
    EXPECT_EQ(ann.GetName(), "Anna");
    EXPECT_EQ(readFile(path("Anna__GAME.xml")), damaged);
    EXPECT_FALSE(exists("Ann__GAME.xml"));
    EXPECT_TRUE(exists("Anna.xml"));

    // A game file left by a profile named Zed whose entry was lost.
    ASSERT_TRUE(writeFile(path("Zed__GAME.xml"), "stale"));
    Profile bob("Bob");
    EXPECT_FALSE(bob.Rename("Zed"));
    EXPECT_EQ(bob.GetName(), "Bob");
    EXPECT_EQ(readFile(path("Zed__GAME.xml")), "stale");
    EXPECT_FALSE(exists("Zed.xml"));
    ASSERT_TRUE(writeFile(path("Yan.xml"), "a player file"));
    EXPECT_FALSE(bob.Rename("Yan"));
    EXPECT_EQ(readFile(path("Yan.xml")), "a player file");

    // The target cannot be replaced (a folder with something in it).
    ASSERT_EQ(mkdir(path("Cy__GAME.xml").c_str(), 0700), 0);
    ASSERT_TRUE(writeFile(path("Cy__GAME.xml") + "/x", "x"));
    auto before = snapshot(state);
    EXPECT_FALSE(ann.Rename("Cy"));
    EXPECT_EQ(ann.GetName(), "Anna");
    EXPECT_EQ(snapshot(state), before);
    Profile zed("Zed");
    EXPECT_FALSE(zed.Rename("Cy")) << "something lies under the new name";
    EXPECT_EQ(snapshot(state), before);
}

// [SECTION] Parts kept inside the player file

TEST_F(ProfileTest, PartsInsideThePlayerFile) {
    start();
    Profile ann("Ann");
    XMLData root;
    root.SetName("stats");
    root.AddChild("day")->SetValueString("1");

    SaveRequest add(false, false, "stats", false);
    ann.SetData(&root, &add);
    ann.SetData(&root, &add);
    EXPECT_EQ(ann.GetDocument()->GetChild("DATA")->GetChildCount(), 2);

    SaveRequest replace(true, false, "stats", false);
    root.GetChild("day")->SetValueString("2");
    ann.SetData(&root, &replace);
    XMLData *data = ann.GetDocument()->GetChild("DATA");
    ASSERT_EQ(data->GetChildCount(), 2);
    EXPECT_EQ(data->ChildAt(1)->GetChild("day")->GetValue(), "2");

    XMLData read;
    EXPECT_TRUE(ann.GetData("stats", &read, false, ""));
    EXPECT_EQ(read.GetChildCount(), 2);
    EXPECT_FALSE(ann.GetData("other", &read, false, ""));
    EXPECT_EQ(read.GetChildCount(), 2);
    // Copying the part into the section it comes from copies it once.
    EXPECT_TRUE(ann.GetData("stats", data, false, ""));
    EXPECT_EQ(data->GetChildCount(), 4);
    EXPECT_TRUE(snapshot(state).empty());
}

TEST_F(ProfileTest, SaveWithoutARequestKeepsTheSavedGame) {
    start();
    SavedItem player("player");
    ASSERT_TRUE(SaveGameIfEnabled());
    ASSERT_TRUE(SaveGameIfEnabled()); // the entry now asks for a backup
    auto before = snapshot(state);
    ProfileManager::SetCurrentPlayer("DEFAULT_PLAYER");
    ProfileManager::GetCurrentProfile()->Save();
    EXPECT_EQ(snapshot(state), before);
    EXPECT_EQ(player.saves, 2);
}

} // namespace

namespace {

// A save cut short while writing the saved game (the disk fills up, the
// process dies) leaves the previous saved game in place.
TEST_F(ProfileTest, ASaveCutShortKeepsThePreviousSavedGame) {
    start();
    SavedItem player("player");
    ASSERT_TRUE(SaveGameIfEnabled());
    const std::string game = path("DEFAULT_PLAYER__GAME.xml");
    const std::string before = testsupport::readFile(game);
    ASSERT_FALSE(before.empty());
    // The backup copy is written first and goes through; the saved game's
    // own write then fails. The game goes on, and the backup stays beside
    // the saved game until a save succeeds.
    static int calls = 0;
    calls = 0;
    KAtomicFile::setWriteFunction([](int fd, const void *data, size_t size) -> ssize_t {
        if (++calls == 1) return ::write(fd, data, size);
        errno = ENOSPC;
        return -1;
    });
    EXPECT_FALSE(SaveGameIfEnabled());
    KAtomicFile::setWriteFunction(nullptr);
    EXPECT_EQ(testsupport::readFile(game), before);
    EXPECT_EQ(testsupport::readFile(game + "_BACKUP"), before);
    EXPECT_TRUE(SaveGameIfEnabled());
    EXPECT_FALSE(testsupport::fileExists(game + "_BACKUP"));
}

} // namespace
