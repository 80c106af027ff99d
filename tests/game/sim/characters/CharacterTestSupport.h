// Shared pieces of the character tests: a concrete character, a recorder of
// raised events, and a fixture that gives every test a clean set of
// process-wide objects (registries with the NPCs, listeners, generator,
// database, router, tutorial and city managers, profile list, widescreen
// flag, and a game object whose sample cache loads from the temporary folder)
// with its record table in that folder, and a recording listener in place of
// the screens, which notes what the simulation asks of them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/KGame.h"
#include "engine/platform/sound/KManagedSampleList.h"
#include "engine/core/KMiscTools.h"
#include "game/sim/characters/Character.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/CityWorld.h"
#include "game/sim/characters/Router.h"
#include "game/sim/city/SaleManager.h"
#include "game/sim/city/TrophyManager.h"
#include "game/sim/city/Tutorial.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvent.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ISaveable.h"
#include "game/framework/ProfileManager.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "tests/engine/platform/sound/SoundTestSupport.h"
#include "tests/game/support/FreshSimulation.h"
#include "tests/game/support/RecordingScreenListener.h"
#include "tests/support/TestSupport.h"

namespace chartest {

// Character is abstract; this one saves nothing and can report jobs as
// locked and note the order of daily steps.
class TestCharacter : public Character {
public:
    explicit TestCharacter(std::string characterID = "", bool registered = false) {
        id = std::move(characterID);
        if (registered) AddToRegistry();
    }
    void save(XMLData *) override {}
    bool IsItemLocked(const std::string &) override { return jobsLocked; }
    void AdvanceDay() override {
        if (dayLog) dayLog->push_back(id);
        if (onAdvance) onAdvance();
    }

    bool jobsLocked = false;
    std::vector<std::string> *dayLog = nullptr;
    std::function<void()> onAdvance;
};

// Keeps a clone of every event raised under the names it listens to.
class EventLog {
public:
    explicit EventLog(std::initializer_list<const char *> names) {
        for (const char *name : names)
            EventHandler::appendMemberCallback(name, this, &EventLog::Keep);
    }
    ~EventLog() { EventHandler::RemoveEventsRelatedTo(this); }
    EventLog(const EventLog &) = delete;
    EventLog &operator=(const EventLog &) = delete;

    void Keep(EEvent *event) { events.emplace_back(event->Clone()); }
    void Clear() { events.clear(); }
    size_t Count(const std::string &name) const {
        size_t count = 0;
        for (const auto &event : events)
            count += event->GetName() == name ? 1 : 0;
        return count;
    }
    // The body text ids of the notifications kept, in order.
    std::vector<std::string> NotificationIDs() const {
        std::vector<std::string> ids;
        for (const auto &event : events)
            if (auto *note = dynamic_cast<EEventNotification *>(event.get())) ids.push_back(note->GetText().bodyId);
        return ids;
    }
    template <class T> T *Last(const std::string &name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if ((*it)->GetName() == name) return dynamic_cast<T *>(it->get());
        return nullptr;
    }

    std::vector<std::unique_ptr<EEvent>> events;
};

// One line of the record table: keyword, id, flag, name, description, the
// six integers (money, happiness, energy, intelligence, charisma,
// practicality), the pawn flag, then the extra columns.
inline std::string Record(const std::string &keyword, const std::string &id,
                          std::initializer_list<int> numbers, const std::string &extra = "") {
    std::string line = keyword + "\t" + id + "\t1\t" + id + " name\t";
    int values[6] = {0, 0, 0, 0, 0, 0};
    int i = 0;
    for (int number : numbers)
        if (i < 6) values[i++] = number;
    for (int value : values)
        line += "\t" + std::to_string(value);
    line += "\t0\t" + extra + "\n";
    return line;
}

inline const std::string kJobNone = Record("job", "JOB_NONE", {});

// The engine's game object, only so that the sample cache exists.
class TestGame : public KGame {
public:
    const char *getTitle() override { return "Orvanta2"; }
    const char *getName() override { return "Orvanta2"; }
    const char *getPublisher() override { return "Pellorin"; }
    const char *getVersion() override { return "1.00"; }
    KWindowD3D9 *startUp() override { return nullptr; }
    void run() override {}
    void closeWindow(KWindowD3D9 *) override {}
};

// The number of samples in the cache and the sum of their references.
inline std::pair<int, int> SampleCounts() {
    std::pair<int, int> counts{0, 0};
    KGame *game = KGame::getGame();
    if (!game) return counts;
    for (KManagedSample *entry = game->samples.head; entry;
         entry = static_cast<KManagedSample *>(entry->next)) {
        ++counts.first;
        counts.second += entry->refCount;
    }
    return counts;
}

class CharacterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        savedDataPath = KMiscTools::getDataPath();
        KMiscTools::setDataPath(dir.path().c_str());
        Reset();
        game = std::make_unique<TestGame>();
        AttachScreens();
    }
    void TearDown() override {
        Reset();
        screens.reset();
        game->samples.releaseAll();
        game.reset();
        KManagedSampleList::sampleFactory = nullptr;
        KMiscTools::setDataPath(savedDataPath.c_str());
    }
    // What the simulation asked of the screens, in order.
    std::unique_ptr<gametest::RecordingScreenListener> screens;

    // Every process-wide object of the framework and the simulation back to
    // its start, the city world (g_player, the NPCs, the managers) first. A
    // fixture of the game suite, which has the screens, resets those too.
    virtual void Reset() { gametest::ResetSimulation(); }
    // What receives the simulation's calls to the screens: here the
    // recording listener; a fixture of the game suite puts a screen on the
    // view stack instead.
    virtual void AttachScreens() { screens = std::make_unique<gametest::RecordingScreenListener>(); }
    Database &LoadDatabase(const std::string &table) {
        delete g_database;
        EXPECT_TRUE(testsupport::writeFile(dir.file("database.txt"), table));
        g_database = new Database();
        return *g_database;
    }
    Router &MakeRouter(const std::string &text = "<router/>") {
        ResetRouter();
        XMLData element;
        element.LoadFromMemory(text.data(), text.size(), false, "router");
        g_router = new Router(&element);
        return *g_router;
    }

    // Loads into the current database, for each name, a palette of eight colour sets
    // whose colours tell the pick: set i has rgb0 "#0i0000", rgb1 "#000i00".
    void LoadPalettes(std::initializer_list<const char *> names) {
        std::string text = "<assets>";
        for (const char *name : names) {
            text += std::string("<asset name=\"") + name + "\"><palette numColors=\"8\">";
            for (int pick = 0; pick < 8; ++pick) {
                const std::string digit = std::to_string(pick);
                text += "<color name=\"pick" + digit + "\" rgb0=\"#0" + digit + "0000\" rgb1=\"#000" + digit +
                        "00\" rgb2=\"#000000\" rgb3=\"#000000\"/>";
            }
            text += "</palette></asset>";
        }
        text += "</assets>";
        palettes = std::make_unique<XMLData>();
        palettes->LoadFromMemory(text.data(), text.size(), false, "assets");
        g_database->LoadAssets(palettes.get());
    }
    // The colour set that LoadPalettes gives to pick i.
    static RGB4 PickColors(int pick) {
        return RGB4(RGB(pick, 0, 0), RGB(0, pick, 0), RGB(0, 0, 0), RGB(0, 0, 0));
    }

    // The player's ten sounds as short silent ".wav" files: the sample
    // cache asks for the ".ogg" name and falls back to its ".wav" twin.
    void WriteSounds() {
        static const char *const kPlayerSounds[] = {
            "sfxEating_A",    "old/hungry",     "sfxSchoolBell", "sfxRelaxFemale", "sfxUnlockJob",
            "sfxSickSneeze0", "sfxSickSneeze1", "sfxSickCough0", "sfxSickCough1",  "sfxSickSniff"};
        std::filesystem::create_directories(dir.file("sounds/sfx/old"));
        const soundtest::Bytes silence = soundtest::simpleWav(1, 8000, 16, soundtest::pcm16({0, 0, 0, 0}));
        for (const char *sound : kPlayerSounds)
            ASSERT_TRUE(
                soundtest::writeBytes(dir.file(std::string("sounds/sfx/") + sound + ".wav"), silence));
    }

    testsupport::TempDir dir;
    std::string savedDataPath;
    // The database keeps pointers into the loaded palettes: they live until
    // the fixture ends, after TearDown deleted the database.
    std::unique_ptr<XMLData> palettes;
    std::unique_ptr<TestGame> game;
};

} // namespace chartest
