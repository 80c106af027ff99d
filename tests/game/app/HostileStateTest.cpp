// The state folder as a damaged disk, an editor or another program may
// leave it: for every kind of state file, each hostile case is laid over a
// folder the game saved itself, then the game starts again. It must start,
// the player must be able to go on (or start afresh when nothing readable is
// left) and save, and the bytes of every file that was there must still be
// in the folder: nothing the game could not read is ever overwritten.
// Then the saves themselves: what lies where a save writes, the parts of a
// player file, the size of a save, the score table's and the heads' writes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/KAtomicFile.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ISaveable.h"
#include "game/framework/Profile.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/SaveRequest.h"
#include "game/framework/StateFile.h"
#include "game/framework/XMLData.h"
#include "game/sim/characters/UnlockedHeads.h"
#include "game/framework/HighScoreTable.h"
#include "tests/game/framework/SaveTestFixture.h"

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// [SECTION] The table

// The notices the player was shown, in order.
std::vector<NotificationEntry> notices;
void keepNotice(EEvent *event) {
    if (auto *notice = dynamic_cast<EEventNotification *>(event)) notices.push_back(notice->GetText());
}

struct Kind {
    const char *label;
    const char *file; // in the state folder
    const char *root; // the document's root element
    bool checksum;
};

const Kind kKinds[] = {
    {"ProfileList", "v43_ProfileManager.xml", "PROFILEMANAGER", true},
    {"PlayerFile", "v43_Ann.xml", "PROFILE", true},
    {"SavedGame", "v43_Ann__GAME.xml", "GAME", true},
    {"HighScores", "highscores.xml", "highscores", false},
    {"UnlockedHeads", "npcheads.xml", "UnlockedHeads", false},
};

enum HostileCase { kDamaged, kDamagedWithGoodBackup, kUnreadable, kEmpty, kHuge, kTooDeep, kFolder, kSymlink, kCut };

const char *const kCaseLabels[] = {"Damaged", "DamagedWithGoodBackup", "Unreadable", "Empty", "Huge",
                                   "TooDeep", "Folder",                "Symlink",    "Cut"};

std::string withChecksum(const std::string &body, bool checksum) {
    if (!checksum) return body;
    uint32_t sum = XMLData::Checksum(body.data(), body.size());
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((sum >> (8 * i)) & 0xFF);
    return bytes + body;
}

// Root reads a file of mode 000 through its capabilities. While this lives,
// the calling thread (the game's, in these tests) has none of those that
// override file permissions in effect, and reads as an ordinary user would;
// they come back after.
class AsOrdinaryUser {
public:
    AsOrdinaryUser() {
        if (syscall(SYS_capget, &header, saved) != 0) return;
        __user_cap_data_struct lowered[2] = {saved[0], saved[1]};
        for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            lowered[capability / 32].effective &= ~(1u << (capability % 32));
        active = syscall(SYS_capset, &header, lowered) == 0;
    }
    ~AsOrdinaryUser() {
        if (active) syscall(SYS_capset, &header, saved);
    }
    AsOrdinaryUser(const AsOrdinaryUser &) = delete;
    AsOrdinaryUser &operator=(const AsOrdinaryUser &) = delete;

    bool active = false;

private:
    __user_cap_header_struct header {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved[2] {};
};

bool canOpen(const std::string &file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
}

// Every regular file under the folder (links followed, folders entered) as
// its size and a hash of its bytes, counted with repeats. A file the test
// made unreadable is made readable to be counted.
using Contents = std::multiset<std::pair<size_t, size_t>>;

std::pair<size_t, size_t> fingerprint(const std::string &bytes) {
    return {bytes.size(), std::hash<std::string>()(bytes)};
}

Contents contentsOf(const std::string &folder) {
    Contents found;
    namespace fs = std::filesystem;
    for (const auto &entry : fs::recursive_directory_iterator(folder)) {
        std::error_code error;
        if (!fs::is_regular_file(entry.path(), error)) continue;
        std::string file = entry.path().string();
        struct stat info {};
        if (stat(file.c_str(), &info) == 0 && (info.st_mode & S_IRUSR) == 0) chmod(file.c_str(), 0600);
        found.insert(fingerprint(readFile(file)));
    }
    return found;
}

bool includes(const Contents &all, const Contents &part) {
    Contents left = all;
    for (const auto &item : part) {
        auto at = left.find(item);
        if (at == left.end()) return false;
        left.erase(at);
    }
    return true;
}

class HostileStateTest : public savetest::SaveFixture {
protected:
    void TearDown() override {
        HighScoreTable::Shutdown();
        SaveFixture::TearDown();
    }

    // A player named Ann with a saved game (saved twice: "count" 2), a
    // high score and an unlocked head, all written by the game itself.
    void savedState() {
        player = std::make_unique<savetest::Item>("player");
        start();
        ProfileManager::RenameProfile("DEFAULT_PLAYER", "Ann");
        ProfileManager::SetCurrentPlayer("Ann");
        ASSERT_TRUE(SaveGameIfEnabled());
        ASSERT_TRUE(SaveGameIfEnabled());
        HighScoreTable::Init(state);
        ASSERT_EQ(HighScoreTable::AddScore(ProfileManager::GetCurrentProfile()), 1);
        UnlockedHeads::Load(state);
        UnlockedHeads::Unlock("FHEAD_NPC1");
        for (const Kind &kind : kKinds)
            ASSERT_TRUE(testsupport::fileExists(state + "/" + kind.file)) << kind.file;
        quit();
    }

    // What the process's end forgets; the files stay.
    void quit() {
        ProfileManager::Reset();
        HighScoreTable::Shutdown();
        UnlockedHeads::Reset();
        XMLData::ResetCorruptionFlag();
        StateFile::Reset();
    }

    // The start-up's reads of the state folder, in the game's order; the
    // saved game as the loading step reads it.
    std::unique_ptr<XMLData> startGame() {
        start();
        HighScoreTable::Init(state);
        HighScoreTable::Load();
        UnlockedHeads::Load(state);
        Profile *profile = ProfileManager::GetCurrentProfile();
        return std::unique_ptr<XMLData>(profile ? profile->LoadSubFile("GAME") : nullptr);
    }

    // Plays on from whatever was loaded: a save, a finished game in the
    // table and a new head, each a write over the files of every kind.
    void playOn() {
        EXPECT_TRUE(SaveGameIfEnabled());
        EXPECT_GE(HighScoreTable::AddScore(ProfileManager::GetCurrentProfile()), 1);
        UnlockedHeads::Unlock("FHEAD_NPC2");
    }

    // The player's part of every save, registered once the fixture has
    // reset the registry.
    std::unique_ptr<savetest::Item> player;

    static std::string savedCount(XMLData *game) {
        XMLData *player = game ? game->GetChild("player") : nullptr;
        return player ? player->GetProperty("count") : "";
    }
};

class HostileStateCaseTest : public HostileStateTest,
                             public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(HostileStateCaseTest, TheGameStartsThePlayerGoesOnAndNoFileIsLost) {
    const Kind &kind = kKinds[std::get<0>(GetParam())];
    const HostileCase hostile = static_cast<HostileCase>(std::get<1>(GetParam()));
    savedState();
    const std::string file = state + "/" + kind.file;
    const std::string good = readFile(file);
    const std::string elsewhere = dir.file("elsewhere.xml");
    const std::string foreign = withChecksum(std::string("<") + kind.root + "><not-the-game's", kind.checksum);

    // The case laid over the saved folder; what lies at the file's place
    // afterwards is the hostile content that must never be lost.
    std::string damaged = good;
    damaged[kind.checksum ? 4 : 0] = '#';
    std::string hostileBytes;
    ASSERT_EQ(std::remove(file.c_str()), 0);
    switch (hostile) {
    case kDamagedWithGoodBackup:
        ASSERT_TRUE(writeFile(file + "_BACKUP", good));
        [[fallthrough]];
    case kDamaged:
    case kUnreadable:
        hostileBytes = hostile == kUnreadable ? good : damaged;
        ASSERT_TRUE(writeFile(file, hostileBytes));
        break;
    case kEmpty:
        ASSERT_TRUE(writeFile(file, ""));
        break;
    case kHuge:
        hostileBytes = good;
        ASSERT_TRUE(writeFile(file, good));
        ASSERT_EQ(truncate(file.c_str(), StateFile::kMaxBytes + 1), 0);
        hostileBytes.resize(static_cast<size_t>(StateFile::kMaxBytes + 1), '\0');
        break;
    case kTooDeep: {
        std::string body = std::string("<") + kind.root + ">";
        for (int i = 0; i < XMLData::kMaxDepth + 10; ++i) body += "<a>";
        for (int i = 0; i < XMLData::kMaxDepth + 10; ++i) body += "</a>";
        hostileBytes = withChecksum(body + "</" + kind.root + ">", kind.checksum);
        ASSERT_TRUE(writeFile(file, hostileBytes));
        break;
    }
    case kFolder:
        ASSERT_EQ(mkdir(file.c_str(), 0700), 0);
        hostileBytes = "a file of the player's own";
        ASSERT_TRUE(writeFile(file + "/inside.txt", hostileBytes));
        break;
    case kSymlink:
        hostileBytes = foreign;
        ASSERT_TRUE(writeFile(elsewhere, foreign));
        ASSERT_EQ(symlink(elsewhere.c_str(), file.c_str()), 0);
        break;
    case kCut:
        // What a write cut short by a crash of the machine leaves.
        hostileBytes = good.substr(0, good.size() / 2);
        ASSERT_TRUE(writeFile(file, hostileBytes));
        break;
    }
    const Contents before = contentsOf(state);
    // From here on the game runs as an ordinary user, for whom mode 000
    // means unreadable (root's capabilities would read through it).
    AsOrdinaryUser ordinary;
    if (hostile == kUnreadable) {
        ASSERT_EQ(chmod(file.c_str(), 0), 0);
        ASSERT_FALSE(canOpen(file)) << "the file can still be read: the case would prove nothing";
    }

    std::unique_ptr<XMLData> game = startGame();
    // The game is there, for the player who saved it.
    ASSERT_NE(ProfileManager::GetCurrentProfile(), nullptr);
    EXPECT_EQ(ProfileManager::GetCurrentProfile()->GetName(), "Ann");
    EXPECT_EQ(ProfileManager::GetRecentPlayerName(), "Ann");
    const bool gameHit = std::string(kind.root) == "GAME";
    const bool goesOn = !gameHit || hostile == kDamagedWithGoodBackup;
    EXPECT_EQ(savedCount(game.get()), goesOn ? "2" : "") << "the saved progress goes on, or a fresh start";
    if (hostile == kDamagedWithGoodBackup) {
        EXPECT_EQ(readFile(file), good) << "the backup is put back";
        EXPECT_EQ(HighScoreTable::GetEntries().size(), 1u);
        EXPECT_TRUE(UnlockedHeads::IsUnlocked("FHEAD_NPC1"));
    }
    // The player is told, and the file is kept in the folder.
    EXPECT_FALSE(StateFile::MovedAside().empty());
    EXPECT_TRUE(includes(contentsOf(state), before)) << "the start-up itself lost a file";

    playOn();
    Contents after = contentsOf(state);
    EXPECT_TRUE(hostileBytes.empty() || after.count(fingerprint(hostileBytes)) > 0) << "the hostile file is gone";
    EXPECT_EQ(readFile(elsewhere), hostile == kSymlink ? foreign : "") << "a link's target is never written";

    // And the next start goes on from the save just made.
    game.reset();
    quit();
    game = startGame();
    EXPECT_NE(savedCount(game.get()), "");
    EXPECT_TRUE(StateFile::MovedAside().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryKindAndCase, HostileStateCaseTest,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kKinds))),
                                            ::testing::Range(0, static_cast<int>(std::size(kCaseLabels)))),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>> &param) {
                             return std::string(kKinds[std::get<0>(param.param)].label) + "_" +
                                    kCaseLabels[std::get<1>(param.param)];
                         });

// [SECTION] A kill during the save

// The process is killed in the middle of its Nth write of a save: the
// backup of the saved game, the saved game, the player file.
int killAtWrite = 0;
ssize_t killingWrite(int fd, const void *data, size_t size) {
    if (--killAtWrite == 0) {
        ::write(fd, data, size / 2);
        ::raise(SIGKILL);
    }
    return ::write(fd, data, size);
}

class HostileStateKillTest : public HostileStateTest, public ::testing::WithParamInterface<int> {};

TEST_P(HostileStateKillTest, AKillDuringTheSaveLosesNothing) {
    savedState();
    const Contents before = contentsOf(state);
    std::unique_ptr<XMLData> loaded = startGame();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        killAtWrite = GetParam();
        KAtomicFile::setWriteFunction(killingWrite);
        SaveGameIfEnabled();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save was not cut short";
    loaded.reset();
    quit();

    std::unique_ptr<XMLData> game = startGame();
    EXPECT_EQ(ProfileManager::GetCurrentProfile()->GetName(), "Ann");
    const std::string count = savedCount(game.get());
    EXPECT_TRUE(count == "2" || count == "3") << count;
    EXPECT_TRUE(StateFile::MovedAside().empty());
    EXPECT_TRUE(includes(contentsOf(state), before));
    playOn();
}

// The backup of the saved game, the saved game, the player file.
INSTANTIATE_TEST_SUITE_P(AtEachWrite, HostileStateKillTest, ::testing::Range(1, 4));

// [SECTION] A full disk

// A small tmpfs mounted for one test, unmounted after it.
class SmallDisk {
public:
    explicit SmallDisk(const std::string &folder) : where(folder) {
        if (mkdir(where.c_str(), 0700) != 0) {
            error = errno;
            return;
        }
        mounted = ::mount("tmpfs", where.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=512k,mode=0700") == 0;
        if (!mounted) error = errno;
    }
    ~SmallDisk() {
        if (mounted) ::umount2(where.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    // Writes a file until the disk has no room left; false when the disk
    // never filled.
    bool fill(const std::string &file) const {
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const std::string block(4096, 'x');
        bool full = false;
        for (int i = 0; i < 1024 && !full; ++i) {
            ssize_t written = ::write(fd, block.data(), block.size());
            full = written < 0 ? errno == ENOSPC : written < static_cast<ssize_t>(block.size());
        }
        // The last partial page too.
        while (!full) {
            ssize_t written = ::write(fd, block.data(), 1);
            full = written <= 0;
        }
        ::close(fd);
        return full;
    }

    std::string where;
    bool mounted = false;
    int error = 0;
};

// On a disk that has filled up since the last save, every write of the
// game fails: the player is told why and where, plays on, and every file
// keeps its bytes; once there is room again the next save point writes.
TEST_F(HostileStateTest, AFullDiskLosesNothingAndTheNextSaveWritesWhenThereIsRoom) {
    SmallDisk disk(dir.file("disk"));
    if (!disk.mounted)
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(disk.error)
                     << "): the full-disk case needs root or CAP_SYS_ADMIN";
    state = disk.where + "/state";
    prefix = state + "/v43_";
    ASSERT_EQ(mkdir(state.c_str(), 0700), 0);
    savedState();
    const Contents before = contentsOf(state);
    const std::string filler = disk.where + "/filler";
    ASSERT_TRUE(disk.fill(filler));

    std::unique_ptr<XMLData> game = startGame();
    EXPECT_EQ(savedCount(game.get()), "2");
    EXPECT_TRUE(StateFile::MovedAside().empty());
    EventHandler::appendStaticCallback("EVENT_SET_ONLY_NOTIFICATION", &keepNotice);
    notices.clear();
    EXPECT_FALSE(SaveGameIfEnabled());
    EXPECT_EQ(ProfileManager::GetSaveError(), ENOSPC);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].bodyId, "NOTIFY_SAVE_FAILED");
    EXPECT_EQ(notices[0].values, (std::vector<std::string>{std::strerror(ENOSPC), state, ""}));
    // The scoreboard and a new head cannot be written either.
    HighScoreTable::AddScore(ProfileManager::GetCurrentProfile());
    UnlockedHeads::Unlock("FHEAD_NPC2");
    EXPECT_TRUE(UnlockedHeads::IsUnlocked("FHEAD_NPC2")) << "the head stays unlocked for this run";
    EXPECT_EQ(contentsOf(state), before) << "a failed write changed the state folder";

    // Room again: the next save point writes, and the next start goes on.
    ASSERT_EQ(std::remove(filler.c_str()), 0);
    EXPECT_TRUE(SaveGameIfEnabled());
    game.reset();
    quit();
    game = startGame();
    EXPECT_EQ(savedCount(game.get()), "4") << "the save after the failed one";
    EXPECT_TRUE(StateFile::MovedAside().empty());
}

// [SECTION] What lies where a save writes

// A save replaces only a saved game that this run loaded or wrote. Here the
// player is switched to without her game being loaded (as the naming screen
// did for a name whose files lay in the folder): the save writes the city in
// memory, and her game and its backup are kept aside, whole.
TEST_F(HostileStateTest, ASaveKeepsASavedGameThisRunDidNotLoadAndItsBackup) {
    savedState();
    const std::string file = state + "/v43_Ann__GAME.xml";
    const std::string saved = readFile(file);
    const std::string older = withChecksum("<GAME><player count=\"1\"/></GAME>", true);
    ASSERT_TRUE(writeFile(file + "_BACKUP", older));
    start();
    ProfileManager::SetCurrentPlayer("Ann");
    EXPECT_TRUE(SaveGameIfEnabled());
    EXPECT_TRUE(SaveGameIfEnabled()) << "the game this run wrote is replaced as usual";
    const Contents after = contentsOf(state);
    EXPECT_EQ(after.count(fingerprint(saved)), 1u) << "the saved game is gone";
    EXPECT_EQ(after.count(fingerprint(older)), 1u) << "its backup is gone";
    EXPECT_EQ(StateFile::MovedAside().size(), 2u) << "the player is told";
}

// [SECTION] The backup a save makes

// Before each save the saved game is copied to its backup, read as every
// state file is. Whatever was put in its place since it was loaded is never
// waited on (a FIFO), followed (a link, to an endless device or to another
// program's file) or read whole (a file too large): it is kept aside as it
// is, the player is told, and the save goes through.
enum InPlaceOfTheGame { kFifo, kLinkToEndless, kLinkElsewhere, kTooLarge };
const char *const kInPlaceLabels[] = {"Fifo", "LinkToEndless", "LinkElsewhere", "TooLarge"};

class HostileStateBackupTest : public HostileStateTest, public ::testing::WithParamInterface<int> {};

TEST_P(HostileStateBackupTest, WhatLiesInTheSavedGamesPlaceIsKeptAsideAndTheSaveGoesThrough) {
    savedState();
    std::unique_ptr<XMLData> game = startGame();
    ASSERT_EQ(savedCount(game.get()), "2");
    const std::string file = state + "/v43_Ann__GAME.xml";
    const std::string elsewhere = dir.file("elsewhere.xml");
    ASSERT_TRUE(writeFile(elsewhere, "another program's file"));
    ASSERT_EQ(std::remove(file.c_str()), 0);
    switch (GetParam()) {
    case kFifo:
        ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
        break;
    case kLinkToEndless:
        ASSERT_EQ(symlink("/dev/zero", file.c_str()), 0);
        break;
    case kLinkElsewhere:
        ASSERT_EQ(symlink(elsewhere.c_str(), file.c_str()), 0);
        break;
    case kTooLarge:
        ASSERT_TRUE(writeFile(file, ""));
        ASSERT_EQ(truncate(file.c_str(), StateFile::kMaxBytes + 1), 0);
        break;
    }
    struct stat placed {};
    ASSERT_EQ(lstat(file.c_str(), &placed), 0);

    EXPECT_TRUE(SaveGameIfEnabled());
    ASSERT_EQ(StateFile::MovedAside().size(), 1u) << "the player is told";
    struct stat kept {};
    ASSERT_EQ(lstat(StateFile::MovedAside()[0].c_str(), &kept), 0);
    EXPECT_EQ(kept.st_ino, placed.st_ino) << "what lay there is kept as it was";
    EXPECT_EQ(readFile(elsewhere), "another program's file");
    EXPECT_FALSE(testsupport::fileExists(file + "_BACKUP"));

    game.reset();
    quit();
    game = startGame();
    EXPECT_EQ(savedCount(game.get()), "3") << "the save went through";
}

INSTANTIATE_TEST_SUITE_P(InPlaceOfTheGame, HostileStateBackupTest,
                         ::testing::Range(0, static_cast<int>(std::size(kInPlaceLabels))),
                         [](const ::testing::TestParamInfo<int> &param) {
                             return std::string(kInPlaceLabels[param.param]);
                         });

// [SECTION] Parts of a player file

// The program writes one part in a file of its own, "GAME". Another part
// that a player file written elsewhere (or edited) marks to be erased at
// each save is kept aside instead, and its backup left alone: nothing of it
// is lost, and the player is told.
TEST_F(HostileStateTest, APartTheGameDoesNotWriteIsKeptAsideNeverErased) {
    savedState();
    const std::string playerFile = state + "/v43_Ann.xml";
    std::unique_ptr<XMLData> edited = loadChecked(playerFile);
    ASSERT_NE(edited, nullptr);
    edited->GetChild("SUBFILES")->AddChild("EXTRA")->SetPropertyBool("ERASE_ON_SAVE", true);
    ASSERT_TRUE(edited->Save(playerFile.c_str(), true));
    const std::string part = withChecksum("<EXTRA><notes/></EXTRA>", true);
    const std::string partBackup = withChecksum("<EXTRA/>", true);
    ASSERT_TRUE(writeFile(state + "/v43_Ann__EXTRA.xml", part));
    ASSERT_TRUE(writeFile(state + "/v43_Ann__EXTRA.xml_BACKUP", partBackup));

    for (int run = 0; run < 2; ++run) {
        std::unique_ptr<XMLData> game = startGame();
        playOn();
        const Contents after = contentsOf(state);
        EXPECT_EQ(after.count(fingerprint(part)), 1u) << "the part is gone, run " << run;
        EXPECT_EQ(after.count(fingerprint(partBackup)), 1u) << "its backup is gone, run " << run;
        EXPECT_FALSE(StateFile::MovedAside().empty()) << run;
        game.reset();
        quit();
    }
}

// [SECTION] Writes that fail or could not be read back

ssize_t failingWrite(int, const void *, size_t) {
    errno = ENOSPC;
    return -1;
}

// The score table and the unlocked heads are written as the saved game is:
// a write that fails is told as a failed save is, with the reason and the
// folder, and the file keeps its bytes.
TEST_F(HostileStateTest, AFailedWriteOfTheScoresOrTheHeadsIsTold) {
    savedState();
    std::unique_ptr<XMLData> game = startGame();
    const Contents before = contentsOf(state);
    EventHandler::appendStaticCallback("EVENT_SET_ONLY_NOTIFICATION", &keepNotice);
    notices.clear();
    KAtomicFile::setWriteFunction(failingWrite);
    HighScoreTable::AddScore(ProfileManager::GetCurrentProfile());
    UnlockedHeads::Unlock("FHEAD_NPC2");
    KAtomicFile::setWriteFunction(nullptr);
    std::vector<std::string> told;
    for (const NotificationEntry &notice : notices)
        told.push_back(notice.bodyId);
    EXPECT_EQ(told, (std::vector<std::string>{"NOTIFY_SAVE_FAILED", "NOTIFY_HEAD_UNLOCKED", "NOTIFY_SAVE_FAILED"}))
        << "the failed write is the notice left in view";
    ASSERT_EQ(notices.size(), 3u);
    for (size_t i : {0u, 2u})
        EXPECT_EQ(notices[i].values, (std::vector<std::string>{std::strerror(ENOSPC), state, ""})) << i;
    EXPECT_EQ(contentsOf(state), before);
}

// The part that would hold the whole city is written in memory first: a save
// larger than the state reader takes (StateFile::kMaxBytes) would be
// refused as damaged at the next start. It is refused before anything is
// written, the player is told, and the last good save stays.
class OversizedPart : public ISaveable {
public:
    void save(XMLData *root) override {
        root->AddChild("notes")->SetValueString(std::string(static_cast<size_t>(StateFile::kMaxBytes), 'x'));
    }
};

TEST_F(HostileStateTest, ASaveTooLargeToReadBackIsRefusedAndTheLastGoodSaveStays) {
    savedState();
    std::unique_ptr<XMLData> game = startGame();
    const std::string file = state + "/v43_Ann__GAME.xml";
    const std::string good = readFile(file);
    EventHandler::appendStaticCallback("EVENT_SET_ONLY_NOTIFICATION", &keepNotice);
    notices.clear();
    {
        OversizedPart oversized;
        EXPECT_FALSE(SaveGameIfEnabled());
    }
    EXPECT_EQ(ProfileManager::GetSaveError(), EFBIG);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].bodyId, "NOTIFY_SAVE_FAILED");
    EXPECT_EQ(notices[0].values, (std::vector<std::string>{std::strerror(EFBIG), state, ""}));
    EXPECT_EQ(readFile(file), good);

    game.reset();
    quit();
    game = startGame();
    EXPECT_EQ(savedCount(game.get()), "2") << "the last good save";
    EXPECT_TRUE(StateFile::MovedAside().empty());
}

} // namespace
